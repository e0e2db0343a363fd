export const COPY_REFUSED_MESSAGE = '复制失败：浏览器拒绝了剪贴板写入';

/**
 * Copies through a hidden text field and the document's copy command, for
 * browsers without an asynchronous clipboard. Focus returns to where it was.
 */
export function copyWithHiddenField(text: string): void {
  const previousFocus = document.activeElement as HTMLElement | null;
  const field = document.createElement('textarea');
  field.value = text;
  field.setAttribute('readonly', '');
  field.style.position = 'fixed';
  field.style.top = '0';
  field.style.left = '0';
  field.style.opacity = '0';
  document.body.appendChild(field);
  let copied = false;
  try {
    field.select();
    copied = document.execCommand('copy');
  } catch {
    copied = false;
  } finally {
    field.remove();
    previousFocus?.focus?.();
  }
  if (!copied) throw new Error(COPY_REFUSED_MESSAGE);
}
