#!/usr/bin/env bash
# Vitest: pure logic, store actions against fake-indexeddb, components in jsdom.
report=build/test/unit.json
rm -f "$report"
npx vitest run --reporter=default --reporter=json --outputFile.json="$report"
status=$?
node scripts/suites/vitest-result.mjs "$report" "$SUITE_RESULT"
exit $status
