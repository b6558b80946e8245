#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer, UBSan) into
# build-fuzz/ and runs each for SECONDS (default 60) from its seed corpus in
# fuzz/corpus/<target>/. Any crash, leak, timeout or sanitizer report fails
# the script; the input that caused it is kept in build-fuzz/artifacts/.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_conversions fuzz_ini_text fuzz_load_state fuzz_sim_options)
case $seconds in
    '' | *[!0-9]*) echo "fuzz.sh: SECONDS must be a whole number, got \"$seconds\"" >&2; exit 2 ;;
esac

bash "$root/scripts/setup.sh"  # clang and its libFuzzer runtime
build="$root/build-fuzz"
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DPELLEX_BUILD_FUZZERS=ON -DPELLEX_ONLY_ENGINE=ON -DPELLEX_BUILD_TESTS=OFF -DPELLEX_BUILD_BENCHMARKS=OFF \
    "${launcher[@]}" >/dev/null
cmake --build "$build" --target "${targets[@]}" --parallel "${PELLEX_JOBS:-$(nproc)}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:${ASAN_OPTIONS:-}
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}
rm -rf "$build/artifacts"
mkdir -p "$build/artifacts"
failed=()
for target in "${targets[@]}"; do
    name=${target#fuzz_}
    seeds="$root/fuzz/corpus/$name"
    work="$build/corpus/$name"  # what the run finds; the checked-in seeds stay as they are
    mkdir -p "$work"
    echo "== $target: ${seconds}s"
    # -timeout: one input taking longer is a hang; -rss_limit_mb: runaway memory.
    if ! "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$name-" "$work" "$seeds" \
        >"$build/$target.log" 2>&1; then
        failed+=("$target")
        tail -n 60 "$build/$target.log" >&2
    fi
    grep -E '^stat::(number_of_executed_units|new_units_added)' "$build/$target.log" | tr '\n' ' '
    echo
done
if [ ${#failed[@]} -gt 0 ] || [ -n "$(ls -A "$build/artifacts")" ]; then
    echo "fuzz.sh: failed: ${failed[*]}; inputs kept in $build/artifacts" >&2
    exit 1
fi
echo "fuzz.sh: every target ran ${seconds}s without a finding"
