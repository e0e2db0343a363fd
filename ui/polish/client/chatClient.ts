// The one piece of code that talks to the user's AI service: OpenAI-compatible
// chat completions with the user's key, a time limit, cancellation and coarse
// progress. Every failure becomes one short Chinese message shown as it is.
import { startTimeLimit, type TimeLimit } from '../../lib';
import type { AiServiceConfig } from '../../store';
import { httpStatusMessage } from './statusMessages';

export type ChatRole = 'system' | 'user';

export interface ChatMessage {
  role: ChatRole;
  content: string;
}

export interface RequestProgressEvent {
  type: 'request-dispatched' | 'response-received';
}

export interface ChatCallOptions {
  /** Cancels the call; owned by the caller. */
  signal?: AbortSignal;
  /** Time limit of this call; 120 000 ms when absent. */
  timeoutMs?: number;
  onProgress?(event: RequestProgressEvent): void;
}

export const AI_REQUEST_TIMEOUT_MS = 120_000;
export const AI_TIMEOUT_MESSAGE = '请求超时：AI 服务响应过慢，请稍后重试';
export const AI_NETWORK_MESSAGE = '网络错误：无法连接到 AI 服务，请检查网络或 Base URL';
export const AI_INVALID_JSON_MESSAGE = 'AI 响应不是有效的 JSON';
export const AI_MISSING_CONTENT_MESSAGE = 'AI 响应缺少内容（choices[0].message.content）';

/** A cancellation by the caller, told apart from failures. */
export class AiRequestCancelledError extends Error {
  constructor() {
    super('AI 请求已取消');
    this.name = 'AiRequestCancelledError';
  }
}

export function chatCompletionsUrl(baseUrl: string): string {
  return `${baseUrl.replace(/\/+$/, '')}/chat/completions`;
}

function isAbortOrTimeout(reason: unknown): boolean {
  const name = (reason as { name?: unknown } | null)?.name;
  return name === 'AbortError' || name === 'TimeoutError';
}

interface Exchange {
  limit: TimeLimit;
  caller?: AbortSignal;
  report(type: RequestProgressEvent['type']): void;
}

/** What a failed send, wait or read turns into: cancellation first, then the time limit. */
function transportFailure(exchange: Exchange, reason: unknown): Error {
  if (exchange.caller?.aborted) return new AiRequestCancelledError();
  if (exchange.limit.timedOut() || isAbortOrTimeout(reason)) return new Error(AI_TIMEOUT_MESSAGE);
  return new Error(AI_NETWORK_MESSAGE);
}

/**
 * Posts `body` and hands a 2xx response to `read` while the time limit still runs,
 * so reading the reply is covered by it too.
 */
async function exchangeChat<T>(
  config: AiServiceConfig,
  body: object,
  options: ChatCallOptions,
  read: (response: Response, exchange: Exchange) => Promise<T>,
): Promise<T> {
  const { signal: caller, timeoutMs = AI_REQUEST_TIMEOUT_MS, onProgress } = options;
  if (caller?.aborted) throw new AiRequestCancelledError();
  const exchange: Exchange = {
    limit: startTimeLimit(caller, timeoutMs),
    caller,
    report(type) {
      try {
        onProgress?.({ type });
      } catch {
        // A failing listener never changes the outcome of the request.
      }
    },
  };
  try {
    exchange.report('request-dispatched');
    let response: Response;
    try {
      response = await fetch(chatCompletionsUrl(config.baseUrl), {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${config.apiKey}` },
        body: JSON.stringify(body),
        signal: exchange.limit.signal,
        credentials: 'omit',
        referrerPolicy: 'no-referrer',
      });
    } catch (reason) {
      throw transportFailure(exchange, reason);
    }
    if (response.status < 200 || response.status > 299) {
      // The body of an error reply is drained but never shown.
      await response.arrayBuffer().catch(() => undefined);
      exchange.report('response-received');
      throw new Error(httpStatusMessage(response.status));
    }
    return await read(response, exchange);
  } finally {
    exchange.limit.dispose();
  }
}

/** Posts a request body; gives the 2xx response or raises the message to show. */
export function postChatCompletion(config: AiServiceConfig, body: object, options: ChatCallOptions = {}): Promise<Response> {
  return exchangeChat(config, body, options, async (response) => response);
}

function replyContent(reply: unknown): string {
  const choices = (reply as { choices?: unknown } | null)?.choices;
  const first: unknown = Array.isArray(choices) ? choices[0] : undefined;
  const message = (first as { message?: unknown } | null | undefined)?.message;
  const content = (message as { content?: unknown } | null | undefined)?.content;
  if (typeof content !== 'string') throw new Error(AI_MISSING_CONTENT_MESSAGE);
  return content;
}

/** Sends the messages and gives the reply text unchanged (possibly empty). */
export function chatComplete(config: AiServiceConfig, messages: ChatMessage[], options: ChatCallOptions = {}): Promise<string> {
  const body = { model: config.model, messages: messages.map(({ role, content }) => ({ role, content })) };
  return exchangeChat(config, body, options, async (response, exchange) => {
    let text: string;
    try {
      text = await response.text();
    } catch (reason) {
      exchange.report('response-received');
      // Cancellation and the time limit also cover reading the reply.
      if (exchange.caller?.aborted || exchange.limit.timedOut()) throw transportFailure(exchange, reason);
      throw new Error(AI_INVALID_JSON_MESSAGE);
    }
    let reply: unknown;
    try {
      reply = JSON.parse(text);
    } catch {
      exchange.report('response-received');
      throw new Error(AI_INVALID_JSON_MESSAGE);
    }
    exchange.report('response-received');
    return replyContent(reply);
  });
}

/** A one-token request; success is any 2xx status, the reply is not read. */
export async function pingAiService(config: AiServiceConfig, options: ChatCallOptions = {}): Promise<void> {
  const body = { model: config.model, messages: [{ role: 'user', content: 'ping' }], max_tokens: 1 };
  await exchangeChat(config, body, options, async (response) => {
    // Nothing is read; the body is let go so the connection can be reused.
    void response.body?.cancel().catch(() => undefined);
  });
}
