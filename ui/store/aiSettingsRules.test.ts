import { describe, expect, it } from 'vitest';
import {
  DEFAULT_AI_BASE_URL,
  PROVIDER_PRESETS,
  applyAiSettingsRules,
  isAiKeyUsable,
  normaliseBaseUrl,
  presetForBaseUrl,
} from './aiSettingsRules';

describe('normaliseBaseUrl', () => {
  it.each([
    ['https://api.deepseek.com/v1', 'https://api.deepseek.com/v1'],
    ['  https://api.deepseek.com/v1//  ', 'https://api.deepseek.com/v1'],
    ['HTTPS://API.Example.COM:443/a/../v1/', 'https://api.example.com/v1'],
    ['http://example.com:8080', 'http://example.com:8080'],
    ['https://example.com', 'https://example.com'],
    ['api.example.com/v1///', 'api.example.com/v1'],
    ['  not a url//  ', 'not a url'],
    ['', ''],
  ])('%j → %j', (text, normalised) => {
    expect(normaliseBaseUrl(text)).toBe(normalised);
  });
});

describe('isAiKeyUsable', () => {
  const base = 'https://api.example.com/v1';
  it.each([
    ['a key for the current address', { aiBaseUrl: base, aiApiKey: 'sk', aiKeyBaseUrl: base }, true],
    ['a key without a recorded address', { aiBaseUrl: base, aiApiKey: 'sk' }, true],
    ['a key recorded for a re-spelled address', { aiBaseUrl: `${base}/`, aiApiKey: 'sk', aiKeyBaseUrl: 'HTTPS://api.example.com/v1' }, true],
    ['a blank key', { aiBaseUrl: base, aiApiKey: '  ', aiKeyBaseUrl: base }, false],
    ['a key for another address', { aiBaseUrl: base, aiApiKey: 'sk', aiKeyBaseUrl: 'https://old.example.com/v1' }, false],
  ])('%s → %s', (_name, settings, usable) => {
    expect(isAiKeyUsable(settings)).toBe(usable);
  });
});

describe('provider presets', () => {
  it('start with DeepSeek, whose address is the default', () => {
    expect(PROVIDER_PRESETS[0]).toMatchObject({ key: 'deepseek', baseUrl: 'https://api.deepseek.com/v1' });
    expect(PROVIDER_PRESETS[0].models[0].id).toBe('deepseek-v4-flash');
    expect(DEFAULT_AI_BASE_URL).toBe('https://api.deepseek.com/v1');
  });

  it('use HTTPS addresses that are already normalised and distinct', () => {
    for (const preset of PROVIDER_PRESETS) {
      expect(preset.baseUrl).toMatch(/^https:\/\//);
      expect(normaliseBaseUrl(preset.baseUrl)).toBe(preset.baseUrl);
      expect(preset.models.length).toBeGreaterThan(0);
    }
    expect(new Set(PROVIDER_PRESETS.map((p) => p.baseUrl)).size).toBe(PROVIDER_PRESETS.length);
  });
});

describe('applyAiSettingsRules', () => {
  const deepseek = 'https://api.deepseek.com/v1';
  const openai = 'https://api.openai.com/v1';
  it.each([
    [
      'switching provider clears the key, records the new key address and drops verification',
      { aiBaseUrl: openai, aiModel: 'gpt-4o' },
      { aiBaseUrl: openai, aiModel: 'gpt-4o', aiApiKey: '', aiKeyBaseUrl: openai, aiKeyVerified: false },
    ],
    [
      'a re-spelled address keeps the key but drops verification',
      { aiBaseUrl: `${deepseek}/` },
      { aiBaseUrl: `${deepseek}/`, aiKeyVerified: false },
    ],
    [
      'a new key records the current address',
      { aiApiKey: 'sk-new' },
      { aiApiKey: 'sk-new', aiKeyBaseUrl: deepseek, aiKeyVerified: false },
    ],
    [
      'an address with its own key keeps that key for the new address',
      { aiBaseUrl: ' HTTPS://Example.com/v1// ', aiApiKey: 'sk-x' },
      { aiBaseUrl: ' HTTPS://Example.com/v1// ', aiApiKey: 'sk-x', aiKeyBaseUrl: 'https://example.com/v1', aiKeyVerified: false },
    ],
    ['a model change drops verification', { aiModel: 'deepseek-chat' }, { aiModel: 'deepseek-chat', aiKeyVerified: false }],
    [
      'a caller that sets the verification keeps it',
      { aiModel: 'deepseek-chat', aiKeyVerified: true },
      { aiModel: 'deepseek-chat', aiKeyVerified: true },
    ],
    [
      'an address that is no URL is compared trimmed and without trailing slashes',
      { aiBaseUrl: 'not a url//' },
      { aiBaseUrl: 'not a url//', aiApiKey: '', aiKeyBaseUrl: 'not a url', aiKeyVerified: false },
    ],
    ['other fields pass unchanged', { leftHidden: true }, { leftHidden: true }],
  ])('%s', (_name, patch, written) => {
    expect(applyAiSettingsRules({ aiBaseUrl: `${deepseek}/` }, patch)).toEqual(written);
  });

  it('leaves the caller’s patch untouched', () => {
    const patch = { aiBaseUrl: openai };
    applyAiSettingsRules({ aiBaseUrl: deepseek }, patch);
    expect(patch).toEqual({ aiBaseUrl: openai });
  });
});

describe('presetForBaseUrl', () => {
  it.each([
    ['https://api.openai.com/v1/', 'openai'],
    ['HTTPS://API.OPENAI.COM/v1', 'openai'],
    ['https://api.openai.com/v2', undefined],
    ['api.openai.com/v1', undefined],
  ])('%s → %s', (address, key) => {
    expect(presetForBaseUrl(address)?.key).toBe(key);
  });
});
