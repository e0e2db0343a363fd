import { beforeEach, describe, expect, it, vi } from 'vitest';
import { currentDatabase, settingsRepo, type AiServiceConfig } from '../store';
import { freshCurrentDatabase } from '../store/testDatabase';
import type { WorkbenchStore } from './workbenchStore';
import { freshWorkbenchStore } from './testStore';

const OPENAI = 'https://api.openai.com/v1';
let store: WorkbenchStore;
const stored = () => currentDatabase().settings.get('app');
const settings = () => store.getState().settings;

beforeEach(async () => {
  store = await freshWorkbenchStore();
});

describe('updateSettings', () => {
  it('applies the AI rules: switching provider clears the key and its verification', async () => {
    await store.getState().updateSettings({ aiApiKey: 'sk-old' });
    await store.getState().setAiConnectionVerified(config(), true, 0);
    expect(settings().aiKeyVerified).toBe(true);

    await store.getState().updateSettings({ aiBaseUrl: OPENAI, aiModel: 'gpt-4o' });
    const expected = { aiBaseUrl: OPENAI, aiModel: 'gpt-4o', aiApiKey: '', aiKeyBaseUrl: OPENAI, aiKeyVerified: false };
    expect(settings()).toMatchObject(expected);
    expect(await stored()).toMatchObject(expected);
  });

  it('writes to the database of the call but leaves the view alone after a switch meanwhile', async () => {
    const before = currentDatabase();
    const update = store.getState().updateSettings({ aiModel: 'deepseek-chat' });
    store.setState({ dbEpoch: store.getState().dbEpoch + 1 });
    await update;
    expect((await before.settings.get('app'))?.aiModel).toBe('deepseek-chat');
    expect(settings().aiModel).toBe('deepseek-v4-flash');
  });
});

function config(patch: Partial<AiServiceConfig> = {}): AiServiceConfig {
  const { aiBaseUrl, aiModel, aiApiKey } = settings();
  return { baseUrl: aiBaseUrl, model: aiModel, apiKey: aiApiKey, ...patch };
}

describe('setAiConnectionVerified', () => {
  beforeEach(async () => {
    await store.getState().updateSettings({ aiApiKey: 'sk-1' });
  });

  it('records a test of exactly the current settings, without stamping a change', async () => {
    const changedAt = (await stored())?.updatedAt;
    expect(await store.getState().setAiConnectionVerified(config(), true, 0)).toBe(true);
    expect(settings().aiKeyVerified).toBe(true);
    expect(await stored()).toMatchObject({ aiKeyVerified: true, updatedAt: changedAt });
  });

  it.each([
    ['another epoch', () => store.getState().setAiConnectionVerified(config(), true, 1)],
    ['another model', () => store.getState().setAiConnectionVerified(config({ model: 'other' }), true, 0)],
    ['another key', () => store.getState().setAiConnectionVerified(config({ apiKey: 'sk-2' }), true, 0)],
    ['a re-spelled address', () => store.getState().setAiConnectionVerified(config({ baseUrl: `${settings().aiBaseUrl}/` }), true, 0)],
  ])('refuses a test of %s', async (_name, record) => {
    expect(await record()).toBe(false);
    expect(settings().aiKeyVerified).toBe(false);
    expect((await stored())?.aiKeyVerified).toBe(false);
  });

  it('refuses a key entered for another address', async () => {
    await currentDatabase().settings.update('app', { aiKeyBaseUrl: OPENAI });
    store.setState({ settings: { ...settings(), aiKeyBaseUrl: OPENAI } });
    expect(await store.getState().setAiConnectionVerified(config(), true, 0)).toBe(false);
  });

  it('drops the outcome when the database is switched while it is written', async () => {
    const write = settingsRepo.setAiVerification.bind(settingsRepo);
    vi.spyOn(settingsRepo, 'setAiVerification').mockImplementationOnce(async (...args) => {
      const written = await write(...args);
      await freshCurrentDatabase();
      return written;
    });
    expect(await store.getState().setAiConnectionVerified(config(), true, 0)).toBe(false);
    expect(settings().aiKeyVerified).toBe(false);
    vi.restoreAllMocks();
  });
});
