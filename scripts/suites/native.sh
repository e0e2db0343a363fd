#!/usr/bin/env bash
# GoogleTest through ctest: the shell's command layer, the embedded files and the
# page policy, plus the vault against a real Secret Service on a private bus.
set -uo pipefail
build_dir=${LUMARO_SHELL_BUILD:-build/shell}
log=build/test/native.log

# The sanitizer build holds only the command layer and the fuzz of bridge messages,
# so it stays small; it runs as one more ctest below.
sanitize_dir=${LUMARO_SANITIZE_BUILD:-build/shell-sanitize}
cmake -S shell -B "$build_dir" -DLUMARO_UI_DIR="$PWD/${LUMARO_UI_OUT:-build/ui}" -DLUMARO_AUTOMATION=ON >/dev/null &&
  cmake --build "$build_dir" -j "$(nproc)" >/dev/null &&
  cmake -S shell -B "$sanitize_dir" -DLUMARO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null &&
  cmake --build "$sanitize_dir" -j "$(nproc)" >/dev/null
status=$?
if ((status != 0)); then
  echo "native: build failed"
  echo "0 1" >"$SUITE_RESULT"
  exit 1
fi

shell/tests/with-private-keyring.sh ctest --test-dir "$build_dir" --output-on-failure 2>&1 |
  grep -v 'Failed to set fd limit' | tee "$log"
status=${PIPESTATUS[0]}
ctest --test-dir "$sanitize_dir" --output-on-failure 2>&1 | tee "$log.sanitize"
((PIPESTATUS[0] == 0)) || status=1

# "100% tests passed, 0 tests failed out of 31"
passed=0 failed=0
for file in "$log" "$log.sanitize"; do
  summary=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$file" | tail -1)
  if [[ $summary =~ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]]; then
    passed=$((passed + BASH_REMATCH[2] - BASH_REMATCH[1])) failed=$((failed + BASH_REMATCH[1]))
  else
    failed=$((failed + 1))
  fi
done
echo "$passed $failed" >"$SUITE_RESULT"
exit $status
