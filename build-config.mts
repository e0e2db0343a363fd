// Build settings shared by the UI build and the desktop shell (its version and
// content policy). The values live in build-config.json so the shell's CMake
// build reads the same file; LUMARO_ACCOUNT_ORIGIN overrides the account
// service origin for both.
import { readFileSync } from 'node:fs';

const settings = JSON.parse(readFileSync(new URL('./build-config.json', import.meta.url), 'utf8')) as {
  version: string;
  accountServiceOrigin: string;
};

if (!/^\d+\.\d+\.\d+$/.test(settings.version)) throw new Error(`build-config.json: version must be x.y.z: '${settings.version}'`);

/** The application's version, shown in the title, the welcome page and the settings. */
export const APP_VERSION = settings.version;

export const ACCOUNT_SERVICE_ORIGIN = process.env.LUMARO_ACCOUNT_ORIGIN ?? settings.accountServiceOrigin;
