/** The form shown to the user: 左Ctrl / 右Ctrl and Esc. */
export function displayShortcut(shortcut: string): string {
  return shortcut
    .replace(/leftctrl/gi, '左Ctrl')
    .replace(/rightctrl/gi, '右Ctrl')
    .replace(/\bEscape\b/g, 'Esc');
}
