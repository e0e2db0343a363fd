const DARK_MARK = '#1f2023';
const LIGHT_MARK = '#ffffff';

function readRgb(color: string): [number, number, number] | null {
  const text = color.trim().toLowerCase();
  const hex = /^#([0-9a-f]{3}|[0-9a-f]{6})$/.exec(text);
  if (hex) {
    const digits = hex[1].length === 3 ? [...hex[1]].map((d) => d + d) : hex[1].match(/../g)!;
    return digits.map((d) => parseInt(d, 16)) as [number, number, number];
  }
  const fn = /^rgba?\(([^)]*)\)$/.exec(text);
  if (!fn) return null;
  const parts = fn[1].split(/[\s,/]+/).filter((p) => p !== '');
  if (parts.length < 3) return null;
  const channels = parts.slice(0, 3).map(Number);
  if (channels.some((c) => !Number.isFinite(c))) return null;
  return channels.map((c) => Math.min(255, Math.max(0, c))) as [number, number, number];
}

/** Relative brightness 0 .. 1; 0 when the colour cannot be read. */
export function luminance(color: string): number {
  const rgb = readRgb(color);
  if (!rgb) return 0;
  const [r, g, b] = rgb;
  return (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255;
}

/** The colour of a check mark drawn on `colour`: dark on light colours, else white. */
export function contrastMark(color: string): string {
  return luminance(color) > 0.6 ? DARK_MARK : LIGHT_MARK;
}

/** `#rrggbb` for a colour input, or null when the colour cannot be read. */
export function toHexColor(color: string): string | null {
  const rgb = readRgb(color);
  if (!rgb) return null;
  return `#${rgb.map((c) => Math.round(c).toString(16).padStart(2, '0')).join('')}`;
}
