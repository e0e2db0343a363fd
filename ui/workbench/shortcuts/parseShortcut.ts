/** The parsed form of a shortcut string such as "RightCtrl+Enter". */
export interface ParsedShortcut {
  /** A Control token of any kind was given. */
  ctrl: boolean;
  /** Set only by the side-specific Control tokens. */
  ctrlSide: 'left' | 'right' | null;
  /** A Command token was given (treated like a generic Control). */
  meta: boolean;
  shift: boolean;
  alt: boolean;
  /** The main key, lower-cased; `enter` when none was given. */
  key: string;
}

export type ModifierClass = 'left' | 'right' | 'primary' | 'none';

/** Any text parses; unknown tokens become the main key (the last one wins). */
export function parseShortcut(shortcut: string): ParsedShortcut {
  const spec: ParsedShortcut = {
    ctrl: false,
    ctrlSide: null,
    meta: false,
    shift: false,
    alt: false,
    key: '',
  };
  const tokens = shortcut
    .split('+')
    .map((token) => token.trim().toLowerCase())
    .filter((token) => token !== '');
  for (const token of tokens) {
    switch (token) {
      case 'leftctrl':
      case 'lctrl':
        spec.ctrl = true;
        spec.ctrlSide = 'left';
        break;
      case 'rightctrl':
      case 'rctrl':
        spec.ctrl = true;
        spec.ctrlSide = 'right';
        break;
      case 'ctrl':
      case 'control':
        spec.ctrl = true;
        break;
      case 'cmd':
      case 'meta':
      case 'command':
        spec.meta = true;
        break;
      case 'shift':
        spec.shift = true;
        break;
      case 'alt':
      case 'option':
        spec.alt = true;
        break;
      default:
        spec.key = token;
    }
  }
  if (spec.key === '') spec.key = 'enter';
  return spec;
}

export function modifierClass(spec: ParsedShortcut): ModifierClass {
  if (spec.ctrlSide) return spec.ctrlSide;
  return spec.ctrl || spec.meta ? 'primary' : 'none';
}

/** Enter and Return are one key. */
export function sameMainKey(a: string, b: string): boolean {
  const normal = (key: string) => (key === 'return' ? 'enter' : key);
  return normal(a) === normal(b);
}
