// Test support: the merge of pulled payloads, as a table of cases that runs against any
// IndexedDB (fake-indexeddb under Vitest, the real one in Chromium). Each case writes a
// small local corpus, applies a payload and describes the database it leaves.
import { defaultSettings, readCorpus, type AppSettings, type CorpusDatabase, type Tombstone } from '../../store';
import {
  conversationRecord,
  favoriteRecord,
  fixedVersionRecord,
  messageRecord,
  parkedRecord,
} from '../../store/testRecords';
import { applySyncPayload } from './applySyncPayload';

interface LocalCorpus {
  conversations?: object[];
  messages?: object[];
  parkedItems?: object[];
  favorites?: object[];
  fixedVersions?: object[];
  settings?: AppSettings;
  tombstones?: Tombstone[];
}

/** A database in short: records as `id:label@updatedAt`, tombstones as `key@updatedAt`. */
export interface CorpusSummary {
  conversations: string[];
  messages: string[];
  parkedItems: string[];
  favorites: string[];
  fixedVersions: string[];
  tombstones: string[];
  settings: Record<string, unknown> | null;
}

export interface SyncMergeCase {
  name: string;
  local: LocalCorpus;
  payload: unknown;
  /** The parts of the summary that this case is about. */
  expected: Partial<CorpusSummary>;
  /** The merge must fail and leave the local corpus as it was. */
  fails?: boolean;
}

const marker = (id: string, updatedAt: number) => ({ id, updatedAt, deleted: true });
const tombstone = (collection: Tombstone['collection'], id: string, updatedAt: number): Tombstone => ({
  key: `${collection}:${id}`,
  collection,
  id,
  updatedAt,
});

const ADDRESS = 'https://api.example.com/v1';
const localSettings = (): AppSettings => ({
  ...defaultSettings(),
  editorFontSize: 20,
  aiBaseUrl: ADDRESS,
  aiApiKey: 'sk-local',
  aiKeyVerified: true,
  aiKeyBaseUrl: ADDRESS,
  aiModelCatalog: { baseUrl: ADDRESS, credentialHash: 'h', fetchedAt: 1, models: [{ id: 'm' }] },
  cloudSyncEnabled: true,
  updatedAt: 5,
});
const remoteSettings = (fields: Record<string, unknown>) => ({
  id: 'settings',
  aiBaseUrl: ADDRESS,
  editorFontSize: 30,
  updatedAt: 9,
  ...fields,
});

export const SYNC_MERGE_CASES: SyncMergeCase[] = [
  {
    name: 'the newer time wins in each direction, an equal time keeps the local record',
    local: {
      conversations: [conversationRecord('older', { updatedAt: 5 }), conversationRecord('newer', { updatedAt: 9 })],
      favorites: [favoriteRecord('tie', { title: 'local', updatedAt: 5 })],
    },
    payload: {
      conversations: [
        conversationRecord('older', { title: 'remote', updatedAt: 9 }),
        conversationRecord('newer', { title: 'remote', updatedAt: 5 }),
        conversationRecord('fresh', { title: 'remote', updatedAt: 3 }),
      ],
      favorites: [favoriteRecord('tie', { title: 'remote', updatedAt: 5 })],
    },
    expected: {
      conversations: ['fresh:remote@3', 'newer:newer@9', 'older:remote@9'],
      favorites: ['tie:local@5'],
      tombstones: [],
    },
  },
  {
    name: 'a deleted conversation, message or parked item never comes back, however new the copy',
    local: {
      tombstones: [tombstone('conversations', 'c', 5), tombstone('messages', 'm', 5), tombstone('parked', 'p', 5)],
    },
    payload: {
      conversations: [conversationRecord('c', { updatedAt: 99 })],
      messages: [messageRecord('m', 'live', { updatedAt: 99 })],
      parked: [parkedRecord('p', 'live', { updatedAt: 99 })],
    },
    expected: {
      conversations: [],
      messages: [],
      parkedItems: [],
      tombstones: ['conversations:c@5', 'messages:m@5', 'parked:p@5'],
    },
  },
  {
    name: 'a newer favourite or fixed content comes back and its tombstone goes; an older one stays deleted',
    local: {
      tombstones: [
        tombstone('favorites', 'back', 5),
        tombstone('fixedContents', 'back', 5),
        tombstone('favorites', 'stays', 9),
      ],
    },
    payload: {
      favorites: [favoriteRecord('back', { updatedAt: 6 }), favoriteRecord('stays', { updatedAt: 8 })],
      fixedContents: [fixedVersionRecord('back', { updatedAt: 6 })],
    },
    expected: {
      favorites: ['back:back@6'],
      fixedVersions: ['back:back@6'],
      tombstones: ['favorites:stays@9'],
    },
  },
  {
    name: 'a deletion of a favourite wins on an equal time and loses to a newer local edit',
    local: {
      favorites: [favoriteRecord('tie', { updatedAt: 5 }), favoriteRecord('edited', { updatedAt: 9 })],
    },
    payload: { favorites: [marker('tie', 5), marker('edited', 7)] },
    expected: {
      favorites: ['edited:edited@9'],
      tombstones: ['favorites:edited@7', 'favorites:tie@5'],
    },
  },
  {
    name: 'a deleted conversation takes its messages and parked items, each tombstone at the later time',
    local: {
      conversations: [conversationRecord('c', { updatedAt: 9 }), conversationRecord('other')],
      messages: [messageRecord('m-old', 'c', { updatedAt: 2 }), messageRecord('m-new', 'c', { updatedAt: 12 }), messageRecord('m-other', 'other')],
      parkedItems: [parkedRecord('p', 'c', { updatedAt: 4 })],
    },
    payload: { conversations: [marker('c', 10), marker('unknown', 3)] },
    expected: {
      conversations: ['other:other@1'],
      messages: ['m-other:m-other@1'],
      parkedItems: [],
      // The cloud sent these deletions, so it needs no deletion request for them.
      tombstones: [
        'conversations:c@10 cloudDeleted',
        'conversations:unknown@3 cloudDeleted',
        'messages:m-new@12',
        'messages:m-old@10',
        'parked:p@10',
      ],
    },
  },
  {
    name: 'a message or parked item of a deleted conversation is refused with a tombstone of its own',
    local: {
      messages: [messageRecord('m-local', 'gone', { updatedAt: 3 })],
      tombstones: [tombstone('conversations', 'gone', 7)],
    },
    payload: {
      messages: [messageRecord('m-new', 'gone', { updatedAt: 9 }), messageRecord('m-local', 'gone', { updatedAt: 4 })],
      parked: [parkedRecord('p', 'gone', { updatedAt: 2 })],
    },
    expected: {
      messages: [],
      parkedItems: [],
      tombstones: ['conversations:gone@7', 'messages:m-local@7', 'messages:m-new@9', 'parked:p@7'],
    },
  },
  {
    name: 'a conversation deleted earlier is removed again, with its messages, when an import brought it back',
    local: {
      conversations: [conversationRecord('c', { updatedAt: 20 })],
      messages: [messageRecord('m', 'c', { updatedAt: 20 })],
      tombstones: [tombstone('conversations', 'c', 8)],
    },
    payload: {},
    expected: {
      conversations: [],
      messages: [],
      tombstones: ['conversations:c@8', 'messages:m@20'],
    },
  },
  {
    name: 'newer settings are taken whole, but the key, its check, the catalogue and the sync switch stay',
    local: { settings: localSettings() },
    payload: {
      settings: [
        remoteSettings({ aiApiKey: 'sk-remote', aiKeyVerified: false, cloudSyncEnabled: false, aiModelCatalog: null }),
      ],
    },
    expected: {
      settings: {
        editorFontSize: 30,
        aiBaseUrl: ADDRESS,
        aiApiKey: 'sk-local',
        aiKeyVerified: true,
        aiKeyBaseUrl: ADDRESS,
        cloudSyncEnabled: true,
        catalogue: true,
        updatedAt: 9,
      },
    },
  },
  {
    name: 'newer settings with another AI address drop the key, which belonged to the old address',
    local: { settings: localSettings() },
    payload: { settings: [remoteSettings({ aiBaseUrl: ' https://other.example.com/v1/ ' })] },
    expected: {
      settings: {
        editorFontSize: 30,
        aiBaseUrl: ' https://other.example.com/v1/ ',
        aiApiKey: '',
        aiKeyVerified: false,
        aiKeyBaseUrl: 'https://other.example.com/v1',
        cloudSyncEnabled: true,
        catalogue: true,
        updatedAt: 9,
      },
    },
  },
  {
    name: 'of several settings elements the one named settings counts',
    local: { settings: localSettings() },
    payload: {
      settings: [remoteSettings({ id: 'other', editorFontSize: 40 }), remoteSettings({ editorFontSize: 35 })],
    },
    expected: { settings: { ...summaryOfSettings(localSettings()), editorFontSize: 35, updatedAt: 9 } },
  },
  {
    name: 'settings older than the local ones change nothing',
    local: { settings: localSettings() },
    payload: { settings: [remoteSettings({ updatedAt: 5 })] },
    expected: { settings: summaryOfSettings(localSettings()) },
  },
  {
    name: 'malformed collections and elements are skipped, the sound ones applied',
    local: { favorites: [favoriteRecord('kept', { updatedAt: 5 })], settings: localSettings() },
    payload: {
      conversations: 'not a list',
      messages: [null, 7, 'm', ['id'], { content: 'no id' }, { id: 42, updatedAt: 9 }],
      favorites: [{ id: 'kept', title: 'no time' }, favoriteRecord('added', { updatedAt: -4 })],
      settings: [{ deleted: true, id: 'settings', updatedAt: 99 }],
    },
    expected: {
      conversations: [],
      messages: [],
      favorites: ['added:added@0', 'kept:kept@5'],
      settings: summaryOfSettings(localSettings()),
    },
  },
  {
    name: 'a payload that is no object changes nothing',
    local: { favorites: [favoriteRecord('kept', { updatedAt: 5 })] },
    payload: null,
    expected: { favorites: ['kept:kept@5'], tombstones: [] },
  },
  {
    name: 'a write that fails stores nothing of the whole payload',
    local: {
      conversations: [conversationRecord('c', { updatedAt: 5 })],
      favorites: [favoriteRecord('f', { updatedAt: 5 })],
    },
    payload: {
      conversations: [marker('c', 9)],
      // A function cannot be stored, so this write fails after the deletion above was made.
      favorites: [{ ...favoriteRecord('f', { updatedAt: 9 }), broken: () => 0 }],
    },
    fails: true,
    expected: {
      conversations: ['c:c@5'],
      favorites: ['f:f@5'],
      tombstones: [],
    },
  },
];

function summaryOfSettings(settings: AppSettings): Record<string, unknown> {
  return {
    editorFontSize: settings.editorFontSize,
    aiBaseUrl: settings.aiBaseUrl,
    aiApiKey: settings.aiApiKey,
    aiKeyVerified: settings.aiKeyVerified,
    aiKeyBaseUrl: settings.aiKeyBaseUrl,
    cloudSyncEnabled: settings.cloudSyncEnabled,
    catalogue: settings.aiModelCatalog !== undefined,
    updatedAt: settings.updatedAt,
  };
}

function recordsIn(rows: readonly object[]): string[] {
  return rows
    .map((row) => {
      const { id, title, name, updatedAt } = row as Record<string, unknown>;
      return `${String(id)}:${String(title ?? name)}@${String(updatedAt)}`;
    })
    .sort();
}

export async function summarise(db: CorpusDatabase): Promise<CorpusSummary> {
  const corpus = await readCorpus(db);
  return {
    conversations: recordsIn(corpus.conversations),
    messages: corpus.messages.map((m) => `${m.id}:${m.content}@${m.updatedAt}`).sort(),
    parkedItems: recordsIn(corpus.parkedItems),
    favorites: recordsIn(corpus.favorites),
    fixedVersions: recordsIn(corpus.fixedVersions),
    tombstones: corpus.tombstones.map((t) => `${t.key}@${t.updatedAt}${t.cloudDeleted ? ' cloudDeleted' : ''}`).sort(),
    settings: corpus.settings ? summaryOfSettings(corpus.settings) : null,
  };
}

async function writeLocal(db: CorpusDatabase, local: LocalCorpus): Promise<void> {
  const { settings, tombstones, ...tables } = local;
  for (const [table, rows] of Object.entries(tables)) await db.table(table).bulkPut(rows);
  if (settings) await db.settings.put(settings);
  if (tombstones) await db.tombstones.bulkPut(tombstones);
}

export interface SyncCaseResult {
  /** The parts of the summary the case names, as the database ended. */
  actual: Partial<CorpusSummary>;
  /** When the merge failed: its message. */
  failure?: string;
}

/** Runs one case on an empty database `db`. */
export async function runSyncMergeCase(db: CorpusDatabase, testCase: SyncMergeCase): Promise<SyncCaseResult> {
  await writeLocal(db, testCase.local);
  let failure: string | undefined;
  try {
    await applySyncPayload(testCase.payload, db);
  } catch (reason) {
    failure = reason instanceof Error ? reason.message || reason.name : String(reason);
  }
  const summary = await summarise(db);
  const actual = Object.fromEntries(
    Object.keys(testCase.expected).map((key) => [key, summary[key as keyof CorpusSummary]]),
  ) as Partial<CorpusSummary>;
  return failure === undefined ? { actual } : { actual, failure };
}
