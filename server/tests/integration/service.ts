// Starts the real lumaro-server on a free loopback port and speaks HTTP to it.
import { spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export const serverBinary = process.env.LUMARO_SERVER_BINARY ?? 'build/server/lumaro-server';

export interface Service {
  origin: string;
  sinkFile: string;
  process: ChildProcess;
  /** SIGTERM, or SIGKILL for a crash; resolves once the process is gone. */
  stop(signal?: NodeJS.Signals): Promise<void>;
}

/** A folder removed when the test file ends (vitest's afterAll calls the returned cleanup). */
export function tempFolder(): { path: string; remove: () => void } {
  const path = mkdtempSync(join(tmpdir(), 'lumaro-service-'));
  return { path, remove: () => rmSync(path, { recursive: true, force: true }) };
}

export async function startService(database: string, sinkFile: string): Promise<Service> {
  const child = spawn(
    serverBinary,
    ['--listen', '127.0.0.1:0', '--database', database, '--code-sink', `file:${sinkFile}`, ...generousLimits],
    { stdio: ['ignore', 'pipe', 'pipe'] },
  );
  let log = '';
  const exited = new Promise<void>((resolve) => child.once('exit', () => resolve()));
  const origin = await new Promise<string>((resolve, reject) => {
    const onData = (chunk: Buffer) => {
      log += chunk.toString();
      const found = /listening on (http:\/\/127\.0\.0\.1:\d+)/.exec(log);
      if (found) resolve(found[1]);
    };
    child.stdout!.on('data', onData);
    child.stderr!.on('data', onData);
    child.once('exit', (code) => reject(new Error(`lumaro-server exited (${code}) before listening:\n${log}`)));
  });
  return {
    origin,
    sinkFile,
    process: child,
    async stop(signal = 'SIGTERM') {
      if (child.exitCode === null && child.signalCode === null) child.kill(signal);
      await exited;
    },
  };
}

// Tests sign in many accounts from one address, and on PostgreSQL the counts
// are shared with every other test on the database: lift the throttles out of the way.
const generousLimits = [
  ['--max-codes-per-client-per-hour', '100000'],
  ['--max-logins-per-client-per-hour', '100000'],
].flat();

export interface Envelope {
  status: number;
  body: { success?: boolean; data?: any; error?: unknown };
}

export async function call(
  origin: string,
  path: string,
  options: { method?: string; json?: unknown; token?: string } = {},
): Promise<Envelope> {
  const headers: Record<string, string> = {};
  if (options.json !== undefined) headers['Content-Type'] = 'application/json';
  if (options.token) headers.Authorization = `Bearer ${options.token}`;
  const response = await fetch(origin + path, {
    method: options.method ?? (options.json === undefined ? 'GET' : 'POST'),
    headers,
    body: options.json === undefined ? undefined : JSON.stringify(options.json),
  });
  return { status: response.status, body: JSON.parse(await response.text()) };
}

async function codeFor(sinkFile: string, phone: string): Promise<string> {
  for (let i = 0; i < 1200; i++) {
    let text = '';
    try {
      text = readFileSync(sinkFile, 'utf8');
    } catch {
      // not written yet
    }
    const sent = text
      .split('\n')
      .filter(Boolean)
      .map((line) => JSON.parse(line) as { to: string; code: string })
      .filter((line) => line.to === phone)
      .at(-1);
    if (sent) return sent.code;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`no code for ${phone} in ${sinkFile}`);
}

let phoneCounter = 0;
/** A mainland mobile number no other test run of this process uses. */
export function freshPhone(): string {
  phoneCounter += 1;
  return `13${(Date.now() % 1e7).toString().padStart(7, '0')}${String(phoneCounter % 100).padStart(2, '0')}`;
}

export async function signIn(service: Service, phone = freshPhone()): Promise<string> {
  const sent = await call(service.origin, '/account/auth/sms/send', { json: { phone } });
  if (sent.body.success !== true) throw new Error(`send failed: ${JSON.stringify(sent)}`);
  const code = await codeFor(service.sinkFile, phone);
  const login = await call(service.origin, '/account/auth/sms/login', { json: { phone, code } });
  if (login.body.success !== true) throw new Error(`login failed: ${JSON.stringify(login)}`);
  return login.body.data.token as string;
}

export interface PushAnswer {
  version: number;
  applied: number;
  stale: boolean;
}

export async function push(origin: string, token: string, data: object, baseVer = 0): Promise<PushAnswer> {
  const answer = await call(origin, '/account/sync/push', { json: { data, baseVer }, token });
  if (answer.status !== 200 || answer.body.success !== true) throw new Error(`push: ${JSON.stringify(answer)}`);
  return answer.body.data as PushAnswer;
}

export async function pull(origin: string, token: string, since = 0) {
  const answer = await call(origin, `/account/sync/pull?since=${since}`, { token });
  if (answer.status !== 200 || answer.body.success !== true) throw new Error(`pull: ${JSON.stringify(answer)}`);
  return answer.body.data as { version: number; data?: Record<string, Array<{ id: string; deleted?: boolean }>> };
}
