import { describe, expect, it } from 'vitest';
import { interpretEnvelope, readAccountEnvelope } from './envelope';
import { AccountHttpError } from './errors';

function failureOf(status: number, body: unknown): AccountHttpError {
  try {
    interpretEnvelope(status, body);
  } catch (error) {
    expect(error).toBeInstanceOf(AccountHttpError);
    return error as AccountHttpError;
  }
  throw new Error('expected a failure');
}

describe('interpretEnvelope', () => {
  it.each([
    ['plain payload', { success: true, data: { sent: true } }, { sent: true }],
    ['null payload', { success: true, data: null }, null],
    ['array payload is not searched for success', { success: true, data: [{ success: false }] }, [{ success: false }]],
    ['one nested envelope is unwrapped', { success: true, data: { success: true, data: { a: 1 } } }, { a: 1 }],
    ['only one level', { success: true, data: { success: true, data: { success: true, data: 2 } } }, { success: true, data: 2 }],
    ['nested success without data stays', { success: true, data: { success: true, user: 'u' } }, { success: true, user: 'u' }],
  ])('success: %s', (_name, body, payload) => {
    expect(interpretEnvelope(200, body)).toEqual(payload);
  });

  it.each([
    ['success without data', 200, { success: true }, '请求失败（200）', null],
    ['inner success false', 200, { success: true, data: { success: false, error: 'x' } }, 'x', 'x'],
    ['success not exactly true', 200, { success: 'true', data: {} }, '请求失败（200）', null],
    ['no body', 502, undefined, '请求失败（502）', null],
    ['body is an array', 200, [1], '请求失败（200）', null],
    ['non-2xx with success body', 500, { success: true, data: {} }, '请求失败（500）', null],
    ['error text trimmed', 400, { success: false, error: '  invalid_code \n' }, 'invalid_code', 'invalid_code'],
    ['message when error blank', 400, { error: '  ', message: 'bad' }, 'bad', 'bad'],
    ['error object: code first', 429, { error: { code: 'rate_limited', message: '太快' } }, 'rate_limited', 'rate_limited'],
    ['error object searched recursively', 400, { error: { error: { message: 'deep' } } }, 'deep', 'deep'],
    ['data error last', 400, { success: false, data: { message: 'from data' } }, 'from data', 'from data'],
    ['numbers yield nothing', 418, { error: 42, message: true }, '请求失败（418）', null],
  ])('failure: %s', (_name, status, body, message, code) => {
    const error = failureOf(status, body);
    expect([error.message, error.status, error.code]).toEqual([message, status, code]);
  });
});

describe('readAccountEnvelope', () => {
  it('treats an HTML error page as no body', async () => {
    await expect(readAccountEnvelope(new Response('<html>Bad gateway</html>', { status: 502 }))).rejects.toMatchObject({
      message: '请求失败（502）',
      status: 502,
    });
  });

  it('treats a reply above the byte limit as no body', async () => {
    const body = JSON.stringify({ success: true, data: { text: 'x'.repeat(100) } });
    await expect(readAccountEnvelope(new Response(body), 64)).rejects.toThrow('请求失败（200）');
    await expect(readAccountEnvelope(new Response(body), 1024)).resolves.toEqual({ text: 'x'.repeat(100) });
  });
});
