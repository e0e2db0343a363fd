import { describe, expect, it } from 'vitest';
import { formatTimestamp } from './formatTimestamp';

describe('formatTimestamp', () => {
  it.each([
    // Built from local fields, so the cases hold in every time zone.
    [new Date(2024, 0, 5, 3, 4, 9).getTime(), '2024-01-05 03:04:09'],
    [new Date(2023, 11, 31, 23, 59, 59, 999).getTime(), '2023-12-31 23:59:59'],
    [new Date(999, 6, 1, 12, 0, 0).getTime(), '0999-07-01 12:00:00'],
  ])('%s → %s', (ms, text) => {
    expect(formatTimestamp(ms)).toBe(text);
  });
});
