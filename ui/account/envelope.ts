// The account service's response envelope: `{ success: true, data }` on success,
// an error text in `error` or `message` otherwise; one nested envelope in `data`
// is unwrapped.
import { AccountHttpError } from './errors';

type JsonObject = Record<string, unknown>;

export function isJsonObject(value: unknown): value is JsonObject {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

// Error objects nest only a few levels in practice; deeper ones say nothing useful.
const MAX_ERROR_DEPTH = 8;

/** A text member trimmed; an object searched for its own code, error, message. */
function errorTextOf(member: unknown, depth = 0): string {
  if (typeof member === 'string') return member.trim();
  if (!isJsonObject(member) || depth >= MAX_ERROR_DEPTH) return '';
  for (const key of ['code', 'error', 'message']) {
    const text = errorTextOf(member[key], depth + 1);
    if (text) return text;
  }
  return '';
}

function failureText(body: unknown): string {
  if (!isJsonObject(body)) return '';
  const candidates: unknown[] = [body.error, body.message];
  if (isJsonObject(body.data)) candidates.push(body.data.error, body.data.message);
  for (const candidate of candidates) {
    const text = errorTextOf(candidate);
    if (text) return text;
  }
  return '';
}

function isSuccess(status: number, body: unknown): body is JsonObject {
  if (status < 200 || status > 299 || !isJsonObject(body)) return false;
  if (body.success !== true || !('data' in body)) return false;
  return !(isJsonObject(body.data) && body.data.success === false);
}

/** The payload of a parsed reply, or the `AccountHttpError` it stands for. */
export function interpretEnvelope(status: number, body: unknown): unknown {
  if (isSuccess(status, body)) {
    const data = body.data;
    if (isJsonObject(data) && data.success === true && 'data' in data) return data.data;
    return data;
  }
  const text = failureText(body);
  throw new AccountHttpError(text || `请求失败（${status}）`, status, text || null);
}

// Account replies are small; sync payloads are read by their own code.
export const ACCOUNT_REPLY_BYTE_LIMIT = 1024 * 1024;

/**
 * The body as text, or null when it is larger than the limit. A failed read
 * (connection lost, time-out) rejects: it is a missing answer, not an empty one.
 */
async function readLimitedText(response: Response, limit: number): Promise<string | null> {
  if (!response.body) return '';
  const reader = response.body.getReader();
  const decoder = new TextDecoder();
  let size = 0;
  let text = '';
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    size += value.byteLength;
    if (size > limit) {
      await reader.cancel().catch(() => undefined);
      return null;
    }
    text += decoder.decode(value, { stream: true });
  }
  return text + decoder.decode();
}

async function readBody(response: Response, limit: number): Promise<unknown> {
  const text = await readLimitedText(response, limit);
  if (!text) return undefined;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}

/** The payload of a reply; a reply that is no success raises `AccountHttpError`. */
export async function readAccountEnvelope(response: Response, limit = ACCOUNT_REPLY_BYTE_LIMIT): Promise<unknown> {
  return interpretEnvelope(response.status, await readBody(response, limit));
}
