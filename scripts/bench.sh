#!/usr/bin/env bash
# Runs every benchmark in bench/; each prints its figures and ratios against a
# baseline measured in the same run.
set -euo pipefail
cd "$(dirname "$0")/.."
shopt -s nullglob
benches=(bench/*.bench.sh)
if ((${#benches[@]} == 0)); then echo "no benchmarks yet"; exit 0; fi
for b in "${benches[@]}"; do echo "=== $b"; bash "$b"; done
