// One entry of a provider's model list, reduced to what the model selector shows;
// models that cannot generate text are dropped.
import type { AiModelEntry } from '../../store';
import type { CatalogKind } from './catalogKinds';
import { cleanCatalogText } from './catalogText';

type Entry = Record<string, unknown>;

const NOT_FOR_TEXT = /(^|[-/])(embedding|embed|rerank|tts|whisper|image|dall-e|moderation|transcribe|sora|realtime|audio)($|[-/])/i;

function listHas(value: unknown, wanted: string): boolean {
  return Array.isArray(value) && value.includes(wanted);
}

function cannotGenerateText(kind: CatalogKind, entry: Entry): boolean {
  if (entry.lifecycle === 'retired') return true;
  const capabilities = entry.capabilities;
  if (typeof capabilities === 'object' && capabilities !== null && (capabilities as Entry).completion_chat === false) return true;
  if (Array.isArray(entry.output_modalities) && !entry.output_modalities.includes('text')) return true;
  if (kind === 'google' && !listHas(entry.supportedGenerationMethods, 'generateContent')) return true;
  if (kind === 'cohere' && !listHas(entry.endpoints, 'chat')) return true;
  return false;
}

function rawId(kind: CatalogKind, entry: Entry): unknown {
  if (kind === 'google') {
    const name = entry.name;
    return typeof name === 'string' && name.startsWith('models/') ? name.slice('models/'.length) : name;
  }
  if (kind === 'cohere') return entry.name;
  if (kind === 'alibaba') return entry.model;
  return entry.id;
}

function firstText(entry: Entry, fields: string[]): string | undefined {
  for (const field of fields) {
    const text = cleanCatalogText(entry[field]);
    if (text !== undefined) return text;
  }
  return undefined;
}

function firstLimit(entry: Entry, fields: string[]): number | undefined {
  for (const field of fields) {
    const value = entry[field];
    if (typeof value === 'number' && Number.isSafeInteger(value) && value > 0) return value;
  }
  return undefined;
}

/** The model an entry describes, or undefined when it is dropped. */
export function normaliseCatalogEntry(kind: CatalogKind, value: unknown): AiModelEntry | undefined {
  const entry: Entry = typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Entry) : {};
  if (cannotGenerateText(kind, entry)) return undefined;
  const id = cleanCatalogText(rawId(kind, entry));
  if (id === undefined || NOT_FOR_TEXT.test(id)) return undefined;
  const model: AiModelEntry = { id };
  const name = firstText(entry, ['display_name', 'displayName', 'name']);
  if (name !== undefined && name !== id && name !== `models/${id}`) model.name = name;
  const contextWindow = firstLimit(entry, ['context_window', 'max_model_len', 'context_length']);
  if (contextWindow !== undefined) model.contextWindow = contextWindow;
  const inputTokenLimit = firstLimit(entry, ['max_input_tokens', 'inputTokenLimit']);
  if (inputTokenLimit !== undefined) model.inputTokenLimit = inputTokenLimit;
  return model;
}
