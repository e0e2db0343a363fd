// A seeded draft for the editor benchmark: numbered items separated by
// divider lines, with some inline Markdown, filled to an exact length.

const WORDS = [
  'parser', 'prompt', 'context', 'review', 'latency', 'update', 'module', 'refactor', 'token', 'draft',
  'editor', 'render', 'cache', 'request', 'schema', 'index', 'import', 'export', 'render', 'layout',
  '修复', '解析', '提示', '上下文', '测试', '性能', '列表', '编号',
];

/** mulberry32: small, fast and the same in every browser. */
function random(seed: number): () => number {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function phrase(next: () => number, length: number): string {
  let text = '';
  while (text.length < length) {
    let word = WORDS[Math.floor(next() * WORDS.length)];
    const style = next();
    if (style < 0.05) word = `**${word}**`;
    else if (style < 0.1) word = `\`${word}\``;
    else if (style < 0.13) word = `*${word}*`;
    text += (text ? ' ' : '') + word;
  }
  return text.slice(0, length).trimEnd().padEnd(length, '.');
}

export function generateCorpus(seed: number, items = 2000, totalLength = 50_000): string {
  const next = random(seed);
  const parts: string[] = [];
  let used = 0;
  for (let i = 1; i <= items; i++) {
    const marker = `${i}. `;
    const divider = i < items ? '\n---\n' : '';
    const budget = Math.floor((totalLength - used) / (items - i + 1)) - marker.length - divider.length;
    const item = marker + phrase(next, Math.max(1, budget)) + divider;
    parts.push(item);
    used += item.length;
  }
  return parts.join('');
}
