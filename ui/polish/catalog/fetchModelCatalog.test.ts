// The model-list fetch against the scripted AI service over HTTPS on 127.0.0.1.
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { startAiServiceDouble, type AiServiceDouble, type RecordedRequest } from '../../../e2e/support/aiService';
import { deferred } from '../../lib/testDeferred';
import { fetchModelCatalog } from './fetchModelCatalog';

// The double's certificate is self-signed; this test process alone accepts it.
process.env.NODE_TLS_REJECT_UNAUTHORIZED = '0';

let service: AiServiceDouble;
let base: string;
const KEY = 'sk-list';

beforeAll(async () => {
  service = await startAiServiceDouble();
});
afterAll(() => service.close());
beforeEach(() => {
  service.reset();
  base = `${service.httpsOrigin}/v1`;
});

const ids = (n: number, prefix = 'm') => Array.from({ length: n }, (_, i) => ({ id: `${prefix}${i}` }));

/** Pages of a `has_more`/`last_id` list, chosen by the `after_id` query. */
function standardPages(pages: object[][]) {
  return (request: RecordedRequest) => {
    const index = request.query.after_id === undefined ? 0 : Number(request.query.after_id.replace('p', ''));
    const last = index === pages.length - 1;
    return { json: { data: pages[index], has_more: !last, last_id: last ? undefined : `p${index + 1}` } };
  };
}

describe('a standard model list', () => {
  it('asks with the bearer key and no ambient credentials, and keeps text models in first-seen order', async () => {
    service.on('GET', '/v1/models', {
      json: { object: 'list', data: [{ id: 'gpt-4o' }, { id: 'text-embedding-3-small' }, { id: 'o3-mini' }, { id: 'gpt-4o' }] },
    });
    expect(await fetchModelCatalog(`${base}/`, KEY)).toEqual([{ id: 'gpt-4o' }, { id: 'o3-mini' }]);
    const [request] = service.requests;
    expect(request).toMatchObject({ method: 'GET', path: '/v1/models', query: {} });
    expect(request.headers).toMatchObject({ accept: 'application/json', authorization: `Bearer ${KEY}` });
    expect(request.headers.cookie).toBeUndefined();
    expect(request.headers.referer).toBeUndefined();
  });

  it('pages through has_more and last_id, the first occurrence of an id winning', async () => {
    service.on('GET', '/v1/models', standardPages([ids(2), [{ id: 'm1', display_name: 'later copy' }, { id: 'x' }], [{ id: 'y' }]]));
    expect((await fetchModelCatalog(base, KEY)).map((m) => m.id)).toEqual(['m0', 'm1', 'x', 'y']);
    expect(service.requests.map((r) => r.query.after_id)).toEqual([undefined, 'p1', 'p2']);
  });

  it.each([
    ['a page that repeats a token', () => ({ json: { data: ids(1), has_more: true, last_id: 'same' } }), '模型目录分页重复，未缓存不完整结果'],
    ['has_more without last_id', () => ({ json: { data: ids(1), has_more: true } }), '模型目录分页信息无效'],
    ['a next link', () => ({ json: { data: ids(1), next: '/v1/models?page=2' } }), '当前模型目录分页格式不受支持，未缓存不完整结果'],
    ['an empty page', () => ({ json: { data: [] } }), '未获取到可用于文本生成的模型，请使用预设或手动输入'],
    ['only models that cannot write', () => ({ json: { data: [{ id: 'whisper-1' }, { id: 'tts-1' }] } }), '未获取到可用于文本生成的模型，请使用预设或手动输入'],
    ['no list at all', () => ({ json: { models: ids(3) } }), '未获取到可用于文本生成的模型，请使用预设或手动输入'],
    ['more than 10 000 entries over two pages', standardPages([ids(6000, 'a'), ids(6000, 'b')]), '模型目录过大，未缓存不完整结果'],
    ['a body over 2 MiB without a declared length', () => ({ fillerBytes: 2 * 1024 * 1024 + 1 }), '模型目录响应过大'],
    ['a declared length over 2 MiB', () => ({ fillerBytes: 2 * 1024 * 1024 + 1, declareLength: true }), '模型目录响应无效或过大'],
    ['a body that is not JSON', () => ({ text: 'Service Unavailable' }), '模型目录响应无效，请稍后重试'],
    ['a redirect', () => ({ status: 302, location: `${service.httpsOrigin}/v2/models` }), '无法读取模型目录，请检查网络或服务商的跨域访问支持'],
    ['HTTP 404', () => ({ status: 404 }), '当前地址不提供可用的模型目录，请使用预设或手动输入'],
    ['HTTP 405', () => ({ status: 405 }), '当前地址不提供可用的模型目录，请使用预设或手动输入'],
    ['HTTP 401', () => ({ status: 401 }), '无法读取模型目录，请检查 API Key 和访问权限'],
    ['HTTP 403', () => ({ status: 403 }), '无法读取模型目录，请检查 API Key 和访问权限'],
    ['HTTP 429', () => ({ status: 429 }), '模型目录请求过于频繁，请稍后重试'],
    ['HTTP 500', () => ({ status: 500 }), '服务商暂时无法提供模型目录，请稍后重试'],
  ])('fails on %s', async (_name, reply, message) => {
    service.on('GET', '/v1/models', reply);
    await expect(fetchModelCatalog(base, KEY)).rejects.toThrow(message);
  });

  it('stops at the 20th page', async () => {
    service.on('GET', '/v1/models', (request) => ({
      json: { data: ids(1), has_more: true, last_id: `${request.query.after_id ?? ''}x` },
    }));
    await expect(fetchModelCatalog(base, KEY)).rejects.toThrow('模型目录页数过多');
    expect(service.requests).toHaveLength(20);
  });
});

describe('refusals before anything is sent', () => {
  it.each([
    ['an address without TLS', () => `${service.httpOrigin}/v1`, KEY, '请填写不含账号、查询参数或片段的 HTTPS Base URL'],
    ['an address with a query', () => `${base}?region=cn`, KEY, '请填写不含账号、查询参数或片段的 HTTPS Base URL'],
    ['an address with an account', () => base.replace('https://', 'https://user:pw@'), KEY, '请填写不含账号、查询参数或片段的 HTTPS Base URL'],
    ['an address that is no URL', () => 'api.example.com/v1', KEY, '请填写不含账号、查询参数或片段的 HTTPS Base URL'],
    ['a blank key', () => base, '  ', '请先填写当前服务商的 API Key'],
  ])('%s', async (_name, address, key, message) => {
    await expect(fetchModelCatalog(address(), key)).rejects.toThrow(message);
    expect(service.requests).toEqual([]);
  });

  it('a refresh cancelled before it starts', async () => {
    const controller = new AbortController();
    controller.abort();
    await expect(fetchModelCatalog(base, KEY, controller.signal)).rejects.toThrow('模型列表刷新已取消');
    expect(service.requests).toEqual([]);
  });
});

it('reports a cancellation while waiting as cancelled', async () => {
  const held = deferred();
  service.on('GET', '/v1/models', { json: { data: ids(1) }, until: held.promise });
  const controller = new AbortController();
  const refresh = fetchModelCatalog(base, KEY, controller.signal);
  await expect.poll(() => service.requests.length, { timeout: 10_000 }).toBe(1);
  controller.abort();
  await expect(refresh).rejects.toThrow('模型列表刷新已取消');
  held.resolve();
});

describe('the other list styles', () => {
  it('google: pageSize and pageToken, the x-goog-api-key header, generateContent models only', async () => {
    service.on('GET', '/v1beta/models', (request) =>
      request.query.pageToken === undefined
        ? {
            json: {
              models: [
                { name: 'models/gemini-2.0-flash', displayName: 'Gemini 2.0 Flash', supportedGenerationMethods: ['generateContent'] },
                { name: 'models/text-embedding-004', supportedGenerationMethods: ['embedContent'] },
              ],
              nextPageToken: 'next-1',
            },
          }
        : { json: { models: [{ name: 'models/gemini-1.5-pro', supportedGenerationMethods: ['generateContent'] }] } },
    );
    expect(await fetchModelCatalog(base, KEY, undefined, 'google')).toEqual([
      { id: 'gemini-2.0-flash', name: 'Gemini 2.0 Flash' },
      { id: 'gemini-1.5-pro' },
    ]);
    expect(service.requests.map((r) => r.query)).toEqual([{ pageSize: '1000' }, { pageSize: '1000', pageToken: 'next-1' }]);
    expect(service.requests[0].headers['x-goog-api-key']).toBe(KEY);
  });

  it('cohere: the chat endpoint and next_page_token', async () => {
    service.on('GET', '/v1/models', (request) =>
      request.query.page_token === undefined
        ? { json: { models: [{ name: 'command-r', endpoints: ['chat'] }], next_page_token: 'c2' } }
        : { json: { models: [{ name: 'command-r-plus', endpoints: ['chat'] }, { name: 'embed-v4', endpoints: ['embed'] }] } },
    );
    expect((await fetchModelCatalog(base, KEY, undefined, 'cohere')).map((m) => m.id)).toEqual(['command-r', 'command-r-plus']);
    expect(service.requests.map((r) => r.query)).toEqual([
      { endpoint: 'chat' },
      { endpoint: 'chat', page_token: 'c2' },
    ]);
  });

  it('alibaba: numbered pages until the total is reached', async () => {
    service.on('GET', '/api/v1/models', (request) => {
      const page = Number(request.query.page_no);
      return { json: { output: { total: 5, models: ids(page < 3 ? 2 : 1, `p${page}-`).map(({ id }) => ({ model: id })) } } };
    });
    expect(await fetchModelCatalog(base, KEY, undefined, 'alibaba')).toHaveLength(5);
    expect(service.requests.map((r) => r.query.page_no)).toEqual(['1', '2', '3']);
    expect(service.requests[0].query).toMatchObject({ page_size: '100', capabilities: 'TG' });
  });

  it('anthropic: the key in x-api-key with the version headers, after_id paging', async () => {
    service.on('GET', '/v1/models', standardPages([[{ id: 'claude-sonnet-5', display_name: 'Claude Sonnet 5' }], [{ id: 'claude-haiku' }]]));
    expect(await fetchModelCatalog(base, KEY, undefined, 'anthropic')).toEqual([
      { id: 'claude-sonnet-5', name: 'Claude Sonnet 5' },
      { id: 'claude-haiku' },
    ]);
    expect(service.requests[0].query).toEqual({ limit: '1000' });
    expect(service.requests[1].query).toEqual({ limit: '1000', after_id: 'p1' });
    expect(service.requests[0].headers).toMatchObject({
      'x-api-key': KEY,
      'anthropic-version': '2023-06-01',
      'anthropic-dangerous-direct-browser-access': 'true',
    });
    expect(service.requests[0].headers.authorization).toBeUndefined();
  });
});
