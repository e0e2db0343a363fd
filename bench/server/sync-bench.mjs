// Times a push of the corpus and a pull of it through a running lumaro-server.
// Each round signs in a fresh phone account (code read from the file sink), so
// every push writes every record, as the SQLite baseline does.
//   node bench/server/sync-bench.mjs ORIGIN SINK_FILE CORPUS.json ROUNDS [TOKEN_FILE]
// prints "push_ms MEDIAN" and "pull_ms MEDIAN" lines; the last session's token
// goes to TOKEN_FILE for the request-rate run.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const [origin, sinkFile, corpusFile, roundsArg, tokenFile] = process.argv.slice(2);
const rounds = Math.max(1, Number(roundsArg ?? 3));
const body = `{"baseVer":0,"data":${readFileSync(corpusFile, 'utf8')}}`;
const recordCount = Object.values(JSON.parse(readFileSync(corpusFile, 'utf8'))).reduce((n, list) => n + list.length, 0);

async function call(path, { json, token } = {}) {
  const headers = { 'Content-Type': 'application/json' };
  if (token) headers.Authorization = `Bearer ${token}`;
  const response = await fetch(origin + path, { method: 'POST', headers, body: JSON.stringify(json) });
  const reply = await response.text();
  const envelope = JSON.parse(reply);
  if (!response.ok || envelope.success !== true) throw new Error(`${path}: ${response.status} ${reply.slice(0, 200)}`);
  return { envelope };
}

async function codeFor(phone) {
  for (let i = 0; i < 600; i++) {
    const lines = readFileSync(sinkFile, 'utf8').split('\n').filter(Boolean).map((line) => JSON.parse(line));
    const sent = lines.filter((line) => line.to === phone).at(-1);
    if (sent) return sent.code;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`no code for ${phone} in ${sinkFile}`);
}

async function signIn(phone) {
  await call('/account/auth/sms/send', { json: { phone } });
  const { envelope } = await call('/account/auth/sms/login', { json: { phone, code: await codeFor(phone) } });
  return envelope.data.token;
}

// The timed push and pull go through curl: node's fetch spends longer taking in
// an 8 MiB answer than the service takes to produce it, and the baseline has no
// client at all. `ms` runs from sending the request to the answer's last byte.
const scratch = mkdtempSync(join(tmpdir(), 'sync-bench-'));
const bodyFile = join(scratch, 'push.json');
const replyFile = join(scratch, 'reply.json');
writeFileSync(bodyFile, body);
function timed(path, token, { push = false } = {}) {
  const args = ['-sS', '-o', replyFile, '-w', '%{time_total}', '-H', `Authorization: Bearer ${token}`];
  // `Expect:` off: curl would otherwise wait a second for a 100 Continue before a large body.
  if (push) args.push('-H', 'Content-Type: application/json', '-H', 'Expect:', '--data-binary', `@${bodyFile}`);
  const seconds = Number(execFileSync('curl', [...args, origin + path], { encoding: 'utf8' }));
  const envelope = JSON.parse(readFileSync(replyFile, 'utf8'));
  if (envelope.success !== true) throw new Error(`${path}: ${JSON.stringify(envelope).slice(0, 200)}`);
  return { envelope, ms: seconds * 1000 };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const pushes = [];
const pulls = [];
for (let round = 0; round < rounds; round++) {
  const phone = `139${String(Date.now() % 1e8).padStart(8, '0')}`;
  const token = await signIn(phone);
  const push = timed('/account/sync/push', token, { push: true });
  pushes.push(push.ms);
  if (push.envelope.data.applied !== recordCount) {
    throw new Error(`push applied ${push.envelope.data.applied} of ${recordCount} records`);
  }
  const pull = timed('/account/sync/pull?since=0', token);
  pulls.push(pull.ms);
  const pulled = Object.values(pull.envelope.data.data ?? {}).reduce((n, list) => n + list.length, 0);
  if (pulled !== recordCount) throw new Error(`pull returned ${pulled} of ${recordCount} records`);
  if (tokenFile) writeFileSync(tokenFile, token, { mode: 0o600 });
}
rmSync(scratch, { recursive: true, force: true });
console.log(`push_ms ${median(pushes).toFixed(1)}`);
console.log(`pull_ms ${median(pulls).toFixed(1)}`);
