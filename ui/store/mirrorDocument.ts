// Renders one conversation as the Markdown document kept in its mirror file.
// Only the fields the document shows are required, so records that came in by
// import or sync with fields missing still render.

export interface MirrorConversation {
  id: string;
  title?: string;
  tags?: readonly string[];
  createdAt?: unknown;
  updatedAt?: unknown;
}

export interface MirrorEntry {
  content?: string;
  createdAt?: unknown;
}

export interface MirrorSource {
  conversation: MirrorConversation;
  messages: readonly MirrorEntry[];
  parkedItems: readonly MirrorEntry[];
  fixedVersionName?: string | null;
}

const UNTITLED = '对话';

/** ISO 8601 in UTC with milliseconds; anything that is not a valid time is written as text. */
export function isoTime(value: unknown): string {
  if (typeof value === 'number' || value instanceof Date) {
    const date = new Date(value);
    if (!Number.isNaN(date.getTime())) return date.toISOString();
  }
  return String(value);
}

export function renderMirrorDocument(source: MirrorSource): string {
  const { conversation, messages, parkedItems, fixedVersionName } = source;
  const meta = [
    `id: ${conversation.id}`,
    `创建: ${isoTime(conversation.createdAt)}`,
    `更新: ${isoTime(conversation.updatedAt)}`,
  ];
  const tags = Array.isArray(conversation.tags) ? conversation.tags : [];
  if (tags.length > 0) meta.push(`标签: ${tags.join(', ')}`);
  if (fixedVersionName) meta.push(`固定内容: ${fixedVersionName}`);

  const lines = [`# ${conversation.title || UNTITLED}`, '', `<!-- ${meta.join(' · ')} -->`, ''];
  lines.push(`## 已发送消息（${messages.length}）`, '');
  if (messages.length === 0) {
    lines.push('_（暂无已发送消息）_', '');
  } else {
    messages.forEach((message, index) => {
      lines.push(`### ${index + 1} · ${isoTime(message.createdAt)}`, '', message.content ?? '', '');
    });
  }
  if (parkedItems.length > 0) {
    lines.push(`## 挂起（${parkedItems.length}）`, '');
    for (const item of parkedItems) lines.push('---', '', item.content ?? '', '');
  }
  // The last line is always empty, so the document ends with a line feed.
  return lines.join('\n');
}
