#!/usr/bin/env bash
# Runs one of the web tests: `engine` (the module under node against the
# simulator) or `page` (the page in headless Chromium). Builds build-web/
# first (scripts/web.sh); skips, with exit status 77, where emscripten,
# node or chromium is missing.
set -euo pipefail
which=$1
source_dir=${PELLEX_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
bin_dir=${PELLEX_BIN_DIR:-$source_dir/build}

need=(emcc node convert)
[ "$which" = page ] && need+=(chromium)
for tool in "${need[@]}"; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (scripts/setup.sh installs it); the web tests need it"
    exit 77
  fi
done

log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! bash "$source_dir/scripts/web.sh" >"$log" 2>&1; then
  cat "$log"
  echo "FAIL: scripts/web.sh could not build build-web/"
  exit 1
fi

case $which in
  engine) exec node --test-reporter=spec "$source_dir/tests/web/engine_matches_sim.mjs" \
            "$bin_dir/pellexsaver-sim" "$source_dir/build-web/tests/pellexsaver-trace.wasm" ;;
  page) exec node --test-reporter=spec "$source_dir/tests/web/page.mjs" \
          "$source_dir/build-web/web" "$bin_dir/pellexsaver-sim" ;;
  *) echo "usage: run.sh engine|page" >&2; exit 2 ;;
esac
