import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { ColorChoice } from './ColorChoice';

const presets = ['#5f6b63', '#6b5d4f', '#ffff00'];

function Harness({ initial }: { initial: string }) {
  const [value, setValue] = useState(initial);
  return (
    <ColorChoice
      label="颜色"
      presets={presets}
      value={value}
      onChange={setValue}
      swatchLabel={(c) => `选择颜色 ${c}`}
      customLabel="自定义字体颜色"
    />
  );
}

const chosenSwatches = () =>
  screen.getAllByRole('radio').filter((r) => r.getAttribute('aria-checked') === 'true');

afterEach(cleanup);

describe('ColorChoice', () => {
  it('moves the ring from a chosen swatch to a custom colour and back', () => {
    render(<Harness initial="#5f6b63" />);
    fireEvent.click(screen.getByRole('radio', { name: '选择颜色 #6b5d4f' }));
    expect(chosenSwatches().map((s) => s.getAttribute('aria-label'))).toEqual(['选择颜色 #6b5d4f']);
    expect(screen.queryByText('当前')).toBeNull();

    const custom = screen.getByLabelText('自定义字体颜色');
    fireEvent.change(custom, { target: { value: '#123456' } });
    expect(chosenSwatches()).toEqual([]);
    expect(screen.getByText('当前')).toBeTruthy();
    expect(custom.closest('label')!.className).toContain('color-custom-chosen');

    // a custom colour equal to a preset marks that swatch instead
    fireEvent.change(custom, { target: { value: '#ffff00' } });
    expect(chosenSwatches().map((s) => s.getAttribute('aria-label'))).toEqual(['选择颜色 #ffff00']);
    expect(screen.queryByText('当前')).toBeNull();
  });

  it.each([
    ['#6b5d4f', '#ffffff'],
    ['#FFFF00', '#1f2023'],
  ])('draws the check mark on %s in %s', (value, mark) => {
    render(<Harness initial={value} />);
    const [swatch] = chosenSwatches();
    expect(swatch.querySelector('svg')!.getAttribute('stroke')).toBe(mark);
  });

  it('feeds the colour input a #rrggbb value whatever the stored form', () => {
    render(<Harness initial="rgb(255, 0, 16)" />);
    expect((screen.getByLabelText('自定义字体颜色') as HTMLInputElement).value).toBe('#ff0010');
  });
});
