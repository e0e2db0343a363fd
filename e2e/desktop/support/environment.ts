// What the suite script hands to the tests.
import { resolve } from 'node:path';

function required(name: string): string {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: run the desktop tests through scripts/suites/e2e-desktop.sh`);
  return value;
}

export const desktop = {
  driverUrl: required('LUMARO_WEBDRIVER_URL'),
  binary: resolve(required('LUMARO_BINARY')),
  display: required('DISPLAY'),
  /** The app's data directory under the suite's temporary XDG_DATA_HOME. */
  dataDir: resolve(required('XDG_DATA_HOME'), 'com.vesko.corpus'),
  /** Where a test build saves the page's downloads without asking. */
  downloadDir: resolve(required('LUMARO_DOWNLOAD_DIR')),
  /** The file a test build appends outside links to instead of opening them. */
  openedUriLog: resolve(required('LUMARO_OPENED_URI_LOG')),
};
