/** Every failure of a model-list refresh; the message is shown to the user. */
export class AiModelListError extends Error {
  constructor(message: string) {
    super(message);
    this.name = 'AiModelListError';
  }
}
