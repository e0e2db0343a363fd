import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { BRIDGE_GLOBAL, registerOfflineWorker } from '.';

const scope = globalThis as Record<string, unknown>;
let register: ReturnType<typeof vi.fn>;

function setPageState(state: { secure: boolean; readyState: DocumentReadyState; worker?: boolean }) {
  Object.defineProperty(window, 'isSecureContext', { value: state.secure, configurable: true });
  Object.defineProperty(document, 'readyState', { value: state.readyState, configurable: true });
  if (state.worker === false) Reflect.deleteProperty(navigator, 'serviceWorker');
  else Object.defineProperty(navigator, 'serviceWorker', { value: { register }, configurable: true });
}

beforeEach(() => {
  register = vi.fn(() => Promise.resolve({}));
});
afterEach(() => {
  delete scope[BRIDGE_GLOBAL];
  Reflect.deleteProperty(window, 'isSecureContext');
  Reflect.deleteProperty(document, 'readyState');
  Reflect.deleteProperty(navigator, 'serviceWorker');
});

describe('registerOfflineWorker', () => {
  it.each([
    { name: 'a plain browser in a secure context registers at once', secure: true, bridge: false, registers: true },
    { name: 'plain HTTP registers nothing', secure: false, bridge: false, registers: false },
    { name: 'the desktop app registers nothing', secure: true, bridge: true, registers: false },
  ])('$name', ({ secure, bridge, registers }) => {
    if (bridge) scope[BRIDGE_GLOBAL] = { invoke: async () => null };
    setPageState({ secure, readyState: 'complete' });
    registerOfflineWorker();
    if (registers) expect(register).toHaveBeenCalledExactlyOnceWith('/sw.js', { scope: '/' });
    else expect(register).not.toHaveBeenCalled();
  });

  it('waits for the document to finish loading', () => {
    setPageState({ secure: true, readyState: 'loading' });
    registerOfflineWorker();
    expect(register).not.toHaveBeenCalled();
    window.dispatchEvent(new Event('load'));
    window.dispatchEvent(new Event('load'));
    expect(register).toHaveBeenCalledTimes(1);
  });

  it('does nothing in a browser without offline workers', () => {
    setPageState({ secure: true, readyState: 'complete', worker: false });
    expect(() => registerOfflineWorker()).not.toThrow();
  });

  it('ignores a failed registration', async () => {
    register.mockImplementation(() => Promise.reject(new DOMException('blocked', 'SecurityError')));
    setPageState({ secure: true, readyState: 'complete' });
    registerOfflineWorker();
    // An unhandled rejection would fail the run.
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(register).toHaveBeenCalledTimes(1);
  });
});
