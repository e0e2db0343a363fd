// Requests to the account service. The client keeps no state of its own: the
// bearer token is read from the session's token source when a request is built.
import { readAccountEnvelope } from './envelope';
import { AccountHttpError, AccountNetworkError } from './errors';

export const ACCOUNT_POST_TIMEOUT_MS = 15_000;

let serviceOrigin: string = __ACCOUNT_SERVICE_ORIGIN__;
let tokenSource: (() => string | null) | null = null;

/** The service origin, a build setting; tests point it at a service they started. */
export function accountServiceOrigin(): string {
  return serviceOrigin;
}

export function setAccountServiceOrigin(origin: string): void {
  serviceOrigin = origin;
}

/** The session provides the token; until it does, requests go without one. */
export function provideAccountToken(source: (() => string | null) | null): void {
  tokenSource = source;
}

function bearerHeader(): Record<string, string> {
  const token = tokenSource?.() ?? null;
  return token ? { Authorization: `Bearer ${token}` } : {};
}

export interface AccountPostOptions {
  auth?: boolean;
  signal?: AbortSignal;
}

/**
 * POSTs a JSON body and unwraps the envelope. Gives up after 15 s or when the
 * caller aborts; every failure but a service answer is an `AccountNetworkError`.
 */
export async function accountPost(path: string, body: unknown, options: AccountPostOptions = {}): Promise<unknown> {
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(), ACCOUNT_POST_TIMEOUT_MS);
  const { signal } = options;
  const forwardAbort = () => controller.abort();
  if (signal?.aborted) controller.abort();
  else signal?.addEventListener('abort', forwardAbort, { once: true });
  try {
    const response = await fetch(serviceOrigin + path, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', ...(options.auth ? bearerHeader() : {}) },
      body: JSON.stringify(body),
      signal: controller.signal,
    });
    return await readAccountEnvelope(response);
  } catch (failure) {
    if (failure instanceof AccountHttpError) throw failure;
    throw new AccountNetworkError();
  } finally {
    clearTimeout(timer);
    signal?.removeEventListener('abort', forwardAbort);
  }
}

/**
 * GETs a path and unwraps the envelope. No time-out; a missing answer raises a
 * plain error with `offlineMessage`.
 */
export async function accountGet(path: string, offlineMessage: string, auth: boolean): Promise<unknown> {
  try {
    const response = await fetch(serviceOrigin + path, { headers: auth ? bearerHeader() : {} });
    return await readAccountEnvelope(response);
  } catch (failure) {
    if (failure instanceof AccountHttpError) throw failure;
    throw new Error(offlineMessage);
  }
}

/**
 * Sends a request to the service with the session's bearer token, or returns
 * null without sending when there is no token. The caller reads the answer.
 */
export function fetchWithAccountToken(path: string, init: RequestInit = {}): Promise<Response> | null {
  const token = tokenSource?.() ?? null;
  if (!token) return null;
  const headers = { ...(init.headers as Record<string, string> | undefined), Authorization: `Bearer ${token}` };
  return fetch(serviceOrigin + path, { ...init, headers });
}

/** The current token, for callers that must refuse to send without one. */
export function hasAccountToken(): boolean {
  return Boolean(tokenSource?.());
}
