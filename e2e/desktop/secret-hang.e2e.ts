// A Secret Service that never answers: the vault's commands fail with their own
// error after the app's time limit, and the window keeps working meanwhile.
import { mkdtempSync, readFileSync, rmSync, writeFileSync, chmodSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startApp } from './support/app';
import { desktop } from './support/environment';
import { type Session, waitFor } from './support/webdriver';

const hangingService = resolve(desktop.binary, '..', 'tests', 'lumaro-hanging-secret-service');
const TIME_LIMIT_MS = 8000; // long enough for the driver's calls on a busy machine

describe('the vault with a hung Secret Service', () => {
  const scratch = mkdtempSync(join(tmpdir(), 'lumaro-hung-secrets-'));
  let session: Session | undefined;

  beforeAll(async () => {
    // The app starts on a bus of its own, where the hanging service owns the name.
    const wrapper = join(scratch, 'lumaro');
    writeFileSync(
      wrapper,
      `#!/bin/sh
set -e
dbus-daemon --session --fork --print-address=1 --print-pid=1 >"${scratch}/bus"
DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p "${scratch}/bus")
export DBUS_SESSION_BUS_ADDRESS LUMARO_SECRET_TIME_LIMIT_MS=${TIME_LIMIT_MS}
"${hangingService}" >"${scratch}/ready" &
echo $! >"${scratch}/service.pid"
until grep -q ready "${scratch}/ready"; do sleep 0.05; done
exec "${desktop.binary}" "$@"
`,
    );
    chmodSync(wrapper, 0o755);
    session = await startApp(wrapper);
  });

  afterAll(async () => {
    await session?.stop();
    // The hanging service also ends with its bus; both go, whatever state they are in.
    for (const [file, line] of [['bus', 1], ['service.pid', 0]] as const) {
      try {
        process.kill(Number(readFileSync(join(scratch, file), 'utf8').split('\n')[line]));
      } catch {
        // never started, or already gone
      }
    }
    rmSync(scratch, { recursive: true, force: true });
  });

  const state = () => session!.execute<string>('return window.e2eRead');

  it('answers the time-out error and keeps the window working while it waits', async () => {
    await session!.execute(
      `window.e2eRead = 'pending';
       window.__lumaroNative.invoke('account_token_read', {}).then(
         (value) => { window.e2eRead = 'answered ' + JSON.stringify(value); },
         (error) => { window.e2eRead = 'refused ' + error.message; });`,
    );
    // The driver's calls pass through the window's thread: it answers while the read waits.
    expect(await state()).toBe('pending');
    expect(await session!.title()).toMatch(/^Lumaro/);
    await waitFor(async () => (await state()) !== 'pending', 4 * TIME_LIMIT_MS + 30_000);
    expect(await state()).toBe('refused account_storage_unavailable');

    const key = await session!.executeAsync<string>(
      `try { return 'answered ' + JSON.stringify(await window.__lumaroNative.invoke('ai_api_key_read', { database: 'vesko-corpus' })); }
       catch (e) { return 'refused ' + e.message; }`,
    );
    expect(key).toBe('refused ai_key_storage_unavailable');
  }, 8 * TIME_LIMIT_MS + 60_000);
});
