// What a polish reply must look like to be used: one strict JSON object
// {"type":"document","markdown":"**需求描述：**…"} within the size limits, never
// echoing the request's text boundary.
import { PromptPolishError } from './promptPolishError';
import { boundaryMarkers } from './polishMessages';

export const MAX_REPLY_LENGTH = 120_000;
export const MAX_MARKDOWN_LENGTH = 60_000;
export const MARKDOWN_OPENING = '**需求描述：**';

function invalid(message: string): PromptPolishError {
  return new PromptPolishError('invalid_response', message);
}

/** The `markdown` member, trimmed, or `invalid_response`. */
export function validatePolishedMarkdown(markdown: unknown, boundaryId: string): string {
  if (typeof markdown !== 'string') throw invalid('AI 未返回有效的润色结果');
  const text = markdown.trim();
  if (text === '') throw invalid('AI 返回的 markdown 为空');
  if (!text.startsWith(MARKDOWN_OPENING)) throw invalid('AI 返回的 markdown 必须从 **需求描述：** 开始');
  if (text.length > MAX_MARKDOWN_LENGTH) throw invalid('AI 返回的润色结果过长');
  const { opening, closing } = boundaryMarkers(boundaryId);
  if (text.includes(opening) || text.includes(closing)) throw invalid('AI 返回了不应出现的内部文本边界');
  return text;
}

/** The polished Markdown of a reply text, or `invalid_response` naming the first check it failed. */
export function validatePolishReply(reply: string, boundaryId: string): string {
  const text = reply.trim();
  if (text === '') throw invalid('AI 未返回润色结果');
  if (text.length > MAX_REPLY_LENGTH) throw invalid('AI 返回的内容过长');
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    throw invalid('AI 返回的内容不是严格 JSON');
  }
  if (typeof parsed !== 'object' || parsed === null || Array.isArray(parsed)) throw invalid('AI 返回的 JSON 结构不正确');
  const members = Object.keys(parsed).sort();
  if (members.length !== 2 || members[0] !== 'markdown' || members[1] !== 'type') throw invalid('AI 返回的 JSON 字段不正确');
  const { type, markdown } = parsed as { type: unknown; markdown: unknown };
  if (type !== 'document') throw invalid('AI 返回的 type 必须是 document');
  return validatePolishedMarkdown(markdown, boundaryId);
}
