#!/usr/bin/env bash
# `make install` / `make uninstall`: the binary, the desktop entry and the hicolor
# icons, so Lumaro appears in the application menu.
#   install-desktop.sh install|uninstall    (PREFIX, default /usr/local; DESTDIR honoured)
set -euo pipefail
cd "$(dirname "$0")/.."
action=${1:?install or uninstall}
prefix=${PREFIX:-/usr/local}
root=${DESTDIR:-}
build_dir=${LUMARO_SHELL_BUILD:-build/shell}
data="$root$prefix/share"

# source|destination|mode
files=(
  "$build_dir/lumaro|$root$prefix/bin/lumaro|755"
  "shell/data/com.vesko.corpus.desktop|$data/applications/com.vesko.corpus.desktop|644"
  "assets/icons/32x32.png|$data/icons/hicolor/32x32/apps/com.vesko.corpus.png|644"
  "assets/icons/128x128.png|$data/icons/hicolor/128x128/apps/com.vesko.corpus.png|644"
  "assets/icons/128x128@2x.png|$data/icons/hicolor/256x256/apps/com.vesko.corpus.png|644"
  "assets/icon-512.png|$data/icons/hicolor/512x512/apps/com.vesko.corpus.png|644"
)

for entry in "${files[@]}"; do
  IFS='|' read -r source destination mode <<<"$entry"
  case $action in
    install) install -D -m "$mode" "$source" "$destination" ;;
    uninstall) rm -f "$destination" ;;
    *) echo "install-desktop: unknown action $action" >&2; exit 2 ;;
  esac
done

# Refresh the menu and icon caches of a live system; a staged DESTDIR is left alone.
if [[ -z "$root" ]]; then
  command -v update-desktop-database >/dev/null && update-desktop-database -q "$data/applications" || true
  command -v gtk-update-icon-cache >/dev/null && gtk-update-icon-cache -q -t "$data/icons/hicolor" || true
fi
