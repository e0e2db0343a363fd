import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { RenameField } from './RenameField';

afterEach(cleanup);

function renderField() {
  const onCommit = vi.fn();
  const onCancel = vi.fn();
  render(<RenameField title="旧标题" onCommit={onCommit} onCancel={onCancel} />);
  const input = screen.getByLabelText('对话标题') as HTMLInputElement;
  fireEvent.change(input, { target: { value: '新标题' } });
  return { input, onCommit, onCancel };
}

describe('rename field and input methods', () => {
  it.each([
    ['Escape while composing', { key: 'Escape', isComposing: true }],
    ['Enter while composing', { key: 'Enter', isComposing: true }],
    ['the confirming Enter in WebKit (key code 229)', { key: 'Enter', keyCode: 229 }],
    ['Escape in WebKit (key code 229)', { key: 'Escape', keyCode: 229 }],
  ])('%s neither commits nor cancels', (_name, init) => {
    const { input, onCommit, onCancel } = renderField();
    fireEvent.keyDown(input, init);
    expect(onCommit).not.toHaveBeenCalled();
    expect(onCancel).not.toHaveBeenCalled();
  });

  it.each([
    ['Enter commits the typed title', 'Enter', 'commit'],
    ['Escape keeps the old title', 'Escape', 'cancel'],
  ])('%s', (_name, key, outcome) => {
    const { input, onCommit, onCancel } = renderField();
    fireEvent.keyDown(input, { key });
    if (outcome === 'commit') expect(onCommit).toHaveBeenCalledWith('新标题');
    else expect(onCancel).toHaveBeenCalledOnce();
  });
});
