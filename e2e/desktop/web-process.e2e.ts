// A web process that dies must not leave a dead window behind.
import { spawn } from 'node:child_process';
import { readdirSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { desktop } from './support/environment';
import { webProcessesOf } from './support/processes';
import { waitFor } from './support/webdriver';

/** The page has opened its IndexedDB database under the app's data directory. */
function pageHasStorage(): boolean {
  try {
    return readdirSync(join(desktop.dataDir, 'webview'), { recursive: true }).some((entry) =>
      String(entry).includes('IndexedDB'),
    );
  } catch {
    return false;
  }
}

describe('a killed web process', () => {
  it('is replaced by a fresh one while the window lives on', async () => {
    // Started without the driver: a session does not survive its page's process.
    rmSync(desktop.dataDir, { recursive: true, force: true });
    const app = spawn(desktop.binary, [], { stdio: ['ignore', 'ignore', 'inherit'] });
    try {
      // Killed only once the page runs (it has opened its database): a process killed
      // while WebKit still launches it takes the app down inside WebKit.
      await waitFor(async () => pageHasStorage(), 60_000);
      const first = await waitFor(async () => webProcessesOf(app.pid!)[0], 30_000);
      process.kill(first, 'SIGKILL');
      const next = await waitFor(async () => webProcessesOf(app.pid!).find((pid) => pid !== first), 30_000);
      expect(next).not.toBe(first);
      expect(app.exitCode).toBeNull();
    } finally {
      app.kill();
    }
  });
});

