// Export of the whole current corpus: a JSON file that import takes back, and a
// Markdown file for reading.
import { currentDatabase, readCorpus, type CorpusDatabase, type CorpusSnapshot } from '../store';
import { CORPUS_SCHEMA, exportFileName, portableSettings, type CorpusExport } from './corpusFile';
import { offerDownload } from './download';

export function corpusExportOf(snapshot: CorpusSnapshot, exportedAt: number): CorpusExport {
  return {
    schema: CORPUS_SCHEMA,
    version: 1,
    exportedAt,
    conversations: snapshot.conversations,
    messages: snapshot.messages,
    parkedItems: snapshot.parkedItems,
    fixedVersions: snapshot.fixedVersions,
    favorites: snapshot.favorites,
    settings: snapshot.settings ? portableSettings(snapshot.settings) : null,
  };
}

/** Every record of the database (tombstones aside), with the settings made portable. */
export async function buildCorpusExport(db: CorpusDatabase = currentDatabase()): Promise<CorpusExport> {
  return corpusExportOf(await readCorpus(db), Date.now());
}

export async function exportJsonFile(db: CorpusDatabase = currentDatabase()): Promise<void> {
  const data = await buildCorpusExport(db);
  offerDownload(exportFileName(data.exportedAt, 'json'), JSON.stringify(data, null, 2), 'application/json');
}

const ENTRY_SEPARATOR = '\n\n---\n\n';

function byOrder<T extends { order: number }>(records: readonly T[]): T[] {
  return [...records].sort((a, b) => a.order - b.order);
}

function groupByConversation<T extends { conversationId: string; order: number }>(records: readonly T[]) {
  const groups = new Map<string, T[]>();
  for (const record of byOrder(records)) {
    const group = groups.get(record.conversationId);
    if (group) group.push(record);
    else groups.set(record.conversationId, [record]);
  }
  return groups;
}

/**
 * Every conversation, archived ones included, by `order`: its title as a heading, its
 * sent messages, then its parked drafts under "### 挂起", entries divided by rules.
 */
export function renderMarkdownExport(snapshot: Pick<CorpusSnapshot, 'conversations' | 'messages' | 'parkedItems'>): string {
  const messages = groupByConversation(snapshot.messages);
  const parked = groupByConversation(snapshot.parkedItems);
  return byOrder(snapshot.conversations)
    .map((conversation) => {
      const parts = [`## ${conversation.title}`];
      const sent = messages.get(conversation.id);
      if (sent) parts.push(sent.map((m) => m.content).join(ENTRY_SEPARATOR));
      const put = parked.get(conversation.id);
      if (put) parts.push(`### 挂起\n\n${put.map((p) => p.content).join(ENTRY_SEPARATOR)}`);
      return parts.join('\n\n');
    })
    .join('\n\n');
}

export async function buildMarkdownExport(db: CorpusDatabase = currentDatabase()): Promise<string> {
  return renderMarkdownExport(await readCorpus(db));
}

export async function exportMarkdownFile(db: CorpusDatabase = currentDatabase()): Promise<void> {
  const text = await buildMarkdownExport(db);
  offerDownload(exportFileName(Date.now(), 'md'), text, 'text/markdown');
}
