#!/usr/bin/env bash
# Draft editor typing latency against a bare CodeMirror Markdown editor.
set -euo pipefail
cd "$(dirname "$0")/.."
node bench/editor-latency.mjs
