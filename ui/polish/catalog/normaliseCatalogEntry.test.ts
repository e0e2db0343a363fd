import { describe, expect, it } from 'vitest';
import { catalogKindFor, catalogRequest, nextPage } from './catalogKinds';
import { cleanCatalogText } from './catalogText';
import { normaliseCatalogEntry } from './normaliseCatalogEntry';

describe('normaliseCatalogEntry', () => {
  it.each([
    ['standard', { id: 'gpt-4o', context_window: 128000 }, { id: 'gpt-4o', contextWindow: 128000 }],
    ['standard', { id: ' deepseek-chat ', display_name: 'DeepSeek Chat' }, { id: 'deepseek-chat', name: 'DeepSeek Chat' }],
    ['standard', { id: 'm', display_name: 'm', max_model_len: 8192, max_input_tokens: 4096 }, { id: 'm', contextWindow: 8192, inputTokenLimit: 4096 }],
    ['standard', { id: 'm', context_window: -1, context_length: 2.5, inputTokenLimit: 2 ** 53 }, { id: 'm' }],
    ['standard', { id: 'text-embedding-3-small' }, undefined],
    ['standard', { id: 'whisper-1' }, undefined],
    ['standard', { id: 'gpt-4o-mini-tts' }, undefined],
    ['standard', { id: 'gpt-4o-audio-preview' }, undefined],
    ['standard', { id: 'org/Rerank-v3' }, undefined],
    ['standard', { id: 'dall-e-3' }, undefined],
    ['standard', { id: 'embeddingsmith-chat' }, { id: 'embeddingsmith-chat' }],
    ['standard', { id: 'multimodal-imagery' }, { id: 'multimodal-imagery' }],
    ['standard', { id: 'old', lifecycle: 'retired' }, undefined],
    ['standard', { id: 'chatless', capabilities: { completion_chat: false } }, undefined],
    ['standard', { id: 'painter', output_modalities: ['image'] }, undefined],
    ['standard', { id: 'talker', output_modalities: ['text', 'audio'] }, { id: 'talker' }],
    ['standard', { id: 'x'.repeat(257) }, undefined],
    ['standard', { id: 'bad\u0007id' }, undefined],
    ['standard', 'not an object', undefined],
    ['anthropic', { id: 'claude-sonnet-5', display_name: 'Claude Sonnet 5' }, { id: 'claude-sonnet-5', name: 'Claude Sonnet 5' }],
    [
      'google',
      { name: 'models/gemini-2.0-flash', supportedGenerationMethods: ['generateContent'], inputTokenLimit: 1048576 },
      { id: 'gemini-2.0-flash', inputTokenLimit: 1048576 },
    ],
    [
      'google',
      { name: 'models/gemini-2.0-flash', displayName: 'Gemini 2.0 Flash', supportedGenerationMethods: ['generateContent'] },
      { id: 'gemini-2.0-flash', name: 'Gemini 2.0 Flash' },
    ],
    ['google', { name: 'models/embedding-001', supportedGenerationMethods: ['embedContent'] }, undefined],
    ['google', { name: 'models/gemini-pro' }, undefined],
    ['cohere', { name: 'command-r', endpoints: ['chat', 'generate'], context_length: 128000 }, { id: 'command-r', contextWindow: 128000 }],
    ['cohere', { name: 'embed-v4', endpoints: ['embed'] }, undefined],
    ['alibaba', { model: 'qwen-plus', name: '通义千问-Plus' }, { id: 'qwen-plus', name: '通义千问-Plus' }],
  ] as const)('%s %j → %j', (kind, entry, model) => {
    expect(normaliseCatalogEntry(kind, entry)).toEqual(model);
  });
});

describe('cleanCatalogText', () => {
  it.each([
    ['  a  ', 'a'],
    ['x'.repeat(256), 'x'.repeat(256)],
    [' '.repeat(250) + 'abcdefg', undefined],
    ['   ', undefined],
    ['tab\tinside', undefined],
    ['del\u007f', undefined],
    [42, undefined],
  ])('%j → %j', (value, text) => {
    expect(cleanCatalogText(value)).toBe(text);
  });
});

describe('catalogue kinds', () => {
  it.each([
    ['https://api.anthropic.com/v1/', 'anthropic'],
    ['https://generativelanguage.googleapis.com/v1beta/openai', 'google'],
    ['https://api.cohere.ai/compatibility/v1', 'cohere'],
    ['https://dashscope.aliyuncs.com/compatible-mode/v1', 'alibaba'],
    ['https://api.openai.com/v1', 'standard'],
    ['https://models.example.com/v1', 'standard'],
  ])('%s lists its models the %s way', (baseUrl, kind) => {
    expect(catalogKindFor(baseUrl)).toBe(kind);
  });

  it.each([
    ['anthropic', 'https://api.anthropic.com/v1/models?limit=1000', { 'x-api-key': 'k', 'anthropic-version': '2023-06-01' }],
    ['google', 'https://generativelanguage.googleapis.com/v1beta/models?pageSize=1000', { 'x-goog-api-key': 'k' }],
    ['cohere', 'https://api.cohere.ai/v1/models?endpoint=chat', { Authorization: 'Bearer k' }],
    ['alibaba', 'https://dashscope.aliyuncs.com/api/v1/models?page_size=100&capabilities=TG&page_no=1', { Authorization: 'Bearer k' }],
    ['standard', 'https://api.openai.com/v1/models', { Authorization: 'Bearer k' }],
  ] as const)('%s asks %s', (kind, url, headers) => {
    const preset = {
      anthropic: 'https://api.anthropic.com/v1',
      google: 'https://generativelanguage.googleapis.com/v1beta/openai',
      cohere: 'https://api.cohere.ai/compatibility/v1',
      alibaba: 'https://dashscope.aliyuncs.com/compatible-mode/v1',
      standard: 'https://api.openai.com/v1',
    }[kind];
    const request = catalogRequest(kind, preset, 'k');
    expect(request.url.href).toBe(url);
    expect(request.headers).toMatchObject({ Accept: 'application/json', ...headers });
  });

  it.each([
    ['standard', { has_more: true, last_id: 'm9' }, 1, 10, { token: 'm9' }],
    ['standard', { has_more: true }, 1, 10, { error: '模型目录分页信息无效' }],
    ['standard', { has_more: 'true', next: 'https://x/models?page=2' }, 1, 10, { error: '当前模型目录分页格式不受支持，未缓存不完整结果' }],
    ['standard', { data: [] }, 1, 10, { done: true }],
    ['google', { nextPageToken: 'p2' }, 1, 10, { token: 'p2' }],
    ['cohere', { next_page_token: '' }, 1, 10, { done: true }],
    ['alibaba', { output: { total: 250 } }, 1, 100, { token: '2' }],
    ['alibaba', { output: { total: 250 } }, 3, 250, { done: true }],
    ['alibaba', { output: { total: 50 } }, 1, 100, { error: '模型目录分页信息无效' }],
    ['alibaba', { output: {} }, 1, 100, { error: '模型目录分页信息无效' }],
  ] as const)('%s page %j goes on as %j', (kind, body, page, total, next) => {
    expect(nextPage(kind, body as Record<string, unknown>, page, total)).toEqual(next);
  });
});
