import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { BRIDGE_GLOBAL } from '../../platform';
import { CLIPBOARD_WRITE_COMMAND, copyFailureMessage, copyText } from './copyText';

type Globals = Record<string, unknown>;

function installBridge(invoke: (name: string, args: Record<string, unknown>) => Promise<unknown>) {
  (globalThis as Globals)[BRIDGE_GLOBAL] = { invoke };
}

function installWebClipboard(writeText: ((text: string) => Promise<void>) | undefined) {
  Object.defineProperty(navigator, 'clipboard', {
    configurable: true,
    value: writeText ? { writeText } : undefined,
  });
}

function installCopyCommand(result: boolean | 'throws') {
  const execCommand = vi.fn(() => {
    if (result === 'throws') throw new Error('not supported');
    return result;
  });
  Object.defineProperty(document, 'execCommand', { configurable: true, value: execCommand });
  return execCommand;
}

describe('copyText', () => {
  beforeEach(() => {
    installWebClipboard(undefined);
  });
  afterEach(() => {
    delete (globalThis as Globals)[BRIDGE_GLOBAL];
    installWebClipboard(undefined);
  });

  it('uses the desktop clipboard command first and nothing else when it succeeds', async () => {
    const invoke = vi.fn(async () => null);
    const writeText = vi.fn(async () => {});
    installBridge(invoke);
    installWebClipboard(writeText);
    await copyText('merged');
    expect(invoke).toHaveBeenCalledWith(CLIPBOARD_WRITE_COMMAND, { text: 'merged' }, undefined);
    expect(writeText).not.toHaveBeenCalled();
  });

  it('falls back to the page clipboard when the desktop command fails', async () => {
    installBridge(async () => {
      throw 'clipboard: no display';
    });
    const writeText = vi.fn(async () => {});
    installWebClipboard(writeText);
    await copyText('merged');
    expect(writeText).toHaveBeenCalledWith('merged');
  });

  it('reports the page clipboard refusal with its own message', async () => {
    installWebClipboard(async () => {
      throw new DOMException('Write permission denied.', 'NotAllowedError');
    });
    await expect(copyText('x')).rejects.toThrow('Write permission denied.');
  });

  it.each([
    ['copy command succeeds', true, null],
    ['copy command reports failure', false, '复制失败：浏览器拒绝了剪贴板写入'],
    ['copy command throws', 'throws' as const, '复制失败：浏览器拒绝了剪贴板写入'],
  ])('without a page clipboard: %s', async (_name, result, message) => {
    const execCommand = installCopyCommand(result);
    const button = document.createElement('button');
    document.body.appendChild(button);
    button.focus();
    const copying = copyText('line 1\nline 2');
    if (message) await expect(copying).rejects.toThrow(message);
    else await expect(copying).resolves.toBeUndefined();
    expect(execCommand).toHaveBeenCalledWith('copy');
    expect(document.querySelector('textarea')).toBeNull();
    expect(document.activeElement).toBe(button);
    button.remove();
  });
});

describe('copyFailureMessage', () => {
  it.each([
    [new Error('权限被拒绝'), '权限被拒绝'],
    [new Error(''), '复制失败'],
    ['plain text', 'plain text'],
    [undefined, '复制失败'],
  ])('%s → %s', (reason, message) => {
    expect(copyFailureMessage(reason)).toBe(message);
  });
});
