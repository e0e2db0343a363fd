#!/usr/bin/env bash
# GoogleTest through ctest: the shell's command layer, the embedded files and the
# page policy, plus the vault against a real Secret Service on a private bus.
set -uo pipefail
build_dir=${LUMARO_SHELL_BUILD:-build/shell}
log=build/test/native.log

cmake -S shell -B "$build_dir" -DLUMARO_UI_DIR="$PWD/${LUMARO_UI_OUT:-build/ui}" >/dev/null &&
  cmake --build "$build_dir" -j "$(nproc)" >/dev/null
status=$?
if ((status != 0)); then
  echo "native: build failed"
  echo "0 1" >"$SUITE_RESULT"
  exit 1
fi

shell/tests/with-private-keyring.sh ctest --test-dir "$build_dir" --output-on-failure 2>&1 |
  grep -v 'Failed to set fd limit' | tee "$log"
status=${PIPESTATUS[0]}

# "100% tests passed, 0 tests failed out of 31"
summary=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)
if [[ $summary =~ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]]; then
  failed=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]}
  echo "$((total - failed)) $failed" >"$SUITE_RESULT"
else
  echo "0 1" >"$SUITE_RESULT"
fi
exit $status
