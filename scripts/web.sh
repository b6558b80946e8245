#!/usr/bin/env bash
# Builds the web page into build-web/web/ (needs Debian's emscripten).
# Serve it with: cd build-web/web && python3 -m http.server
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if ! command -v emcmake >/dev/null 2>&1; then
  echo "web: emscripten is not installed (Debian: apt-get install emscripten)" >&2
  exit 77
fi
# Debian's emscripten keeps its configuration and library cache in the home
# folder; a fresh HOME (CI) gets them made on first use.
options=(-DCMAKE_BUILD_TYPE=Release -DPELLEX_BUILD_TESTS=OFF -DPELLEX_BUILD_BENCHMARKS=OFF)
[ "${CI:-}" = true ] && options+=(-DPELLEX_WARNINGS_AS_ERRORS=ON)
if command -v ccache >/dev/null 2>&1; then
  options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$root")}" CCACHE_NOHASHDIR=1
fi
emcmake cmake -S "$root" -B "$root/build-web" -G Ninja "${options[@]}" >/dev/null
cmake --build "$root/build-web" --parallel "$(nproc)"
