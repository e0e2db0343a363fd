#!/usr/bin/env bash
# The account service on PostgreSQL: starts a throwaway cluster, runs the
# service's tests against it (LUMARO_TEST_DATABASE), then the tests of several
# instances sharing one database and of crash durability (SQLite and
# PostgreSQL). The cluster is stopped at the end, also on failure.
set -uo pipefail
build_dir=${LUMARO_SERVER_BUILD:-build/server}
report=$PWD/build/test/server-postgres.json
rm -f "$report"

fail() {
  echo "server-postgres: $1"
  echo "${2:-0} 1" >"$SUITE_RESULT"
  exit 1
}

cmake -S server -B "$build_dir" >/dev/null && cmake --build "$build_dir" -j "$(nproc)" >/dev/null ||
  fail "build failed"

cluster=$(scripts/tools/throwaway-postgres.sh start) || fail "could not start PostgreSQL"
trap 'scripts/tools/throwaway-postgres.sh stop "$cluster"' EXIT
export LUMARO_TEST_DATABASE=$cluster
export LUMARO_SERVER_BINARY=$build_dir/lumaro-server

# The service's GoogleTest suites, now with a database: the PostgreSQL store tests run instead of skipping.
ctest_log=$(ctest --test-dir "$build_dir" --output-on-failure 2>&1)
ctest_status=$?
echo "$ctest_log" | tail -n 25
read -r ctest_failed ctest_total < <(echo "$ctest_log" | sed -nE 's/.*tests passed, ([0-9]+) tests failed out of ([0-9]+).*/\1 \2/p')
ctest_failed=${ctest_failed:-$((ctest_status != 0))}
ctest_passed=$((${ctest_total:-0} - ctest_failed))

# Integration tests against the real process, all of them with the database set.
npx vitest run --config server/tests/integration/vitest.config.ts --reporter=default --reporter=json \
  --outputFile.json="$report"
vitest_status=$?
node scripts/suites/vitest-result.mjs "$report" "$SUITE_RESULT"
read -r passed failed <"$SUITE_RESULT" || { passed=0; failed=1; }
echo "$((passed + ctest_passed)) $((failed + ctest_failed))" >"$SUITE_RESULT"
((ctest_status == 0 && vitest_status == 0))
