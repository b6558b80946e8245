#!/usr/bin/env bash
# Configures and builds pellexsaver into build/ (after installing what is missing).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
# CI holds the code to a warning-free build.
[ "${CI:-}" = true ] && options+=(-DPELLEX_WARNINGS_AS_ERRORS=ON)
command -v ccache >/dev/null 2>&1 && options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$root/build" -G Ninja "${options[@]}" >/dev/null
cmake --build "$root/build" --parallel "$(nproc)"
