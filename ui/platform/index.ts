export { invokeNative, nativeBridge, BRIDGE_GLOBAL, type NativeBridge } from './bridge';
export { classifyPlatform, currentPlatform, isDesktop, mirrorEnabled, type Platform } from './platform';
export { registerOfflineWorker } from './offlineWorker';
export { scheduleMirrorWrite, deleteMirror, writeMirrorNow, MIRROR_DELAY_MS } from './mirror';
export { renderMirrorDocument, isoTime, type MirrorSource } from './mirrorDocument';
