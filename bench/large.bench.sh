#!/usr/bin/env bash
# The workbench on a large seeded corpus in Chromium: start-up, search, conversation
# switch, send, list actions and editor keystrokes, each against a bare baseline.
set -euo pipefail
cd "$(dirname "$0")/.."
node bench/large/run.mjs
