#!/usr/bin/env bash
# The desktop shell on the seeded corpus against Debian's Chromium in --app mode on
# the same browser build: memory (PSS over every process of each) and cold start to
# the workbench ready. Under Xvfb, in a private D-Bus session with a throwaway keyring.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ "${1:-}" != --inside ]]; then
  node bench/desktop/prepare.mjs
  cmake -S shell -B build/bench-shell -DLUMARO_UI_DIR="$PWD/${BENCH_APP_OUT:-build/bench-app}" -DLUMARO_AUTOMATION=ON >/dev/null
  cmake --build build/bench-shell -j "$(nproc)" --target lumaro >/dev/null
  exec shell/tests/with-private-keyring.sh "$0" --inside
fi

pids=()
trap 'kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null' EXIT
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$HOME/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  [[ -s "$HOME/display" ]] && break
  sleep 0.1
done
[[ -s "$HOME/display" ]] || { echo "desktop bench: Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 "$HOME/display")"
port=${BENCH_WEBDRIVER_PORT:-$((5500 + RANDOM % 1000))}
WebKitWebDriver --port="$port" >"$HOME/webdriver.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.1
done
export NO_AT_BRIDGE=1
LUMARO_WEBDRIVER_URL="http://127.0.0.1:$port" LUMARO_BINARY="$PWD/build/bench-shell/lumaro" node bench/desktop/run.mjs
