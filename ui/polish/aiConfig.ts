// What the user configures for AI polishing: the provider presets and the rules
// that tie an API key to the address it was entered for.

export interface ProviderModel {
  id: string;
}

export interface ProviderPreset {
  key: string;
  label: string;
  baseUrl: string;
  /** The first entry is the model chosen when the user switches to this provider. */
  models: readonly ProviderModel[];
}

function models(...ids: string[]): ProviderModel[] {
  return ids.map((id) => ({ id }));
}

export const PROVIDER_PRESETS: readonly ProviderPreset[] = [
  {
    key: 'deepseek',
    label: 'DeepSeek',
    baseUrl: 'https://api.deepseek.com/v1',
    models: models('deepseek-v4-flash', 'deepseek-v4-pro', 'deepseek-chat', 'deepseek-reasoner'),
  },
  { key: 'openai', label: 'OpenAI', baseUrl: 'https://api.openai.com/v1', models: models('gpt-4o', 'gpt-4o-mini', 'o3-mini') },
  {
    key: 'anthropic',
    label: 'Anthropic',
    baseUrl: 'https://api.anthropic.com/v1',
    models: models('claude-sonnet-5', 'claude-opus-4-8', 'claude-haiku-4-5-20251001'),
  },
  {
    key: 'google',
    label: 'Google AI（Gemini）',
    baseUrl: 'https://generativelanguage.googleapis.com/v1beta/openai',
    models: models('gemini-2.0-flash', 'gemini-1.5-pro'),
  },
  {
    key: 'mistral',
    label: 'Mistral',
    baseUrl: 'https://api.mistral.ai/v1',
    models: models('mistral-large-latest', 'mistral-small-latest'),
  },
  {
    key: 'cohere',
    label: 'Cohere',
    baseUrl: 'https://api.cohere.ai/compatibility/v1',
    models: models('command-r-plus', 'command-r'),
  },
  {
    key: 'kimi',
    label: 'Kimi（月之暗面）',
    baseUrl: 'https://api.moonshot.cn/v1',
    models: models('moonshot-v1-8k', 'moonshot-v1-128k'),
  },
  {
    key: 'baidu',
    label: '百度（文心一言）',
    baseUrl: 'https://qianfan.baidubce.com/v2',
    models: models('ernie-4.0-turbo-8k', 'ernie-speed-128k'),
  },
  {
    key: 'alibaba',
    label: '阿里（通义千问）',
    baseUrl: 'https://dashscope.aliyuncs.com/compatible-mode/v1',
    models: models('qwen-plus', 'qwen-turbo', 'qwen-max'),
  },
  {
    key: 'iflytek',
    label: '讯飞（星火）',
    baseUrl: 'https://spark-api-open.xf-yun.com/v1',
    models: models('generalv3.5', '4.0Ultra'),
  },
  {
    key: 'zhipu',
    label: '智谱（ChatGLM）',
    baseUrl: 'https://open.bigmodel.cn/api/paas/v4',
    models: models('glm-4-plus', 'glm-4-flash'),
  },
  {
    key: 'sensetime',
    label: '商汤（日日新）',
    baseUrl: 'https://api.sensenova.cn/compatible-mode/v1',
    models: models('SenseChat-5'),
  },
];

/** The address every fresh settings record starts with: the first preset's. */
export const DEFAULT_AI_BASE_URL = PROVIDER_PRESETS[0].baseUrl;

function dropTrailingSlashes(text: string): string {
  return text.replace(/\/+$/, '');
}

/** The form in which two base URLs are compared. */
export function normaliseBaseUrl(text: string): string {
  const trimmed = text.trim();
  let parsed: URL | undefined;
  try {
    parsed = new URL(trimmed);
  } catch {
    parsed = undefined;
  }
  return dropTrailingSlashes(parsed ? parsed.href : trimmed);
}

export interface AiKeyFields {
  aiBaseUrl: string;
  aiApiKey: string;
  aiKeyBaseUrl?: string;
}

/** A key counts only when it is non-blank and was entered for the current address. */
export function isAiKeyUsable(settings: AiKeyFields): boolean {
  if (settings.aiApiKey.trim() === '') return false;
  const current = normaliseBaseUrl(settings.aiBaseUrl);
  const keyAddress = settings.aiKeyBaseUrl === undefined ? current : normaliseBaseUrl(settings.aiKeyBaseUrl);
  return keyAddress === current;
}
