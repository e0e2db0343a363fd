declare const __ACCOUNT_SERVICE_ORIGIN__: string;
