export type PromptPolishErrorCode = 'empty_input' | 'input_too_long' | 'invalid_response';

/** A polish that cannot go on; `code` tells callers which kind, the message is shown as it is. */
export class PromptPolishError extends Error {
  constructor(
    readonly code: PromptPolishErrorCode,
    message: string,
  ) {
    super(message);
    this.name = 'PromptPolishError';
  }
}
