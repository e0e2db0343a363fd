#!/usr/bin/env bash
# Runs every test suite, prints one summary line per suite and a total, and
# exits non-zero when any suite fails. Suites: scripts/suites/<name>.sh, each
# writing "<passed> <failed>" to the file named by $SUITE_RESULT.
set -uo pipefail
cd "$(dirname "$0")/.."
mkdir -p build/test

suites=(typecheck unit e2e-web native server e2e-desktop server-postgres e2e-sync-postgres)
[[ $# -gt 0 ]] && suites=("$@")

total_passed=0 total_failed=0 summary=() failed_suites=()
for suite in "${suites[@]}"; do
  script="scripts/suites/$suite.sh"
  result="build/test/$suite.result"
  rm -f "$result"
  echo "=== $suite"
  SUITE_RESULT="$result" bash "$script" 2>&1 | tee "build/test/$suite.output"
  status=${PIPESTATUS[0]}
  read -r passed failed <"$result" 2>/dev/null || { passed=0; failed=0; }
  # A suite that fails without counting a failure (crash, build error) counts as one.
  if ((status != 0 && failed == 0)); then failed=1; fi
  summary+=("$suite: $passed passed, $failed failed")
  ((failed > 0)) && failed_suites+=("$suite")
  total_passed=$((total_passed + passed)) total_failed=$((total_failed + failed))
done

# The end of the output is what a CI page shows: repeat where each failed suite went wrong.
for suite in "${failed_suites[@]}"; do
  echo
  echo "--- $suite: what went wrong (full output: build/test/$suite.output)"
  grep -a -E -m 40 'FAIL|✗|×|Unhandled|Error|rror:|Failed|failed|Timed out' "build/test/$suite.output" |
    grep -v -E 'passed, 0 failed|NODE_TLS' | cut -c1-300
done

echo
printf '%s\n' "${summary[@]}"
echo "total: $total_passed passed, $total_failed failed"
((total_failed == 0))
