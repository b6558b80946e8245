#!/usr/bin/env bash
# The simulator's command line, trace and exit statuses, from outside.
set -euo pipefail
exec python3 "$(dirname "$0")/sim_cli_test.py" -v
