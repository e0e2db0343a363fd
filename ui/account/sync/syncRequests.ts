// The three requests of cloud sync on the account service origin, with the
// session's bearer token. Their answers use the plain sync envelope: no nested
// envelope and no error mapping, the service's text is shown as it stands.
import { startTimeLimit } from '../../lib';
import { fetchWithAccountToken } from '../accountHttp';
import { isJsonObject } from '../envelope';
import type { SyncPayload } from './syncPayload';

export const NOT_SIGNED_IN = '未登录，无法同步';
export const PULL_OFFLINE = '网络异常，云同步拉取失败';
export const PUSH_OFFLINE = '网络异常，云同步推送失败';
export const DELETE_TIMEOUT_MS = 15_000;
/** Pushes above this many UTF-16 code units are sent all the same, with a console warning. */
export const PUSH_SOFT_LIMIT = 8 * 1024 * 1024;
/** The service takes at most this many conversation ids per deletion request. */
export const DELETE_CHUNK = 1000;

/** The payload of a successful answer; otherwise an error with the body's `error` or the status. */
export async function readSyncEnvelope(response: Response): Promise<unknown> {
  let body: unknown = null;
  try {
    body = JSON.parse(await response.text());
  } catch {
    body = null;
  }
  if (response.ok && isJsonObject(body) && body.success && 'data' in body) return body.data;
  const error = isJsonObject(body) ? body.error : undefined;
  throw new Error(typeof error === 'string' && error !== '' ? error : `同步失败（${response.status}）`);
}

function send(path: string, init: RequestInit): Promise<Response> {
  const sent = fetchWithAccountToken(path, init);
  if (!sent) throw new Error(NOT_SIGNED_IN);
  return sent;
}

async function answerOf(path: string, init: RequestInit, offlineMessage: string): Promise<unknown> {
  const sent = send(path, init);
  let response: Response;
  try {
    response = await sent;
  } catch {
    throw new Error(offlineMessage);
  }
  return readSyncEnvelope(response);
}

const numberOr0 = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? value : 0);

export interface Pulled {
  payload: SyncPayload;
  version: number;
}

export async function pullChanges(since: number): Promise<Pulled> {
  const data = await answerOf(`/account/sync/pull?since=${since}`, { method: 'GET' }, PULL_OFFLINE);
  const body = isJsonObject(data) ? data : {};
  const payload = isJsonObject(body.data) ? (body.data as SyncPayload) : {};
  return { payload, version: numberOr0(body.version) };
}

export interface Pushed {
  version: number;
  applied: number;
  stale: boolean;
}

export async function pushChanges(payload: SyncPayload, baseVer: number): Promise<Pushed> {
  const body = JSON.stringify({ data: payload, baseVer });
  if (body.length > PUSH_SOFT_LIMIT) console.warn(`[sync] push 体积 ${body.length}B 超过软上限 ${PUSH_SOFT_LIMIT}B`);
  const post = { method: 'POST', headers: { 'Content-Type': 'application/json' }, body };
  const data = await answerOf('/account/sync/push', post, PUSH_OFFLINE);
  const answer = isJsonObject(data) ? data : {};
  return { version: numberOr0(answer.version), applied: numberOr0(answer.applied), stale: answer.stale === true };
}

/** A time-out or lost connection fails with the platform's own error. */
export async function deleteCloudConversations(ids: readonly string[]): Promise<void> {
  const limit = startTimeLimit(undefined, DELETE_TIMEOUT_MS);
  try {
    const response = await send('/account/sync/delete-conversations', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ ids }),
      signal: limit.signal,
    });
    await readSyncEnvelope(response);
  } finally {
    limit.dispose();
  }
}
