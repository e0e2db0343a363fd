export { invokeNative, nativeBridge, BRIDGE_GLOBAL, type NativeBridge } from './bridge';
export { classifyPlatform, currentPlatform, isDesktop, mirrorEnabled, type Platform } from './platform';
export { registerOfflineWorker } from './offlineWorker';
