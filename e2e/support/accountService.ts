// Starts the real account service (`lumaro-server`) for a test run: a free port,
// a temporary SQLite file, codes written to a file, throttles loosened so a
// suite may sign in many times, and the given page origins allowed.
import { spawn, type ChildProcess } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const repoRoot = resolve(import.meta.dirname, '../..');

export function accountServiceBinary(): string {
  const binary = process.env.LUMARO_SERVER_BINARY ?? join(repoRoot, 'build/server/lumaro-server');
  if (!existsSync(binary)) {
    throw new Error(`${binary} is missing: build it with \`cmake --build build/server --target lumaro-server\``);
  }
  return binary;
}

export interface AccountService {
  /** e.g. http://127.0.0.1:40123 */
  origin: string;
  /** Waits for the next code sent to `phone` and answers it. */
  nextCode(phone: string, timeoutMs?: number): Promise<string>;
  stop(): Promise<void>;
}

const LOOSE_LIMITS = [
  '--max-codes-per-address-per-minute=1000',
  '--max-codes-per-address-per-day=100000',
  '--max-codes-per-client-per-hour=100000',
  '--max-logins-per-client-per-hour=100000',
  '--max-logins-per-address-per-hour=100000',
  '--max-profile-updates-per-hour=100000',
];

export async function startAccountService(
  options: { corsOrigins?: string[]; listen?: string; extraArgs?: string[]; database?: string } = {},
): Promise<AccountService> {
  const dir = mkdtempSync(join(tmpdir(), 'lumaro-account-'));
  const codeFile = join(dir, 'codes.jsonl');
  const args = [
    '--listen',
    options.listen ?? '127.0.0.1:0',
    '--database',
    options.database ?? `sqlite:${join(dir, 'service.sqlite')}`,
    '--code-sink',
    `file:${codeFile}`,
    '--threads',
    '2',
    ...LOOSE_LIMITS.flatMap((flag) => flag.split('=')),
    ...(options.corsOrigins ?? []).flatMap((origin) => ['--cors-origin', origin]),
    ...(options.extraArgs ?? []),
  ];
  const child: ChildProcess = spawn(accountServiceBinary(), args, { stdio: ['ignore', 'pipe', 'pipe'] });
  let errors = '';
  child.stderr?.on('data', (chunk: Buffer) => (errors += chunk.toString()));

  const origin = await new Promise<string>((resolveOrigin, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error(`lumaro-server did not start: ${errors}`)), 30_000);
    child.stdout?.on('data', (chunk: Buffer) => {
      out += chunk.toString();
      const found = /listening on (http:\/\/\S+)/.exec(out);
      if (found) {
        clearTimeout(timer);
        resolveOrigin(found[1]);
      }
    });
    child.once('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`lumaro-server exited (${code}): ${errors}`));
    });
  });

  const handedOut = new Map<string, number>();
  const codesFor = (phone: string): string[] => {
    if (!existsSync(codeFile)) return [];
    return readFileSync(codeFile, 'utf8')
      .split('\n')
      .filter((line) => line.trim() !== '')
      .map((line) => JSON.parse(line) as { to: string; code: string })
      .filter((entry) => entry.to === phone)
      .map((entry) => entry.code);
  };

  return {
    origin,
    async nextCode(phone, timeoutMs = 15_000) {
      const seen = handedOut.get(phone) ?? 0;
      const deadline = Date.now() + timeoutMs;
      for (;;) {
        const codes = codesFor(phone);
        if (codes.length > seen) {
          handedOut.set(phone, codes.length);
          return codes[codes.length - 1];
        }
        if (Date.now() > deadline) throw new Error(`no code was sent to ${phone}`);
        await new Promise((r) => setTimeout(r, 50));
      }
    },
    async stop() {
      if (child.exitCode === null) {
        const exited = new Promise((r) => child.once('exit', r));
        child.kill('SIGTERM');
        await exited;
      }
      rmSync(dir, { recursive: true, force: true });
    },
  };
}
