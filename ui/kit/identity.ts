export const APP_NAME = 'Lumaro';
export const APP_VERSION = '0.30.2';
export const APP_TITLE = `${APP_NAME} v${APP_VERSION}`;
