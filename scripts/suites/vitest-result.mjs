// Turns a Vitest JSON report into "<passed> <failed>" for the suite runner.
import { readFileSync, writeFileSync } from 'node:fs';
const [report, out] = process.argv.slice(2);
let passed = 0, failed = 0;
try {
  const r = JSON.parse(readFileSync(report, 'utf8'));
  passed = r.numPassedTests;
  failed = r.numFailedTests + (r.success || r.numFailedTests ? 0 : 1);
} catch {
  failed = 1;
}
writeFileSync(out, `${passed} ${failed}\n`);
