#!/usr/bin/env bash
# The account and sync service: unit tests and integration tests that start the
# real lumaro-server (ctest). The database of the integration tests comes from
# LUMARO_TEST_DATABASE; unset, each server gets a fresh SQLite file.
set -uo pipefail
build_dir=${LUMARO_SERVER_BUILD:-build/server}
log=build/test/server.log
mkdir -p build/test

cmake -S server -B "$build_dir" >/dev/null &&
  cmake --build "$build_dir" -j "$(nproc)" >/dev/null
if (($? != 0)); then
  echo "server: build failed"
  echo "0 1" >"$SUITE_RESULT"
  exit 1
fi

ctest --test-dir "$build_dir" --output-on-failure 2>&1 | tee "$log"
status=${PIPESTATUS[0]}

summary=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)
if [[ $summary =~ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]]; then
  failed=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]}
  echo "$((total - failed)) $failed" >"$SUITE_RESULT"
else
  echo "0 1" >"$SUITE_RESULT"
fi
exit $status
