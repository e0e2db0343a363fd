// Build settings shared by the UI build and the desktop shell's content policy.
export const ACCOUNT_SERVICE_ORIGIN =
  process.env.LUMARO_ACCOUNT_ORIGIN ?? 'http://127.0.0.1:8787';
