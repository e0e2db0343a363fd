#!/usr/bin/env bash
# The two-device sync test once more with each device on its own lumaro-server
# instance, both instances sharing one throwaway PostgreSQL database. The
# cluster is stopped at the end, also on failure.
set -uo pipefail

cluster=$(scripts/tools/throwaway-postgres.sh start)
if [[ -z "$cluster" ]]; then
  echo "e2e-sync-postgres: could not start PostgreSQL"
  echo "0 1" >"$SUITE_RESULT"
  exit 1
fi
trap 'scripts/tools/throwaway-postgres.sh stop "$cluster"' EXIT
database=$(scripts/tools/throwaway-postgres.sh new-db "$cluster" sync_devices)

report=build/test/e2e-sync-postgres.json
rm -f "$report"
LUMARO_SYNC_DATABASE=$database npx vitest run --config e2e/vitest.config.ts e2e/sync.e2e.ts \
  --reporter=default --reporter=json --outputFile.json="$report"
status=$?
node scripts/suites/vitest-result.mjs "$report" "$SUITE_RESULT"
exit $status
