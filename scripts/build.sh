#!/usr/bin/env bash
# Configures and builds pellexsaver into build/ (after installing what is missing).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
# CI holds the code to a warning-free build.
[ "${CI:-}" = true ] && options+=(-DPELLEX_WARNINGS_AS_ERRORS=ON)
if command -v ccache >/dev/null 2>&1; then
  options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  # Checkouts side by side (worktrees) share the cache's results.
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$root")}" CCACHE_NOHASHDIR=1
fi
cmake -S "$root" -B "$root/build" -G Ninja "${options[@]}" >/dev/null
cmake --build "$root/build" --parallel "$(nproc)"
