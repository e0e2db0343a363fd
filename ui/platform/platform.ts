import { nativeBridge } from './bridge';

export type Platform = 'web' | 'desktop' | 'mobile';

export function classifyPlatform(bridgePresent: boolean, osType?: string | null): Platform {
  if (!bridgePresent) return 'web';
  if (osType === 'android' || osType === 'ios') return 'mobile';
  return 'desktop';
}

// This build never reports an OS type, so a native host is always the desktop.
export function currentPlatform(): Platform {
  return classifyPlatform(nativeBridge() !== undefined);
}

export function isDesktop(): boolean {
  return currentPlatform() === 'desktop';
}

export function mirrorEnabled(): boolean {
  return isDesktop();
}
