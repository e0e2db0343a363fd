#!/usr/bin/env bash
# Starts lumaro-server in the background when the account service origin is on
# this machine and nothing answers there yet, so a fresh user can sign in and
# sync at once. Its output goes to build/server/lumaro-server.log.
set -uo pipefail
cd "$(dirname "$0")/../.."

origin=${LUMARO_ACCOUNT_ORIGIN:-$(node -p 'JSON.parse(require("fs").readFileSync("build-config.json","utf8")).accountServiceOrigin')}
if [[ ! $origin =~ ^(https?)://([A-Za-z0-9.-]+)(:([0-9]+))?$ ]]; then
  echo "account service: origin '$origin' is not an http(s) origin; not starting it"
  exit 0
fi
scheme=${BASH_REMATCH[1]} host=${BASH_REMATCH[2]} port=${BASH_REMATCH[4]}
[[ -z $port ]] && { [[ $scheme == https ]] && port=443 || port=80; }

case $host in
  127.* | localhost) ;;
  *)
    if ! hostname -I 2>/dev/null | tr ' ' '\n' | grep -qx "$host"; then
      echo "account service: $origin is not on this machine; using it as it is"
      exit 0
    fi
    ;;
esac
if [[ $scheme == https ]]; then
  echo "account service: $origin needs TLS; start build/server/lumaro-server with --tls-cert/--tls-key yourself"
  exit 0
fi
# Anything accepting connections there counts as the service already running.
if (exec 3<>"/dev/tcp/$host/$port") 2>/dev/null; then
  echo "account service: already answering on $origin"
  exit 0
fi

log=build/server/lumaro-server.log
nohup build/server/lumaro-server >>"$log" 2>&1 </dev/null &
pid=$!
for _ in $(seq 1 100); do
  grep -q "listening on" "$log" 2>/dev/null && { echo "account service: started on $origin (pid $pid, log $log)"; exit 0; }
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
echo "account service: did not start; see $log"
exit 0
