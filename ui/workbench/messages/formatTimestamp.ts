const pad2 = (n: number) => String(n).padStart(2, '0');

/** The time as a Date, or null when it is not a valid time (synced or imported records may carry anything). */
function validDate(ms: unknown): Date | null {
  if (typeof ms !== 'number') return null;
  const d = new Date(ms);
  return Number.isNaN(d.getTime()) ? null : d;
}

/** Local time as "YYYY-MM-DD HH:mm:ss"; empty for a value that is not a time. */
export function formatTimestamp(ms: unknown): string {
  const d = validDate(ms);
  if (!d) return '';
  const date = `${String(d.getFullYear()).padStart(4, '0')}-${pad2(d.getMonth() + 1)}-${pad2(d.getDate())}`;
  const time = `${pad2(d.getHours())}:${pad2(d.getMinutes())}:${pad2(d.getSeconds())}`;
  return `${date} ${time}`;
}

/** The ISO form for a `dateTime` attribute, or undefined for a value that is not a time. */
export function machineTimestamp(ms: unknown): string | undefined {
  return validDate(ms)?.toISOString();
}
