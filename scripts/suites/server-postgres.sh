#!/usr/bin/env bash
# The account service on PostgreSQL: starts a throwaway cluster and runs the
# service suite with LUMARO_TEST_DATABASE naming it. The integration tests then
# run on PostgreSQL, and the PostgreSQL store tests, the tests of two instances
# sharing one database and the PostgreSQL half of the kill -9 durability test
# run instead of skipping. The cluster is stopped at the end, also on failure.
set -uo pipefail

cluster=$(scripts/tools/throwaway-postgres.sh start)
if [[ -z "$cluster" ]]; then
  echo "server-postgres: could not start PostgreSQL"
  echo "0 1" >"$SUITE_RESULT"
  exit 1
fi
trap 'scripts/tools/throwaway-postgres.sh stop "$cluster"' EXIT

LUMARO_TEST_DATABASE=$cluster bash scripts/suites/server.sh
