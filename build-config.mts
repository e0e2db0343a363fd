// Build settings shared by the UI build and the desktop shell's content policy.
// The values live in build-config.json so the shell's CMake build reads the same
// file; LUMARO_ACCOUNT_ORIGIN overrides the account service origin for both.
import { readFileSync } from 'node:fs';

const settings = JSON.parse(readFileSync(new URL('./build-config.json', import.meta.url), 'utf8')) as {
  accountServiceOrigin: string;
};

export const ACCOUNT_SERVICE_ORIGIN = process.env.LUMARO_ACCOUNT_ORIGIN ?? settings.accountServiceOrigin;
