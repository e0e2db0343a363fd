// The sync requests: how answers are read, the texts of their failures, and
// that nothing is sent without a session token.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { accountServiceOrigin, provideAccountToken, setAccountServiceOrigin } from '../accountHttp';
import {
  NOT_SIGNED_IN,
  PULL_OFFLINE,
  PUSH_OFFLINE,
  deleteCloudConversations,
  pullChanges,
  pushChanges,
  readSyncEnvelope,
} from './syncRequests';

const defaultOrigin = accountServiceOrigin();
// Nothing listens on port 9: the connection is refused at once.
const CLOSED_ORIGIN = 'http://127.0.0.1:9';

afterEach(() => {
  vi.restoreAllMocks();
  provideAccountToken(null);
  setAccountServiceOrigin(defaultOrigin);
});

const answer = (status: number, body: string) => new Response(body, { status });

describe('readSyncEnvelope', () => {
  it.each([
    ['success with data', 200, '{"success":true,"data":{"version":3}}', { version: 3 }],
    ['any truthy success', 201, '{"success":1,"data":null}', null],
  ])('%s gives the data', async (_name, status, body, data) => {
    await expect(readSyncEnvelope(answer(status, body))).resolves.toEqual(data);
  });

  it.each([
    ['the error text of a failed answer', 400, '{"success":false,"error":"同步数据格式错误"}', '同步数据格式错误'],
    ['the error text even on a 2xx', 200, '{"success":false,"error":"版本冲突"}', '版本冲突'],
    ['the status when no data member', 200, '{"success":true}', '同步失败（200）'],
    ['the status when the body is no JSON', 502, '<html>bad gateway</html>', '同步失败（502）'],
    ['the status on a non-2xx success body', 500, '{"success":true,"data":{}}', '同步失败（500）'],
    ['the status when error is empty', 403, '{"success":false,"error":""}', '同步失败（403）'],
    // No nested envelope and no mapping of codes: a message member is not read.
    ['the status when only message is given', 401, '{"success":false,"message":"unauthorized"}', '同步失败（401）'],
  ])('fails with %s', async (_name, status, body, message) => {
    await expect(readSyncEnvelope(answer(status, body))).rejects.toThrow(message);
  });
});

describe('requests', () => {
  it('sends nothing and says so without a session token', async () => {
    const sent = vi.spyOn(globalThis, 'fetch');
    await expect(pullChanges(0)).rejects.toThrow(NOT_SIGNED_IN);
    await expect(pushChanges({}, 0)).rejects.toThrow(NOT_SIGNED_IN);
    await expect(deleteCloudConversations(['c1'])).rejects.toThrow(NOT_SIGNED_IN);
    expect(sent).not.toHaveBeenCalled();
  });

  it('names pull and push when the service cannot be reached', async () => {
    provideAccountToken(() => 'token');
    setAccountServiceOrigin(CLOSED_ORIGIN);
    await expect(pullChanges(0)).rejects.toThrow(PULL_OFFLINE);
    await expect(pushChanges({}, 0)).rejects.toThrow(PUSH_OFFLINE);
    // The deletion fails with the platform's own error, not a text of ours.
    const deletion = deleteCloudConversations(['c1']);
    await expect(deletion).rejects.toBeInstanceOf(Error);
    await expect(deletion).rejects.not.toThrow(PUSH_OFFLINE);
  });

  it('reads the pull and push answers, missing parts counting as empty', async () => {
    provideAccountToken(() => 'secret-token');
    const sent = vi
      .spyOn(globalThis, 'fetch')
      .mockResolvedValueOnce(answer(200, '{"success":true,"data":{"version":"7"}}'))
      .mockResolvedValueOnce(answer(200, '{"success":true,"data":{"version":9,"applied":2,"stale":true}}'));

    await expect(pullChanges(5)).resolves.toEqual({ payload: {}, version: 0 });
    await expect(pushChanges({ favorites: [] }, 5)).resolves.toEqual({ version: 9, applied: 2, stale: true });

    const [pullUrl, pullInit] = sent.mock.calls[0];
    expect(pullUrl).toBe(`${defaultOrigin}/account/sync/pull?since=5`);
    expect(new Headers(pullInit?.headers).get('Authorization')).toBe('Bearer secret-token');
    const [, pushInit] = sent.mock.calls[1];
    expect(new Headers(pushInit?.headers).get('Content-Type')).toBe('application/json');
    expect(JSON.parse(String(pushInit?.body))).toEqual({ data: { favorites: [] }, baseVer: 5 });
  });

  it('warns on the console about a push above 8 MiB and sends it all the same', async () => {
    provideAccountToken(() => 'token');
    setAccountServiceOrigin(CLOSED_ORIGIN);
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const sent = vi.spyOn(globalThis, 'fetch');
    const payload = { favorites: [{ id: 'big', title: '大', content: 'x'.repeat(8 * 1024 * 1024), order: 0, updatedAt: 1 }] };
    const length = JSON.stringify({ data: payload, baseVer: 0 }).length;

    await expect(pushChanges(payload, 0)).rejects.toThrow(PUSH_OFFLINE);
    expect(warn).toHaveBeenCalledWith(`[sync] push 体积 ${length}B 超过软上限 8388608B`);
    expect(sent).toHaveBeenCalledTimes(1);
  });
});
