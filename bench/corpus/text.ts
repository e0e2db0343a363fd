// Seeded text for the large corpus: Chinese and English prose, Markdown lists,
// headings, emphasis and code blocks, cut to an exact length.

/** mulberry32: small, fast and the same in every engine. */
export function random(seed: number): () => number {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

export type Random = () => number;

export const pick = <T>(next: Random, items: readonly T[]): T => items[Math.floor(next() * items.length)];
export const between = (next: Random, low: number, high: number): number => low + Math.floor(next() * (high - low + 1));

// "prompt" is frequent on purpose: the common search query matches most messages.
const ENGLISH = [
  'prompt', 'prompt', 'prompt', 'the', 'model', 'context', 'review', 'latency', 'update', 'module', 'refactor',
  'token', 'draft', 'editor', 'render', 'cache', 'request', 'schema', 'index', 'import', 'export', 'layout',
  'function', 'returns', 'value', 'please', 'rewrite', 'summary', 'answer', 'with', 'and', 'for', 'this', 'that',
  'component', 'state', 'store', 'query', 'result', 'error', 'handle', 'test', 'case', 'list', 'item', 'react',
];
const CHINESE = [
  '提示', '上下文', '请', '重写', '这段', '代码', '并', '解释', '原因', '测试', '性能', '列表', '编号', '修复', '解析',
  '模型', '回答', '需要', '保持', '简洁', '输出', '格式', '用户', '界面', '数据库', '同步', '草稿', '消息', '对话', '的',
];
const CODE = [
  'const result = await store.query(prompt);',
  'if (!value) return null;',
  'for (const item of list) render(item);',
  'export function summarise(text: string): string {',
  '  return text.trim().slice(0, 120);',
  '}',
  'SELECT id, title FROM conversations ORDER BY updated_at DESC;',
  'def answer(prompt):\n    return model.complete(prompt)',
];

function sentence(next: Random, words: number): string {
  const chinese = next() < 0.5;
  const parts: string[] = [];
  for (let i = 0; i < words; i++) {
    let word = chinese ? pick(next, CHINESE) : pick(next, ENGLISH);
    const style = next();
    if (style < 0.04) word = `**${word}**`;
    else if (style < 0.07) word = `\`${word}\``;
    else if (style < 0.09) word = `*${word}*`;
    parts.push(word);
  }
  return chinese ? `${parts.join('')}。` : `${parts.join(' ')}.`;
}

function block(next: Random): string {
  const kind = next();
  if (kind < 0.5) return Array.from({ length: between(next, 1, 4) }, () => sentence(next, between(next, 4, 16))).join(' ');
  if (kind < 0.7) return Array.from({ length: between(next, 2, 6) }, (_, i) => `${i + 1}. ${sentence(next, between(next, 3, 10))}`).join('\n');
  if (kind < 0.85) return Array.from({ length: between(next, 2, 5) }, () => `- ${sentence(next, between(next, 3, 10))}`).join('\n');
  if (kind < 0.93) return `## ${sentence(next, between(next, 2, 5))}`;
  const lines = Array.from({ length: between(next, 2, 6) }, () => pick(next, CODE));
  return `\`\`\`${pick(next, ['ts', 'python', 'sql', ''])}\n${lines.join('\n')}\n\`\`\``;
}

/** Markdown text of exactly `length` characters. */
export function markdownText(next: Random, length: number): string {
  const blocks: string[] = [];
  let size = 0;
  while (size < length) {
    const text = block(next);
    blocks.push(text);
    size += text.length + 2;
  }
  return fit(blocks.join('\n\n'), length);
}

/** One long line of prose (no line breaks), with emphasis when `emphasis` is set. */
export function longLine(next: Random, length: number, emphasis: boolean): string {
  const parts: string[] = [];
  let size = 0;
  while (size < length) {
    let text = sentence(next, between(next, 6, 14));
    if (!emphasis) text = text.replace(/[*`]/g, '');
    parts.push(text);
    size += text.length + 1;
  }
  return fit(parts.join(' '), length);
}

/** Cuts or pads to `length`; a cut never ends in white space, which a stored text would lose. */
function fit(text: string, length: number): string {
  const cut = text.slice(0, length).trimEnd();
  return cut.padEnd(length, '.');
}

export function shortTitle(next: Random): string {
  return next() < 0.5
    ? Array.from({ length: between(next, 2, 4) }, () => pick(next, CHINESE)).join('')
    : Array.from({ length: between(next, 2, 4) }, () => pick(next, ENGLISH)).join(' ');
}
