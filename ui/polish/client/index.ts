export {
  AI_REQUEST_TIMEOUT_MS,
  AiRequestCancelledError,
  chatComplete,
  chatCompletionsUrl,
  pingAiService,
  postChatCompletion,
  type ChatCallOptions,
  type ChatMessage,
  type ChatRole,
  type RequestProgressEvent,
} from './chatClient';
export { httpStatusMessage } from './statusMessages';
