// Starting the app under the driver, and watching how it ends.
import { chmodSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { desktop } from './environment';
import { appProcesses } from './processes';
import { Session, waitFor } from './webdriver';

export async function startApp(binary = desktop.binary): Promise<Session> {
  const session = await Session.start({ url: desktop.driverUrl, binary });
  await waitFor(async () => (await session.execute<string>('return document.readyState')) === 'complete');
  return session;
}

/**
 * Starts the app, lets `close` end it, and answers the app's own exit status once no
 * process of it is left. The driver may kill what it launched once the session ends,
 * which would hide an app that stays running, so the app runs in a subshell of a
 * wrapper: the subshell outlives a kill of the wrapper and records the status.
 */
export async function exitStatusAfter(close: (app: Session) => Promise<unknown>): Promise<string> {
  const scratch = mkdtempSync(join(tmpdir(), 'lumaro-close-'));
  const status = join(scratch, 'status');
  const wrapper = join(scratch, 'lumaro');
  writeFileSync(wrapper, `#!/bin/sh\n( "${desktop.binary}" "$@"; echo $? >"${status}" ) &\nwait\n`);
  chmodSync(wrapper, 0o755);
  let app: Session | undefined;
  try {
    app = await startApp(wrapper);
    if (appProcesses().length !== 1) throw new Error(`expected one app process, found ${appProcesses().length}`);
    await close(app);
    await waitFor(async () => appProcesses().length === 0, 10_000);
    return await waitFor(async () => readFileSync(status, 'utf8').trim(), 10_000);
  } finally {
    await app?.stop().catch(() => undefined); // frees the driver's only session
    for (const pid of appProcesses()) process.kill(pid); // left running only when the test failed
    rmSync(scratch, { recursive: true, force: true });
  }
}
