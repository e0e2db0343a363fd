#!/usr/bin/env bash
# Installs what the build and the tests need and is missing: Debian packages
# through apt, then the npm packages from package-lock.json. Safe to repeat;
# quiet when nothing is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  # build tools
  g++ cmake make pkg-config
  # desktop shell
  libwebkit2gtk-4.1-dev libsecret-1-dev libbrotli-dev nlohmann-json3-dev libgtest-dev
  # browser and desktop end-to-end tests
  chromium webkit2gtk-driver xvfb xauth xclip x11-utils xdotool dbus-x11 gnome-keyring libsecret-tools
  # CJK glyphs so screenshots of the UI are readable
  fonts-wqy-microhei
  # account and sync service: HTTP, JSON, crypto, embedded and shared databases
  libboost-dev libssl-dev libsimdjson-dev libsodium-dev libsqlite3-dev libpq-dev
  # service tests and benchmarks: a throwaway PostgreSQL cluster, loopback load
  postgresql wrk curl
  # desktop shell: web-process sandbox, desktop entry check
  bubblewrap desktop-file-utils
  # the AI service test double's self-signed certificate
  openssl
)

missing=()
for pkg in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done

if ((${#missing[@]})); then
  echo "install-deps: installing ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# npm ci only when node_modules was not installed from this very lock file.
lock_hash=$(sha256sum package-lock.json | cut -d' ' -f1)
stamp=node_modules/.installed-lock-hash
if [[ "$(cat "$stamp" 2>/dev/null)" != "$lock_hash" ]]; then
  echo "install-deps: npm ci"
  npm ci --no-audit --no-fund --loglevel=error >/dev/null
  echo "$lock_hash" >"$stamp"
fi
