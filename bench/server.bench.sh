#!/usr/bin/env bash
# The account service, on SQLite and on PostgreSQL (a throwaway cluster):
# - push of an 8 MiB corpus and pull of it, against a plain SQLite bulk upsert
#   and read of the same rows in the same run (goal: at most 2x);
# - /account/me requests per second and p99 under a bounded loopback load (wrk,
#   127.0.0.1 only, a few seconds), against the service's own not-found answer,
#   which touches no database.
# Every ratio says how many times ours costs the baseline (above 1: slower).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${LUMARO_SERVER_BUILD:-build/server}  # or LUMARO_SERVER_BINARY: a lumaro-server already built
rounds=${BENCH_ROUNDS:-3}
load_seconds=${BENCH_LOAD_SECONDS:-3}

server=${LUMARO_SERVER_BINARY:-}
if [[ -z "$server" ]]; then
  cmake -S server -B "$build" >/dev/null
  cmake --build "$build" -j "$(nproc)" --target lumaro-server >/dev/null
  server=$build/lumaro-server
fi
mkdir -p build/bench
g++ -std=c++20 -O2 bench/server/sqlite_baseline.cpp -o build/bench/sqlite_baseline -lsimdjson -lsqlite3

work=$(mktemp -d)
cluster=""
server_pid=""
cleanup() {
  [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  [[ -n "$cluster" ]] && scripts/tools/throwaway-postgres.sh stop "$cluster"
  rm -rf "$work"
}
trap cleanup EXIT
cluster=$(scripts/tools/throwaway-postgres.sh start)

corpus_bytes=${BENCH_CORPUS_BYTES:-8388608}
corpus_size=$(awk -v b="$corpus_bytes" 'BEGIN { printf "%.1f MiB", b / 1048576 }')
node bench/server/make-corpus.mjs "$work/corpus.json" "$corpus_bytes"
baseline=$(build/bench/sqlite_baseline "$work/corpus.json" "$work/baseline.db" "$rounds")
figure() { awk -v key="$1" '$1 == key { print $2 }' <<<"$2"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
upsert_ms=$(figure upsert_ms "$baseline")
read_ms=$(figure read_ms "$baseline")

start_service() {
  : >"$work/codes.jsonl"
  "$server" --listen 127.0.0.1:0 --database "$1" --code-sink "file:$work/codes.jsonl" \
    --max-codes-per-client-per-hour 100000 --max-logins-per-client-per-hour 100000 >"$work/service.log" 2>&1 &
  server_pid=$!
  for _ in $(seq 600); do
    origin=$(sed -nE 's/.*listening on (http:\/\/127\.0\.0\.1:[0-9]+).*/\1/p' "$work/service.log" | head -n1)
    [[ -n "$origin" ]] && return 0
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
  done
  cat "$work/service.log" >&2
  return 1
}

stop_service() {
  kill "$server_pid" && wait "$server_pid" 2>/dev/null || true
  server_pid=""
}

# Prints "RPS P99_MS" of a bounded wrk run.
load() {
  local out
  out=$(wrk -t2 -c16 -d"${load_seconds}s" --timeout 5s --latency "$@")
  awk '/^Requests\/sec:/ { rps = $2 }
       $1 == "99%" { v = $2; unit = v; sub(/[0-9.]+/, "", unit); sub(/[a-z]+$/, "", v);
                     ms = unit == "us" ? v / 1000 : unit == "s" ? v * 1000 : v }
       END { printf "%.0f %.2f\n", rps, ms }' <<<"$out"
}

for backend in sqlite postgresql; do
  if [[ $backend == sqlite ]]; then database="sqlite:$work/service.db"; else database=$cluster; fi
  start_service "$database"
  timings=$(node bench/server/sync-bench.mjs "$origin" "$work/codes.jsonl" "$work/corpus.json" "$rounds" "$work/token")
  push_ms=$(figure push_ms "$timings")
  pull_ms=$(figure pull_ms "$timings")
  echo "sync push $corpus_size ($backend) ms: ours $push_ms, baseline $upsert_ms, ratio $(ratio "$push_ms" "$upsert_ms")"
  echo "sync pull $corpus_size ($backend) ms: ours $pull_ms, baseline $read_ms, ratio $(ratio "$pull_ms" "$read_ms")"

  read -r me_rps me_p99 < <(load -H "Authorization: Bearer $(cat "$work/token")" "$origin/account/me")
  read -r plain_rps plain_p99 < <(load "$origin/account/bench-not-found")
  echo "/account/me ($backend) requests/s: ours $me_rps, baseline $plain_rps, ratio $(ratio "$plain_rps" "$me_rps")"
  echo "/account/me ($backend) p99 ms: ours $me_p99, baseline $plain_p99, ratio $(ratio "$me_p99" "$plain_p99")"
  stop_service
done
