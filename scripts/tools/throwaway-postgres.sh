#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for tests and benchmarks: a fresh data
# directory in a temporary folder, reachable only through a unix socket in
# that folder (no TCP port, so clusters never clash), stopped and removed
# by `stop`.
#
#   conn=$(scripts/tools/throwaway-postgres.sh start)   # prints a libpq URI
#   trap 'scripts/tools/throwaway-postgres.sh stop "$conn"' EXIT
#   db=$(scripts/tools/throwaway-postgres.sh new-db "$conn" name)
#
# `stop` accepts the URI printed by `start` (or one from `new-db`), may be
# called twice, and does nothing for a cluster that is already gone.
# PostgreSQL refuses to run as root, so as root the server runs as the
# `postgres` user; otherwise as the calling user.
set -euo pipefail

pg_bin=${LUMARO_PG_BIN:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n1)}
superuser=lumaro

usage() {
  echo "usage: $0 start | stop URI | new-db URI NAME" >&2
  exit 2
}

as_server_user() {
  if [[ $(id -u) -eq 0 ]]; then runuser -u postgres -- "$@"; else "$@"; fi
}

# The cluster's folder from a URI of the form postgresql://USER@/DB?host=DIR.
cluster_dir() {
  local uri=$1 dir
  dir=${uri#*\?host=}
  dir=${dir%%&*}
  # Only folders made by `start`: `stop` removes what this names.
  [[ "$dir" != "$uri" && "$dir" =~ ^/tmp/lumaro-pg\.[A-Za-z0-9]+$ ]] || { echo "throwaway-postgres: not a throwaway URI: $uri" >&2; exit 2; }
  printf '%s' "$dir"
}

uri_for() { printf 'postgresql://%s@/%s?host=%s' "$superuser" "$2" "$1"; }

start() {
  [[ -x "$pg_bin/initdb" ]] || { echo "throwaway-postgres: no PostgreSQL server binaries (install the postgresql package)" >&2; exit 1; }
  local dir
  # Short fixed prefix: a unix socket path must stay under ~107 bytes.
  dir=$(mktemp -d /tmp/lumaro-pg.XXXXXX)
  [[ $(id -u) -eq 0 ]] && chown postgres "$dir"
  # Clean up what was made when any step below fails.
  trap 'stop_dir "$dir"' ERR
  as_server_user "$pg_bin/initdb" -D "$dir/data" -A trust -U "$superuser" --no-sync -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1
  as_server_user "$pg_bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 120 start \
    -o "-k $dir -c listen_addresses='' -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" >/dev/null
  as_server_user "$pg_bin/createdb" -h "$dir" -U "$superuser" lumaro
  trap - ERR
  uri_for "$dir" lumaro
  echo
}

stop_dir() {
  local dir=$1
  [[ -d "$dir" ]] || return 0
  if [[ -f "$dir/data/postmaster.pid" ]]; then
    as_server_user "$pg_bin/pg_ctl" -D "$dir/data" -m immediate -w -t 60 stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
}

new_db() {
  local dir name=$2
  dir=$(cluster_dir "$1")
  [[ "$name" =~ ^[a-z][a-z0-9_]*$ ]] || { echo "throwaway-postgres: database names are [a-z][a-z0-9_]*" >&2; exit 2; }
  as_server_user "$pg_bin/createdb" -h "$dir" -U "$superuser" "$name"
  uri_for "$dir" "$name"
  echo
}

case "${1:-}" in
  start) [[ $# -eq 1 ]] || usage; start ;;
  stop)
    [[ $# -eq 2 ]] || usage
    dir=$(cluster_dir "$2")
    stop_dir "$dir"
    ;;
  new-db) [[ $# -eq 3 ]] || usage; new_db "$2" "$3" ;;
  *) usage ;;
esac
