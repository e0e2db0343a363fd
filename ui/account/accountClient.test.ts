// The client against a small recording HTTP server: what is sent, what is refused
// before sending, and the time-out. The real service is exercised by the session tests.
import { createServer, type IncomingHttpHeaders, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { ACCOUNT_POST_TIMEOUT_MS, provideAccountToken, setAccountServiceOrigin } from './accountHttp';
import { changePassword, initWechatQr, loginWithSms, logoutRemote, postDisplayName, sendSmsCode } from './accountClient';
import { AccountHttpError, AccountNetworkError } from './errors';

interface Seen {
  path: string;
  headers: IncomingHttpHeaders;
  body: string;
}
let server: Server;
const seen: Seen[] = [];
let reply: (path: string) => { status: number; body: unknown } | 'hang' = () => ({ status: 200, body: {} });

beforeAll(async () => {
  server = createServer((req, res) => {
    let body = '';
    req.on('data', (chunk) => (body += chunk));
    req.on('end', () => {
      seen.push({ path: req.url ?? '', headers: req.headers, body });
      const answer = reply(req.url ?? '');
      if (answer === 'hang') return;
      res.writeHead(answer.status, { 'Content-Type': 'application/json' });
      res.end(JSON.stringify(answer.body));
    });
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  setAccountServiceOrigin(`http://127.0.0.1:${(server.address() as AddressInfo).port}`);
});
afterAll(() => {
  server.closeAllConnections();
  server.close();
});
afterEach(() => {
  seen.length = 0;
  provideAccountToken(null);
  vi.useRealTimers();
});

/** The failure a call ends with; a success fails the test. */
function failureOf(call: Promise<unknown>): Promise<AccountHttpError> {
  return call.then(
    () => {
      throw new Error('expected a failure');
    },
    (error: unknown) => error as AccountHttpError,
  );
}

const ok = (data: unknown) => () => ({ status: 200, body: { success: true, data } });

describe('checks before sending', () => {
  it.each<[string, () => Promise<unknown>, string]>([
    ['second digit 2', () => sendSmsCode('12800138000'), 'invalid_phone'],
    ['ten digits', () => loginWithSms('1380013800', '123456'), 'invalid_phone'],
    ['five-digit code', () => loginWithSms('13800138000', '12345'), 'invalid_code'],
  ])('%s: refused with no request', async (_name, call, code) => {
    const error = await failureOf(call());
    expect(error).toBeInstanceOf(AccountHttpError);
    expect([error.status, error.code, error.message]).toEqual([400, code, '']);
    expect(seen).toEqual([]);
  });

  it('refuses a display name without a token, and a bad one, without a request', async () => {
    await expect(postDisplayName('小明')).rejects.toThrow('请先登录后再修改用户名');
    provideAccountToken(() => 'tok');
    await expect(postDisplayName('小明\n')).rejects.toThrow('用户名不能包含控制字符');
    expect(seen).toEqual([]);
  });
});

describe('what comes back', () => {
  it.each([
    ['sent false', { sent: false }],
    ['sent missing', {}],
  ])('a send answer with %s fails as sms_send_failed', async (_name, data) => {
    reply = ok(data);
    const error = await failureOf(sendSmsCode('13800138000'));
    expect([error.status, error.code]).toEqual([502, 'sms_send_failed']);
  });

  it('refuses a session for another phone', async () => {
    reply = ok({ token: 't', user: { id: 'u', centralUserId: 'c', phone: '13900139000' } });
    const error = await failureOf(loginWithSms('13800138000', '123456'));
    expect([error.status, error.code]).toEqual([502, 'invalid_session']);
    expect(JSON.parse(seen[0].body)).toEqual({ phone: '13800138000', code: '123456' });
  });

  it.each([
    ['600 000 is used', 600_000, 1_000 + 600_000],
    ['600 001 falls back', 600_001, 42],
    ['0 falls back', 0, 42],
    ['negative falls back', -5, 42],
  ])('QR lifetime %s', async (_name, expiresInMs, expiresAt) => {
    reply = ok({ iframeUrl: 'https://x/qr', pollToken: 'p', expiresAt: 42, expiresInMs });
    await expect(initWechatQr(() => 1_000)).resolves.toEqual({ iframeUrl: 'https://x/qr', pollToken: 'p', expiresAt });
  });
});

describe('authorisation header', () => {
  it('goes without one when no token is held, with one when it is', async () => {
    reply = ok({});
    await changePassword('old', 'new');
    await logoutRemote();
    provideAccountToken(() => 'tok');
    await logoutRemote();
    expect(seen.map((s) => [s.path, s.headers.authorization ?? null])).toEqual([
      ['/account/auth/password/change', null],
      ['/account/logout', null],
      ['/account/logout', 'Bearer tok'],
    ]);
  });
});

describe('no answer', () => {
  it('times a POST out after 15 s as a network error', async () => {
    reply = () => 'hang';
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const pending = failureOf(sendSmsCode('13800138000'));
    await vi.waitFor(() => expect(seen).toHaveLength(1), { timeout: 10_000 });
    await vi.advanceTimersByTimeAsync(ACCOUNT_POST_TIMEOUT_MS);
    const error = await pending;
    expect(error).toBeInstanceOf(AccountNetworkError);
    expect(error.message).toBe('网络异常，请稍后再试');
  });

  it('a remote sign-out without network completes without error', async () => {
    setAccountServiceOrigin('http://127.0.0.1:1');
    try {
      await expect(logoutRemote()).resolves.toBeUndefined();
    } finally {
      setAccountServiceOrigin(`http://127.0.0.1:${(server.address() as AddressInfo).port}`);
    }
  });
});
