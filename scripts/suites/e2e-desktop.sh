#!/usr/bin/env bash
# Desktop end-to-end tests: the real `lumaro` driven by WebKitWebDriver under Xvfb,
# inside a private D-Bus session with a throwaway keyring and temporary HOME.
# E2E_DESKTOP_FILES=e2e/desktop/x.e2e.ts runs only the named files.
set -uo pipefail
build_dir=${LUMARO_SHELL_BUILD:-build/shell}
report=$PWD/build/test/e2e-desktop.json
rm -f "$report"

if [[ "${1:-}" != --inside ]]; then
  cmake -S shell -B "$build_dir" -DLUMARO_UI_DIR="$PWD/${LUMARO_UI_OUT:-build/ui}" -DLUMARO_AUTOMATION=ON >/dev/null &&
    cmake --build "$build_dir" -j "$(nproc)" --target lumaro lumaro-hanging-secret-service >/dev/null
  if (($? != 0)); then
    echo "e2e-desktop: build failed"
    echo "0 1" >"$SUITE_RESULT"
    exit 1
  fi
  export LUMARO_BINARY=$build_dir/lumaro
  shell/tests/with-private-keyring.sh "$0" --inside 2>&1 | grep -v 'Failed to set fd limit'
  status=${PIPESTATUS[0]}
  node scripts/suites/vitest-result.mjs "$report" "$SUITE_RESULT"
  exit $status
fi

# Inside the private session: a display and the driver, both ended on exit.
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null' EXIT
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$HOME/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  [[ -s "$HOME/display" ]] && break
  sleep 0.1
done
[[ -s "$HOME/display" ]] || { echo "e2e-desktop: Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 "$HOME/display")"

# A test build saves downloads here and logs outside links here; the driver passes
# its environment on to the app it starts.
export LUMARO_DOWNLOAD_DIR="$HOME/downloads" LUMARO_OPENED_URI_LOG="$HOME/opened-uris"
mkdir -p "$LUMARO_DOWNLOAD_DIR"

port=${E2E_DESKTOP_PORT:-$((4500 + RANDOM % 1000))}
WebKitWebDriver --port="$port" >"$HOME/webdriver.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.1
done
export NO_AT_BRIDGE=1  # no accessibility bus in the throwaway session
export LUMARO_WEBDRIVER_URL="http://127.0.0.1:$port"

npx vitest run --config e2e/desktop/vitest.config.ts ${E2E_DESKTOP_FILES:-} --reporter=default --reporter=json --outputFile.json="$report"
