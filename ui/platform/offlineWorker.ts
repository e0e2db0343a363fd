import { isDesktop } from './platform';

/** Registers the offline worker in a plain browser, in a secure context, after load. */
export function registerOfflineWorker(): void {
  if (isDesktop() || !window.isSecureContext || !('serviceWorker' in navigator)) return;
  const register = () => {
    navigator.serviceWorker.register('/sw.js', { scope: '/' }).catch(() => {
      // The browser build simply works online only.
    });
  };
  if (document.readyState === 'complete') register();
  else window.addEventListener('load', register, { once: true });
}
