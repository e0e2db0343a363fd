// Checks of imported records: a record that the workbench could not show or sort
// refuses the whole file, before anything is written. Unknown fields are kept.
import { defaultSettings } from '../store';

type FieldCheck = (value: unknown) => boolean;

const text: FieldCheck = (v) => typeof v === 'string';
const nonEmptyText: FieldCheck = (v) => typeof v === 'string' && v.length > 0;
const flag: FieldCheck = (v) => typeof v === 'boolean';
const finite: FieldCheck = (v) => typeof v === 'number' && Number.isFinite(v);
const textList: FieldCheck = (v) => Array.isArray(v) && v.every((item) => typeof item === 'string');
const textOrNull: FieldCheck = (v) => v === null || typeof v === 'string';

interface RecordRules {
  /** How the error message names one record of the table. */
  label: string;
  required: Record<string, FieldCheck>;
  /** Checked only when present. */
  optional: Record<string, FieldCheck>;
}

const timestamps = { createdAt: finite, updatedAt: finite };

export const IMPORT_RECORD_RULES = {
  conversations: {
    label: '对话',
    required: { id: nonEmptyText, title: text, order: finite },
    optional: {
      ...timestamps,
      color: text,
      tags: textList,
      pinned: flag,
      aboveLine: flag,
      draft: text,
      selectedFixedVersionId: textOrNull,
      archived: flag,
    },
  },
  messages: {
    label: '消息',
    required: { id: nonEmptyText, conversationId: nonEmptyText, content: text, order: finite },
    optional: { ...timestamps, starred: flag },
  },
  parkedItems: {
    label: '挂起',
    required: { id: nonEmptyText, conversationId: nonEmptyText, content: text, order: finite },
    optional: { ...timestamps, title: text, pinned: flag },
  },
  fixedVersions: {
    label: '固定内容',
    required: { id: nonEmptyText, name: text, content: text, order: finite },
    optional: timestamps,
  },
  favorites: {
    label: '收藏',
    required: { id: nonEmptyText, title: text, content: text, order: finite },
    optional: timestamps,
  },
} satisfies Record<string, RecordRules>;

export type ImportTable = keyof typeof IMPORT_RECORD_RULES;

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** The first field of `record` that breaks the rules, '' for a record that is not an object, or null. */
function firstBadField(record: unknown, rules: RecordRules): string | null {
  if (!isPlainObject(record)) return '';
  for (const [field, check] of Object.entries(rules.required)) {
    if (!check(record[field])) return field;
  }
  for (const [field, check] of Object.entries(rules.optional)) {
    if (field in record && !check(record[field])) return field;
  }
  return null;
}

function describe(prefix: string, field: string): string {
  return field ? `${prefix}格式不正确（字段 ${field}）` : `${prefix}格式不正确`;
}

/** The message naming the first bad record of `records`, or null when all are sound. */
export function firstBadRecord(table: ImportTable, records: readonly unknown[]): string | null {
  const rules: RecordRules = IMPORT_RECORD_RULES[table];
  for (const [index, record] of records.entries()) {
    const field = firstBadField(record, rules);
    if (field !== null) return describe(`第 ${index + 1} 条${rules.label}记录`, field);
  }
  return null;
}

// Each settings field must have the type of its default, so the record read over
// the defaults still works.
function settingsRules(): RecordRules {
  const optional: Record<string, FieldCheck> = { updatedAt: finite };
  for (const [field, value] of Object.entries(defaultSettings())) {
    if (field === 'id') continue;
    if (field === 'lastUsedFixedVersionId') optional[field] = textOrNull;
    else if (field === 'panelWidths') optional[field] = (v) => isPlainObject(v) && finite(v.left) && finite(v.right);
    else if (field === 'enterBehavior') optional[field] = (v) => v === 'space' || v === 'divider' || v === 'none';
    else optional[field] = (v) => typeof v === typeof value;
  }
  return { label: '设置', required: {}, optional };
}

/** The message naming what is wrong with the file's settings, or null when they are sound. */
export function badSettings(settings: unknown): string | null {
  const field = firstBadField(settings, settingsRules());
  return field === null ? null : describe('设置记录', field);
}
