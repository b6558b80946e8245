#!/usr/bin/env bash
# Sets up, builds, and runs every test. Tests that need a display start their
# own Xvfb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh"
cd "$root/build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
