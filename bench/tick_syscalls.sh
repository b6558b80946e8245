#!/usr/bin/env bash
# What the saver does between two steps: system calls (strace -c -f, all
# threads), context switches and CPU time (perf stat software counters) over
# SECONDS, per tick, beside the floor client (bench/floor_client.c) and the
# same work on Qt's event loop (bench/qt_floor_client.cpp).
#
#   bench/tick_syscalls.sh [BUILD_DIR] [SECONDS] [KEY=VALUE...]
#
# On a fresh 1920x1080 Xvfb; the saver runs with a fresh store holding the
# given settings (none: the first-run defaults).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-10}
shift $(($# < 2 ? $# : 2))
saver="$build/pellexsaver"
[ -x "$saver" ] || { echo "tick_syscalls: no $saver; build first" >&2; exit 1; }
for tool in strace perf Xvfb xdotool cc g++ pkg-config; do
    command -v "$tool" >/dev/null || { echo "tick_syscalls: $tool is missing" >&2; exit 1; }
done

source "$root/tests/e2e/display_session.bash"
work=$WORK
cc -O2 -o "$work/floor_client" "$root/bench/floor_client.c" -lxcb -lxcb-shm
g++ -O2 -fPIC -o "$work/qt_floor_client" "$root/bench/qt_floor_client.cpp" $(pkg-config --cflags --libs Qt6Gui xcb xcb-shm)

start_xvfb 1920x1080
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
if [ $# -gt 0 ]; then
    mkdir -p "$XDG_CONFIG_HOME/PellexSaver"
    { echo "[Setting]"; printf '%s\n' Init=Initialized "$@"; } >"$XDG_CONFIG_HOME/PellexSaver/PellexSaver.ini"
fi

# count NAME PID: prints per-tick system calls by name, then perf's figures.
count() {
    local name=$1 pid=$2 ticks
    sleep 2
    timeout -s INT "$seconds" strace -c -f -p "$pid" -o "$work/strace-$name" >/dev/null 2>&1 || true
    perf stat -x, -e task-clock,context-switches,page-faults -p "$pid" -- sleep "$seconds" 2>"$work/perf-$name" || true
    ticks=$((seconds * 64))
    echo "$name: per tick over ${seconds} s (${ticks} ticks)"
    awk -v t="$ticks" '$NF ~ /^[a-z_0-9]+$/ && $4 ~ /^[0-9]+$/ && $NF != "total" {
        printf "  %-16s %6.2f\n", $NF, $4 / t }' "$work/strace-$name"
    awk -F, -v t="$ticks" '$3 == "task-clock" { printf "  %-16s %6.1f us\n", "CPU", 1000 * $1 / t }
        $3 == "context-switches" || $3 == "page-faults" { printf "  %-16s %6.2f\n", $3, $1 / t }' "$work/perf-$name"
}

PELLEXSAVER_STATS="$work/stats" "$saver" /s &
pid=$!
STARTED_PIDS+=("$pid")
count saver "$pid"
xdotool key space
wait "$pid" || true
# The figures above assume 64 ticks a second; the saver says what it ran.
read -r stat_ticks stat_frames stat_seconds <"$work/stats"
awk -v t="$stat_ticks" -v f="$stat_frames" -v s="$stat_seconds" \
    'BEGIN { printf "  saver ran %.2f ticks and %.2f frames a second over its %.1f s\n", t / s, f / s, s }'

"$work/floor_client" &
pid=$!
STARTED_PIDS+=("$pid")
count floor_client "$pid"
kill "$pid"

"$work/qt_floor_client" &
pid=$!
STARTED_PIDS+=("$pid")
count qt_floor_client "$pid"
