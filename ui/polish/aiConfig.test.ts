import { describe, expect, it } from 'vitest';
import { DEFAULT_AI_BASE_URL, PROVIDER_PRESETS, isAiKeyUsable, normaliseBaseUrl } from '.';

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
