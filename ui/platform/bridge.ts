// The desktop shell injects this object before any page script runs; a plain
// browser has none. Its presence is how the page knows it runs on the desktop.
export interface NativeBridge {
  invoke(name: string, args: Record<string, unknown>, options?: unknown): Promise<unknown>;
}

export const BRIDGE_GLOBAL = '__lumaroNative';

export function nativeBridge(): NativeBridge | undefined {
  const candidate = (globalThis as Record<string, unknown>)[BRIDGE_GLOBAL];
  if (candidate && typeof (candidate as NativeBridge).invoke === 'function') {
    return candidate as NativeBridge;
  }
  return undefined;
}

/**
 * Calls a native command. Callers only call it on the desktop; a failure rejects
 * with the command's error text as a plain string.
 */
export async function invokeNative<T = unknown>(
  name: string,
  args: Record<string, unknown> = {},
  options?: unknown,
): Promise<T> {
  const bridge = nativeBridge();
  if (!bridge) throw 'native bridge unavailable';
  try {
    return (await bridge.invoke(name, args, options)) as T;
  } catch (reason) {
    throw reason instanceof Error ? reason.message : String(reason);
  }
}
