#!/usr/bin/env bash
# Sets up, builds, and starts the saver on the current display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh"
exec "$root/build/pellexsaver" /s
