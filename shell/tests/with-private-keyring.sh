#!/usr/bin/env bash
# Runs a command inside a private D-Bus session with a throwaway gnome-keyring,
# unlocked, under a temporary HOME, so tests never touch the developer's keyring.
#   with-private-keyring.sh <command> [args…]
# The command sees LUMARO_SECRET_SERVICE_TEST=1 and the private HOME/XDG dirs.
set -euo pipefail

if [[ "${1:-}" != --inside ]]; then
  scratch=$(mktemp -d /tmp/lumaro-keyring.XXXXXX)
  trap 'rm -rf "$scratch"' EXIT
  mkdir -p "$scratch/home" "$scratch/runtime"
  chmod 700 "$scratch/runtime"
  # A fresh bus and keyring per run; the daemon dies with the bus.
  HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/.local/share" XDG_CONFIG_HOME="$scratch/home/.config" \
    XDG_CACHE_HOME="$scratch/home/.cache" XDG_RUNTIME_DIR="$scratch/runtime" \
    dbus-run-session -- "$0" --inside "$@"
  exit $?
fi
shift

password=$(head -c 18 /dev/urandom | base64)
eval "$(printf %s "$password" | gnome-keyring-daemon --unlock --components=secrets)"
# Tests that lock the keyring unlock it again with this throwaway password.
export GNOME_KEYRING_CONTROL LUMARO_SECRET_SERVICE_TEST=1 LUMARO_TEST_KEYRING_PASSWORD="$password"
"$@"
