// aiConfig comes first: the store reads its constants while modules are still loading.
export {
  DEFAULT_AI_BASE_URL,
  PROVIDER_PRESETS,
  isAiKeyUsable,
  normaliseBaseUrl,
  type AiKeyFields,
  type ProviderModel,
  type ProviderPreset,
} from './aiConfig';
