export { PromptPolishError, type PromptPolishErrorCode } from './promptPolishError';
export { buildPolishMessages, boundaryMarkers, CORRECTIVE_MESSAGE, INSTRUCTION_LINE, MAX_DRAFT_LENGTH } from './polishMessages';
export { validatePolishReply, validatePolishedMarkdown, MAX_MARKDOWN_LENGTH, MAX_REPLY_LENGTH } from './polishReply';
export { polishPrompt, type CompleteChat, type PolishOptions, type PolishProgressEvent } from './polishPrompt';
export { POLISH_SYSTEM_PROMPT } from './polishSystemPrompt';
