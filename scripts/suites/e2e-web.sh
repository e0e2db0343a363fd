#!/usr/bin/env bash
# Playwright (playwright-core) in Debian's Chromium against the production
# browser build served on 127.0.0.1; the server is started by the suite setup.
report=build/test/e2e-web.json
rm -f "$report"
npx vitest run --config e2e/vitest.config.ts --reporter=default --reporter=json --outputFile.json="$report"
status=$?
node scripts/suites/vitest-result.mjs "$report" "$SUITE_RESULT"
exit $status
