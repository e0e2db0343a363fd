// What the benchmarks and the seeded end-to-end tests run inside a page of the
// app's origin: the corpus writer, and the bare baselines (a Dexie read, an
// `includes` scan, a CodeMirror Markdown editor) the app is compared with.
import { markdown, markdownLanguage } from '@codemirror/lang-markdown';
import { defaultHighlightStyle, syntaxHighlighting } from '@codemirror/language';
import { history, defaultKeymap, historyKeymap } from '@codemirror/commands';
import { EditorSelection } from '@codemirror/state';
import { EditorView, keymap } from '@codemirror/view';
import { CorpusDatabase, corpusDatabaseName, type Conversation } from '../../ui/store';
import {
  CORPUS_PRESETS,
  RARE_WORD,
  lastMessageIds,
  messagesOf,
  parkedItems,
  planCorpus,
  type CorpusPreset,
  type Landmark,
} from './generate';

export interface SeedResult {
  landmarks: Record<Landmark, string>;
  /** The id of each landmark's last message, the card a test waits for. */
  lastMessages: Record<Landmark, string | null>;
  titles: Record<string, string>;
  /** Titles of the first open conversations in list order, landmarks excluded. */
  listTop: string[];
  conversations: number;
  messages: number;
  parked: number;
  characters: number;
  /** Messages holding the rare word. */
  rareMessages: number;
  ms: number;
  /** Of `ms`, the time spent writing. */
  writeMs: number;
}

const BATCH_CHARACTERS = 4_000_000;

/** Writes the preset's corpus into the signed-out database, in batches of a few million characters. */
async function seed(preset: CorpusPreset, seedNumber = 1): Promise<SeedResult> {
  const started = performance.now();
  const plan = planCorpus(CORPUS_PRESETS[preset], seedNumber);
  const db = new CorpusDatabase(corpusDatabaseName(null));
  await db.conversations.bulkPut(plan.conversations);
  let number = 0;
  let characters = 0;
  let rareMessages = 0;
  let batch: ReturnType<typeof messagesOf> = [];
  let batchCharacters = 0;
  let writeMs = 0;
  const flush = async () => {
    const writeStarted = performance.now();
    if (batch.length) await db.messages.bulkPut(batch);
    writeMs += performance.now() - writeStarted;
    batch = [];
    batchCharacters = 0;
  };
  for (let i = 0; i < plan.conversations.length; i++) {
    for (const message of messagesOf(plan, i, number)) {
      batch.push(message);
      batchCharacters += message.content.length;
      characters += message.content.length;
      if (message.content.includes(RARE_WORD)) rareMessages++;
    }
    number += plan.messageCounts[i];
    if (batchCharacters >= BATCH_CHARACTERS) await flush();
  }
  await flush();
  const parked = parkedItems(plan, seedNumber);
  await db.parkedItems.bulkPut(parked);
  db.close();
  return {
    landmarks: plan.landmarks,
    lastMessages: lastMessageIds(plan),
    titles: Object.fromEntries(plan.conversations.map((c) => [c.id, c.title])),
    listTop: listTop(plan.conversations, Object.values(plan.landmarks)),
    conversations: plan.conversations.length,
    messages: number,
    parked: parked.length,
    characters,
    rareMessages,
    ms: performance.now() - started,
    writeMs,
  };
}

function listTop(conversations: Conversation[], landmarks: string[]): string[] {
  const open = conversations.filter((c) => !c.archived && !landmarks.includes(c.id));
  const rank = (c: Conversation) => (c.aboveLine ? 0 : 1);
  return open.sort((a, b) => rank(a) - rank(b) || a.order - b.order).slice(0, 40).map((c) => c.title);
}

/** What the workbench reads to start with `conversationId` open, read bare through Dexie. */
async function bareRead(conversationId: string): Promise<number> {
  const db = new CorpusDatabase(corpusDatabaseName(null));
  const [conversations, messages, parked, fixed, favorites, settings] = await Promise.all([
    db.conversations.toArray(),
    db.messages.where('conversationId').equals(conversationId).toArray(),
    db.parkedItems.where('conversationId').equals(conversationId).toArray(),
    db.fixedVersions.toArray(),
    db.favorites.toArray(),
    db.settings.get('app'),
  ]);
  db.close();
  return conversations.length + messages.length + parked.length + fixed.length + favorites.length + (settings ? 1 : 0);
}

const HIT_ROWS = 100;

/**
 * A plain search field over the page: every input scans pre-lowered texts with
 * `includes` and lists the first hits as plain text. Resolves when the texts are read.
 */
async function mountSearchBaseline(): Promise<number> {
  const db = new CorpusDatabase(corpusDatabaseName(null));
  const [conversations, messages, parked] = await Promise.all([
    db.conversations.toArray(),
    db.messages.toArray(),
    db.parkedItems.toArray(),
  ]);
  db.close();
  const texts = [
    ...conversations.map((c) => c.title),
    ...messages.map((m) => m.content),
    ...parked.map((p) => p.content),
  ];
  const lowered = texts.map((t) => t.toLowerCase());
  const panel = document.createElement('div');
  panel.style.cssText = 'position:fixed;inset:0;z-index:99999;background:#fff;overflow:auto;font:14px sans-serif';
  const input = document.createElement('input');
  input.setAttribute('aria-label', 'baseline search');
  const list = document.createElement('ol');
  list.className = 'baseline-hits';
  panel.append(input, list);
  document.body.append(panel);
  input.addEventListener('input', () => {
    const query = input.value.trim().toLowerCase();
    const rows: string[] = [];
    let count = 0;
    if (query) {
      for (let i = 0; i < lowered.length; i++) {
        const at = lowered[i].indexOf(query);
        if (at < 0) continue;
        if (count++ < HIT_ROWS) rows.push(texts[i].slice(Math.max(0, at - 30), at + query.length + 50));
      }
    }
    list.replaceChildren(
      ...rows.map((text) => {
        const item = document.createElement('li');
        item.textContent = text;
        return item;
      }),
    );
    list.dataset.query = query;
    list.dataset.count = String(count);
  });
  input.focus();
  return texts.length;
}

/** A bare CodeMirror Markdown editor over the whole page, the caret at the end of `text`. */
function mountBareEditor(text: string): void {
  document.body.replaceChildren();
  document.body.style.cssText = 'margin:0;height:100vh';
  const parent = document.createElement('div');
  parent.style.height = '100%';
  document.body.append(parent);
  const view = new EditorView({
    parent,
    doc: text,
    extensions: [
      history(),
      keymap.of([...defaultKeymap, ...historyKeymap]),
      markdown({ base: markdownLanguage }),
      syntaxHighlighting(defaultHighlightStyle),
      EditorView.lineWrapping,
      EditorView.theme({ '&': { height: '100%' }, '.cm-scroller': { lineHeight: '1.6' } }),
    ],
  });
  view.dispatch({ selection: EditorSelection.cursor(text.length), scrollIntoView: true });
  view.focus();
}

/** The text of a stored draft, for the bare editor to show the same text. */
async function storedDraft(conversationId: string): Promise<string> {
  const db = new CorpusDatabase(corpusDatabaseName(null));
  const conversation = await db.conversations.get(conversationId);
  db.close();
  return conversation?.draft ?? '';
}

/** From an animation frame on, resolves once the frame is painted. */
const painted = () =>
  new Promise<number>((resolve) =>
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => resolve(performance.now());
      channel.port2.postMessage(null);
    }),
  );

const api = { seed, bareRead, mountSearchBaseline, mountBareEditor, storedDraft };
export type CorpusPageApi = typeof api;

declare global {
  interface Window {
    lumaroCorpus: CorpusPageApi;
    /** With `?bareRead=<conversation id>`: the time from navigation start to the read done and painted. */
    lumaroBareRead?: Promise<number>;
  }
}
window.lumaroCorpus = api;
const readAtStart = new URLSearchParams(location.search).get('bareRead');
if (readAtStart) window.lumaroBareRead = bareRead(readAtStart).then(painted);
