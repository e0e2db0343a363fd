// Icons drawn as one element each: a span whose background (the text colour)
// shows through a mask of the icon's outline. An inline SVG icon is an <svg>
// with up to seven shapes inside; a list of cards with a grip and four buttons
// each spent more than half of its elements on them, and as many again in
// rendering, styling and layout. The outlines are Lucide's (ISC licence), the
// same ones the lucide-react components draw (icons.test.tsx compares them).

/** Inner markup of each icon on a 24 × 24 grid, drawn with a 2-unit round stroke. */
export const ICON_OUTLINES = {
  'grip-vertical':
    '<circle cx="9" cy="12" r="1"></circle><circle cx="9" cy="5" r="1"></circle><circle cx="9" cy="19" r="1"></circle><circle cx="15" cy="12" r="1"></circle><circle cx="15" cy="5" r="1"></circle><circle cx="15" cy="19" r="1"></circle>',
  star: '<path d="M11.525 2.295a.53.53 0 0 1 .95 0l2.31 4.679a2.12 2.12 0 0 0 1.595 1.16l5.166.756a.53.53 0 0 1 .294.904l-3.736 3.638a2.12 2.12 0 0 0-.611 1.878l.882 5.14a.53.53 0 0 1-.771.56l-4.618-2.428a2.12 2.12 0 0 0-1.973 0L6.396 21.01a.53.53 0 0 1-.77-.56l.881-5.139a2.12 2.12 0 0 0-.611-1.879L2.16 9.795a.53.53 0 0 1 .294-.906l5.165-.755a2.12 2.12 0 0 0 1.597-1.16z"></path>',
  'undo-2': '<path d="M9 14 4 9l5-5"></path><path d="M4 9h10.5a5.5 5.5 0 0 1 5.5 5.5 5.5 5.5 0 0 1-5.5 5.5H11"></path>',
  copy: '<rect width="14" height="14" x="8" y="8" rx="2" ry="2"></rect><path d="M4 16c-1.1 0-2-.9-2-2V4c0-1.1.9-2 2-2h10c1.1 0 2 .9 2 2"></path>',
  'trash-2':
    '<path d="M10 11v6"></path><path d="M14 11v6"></path><path d="M19 6v14a2 2 0 0 1-2 2H7a2 2 0 0 1-2-2V6"></path><path d="M3 6h18"></path><path d="M8 6V4a2 2 0 0 1 2-2h4a2 2 0 0 1 2 2v2"></path>',
  'chevron-down': '<path d="m6 9 6 6 6-6"></path>',
  'chevron-up': '<path d="m18 15-6-6-6 6"></path>',
  ellipsis: '<circle cx="12" cy="12" r="1"></circle><circle cx="19" cy="12" r="1"></circle><circle cx="5" cy="12" r="1"></circle>',
  pin: '<path d="M12 17v5"></path><path d="M9 10.76a2 2 0 0 1-1.11 1.79l-1.78.9A2 2 0 0 0 5 15.24V16a1 1 0 0 0 1 1h12a1 1 0 0 0 1-1v-.76a2 2 0 0 0-1.11-1.79l-1.78-.9A2 2 0 0 1 15 10.76V7a1 1 0 0 1 1-1 2 2 0 0 0 0-4H8a2 2 0 0 0 0 4 1 1 0 0 1 1 1z"></path>',
  'pin-off':
    '<path d="M12 17v5"></path><path d="M15 9.34V7a1 1 0 0 1 1-1 2 2 0 0 0 0-4H7.89"></path><path d="m2 2 20 20"></path><path d="M9 9v1.76a2 2 0 0 1-1.11 1.79l-1.78.9A2 2 0 0 0 5 15.24V16a1 1 0 0 0 1 1h11"></path>',
  'corner-down-left': '<path d="M20 4v7a4 4 0 0 1-4 4H4"></path><path d="m9 10-5 5 5 5"></path>',
  'panel-left-close': '<rect width="18" height="18" x="3" y="3" rx="2"></rect><path d="M9 3v18"></path><path d="m16 15-3-3 3-3"></path>',
  'panel-right-close': '<rect width="18" height="18" x="3" y="3" rx="2"></rect><path d="M15 3v18"></path><path d="m8 9 3 3-3 3"></path>',
  plus: '<path d="M5 12h14"></path><path d="M12 5v14"></path>',
  search: '<path d="m21 21-4.34-4.34"></path><circle cx="11" cy="11" r="8"></circle>',
  settings:
    '<path d="M9.671 4.136a2.34 2.34 0 0 1 4.659 0 2.34 2.34 0 0 0 3.319 1.915 2.34 2.34 0 0 1 2.33 4.033 2.34 2.34 0 0 0 0 3.831 2.34 2.34 0 0 1-2.33 4.033 2.34 2.34 0 0 0-3.319 1.915 2.34 2.34 0 0 1-4.659 0 2.34 2.34 0 0 0-3.32-1.915 2.34 2.34 0 0 1-2.33-4.033 2.34 2.34 0 0 0 0-3.831A2.34 2.34 0 0 1 6.35 6.051a2.34 2.34 0 0 0 3.319-1.915"></path><circle cx="12" cy="12" r="3"></circle>',
  'circle-pause':
    '<circle cx="12" cy="12" r="10"></circle><line x1="10" x2="10" y1="15" y2="9"></line><line x1="14" x2="14" y1="15" y2="9"></line>',
  'maximize-2': '<path d="M15 3h6v6"></path><path d="m21 3-7 7"></path><path d="m3 21 7-7"></path><path d="M9 21H3v-6"></path>',
  'minimize-2': '<path d="m14 10 7-7"></path><path d="M20 10h-6V4"></path><path d="m3 21 7-7"></path><path d="M4 14h6v6"></path>',
  sparkles:
    '<path d="M11.017 2.814a1 1 0 0 1 1.966 0l1.051 5.558a2 2 0 0 0 1.594 1.594l5.558 1.051a1 1 0 0 1 0 1.966l-5.558 1.051a2 2 0 0 0-1.594 1.594l-1.051 5.558a1 1 0 0 1-1.966 0l-1.051-5.558a2 2 0 0 0-1.594-1.594l-5.558-1.051a1 1 0 0 1 0-1.966l5.558-1.051a2 2 0 0 0 1.594-1.594z"></path><path d="M20 2v4"></path><path d="M22 4h-4"></path><circle cx="4" cy="20" r="2"></circle>',
  send: '<path d="M10.03 15.76a3 3 0 0 0-1.8-1.8l-5.71-2.08a1 1 0 0 1 .1-1.8l17-7a1 1 0 0 1 1.3 1.3l-7 17a1 1 0 0 1-1.86-.04z"></path><path d="M20.7 3.3 9.34 14.66"></path>',
} as const;

export type IconName = keyof typeof ICON_OUTLINES;

const ICON_NAMES = Object.keys(ICON_OUTLINES) as IconName[];
const CELL = 24;

/**
 * Every icon in one image: a row of outlines over a row of filled forms, each in
 * a 24 × 24 cell. Each distinct image costs the page a document of its own to
 * draw it, so the icons share one rather than bringing one each.
 */
export function iconSprite(): string {
  const cells = ICON_NAMES.map(
    (name, i) =>
      `<g transform="translate(${i * CELL} 0)">${ICON_OUTLINES[name]}</g>` +
      `<g transform="translate(${i * CELL} ${CELL})" fill="#000">${ICON_OUTLINES[name]}</g>`,
  );
  return (
    `<svg xmlns="http://www.w3.org/2000/svg" width="${ICON_NAMES.length * CELL}" height="${2 * CELL}" fill="none" ` +
    `stroke="#000" stroke-width="2" stroke-linecap="round" stroke-linejoin="round">${cells.join('')}</svg>`
  );
}

/**
 * The rules that show each icon's cell of the sprite: `.icon-<name>`, and with
 * `.icon-filled` the filled form. A position of p % puts the image's point at
 * p % of its width on the box's point at p %, so cell i of n sits at i / (n − 1).
 */
export function iconRules(): string {
  const last = Math.max(1, ICON_NAMES.length - 1);
  const sprite = `url("data:image/svg+xml,${encodeURIComponent(iconSprite())}")`;
  return [
    `.icon{--icon-mask:${sprite};-webkit-mask-size:${ICON_NAMES.length * 100}% 200%;mask-size:${ICON_NAMES.length * 100}% 200%}`,
    '.icon-filled{--icon-row:100%}',
    ...ICON_NAMES.map((name, i) => `.icon-${name}{--icon-cell:${((i / last) * 100).toFixed(4)}%}`),
  ].join('\n');
}

/** Adds the icons' rules to the page, once. */
export function installIconRules(): void {
  if (typeof document === 'undefined' || document.querySelector('style[data-icons]')) return;
  const style = document.createElement('style');
  style.dataset.icons = '';
  style.textContent = iconRules();
  document.head.append(style);
}
