declare const __ACCOUNT_SERVICE_ORIGIN__: string;
/** The version of build-config.json, put in by the build. */
declare const __APP_VERSION__: string;
