// Serves the production browser build (build/ui) on 127.0.0.1 for the suite.
import { spawn, type ChildProcess } from 'node:child_process';
import { existsSync } from 'node:fs';
import { E2E_PORT } from './config';

let server: ChildProcess | undefined;

async function waitForServer(url: string, deadline: number): Promise<void> {
  while (Date.now() < deadline) {
    try {
      if ((await fetch(url)).ok) return;
    } catch {
      // not up yet
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`the browser build did not come up on ${url}`);
}

export async function setup(): Promise<void> {
  const outDir = process.env.LUMARO_UI_OUT ?? 'build/ui';
  if (!existsSync(`${outDir}/index.html`)) throw new Error(`${outDir} is missing: run \`make build\` first`);
  server = spawn('npx', ['vite', 'preview', '--port', String(E2E_PORT), '--strictPort', '--bypass-lock'], {
    stdio: ['ignore', 'ignore', 'inherit'],
    detached: true,
  });
  await waitForServer(`http://127.0.0.1:${E2E_PORT}/`, Date.now() + 30_000);
}

export async function teardown(): Promise<void> {
  if (server?.pid) process.kill(-server.pid, 'SIGTERM');
}
