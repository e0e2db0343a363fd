import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { BRIDGE_GLOBAL } from '../platform';
import { CorpusDatabase } from './database';
import { defaultSettings, restorableDefaults } from './settings';
import { settingsRepo } from './settingsRepo';
import { freshCurrentDatabase } from './testDatabase';
import type { AiModelCatalog, AppSettings } from './types';

const scope = globalThis as Record<string, unknown>;
let db: CorpusDatabase;

beforeEach(async () => {
  db = await freshCurrentDatabase();
});
afterEach(() => {
  delete scope[BRIDGE_GLOBAL];
});

const stored = () => db.settings.get('app') as Promise<Record<string, unknown> | undefined>;

describe('reading the settings', () => {
  it('stores the defaults on a fresh database, without a change time', async () => {
    const settings = await settingsRepo.get();
    expect(settings).toEqual(defaultSettings());
    expect(await stored()).toEqual(defaultSettings());
    expect(settings.updatedAt).toBeUndefined();
    expect(Object.keys(settings)).toEqual([
      'id', 'lastUsedFixedVersionId', 'sendShortcut', 'parkShortcut', 'fullscreenShortcut', 'exitFullscreenShortcut',
      'aiOptimizeShortcut', 'panelWidths', 'leftHidden', 'rightHidden', 'topHidden', 'inputHeight', 'editorTextColor',
      'editorFontSize', 'markdownAccentColor', 'startWithOrderedList', 'enterBehavior', 'bottomPadNewlines',
      'showFixedPool', 'showButtonLabels', 'showActionRow', 'seededBuiltins', 'seededFavorites', 'cloudSyncEnabled',
      'showAccount', 'aiBaseUrl', 'aiModel', 'aiApiKey', 'aiKeyVerified',
    ]);
    expect(settings.aiBaseUrl).toBe('https://api.deepseek.com/v1');
  });

  it('fills fields an older record lacks without writing them back, and keeps unknown ones', async () => {
    await db.settings.add({ id: 'app', editorFontSize: 30, futureField: 'x' } as never);
    const settings = await settingsRepo.get();
    expect(settings).toEqual({ ...defaultSettings(), editorFontSize: 30, futureField: 'x' });
    await settingsRepo.update({ leftHidden: true });
    expect(await stored()).toEqual({ id: 'app', editorFontSize: 30, futureField: 'x', leftHidden: true, updatedAt: expect.any(Number) });
  });

  it('records the address a key was entered for when an older record lacks it', async () => {
    await db.settings.add({ ...defaultSettings(), aiApiKey: 'sk-1', aiBaseUrl: ' HTTPS://API.Example.com:443/v1/ ' });
    expect((await settingsRepo.get()).aiKeyBaseUrl).toBe('https://api.example.com/v1');
    expect((await stored())!.aiKeyBaseUrl).toBe('https://api.example.com/v1');
    expect((await stored())!.updatedAt).toBeUndefined();
  });
});

describe('changing the settings', () => {
  it('merges the patch and stamps the change; the browser keeps the key in the record', async () => {
    await settingsRepo.get();
    const before = Date.now();
    await settingsRepo.update({ ...restorableDefaults(), inputHeight: 300, aiApiKey: 'sk-web' });
    const record = await stored();
    expect(record).toMatchObject({ inputHeight: 300, aiApiKey: 'sk-web', panelWidths: { left: 20, right: 24 } });
    expect(record!.updatedAt).toBeGreaterThanOrEqual(before);
  });

  it('is lost silently before the record exists', async () => {
    await expect(settingsRepo.update({ leftHidden: true })).resolves.toBeUndefined();
    expect(await stored()).toBeUndefined();
  });

  it('writes to the database it is given', async () => {
    const other = new CorpusDatabase('vesko-corpus-u-settings-side');
    await other.settings.add(defaultSettings());
    await settingsRepo.update({ topHidden: true }, other);
    expect((await other.settings.get('app'))!.topHidden).toBe(true);
    expect(await stored()).toBeUndefined();
    other.close();
  });
});

describe('the AI key on the desktop', () => {
  let vault: Map<string, string>;
  let calls: [string, Record<string, unknown>][];
  let failing: Set<string>;

  beforeEach(() => {
    vault = new Map();
    calls = [];
    failing = new Set();
    scope[BRIDGE_GLOBAL] = {
      invoke: async (name: string, args: Record<string, unknown>) => {
        calls.push([name, args]);
        if (failing.has(name)) throw new Error('ai_key_storage_unavailable');
        const database = args.database as string;
        if (name === 'ai_api_key_read') return vault.get(database) ?? null;
        if (name === 'ai_api_key_write') {
          if (args.apiKey) vault.set(database, args.apiKey as string);
          else vault.delete(database);
          return null;
        }
        throw new Error(`unexpected ${name}`);
      },
    };
  });

  it('is read from the vault for the current database', async () => {
    await db.settings.add(defaultSettings());
    vault.set(db.name, 'sk-vault');
    const settings = await settingsRepo.get();
    expect(settings.aiApiKey).toBe('sk-vault');
    expect(settings.aiKeyBaseUrl).toBe('https://api.deepseek.com/v1');
    expect(calls).toEqual([['ai_api_key_read', { database: db.name }]]);
    expect((await stored())!.aiApiKey).toBe('');
  });

  it.each([
    { name: 'moves a key kept in the record into an empty vault', inVault: undefined, expected: 'sk-legacy', vaultAfter: 'sk-legacy' },
    { name: 'prefers a key the vault already holds', inVault: 'sk-vault', expected: 'sk-vault', vaultAfter: 'sk-vault' },
  ])('$name and empties the stored field', async ({ inVault, expected, vaultAfter }) => {
    await db.settings.add({ ...defaultSettings(), aiApiKey: 'sk-legacy' });
    if (inVault) vault.set(db.name, inVault);
    expect((await settingsRepo.get()).aiApiKey).toBe(expected);
    expect(vault.get(db.name)).toBe(vaultAfter);
    expect((await stored())!.aiApiKey).toBe('');
  });

  it.each([
    ['unreadable', 'ai_api_key_read'],
    ['unwritable', 'ai_api_key_write'],
  ])('leaves the key empty for the run and the record untouched when the vault is %s', async (_state, command) => {
    await db.settings.add({ ...defaultSettings(), aiApiKey: 'sk-legacy', aiKeyBaseUrl: 'https://api.deepseek.com/v1' });
    failing.add(command);
    expect((await settingsRepo.get()).aiApiKey).toBe('');
    expect((await stored())!.aiApiKey).toBe('sk-legacy');
  });

  it('is written to the vault of the database being changed and never stored in the record', async () => {
    await settingsRepo.get();
    await settingsRepo.update({ aiApiKey: 'sk-new', aiKeyVerified: false });
    expect(vault.get(db.name)).toBe('sk-new');
    expect(await stored()).toMatchObject({ aiApiKey: '', aiKeyVerified: false, updatedAt: expect.any(Number) });

    await settingsRepo.update({ aiApiKey: '' });
    expect(vault.has(db.name)).toBe(false);
  });

  it('fails the whole update when the vault write fails', async () => {
    await settingsRepo.get();
    failing.add('ai_api_key_write');
    await expect(settingsRepo.update({ aiApiKey: 'sk-new', aiModel: 'other' })).rejects.toThrow('ai_key_storage_unavailable');
    expect(await stored()).toEqual(defaultSettings());
  });

  it('is not touched by updates that do not carry it', async () => {
    await settingsRepo.get();
    calls = [];
    await settingsRepo.update({ leftHidden: true });
    expect(calls).toEqual([]);
  });
});

const BASE = 'https://api.example.com/v1';
const usable: AppSettings = { ...defaultSettings(), aiBaseUrl: BASE, aiKeyBaseUrl: BASE, aiApiKey: 'sk-1', aiModel: 'm1' };
const catalog = (overrides: Partial<AiModelCatalog> = {}): AiModelCatalog => ({
  baseUrl: BASE,
  credentialHash: 'h1',
  fetchedAt: Date.now(),
  models: [{ id: 'm1' }],
  ...overrides,
});

describe('getAiModelCatalog', () => {
  const minute = 60_000;
  it.each([
    ['a sound catalog', {}, 'https://API.example.com/v1/', 'h1', true],
    ['entries with names and limits', { models: [{ id: 'm', name: 'M', contextWindow: 128000, inputTokenLimit: 1 }] }, BASE, 'h1', true],
    ['another address', {}, 'https://other.example.com/v1', 'h1', false],
    ['another credential', {}, BASE, 'h2', false],
    ['a time two minutes ahead', { fetchedAt: Date.now() + 2 * minute }, BASE, 'h1', false],
    ['a time of 0', { fetchedAt: 0 }, BASE, 'h1', false],
    ['no models', { models: [] }, BASE, 'h1', false],
    ['too many models', { models: Array.from({ length: 10_001 }, (_, i) => ({ id: `m${i}` })) }, BASE, 'h1', false],
    ['an empty model id', { models: [{ id: '' }] }, BASE, 'h1', false],
    ['a model id of 257 characters', { models: [{ id: 'x'.repeat(257) }] }, BASE, 'h1', false],
    ['a name of 257 characters', { models: [{ id: 'm', name: 'x'.repeat(257) }] }, BASE, 'h1', false],
    ['a fractional context window', { models: [{ id: 'm', contextWindow: 1.5 }] }, BASE, 'h1', false],
    ['a zero input limit', { models: [{ id: 'm', inputTokenLimit: 0 }] }, BASE, 'h1', false],
    ['a model that is not an object', { models: ['m1'] as never }, BASE, 'h1', false],
  ])('%s → %s', async (_name, overrides, baseUrl, hash, found) => {
    const cached = catalog(overrides);
    await db.settings.add({ ...usable, aiModelCatalog: cached });
    expect(await settingsRepo.getAiModelCatalog(baseUrl, hash)).toEqual(found ? cached : undefined);
  });
});

describe('cacheAiModels', () => {
  const later = Date.now() + 30_000;
  it.each([
    { name: 'stores a catalog for the current key and address', record: usable, key: 'sk-1', given: {}, cached: undefined, stores: true },
    { name: 'refuses another database', record: usable, key: 'sk-1', given: {}, cached: undefined, stores: false, elsewhere: true },
    { name: 'refuses without a record', record: undefined, key: 'sk-1', given: {}, cached: undefined, stores: false },
    { name: 'refuses when the key changed', record: usable, key: 'sk-old', given: {}, cached: undefined, stores: false },
    { name: 'refuses a blank key', record: { ...usable, aiApiKey: '  ' }, key: '  ', given: {}, cached: undefined, stores: false },
    { name: 'refuses a key entered for another address', record: { ...usable, aiKeyBaseUrl: 'https://old.example.com' }, key: 'sk-1', given: {}, cached: undefined, stores: false },
    { name: 'refuses a catalog of another address', record: usable, key: 'sk-1', given: { baseUrl: 'https://other.example.com/v1' }, cached: undefined, stores: false },
    { name: 'refuses an older catalog of the same credential', record: usable, key: 'sk-1', given: {}, cached: { fetchedAt: later }, stores: false },
    { name: 'replaces a newer catalog of another credential', record: usable, key: 'sk-1', given: {}, cached: { fetchedAt: later, credentialHash: 'h0' }, stores: true },
    { name: 'replaces a cached catalog dated two minutes ahead', record: usable, key: 'sk-1', given: {}, cached: { fetchedAt: Date.now() + 120_000 }, stores: true },
  ])('$name', async ({ record, key, given, cached, stores, elsewhere }) => {
    const previous = cached && catalog(cached);
    const target = elsewhere ? new CorpusDatabase('vesko-corpus-u-cache-side') : db;
    if (record) await target.settings.put({ ...record, ...(previous ? { aiModelCatalog: previous } : {}) });
    const offered = catalog(given);

    expect(await settingsRepo.cacheAiModels(offered, key, target)).toBe(stores);
    const after = await target.settings.get('app');
    expect(after?.aiModelCatalog).toEqual(stores ? offered : previous);
    expect(after?.updatedAt).toBeUndefined();
    if (elsewhere) target.close();
  });

  it('compares with the vault key on the desktop', async () => {
    await db.settings.add({ ...usable, aiApiKey: '' });
    scope[BRIDGE_GLOBAL] = { invoke: async () => 'sk-1' };
    expect(await settingsRepo.cacheAiModels(catalog(), 'sk-1')).toBe(true);
    expect(await settingsRepo.cacheAiModels(catalog(), '')).toBe(false);
  });
});

describe('setAiVerification', () => {
  const check = { baseUrl: `${BASE}/`, apiKey: 'sk-1', model: 'm1' };
  it.each([
    { name: 'records the flag for what was tested', record: usable, given: check, stores: true },
    { name: 'refuses another database', record: usable, given: check, stores: false, elsewhere: true },
    { name: 'refuses without a record', record: undefined, given: check, stores: false },
    { name: 'refuses a key entered for another address', record: { ...usable, aiKeyBaseUrl: 'https://old.example.com' }, given: check, stores: false },
    { name: 'refuses a blank key', record: { ...usable, aiApiKey: ' ' }, given: { ...check, apiKey: ' ' }, stores: false },
    { name: 'refuses another address', record: usable, given: { ...check, baseUrl: 'https://other.example.com/v1' }, stores: false },
    { name: 'refuses another key', record: usable, given: { ...check, apiKey: 'sk-2' }, stores: false },
    { name: 'refuses another model', record: usable, given: { ...check, model: 'm2' }, stores: false },
  ])('$name', async ({ record, given, stores, elsewhere }) => {
    const target = elsewhere ? new CorpusDatabase('vesko-corpus-u-verify-side') : db;
    if (record) await target.settings.put(record);
    expect(await settingsRepo.setAiVerification(given, true, target)).toBe(stores);
    const after = await target.settings.get('app');
    expect(after?.aiKeyVerified).toBe(record ? stores : undefined);
    expect(after?.updatedAt).toBeUndefined();
    if (elsewhere) target.close();
  });

  it('also records a failed test', async () => {
    await db.settings.add({ ...usable, aiKeyVerified: true });
    expect(await settingsRepo.setAiVerification({ baseUrl: BASE, apiKey: 'sk-1', model: 'm1' }, false)).toBe(true);
    expect((await stored())!.aiKeyVerified).toBe(false);
  });
});
