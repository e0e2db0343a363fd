// One polish call: at most two attempts, the second with a corrective message,
// each reply validated before it is used. No partial result is ever given.
import type { AiServiceConfig } from '../../store';
import { AiRequestCancelledError, chatComplete, type ChatCallOptions, type ChatMessage } from '../client';
import { buildPolishMessages, CORRECTIVE_MESSAGE } from './polishMessages';
import { validatePolishReply } from './polishReply';
import { PromptPolishError } from './promptPolishError';

export type PolishProgressEvent =
  | { type: 'input-validated' }
  | { type: 'request-dispatched' | 'response-received' | 'parse-succeeded'; attempt: 1 | 2 };

export type CompleteChat = (config: AiServiceConfig, messages: ChatMessage[], options: ChatCallOptions) => Promise<string>;

export interface PolishOptions {
  boundaryId?: string;
  complete?: CompleteChat;
  onProgress?(event: PolishProgressEvent): void;
  signal?: AbortSignal;
  timeoutMs?: number;
}

/** The draft rewritten as a structured prompt (trimmed Markdown). */
export async function polishPrompt(config: AiServiceConfig, draft: string, options: PolishOptions = {}): Promise<string> {
  const { complete = chatComplete, signal, timeoutMs } = options;
  const { boundaryId, messages } = buildPolishMessages(draft, options.boundaryId);
  const report = (event: PolishProgressEvent) => {
    try {
      options.onProgress?.(event);
    } catch {
      // A failing listener never changes the outcome.
    }
  };
  report({ type: 'input-validated' });

  for (const attempt of [1, 2] as const) {
    const attemptMessages: ChatMessage[] = attempt === 1 ? messages : [...messages, { role: 'user', content: CORRECTIVE_MESSAGE }];
    let reply: string;
    try {
      reply = await complete(config, attemptMessages, {
        signal,
        timeoutMs,
        onProgress: (event) => report({ type: event.type, attempt }),
      });
    } catch (error) {
      if (attempt === 2 || signal?.aborted || error instanceof AiRequestCancelledError) throw error;
      continue;
    }
    try {
      const markdown = validatePolishReply(reply, boundaryId);
      report({ type: 'parse-succeeded', attempt });
      return markdown;
    } catch {
      if (attempt === 2) throw new PromptPolishError('invalid_response', 'AI 返回的润色结果无法使用');
    }
  }
  // Unreachable: the second attempt either returns or throws.
  throw new PromptPolishError('invalid_response', 'AI 返回的润色结果无法使用');
}
