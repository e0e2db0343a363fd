export const APP_NAME = 'Lumaro';
export const APP_VERSION = __APP_VERSION__;
export const APP_TITLE = `${APP_NAME} v${APP_VERSION}`;
