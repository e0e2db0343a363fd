#!/usr/bin/env bash
# TypeScript strict check of the UI, the tests and the tools; then the UI's
# layers and import cycles (scripts/tools/checkLayers.mjs).
passed=0 failed=0
if npx tsc --noEmit -p tsconfig.json; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
if node scripts/tools/checkLayers.mjs; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
echo "$passed $failed" >"$SUITE_RESULT"
((failed == 0))
