// Import of a JSON export: every record of the file is added, or replaces the record
// with its id; nothing is deleted. The whole file is checked before anything is written.
import { applyCorpusPlan, currentDatabase, type CorpusDatabase, type CorpusPlan, type CorpusRecords } from '../store';
import { CORPUS_SCHEMA, portableSettings, type PortableSettings } from './corpusFile';
import { badSettings, firstBadRecord, IMPORT_RECORD_RULES, type ImportTable } from './recordChecks';

export const NOT_JSON = '文件不是有效的 JSON';
export const NOT_A_CORPUS = '文件格式不匹配（不是「Lumaro」导出的语料库文件）';

const IMPORT_TABLES = Object.keys(IMPORT_RECORD_RULES) as ImportTable[];

export interface CorpusFileShape {
  schema: typeof CORPUS_SCHEMA;
  conversations: unknown[];
  messages: unknown[];
  parkedItems: unknown[];
  fixedVersions: unknown[];
  favorites?: unknown;
  settings?: unknown;
}

/** An object naming our schema, with the four record lists; `favorites` may be missing. */
export function isCorpusExport(value: unknown): value is CorpusFileShape {
  if (typeof value !== 'object' || value === null) return false;
  const file = value as Record<string, unknown>;
  return (
    file.schema === CORPUS_SCHEMA &&
    Array.isArray(file.conversations) &&
    Array.isArray(file.messages) &&
    Array.isArray(file.parkedItems) &&
    Array.isArray(file.fixedVersions)
  );
}

function parse(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    throw new Error(NOT_JSON);
  }
}

function recordLists(file: CorpusFileShape): Record<ImportTable, unknown[]> {
  const favorites = file.favorites ?? [];
  // A favourites member that is there but no list is not our file either.
  if (!Array.isArray(favorites)) throw new Error(NOT_A_CORPUS);
  return { ...file, favorites };
}

/**
 * The plan that stores a checked file: its records by id, and its settings only
 * where the database has none yet (with the device-bound fields cleared).
 */
export function importPlanOf(text: string): { plan: CorpusPlan; count: number } {
  const file = parse(text);
  if (!isCorpusExport(file)) throw new Error(NOT_A_CORPUS);
  const lists = recordLists(file);
  for (const table of IMPORT_TABLES) {
    const problem = firstBadRecord(table, lists[table]);
    if (problem) throw new Error(problem);
  }
  const settings = file.settings ?? null;
  if (settings !== null) {
    const problem = badSettings(settings);
    if (problem) throw new Error(problem);
  }

  const put = Object.fromEntries(IMPORT_TABLES.map((table) => [table, lists[table]])) as CorpusRecords;
  const plan: CorpusPlan = { put };
  if (settings !== null) {
    const record = portableSettings({ ...(settings as PortableSettings), id: 'app' });
    plan.putIfAbsent = { settings: [record] };
  }
  const count = IMPORT_TABLES.reduce((sum, table) => sum + lists[table].length, 0);
  return { plan, count };
}

/** Imports the text of a JSON export in one transaction; answers the number of records in it. */
export async function importCorpus(text: string, db: CorpusDatabase = currentDatabase()): Promise<number> {
  const { plan, count } = importPlanOf(text);
  await applyCorpusPlan(plan, db);
  return count;
}
