#!/usr/bin/env bash
# Builds the web page (scripts/web.sh) and measures it in headless Chromium:
# see bench/web_page.mjs.   bench/web_page.sh [SECONDS] [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/web.sh" >/dev/null
node "$root/bench/web_page.mjs" "$root/build-web/web" "${1:-10}" "${2:-5}"
