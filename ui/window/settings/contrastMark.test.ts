import { describe, expect, it } from 'vitest';
import { contrastMark, luminance } from './contrastMark';

describe('contrastMark', () => {
  it.each([
    ['#6b5d4f', '#ffffff'],
    ['#ffff00', '#1f2023'],
    ['#FFF', '#1f2023'],
    ['#fff2a8', '#1f2023'],
    ['#4a5568', '#ffffff'],
    ['rgb(255, 255, 255)', '#1f2023'],
    ['rgba(255 255 255 / 0.5)', '#1f2023'],
    ['rgb(999, 999, 999)', '#1f2023'], // channels limited to 255
    ['rgb(-5, 0, 0)', '#ffffff'],
    ['not a colour', '#ffffff'],
    ['#ffff', '#ffffff'],
    ['rgb(1, 2)', '#ffffff'],
  ])('%s → %s', (colour, mark) => {
    expect(contrastMark(colour)).toBe(mark);
  });

  it.each([
    ['#6b5d4f', 0.37],
    ['#ffff00', 0.93],
    ['garbage', 0],
  ])('luminance of %s is about %f', (colour, value) => {
    expect(luminance(colour)).toBeCloseTo(value, 2);
  });
});
