// The pool's pure rules: what an edit saves, the one-line preview, the delete question.
import type { FixedVersion } from '../../store';

export type FixedVersionChanges = Partial<Pick<FixedVersion, 'name' | 'content'>>;

/**
 * The changes an inline edit saves, or null when there are none. A blank name
 * keeps the stored one; the content is stored exactly as typed.
 */
export function fixedVersionChanges(
  stored: Pick<FixedVersion, 'name' | 'content'>,
  nameField: string,
  contentField: string,
): FixedVersionChanges | null {
  const changes: FixedVersionChanges = {};
  const name = nameField.trim();
  if (name !== '' && nameField !== stored.name) changes.name = name;
  if (contentField !== stored.content) changes.content = contentField;
  return Object.keys(changes).length > 0 ? changes : null;
}

/** The content on one line, every run of white space one blank; empty when blank. */
export function fixedPreview(content: string): string {
  return content.replace(/\s+/g, ' ').trim();
}

export function fixedDeleteMessage(name: string): string {
  return `确认删除固定内容「${name}」？引用它的对话将回退为「无」。`;
}
