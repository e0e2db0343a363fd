import { beforeEach, describe, expect, it } from 'vitest';
import { readCorpus, type CorpusDatabase } from '../store';
import { freshCurrentDatabase } from '../store/testDatabase';
import { exportFileName } from './corpusFile';
import { buildCorpusExport, buildMarkdownExport } from './corpusExport';
import { API_KEY, FIXTURE_MARKDOWN, writeFixture } from './corpusFixture';

let db: CorpusDatabase;
beforeEach(async () => {
  db = await freshCurrentDatabase();
});

describe('the JSON export', () => {
  it('holds every record as stored, in table order, with the settings made portable and no tombstone', async () => {
    await writeFixture(db);
    const stored = await readCorpus(db);
    const data = await buildCorpusExport(db);

    expect(Object.keys(data)).toEqual([
      'schema',
      'version',
      'exportedAt',
      'conversations',
      'messages',
      'parkedItems',
      'fixedVersions',
      'favorites',
      'settings',
    ]);
    expect(data).toMatchObject({ schema: 'vesko-corpus', version: 1 });
    expect(data.conversations).toEqual(stored.conversations);
    expect(data.conversations.map((c) => c.id)).toEqual(['c-empty', 'c-future', 'c-main', 'c-old']);
    expect(data.messages).toEqual(stored.messages);
    expect(data.favorites).toEqual(stored.favorites);

    const text = JSON.stringify(data, null, 2);
    expect(text).not.toContain(API_KEY);
    expect(text).toContain('"mood": "calm"');
    expect(text).not.toContain('tombstone');
    expect(data.settings).toMatchObject({ id: 'app', aiApiKey: '', aiKeyVerified: false, editorFontSize: 31, updatedAt: 9 });
    expect(data.settings).not.toHaveProperty('aiKeyBaseUrl');
    expect(data.settings).not.toHaveProperty('aiModelCatalog');
  });

  it('has null settings when the database has no settings record', async () => {
    expect((await buildCorpusExport(db)).settings).toBeNull();
  });
});

describe('the Markdown export', () => {
  it('lists every conversation by order with its messages and parked drafts', async () => {
    await writeFixture(db);
    expect(await buildMarkdownExport(db)).toBe(FIXTURE_MARKDOWN);
  });

  it('is empty for a database without conversations', async () => {
    expect(await buildMarkdownExport(db)).toBe('');
  });
});

describe('export file names', () => {
  it.each([
    [Date.UTC(2026, 0, 4, 12), 'json', 'vesko-corpus-2026-01-04.json'],
    // 00:30 on 5 January in UTC+8 is still 4 January in UTC.
    [Date.parse('2026-01-05T00:30:00+08:00'), 'md', 'vesko-corpus-2026-01-04.md'],
    [Date.UTC(2026, 11, 31, 23, 59), 'json', 'vesko-corpus-2026-12-31.json'],
  ] as const)('%d as %s → %s', (at, extension, name) => {
    expect(exportFileName(at, extension)).toBe(name);
  });
});
