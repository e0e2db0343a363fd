// The chat client against the scripted AI service on 127.0.0.1.
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { startAiServiceDouble, type AiServiceDouble } from '../../../e2e/support/aiService';
import { deferred } from '../../lib/testDeferred';
import type { AiServiceConfig } from '../../store';
import { AiRequestCancelledError, chatComplete, pingAiService, type RequestProgressEvent } from './chatClient';

let service: AiServiceDouble;
let config: AiServiceConfig;
const CHAT = 'POST /v1/chat/completions';
const [method, path] = CHAT.split(' ') as ['POST', string];

beforeAll(async () => {
  service = await startAiServiceDouble();
});
afterAll(() => service.close());
beforeEach(() => {
  service.reset();
  config = { baseUrl: `${service.httpOrigin}/v1`, model: 'test-model', apiKey: 'sk-test' };
});

function progressLog() {
  const events: RequestProgressEvent['type'][] = [];
  return { events, onProgress: (event: RequestProgressEvent) => events.push(event.type) };
}

describe('chatComplete', () => {
  it('posts exactly model and messages with the bearer key to the address without trailing slashes', async () => {
    service.on(method, path, service.chatReply('  结构化提示词\n'));
    const log = progressLog();
    const reply = await chatComplete(
      { ...config, baseUrl: `${config.baseUrl}///` },
      [
        { role: 'system', content: '系统' },
        { role: 'user', content: '草稿' },
      ],
      { onProgress: log.onProgress },
    );
    expect(reply).toBe('  结构化提示词\n');
    expect(log.events).toEqual(['request-dispatched', 'response-received']);
    const [request] = service.requests;
    expect(request.path).toBe('/v1/chat/completions');
    expect(request.headers['content-type']).toBe('application/json');
    expect(request.headers.authorization).toBe('Bearer sk-test');
    expect(request.headers.cookie).toBeUndefined();
    expect(request.body).toBe(
      '{"model":"test-model","messages":[{"role":"system","content":"系统"},{"role":"user","content":"草稿"}]}',
    );
  });

  it.each([
    ['a body that is not JSON', { text: '<html>oops</html>' }, 'AI 响应不是有效的 JSON'],
    ['no choices', { json: { id: 'x' } }, 'AI 响应缺少内容（choices[0].message.content）'],
    ['empty choices', { json: { choices: [] } }, 'AI 响应缺少内容（choices[0].message.content）'],
    ['a content that is no text', { json: { choices: [{ message: { content: 5 } }] } }, 'AI 响应缺少内容（choices[0].message.content）'],
    ['a null reply', { json: null }, 'AI 响应缺少内容（choices[0].message.content）'],
  ])('refuses %s', async (_name, reply, message) => {
    service.on(method, path, reply);
    const log = progressLog();
    await expect(chatComplete(config, [{ role: 'user', content: 'x' }], { onProgress: log.onProgress })).rejects.toThrow(message);
    expect(log.events).toEqual(['request-dispatched', 'response-received']);
  });

  it('hands back an empty content as an empty text', async () => {
    service.on(method, path, service.chatReply(''));
    await expect(chatComplete(config, [{ role: 'user', content: 'x' }])).resolves.toBe('');
  });

  it.each([
    [404, '请求失败（HTTP 404）：请检查 AI 服务配置'],
    [503, '请求失败（HTTP 503）：AI 服务暂时不可用，请稍后重试'],
    [401, '请求失败（HTTP 401）：API Key 无效或已过期'],
  ])('turns HTTP %i into its message after reporting the reply, never showing the body', async (status, message) => {
    service.on(method, path, { status, json: { error: { message: 'secret detail from the provider' } } });
    const log = progressLog();
    const failure = await chatComplete(config, [{ role: 'user', content: 'x' }], { onProgress: log.onProgress }).catch(
      (error: Error) => error,
    );
    expect((failure as Error).message).toBe(message);
    expect(log.events).toEqual(['request-dispatched', 'response-received']);
  });

  it('ignores a progress listener that throws', async () => {
    await expect(
      chatComplete(config, [{ role: 'user', content: 'x' }], {
        onProgress: () => {
          throw new Error('listener broke');
        },
      }),
    ).resolves.toBe('pong');
  });
});

describe('cancellation, time limit and network failures', () => {
  it('refuses at once when already cancelled: nothing sent, nothing reported', async () => {
    const controller = new AbortController();
    controller.abort();
    const log = progressLog();
    await expect(
      chatComplete(config, [{ role: 'user', content: 'x' }], { signal: controller.signal, onProgress: log.onProgress }),
    ).rejects.toBeInstanceOf(AiRequestCancelledError);
    expect(log.events).toEqual([]);
    expect(service.requests).toEqual([]);
  });

  it('raises the cancellation, not the time-out, when the caller cancels while waiting', async () => {
    const held = deferred();
    service.on(method, path, { ...service.chatReply('late'), until: held.promise });
    const controller = new AbortController();
    const call = chatComplete(config, [{ role: 'user', content: 'x' }], { signal: controller.signal, timeoutMs: 60_000 });
    await expect.poll(() => service.requests.length, { timeout: 10_000 }).toBe(1);
    controller.abort();
    const failure = await call.catch((error: Error) => error);
    expect(failure).toBeInstanceOf(AiRequestCancelledError);
    expect((failure as Error).message).toBe('AI 请求已取消');
    held.resolve();
  });

  it('raises the time-out message when no reply comes within the limit', async () => {
    const held = deferred();
    service.on(method, path, { ...service.chatReply('late'), until: held.promise });
    await expect(chatComplete(config, [{ role: 'user', content: 'x' }], { timeoutMs: 200 })).rejects.toThrow(
      '请求超时：AI 服务响应过慢，请稍后重试',
    );
    held.resolve();
  });

  it('raises the network message when nothing listens at the address', async () => {
    const closed = await startAiServiceDouble();
    await closed.close();
    await expect(chatComplete({ ...config, baseUrl: `${closed.httpOrigin}/v1` }, [{ role: 'user', content: 'x' }])).rejects.toThrow(
      '网络错误：无法连接到 AI 服务，请检查网络或 Base URL',
    );
  });
});

describe('pingAiService', () => {
  it('posts a one-token ping and succeeds on any 2xx reply, even one that is not JSON', async () => {
    service.on(method, path, { status: 202, text: 'accepted, not JSON' });
    await expect(pingAiService(config)).resolves.toBeUndefined();
    expect(service.requests[0].body).toBe('{"model":"test-model","messages":[{"role":"user","content":"ping"}],"max_tokens":1}');
  });

  it('fails with the status message', async () => {
    service.on(method, path, { status: 429, json: {} });
    await expect(pingAiService(config)).rejects.toThrow('请求失败（HTTP 429）：请求过于频繁，请稍后重试');
  });
});
