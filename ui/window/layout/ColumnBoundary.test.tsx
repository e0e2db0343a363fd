import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ColumnBoundary } from './ColumnBoundary';

afterEach(cleanup);

function Broken(): never {
  throw new TypeError("Cannot read properties of undefined (reading 'split')");
}

describe('column boundary', () => {
  it('shows a Chinese notice with a reload in place of a failing column, and the others stay', () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const reload = vi.fn();
    render(
      <div>
        <ColumnBoundary onReload={reload}>
          <Broken />
        </ColumnBoundary>
        <ColumnBoundary>
          <p>另一栏</p>
        </ColumnBoundary>
      </div>,
    );
    expect(screen.getByRole('alert').textContent).toContain('此栏显示出错');
    expect(screen.getByText('另一栏')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: '重新加载' }));
    expect(reload).toHaveBeenCalledOnce();
    vi.restoreAllMocks();
  });
});
