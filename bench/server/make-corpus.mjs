// Writes a seeded sync corpus of about the requested size as the `data` of a
// push body: conversations with their messages and parked drafts, favourites,
// fixed contents, a few deletion markers and the settings record. The same
// seed always gives the same bytes.
//   node bench/server/make-corpus.mjs OUT.json [bytes=8388608] [seed=17]
import { writeFileSync } from 'node:fs';

const [out, bytesArg, seedArg] = process.argv.slice(2);
if (!out) {
  console.error('usage: make-corpus.mjs OUT.json [bytes] [seed]');
  process.exit(2);
}
const targetBytes = Number(bytesArg ?? 8 * 1024 * 1024);
let state = Number(seedArg ?? 17) >>> 0;

// mulberry32: small, seeded, good enough for test data.
function random() {
  state = (state + 0x6d2b79f5) >>> 0;
  let t = state;
  t = Math.imul(t ^ (t >>> 15), t | 1);
  t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}
const pick = (list) => list[Math.floor(random() * list.length)];
const words = ['提示词', '请帮我', '润色', '这段文字', '总结', 'Markdown', '列表', '代码', '翻译成英文', '语气更正式',
  'step by step', '示例', '"引号"', 'back\\slash', '换行\n', '表情😀', '标题', '要点'];
const text = (n) => Array.from({ length: n }, () => pick(words)).join(' ');
let counter = 0;
const id = () => `${(1_700_000_000_000 + counter).toString(36)}-${(counter++).toString(36).padStart(6, '0')}`;
const time = () => 1_700_000_000_000 + Math.floor(random() * 30_000_000_000);

const data = { conversations: [], messages: [], parked: [], favorites: [], fixedContents: [], settings: [] };
let size = 0;
const add = (key, record) => {
  data[key].push(record);
  size += Buffer.byteLength(JSON.stringify(record)) + 1;
};

for (let i = 0; i < 40; i++) add('favorites', { id: id(), title: text(3), content: text(40), order: i * 1000, updatedAt: time() });
for (let i = 0; i < 12; i++) add('fixedContents', { id: id(), name: text(2), content: text(60), order: i * 1000, updatedAt: time() });
for (let c = 0; size < targetBytes; c++) {
  const conversationId = id();
  const createdAt = time();
  add('conversations', {
    id: conversationId, title: text(3), color: pick(['', 'red', 'blue', 'green']), tags: [text(1)], pinned: false,
    aboveLine: true, draft: text(20), order: c * 1000, selectedFixedVersionId: null, createdAt, updatedAt: createdAt + 1000,
  });
  const messageCount = 5 + Math.floor(random() * 30);
  for (let m = 0; m < messageCount && size < targetBytes; m++) {
    add('messages', { id: id(), conversationId, content: text(30 + Math.floor(random() * 120)), starred: random() < 0.1,
      order: m * 1000, createdAt: createdAt + m, updatedAt: createdAt + m });
  }
  for (let p = 0; p < 3 && size < targetBytes; p++) {
    add('parked', { id: id(), conversationId, content: text(40), title: text(2), pinned: p === 0, order: p * 1000,
      createdAt, updatedAt: createdAt + p });
  }
}
for (let i = 0; i < 20; i++) add('favorites', { id: id(), updatedAt: time(), deleted: true });
add('settings', { id: 'settings', theme: 'system', fontSize: 15, aiBaseUrl: 'https://api.example.com/v1', updatedAt: time() });

writeFileSync(out, JSON.stringify(data));
const records = Object.values(data).reduce((n, list) => n + list.length, 0);
console.error(`corpus: ${records} records, ${Buffer.byteLength(JSON.stringify(data))} bytes`);
