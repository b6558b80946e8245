#!/usr/bin/env bash
# Reads CTest's output (a file, or standard input) and fails, naming each one,
# when any test was skipped: CI's machine has everything the suite needs, so
# a skip there means a check that silently never ran.
#   scripts/no-skipped-tests.sh [CTEST_OUTPUT]
set -euo pipefail
skipped=$(grep -E '^[[:space:]]*[0-9]+ - .* \(Skipped\)' "${1:-/dev/stdin}" | sed -E 's/^[[:space:]]*[0-9]+ - (.*) \(Skipped\).*/\1/' || true)
if [ -n "$skipped" ]; then
    while IFS= read -r name; do echo "ci: a test was skipped: $name" >&2; done <<<"$skipped"
    exit 1
fi
