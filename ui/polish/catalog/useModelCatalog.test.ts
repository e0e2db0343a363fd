// The catalogue view against a real database and the scripted service over HTTPS.
import { renderHook, waitFor } from '@testing-library/react';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { startAiServiceDouble, type AiServiceDouble } from '../../../e2e/support/aiService';
import { deferred } from '../../lib/testDeferred';
import { defaultSettings, type AppSettings, type CorpusDatabase } from '../../store';
import { freshCurrentDatabase } from '../../store/testDatabase';
import { credentialHash } from './credentialHash';
import { useModelCatalog } from './useModelCatalog';

// The double's certificate is self-signed; this test process alone accepts it.
process.env.NODE_TLS_REJECT_UNAUTHORIZED = '0';

let service: AiServiceDouble;
let db: CorpusDatabase;
let settings: AppSettings;

beforeAll(async () => {
  service = await startAiServiceDouble();
});
afterAll(() => service.close());
beforeEach(async () => {
  service.reset();
  db = await freshCurrentDatabase();
  const base = `${service.httpsOrigin}/v1`;
  settings = { ...defaultSettings(), aiBaseUrl: `${base}/`, aiApiKey: 'sk-1', aiKeyBaseUrl: base };
  await db.settings.put(settings);
  service.on('GET', '/v1/models', { json: { data: [{ id: 'fresh-1' }, { id: 'fresh-2' }] } });
});

async function cacheOld(fetchedAt = Date.now() - 60_000) {
  const record = { baseUrl: `${service.httpsOrigin}/v1`, credentialHash: await credentialHash('sk-1'), fetchedAt, models: [{ id: 'old' }] };
  await db.settings.update('app', { aiModelCatalog: record });
  return record;
}

const view = (editing = false, current = settings, epoch = 0) =>
  renderHook(({ s, e, editing: typing }) => useModelCatalog(s, e, typing), {
    initialProps: { s: current, e: epoch, editing },
  });

describe('useModelCatalog', () => {
  it('shows the cached list at once, then the fresh one, and caches it for this address and key', async () => {
    const held = deferred();
    service.on('GET', '/v1/models', { json: { data: [{ id: 'fresh-1' }] }, until: held.promise });
    const old = await cacheOld();
    const { result } = view();
    await waitFor(() => expect(result.current.models).toEqual(old.models));
    expect(result.current).toMatchObject({ status: 'loading', fetchedAt: old.fetchedAt, canRefresh: false });

    held.resolve();
    await waitFor(() => expect(result.current.status).toBe('fresh'));
    expect(result.current.models).toEqual([{ id: 'fresh-1' }]);
    expect(result.current.message).toBeUndefined();
    const stored = (await db.settings.get('app'))?.aiModelCatalog;
    expect(stored).toMatchObject({ baseUrl: `${service.httpsOrigin}/v1`, credentialHash: old.credentialHash, models: [{ id: 'fresh-1' }] });
    expect(stored?.fetchedAt).toBe(result.current.fetchedAt);
  });

  it('keeps the cached list on a failure and says why', async () => {
    service.on('GET', '/v1/models', { status: 401 });
    const old = await cacheOld();
    const { result } = view();
    await waitFor(() => expect(result.current.status).toBe('failed'));
    expect(result.current).toMatchObject({ models: old.models, fetchedAt: old.fetchedAt, message: '无法读取模型目录，请检查 API Key 和访问权限' });
    expect(result.current.canRefresh).toBe(true);
  });

  it('ignores a cached list dated more than a minute ahead', async () => {
    service.on('GET', '/v1/models', { status: 500 });
    await cacheOld(Date.now() + 120_000);
    const { result } = view();
    await waitFor(() => expect(result.current.status).toBe('failed'));
    expect(result.current.models).toEqual([]);
  });

  it('fetches nothing while editing or without a usable key', () => {
    const editing = view(true);
    expect(editing.result.current.status).toBe('editing');
    const noKey = view(false, { ...settings, aiKeyBaseUrl: 'https://elsewhere.example.com/v1' });
    expect(noKey.result.current).toMatchObject({ status: 'no-key', canRefresh: false });
    expect(service.requests).toEqual([]);
  });

  it('starts afresh in a new scope and notes a list it could not cache', async () => {
    const { result, rerender } = view();
    await waitFor(() => expect(result.current.status).toBe('fresh'));
    // The stored key is no longer the one the view fetched with: the list is shown but not cached.
    await db.settings.update('app', { aiApiKey: 'sk-stored' });
    rerender({ s: { ...settings, aiApiKey: 'sk-2' }, e: 0, editing: false });
    expect(result.current.models).toEqual([]);
    await waitFor(() => expect(result.current.status).toBe('fresh'));
    expect(result.current.message).toBe('本机缓存未保存，下次进入会重新获取');
    expect(service.requests.map((r) => r.headers.authorization)).toEqual(['Bearer sk-1', 'Bearer sk-2']);
  });

  it('refreshes on request', async () => {
    const { result } = view();
    await waitFor(() => expect(result.current.canRefresh).toBe(true));
    result.current.refresh();
    await waitFor(() => expect(service.requests).toHaveLength(2));
    await waitFor(() => expect(result.current.status).toBe('fresh'));
  });
});
