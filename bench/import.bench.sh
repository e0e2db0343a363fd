#!/usr/bin/env bash
# How long a 50 MB import holds up the page, against a bare parse of the same file.
set -euo pipefail
cd "$(dirname "$0")/.."
node bench/import-responsiveness.mjs
