#!/usr/bin/env bash
# TypeScript strict check of the UI, the tests and the tools.
if npx tsc --noEmit -p tsconfig.json; then echo "1 0" >"$SUITE_RESULT"; else echo "0 1" >"$SUITE_RESULT"; exit 1; fi
