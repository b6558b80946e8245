#!/usr/bin/env bash
# What the saver costs under a Wayland compositor: headless sway (software
# rendering) with one 1920x1080 output, the same two cases as saver_cpu.sh
# measures on Xvfb, so the figures compare.
#
#   bench/saver_cpu_wayland.sh [BUILD_DIR] [SECONDS] [ROUNDS]
#
# Over SECONDS (default 10) after a one-second warm-up it reports the
# saver's CPU use (user+sys over wall time), the compositor's, and the ticks
# and frames a second from PELLEXSAVER_STATS, and the saver's peak resident
# memory (VmHWM). sway will not run as root: as
# root it runs as nobody.
set -euo pipefail
source "$(dirname "$0")/timing.bash"

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-10}
rounds=${3:-1}
saver="$build/pellexsaver"
[ -x "$saver" ] || { echo "saver_cpu_wayland: no $saver; build first" >&2; exit 1; }

source "$root/tests/e2e/display_session.bash"
work=$WORK
chmod 755 "$work"

# start_sway: a fresh headless sway with one 1920x1080 output.
start_sway() { start_headless_sway "output HEADLESS-1 resolution 1920x1080" "xwayland disable"; }

# run_saver NAME KEY=VALUE...: the saver on a fresh compositor and a fresh
# store holding these settings (none: the first-run defaults).
run_saver() {
    local name=$1 pid p0 c0 t0 p1 c1 t1
    shift
    export HOME="$work/home-$name" XDG_CONFIG_HOME="$work/config-$name" XDG_RUNTIME_DIR="$work/run-$name"
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    if [ $# -gt 0 ]; then
        mkdir -p "$XDG_CONFIG_HOME/PellexSaver"
        { echo "[Setting]"; printf '%s\n' Init=Initialized "$@"; } >"$XDG_CONFIG_HOME/PellexSaver/PellexSaver.ini"
    fi
    start_sway
    PELLEXSAVER_STATS="$work/stats-$name" PELLEXSAVER_BACKEND=wayland "$saver" /s &
    pid=$!
    STARTED_PIDS+=("$pid")
    sleep 1
    p0=$(cpu_seconds "$pid") c0=$(cpu_seconds "$SWAY_PID") t0=$(now)
    sleep "$seconds"
    p1=$(cpu_seconds "$pid") c1=$(cpu_seconds "$SWAY_PID") t1=$(now)
    local hwm
    hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
    wtype -s 300 -k space
    wait "$pid" || true
    stop_sway
    local ticks frames secs
    read -r ticks frames secs <"$work/stats-$name"
    printf '%-28s %7s%% %7s%% %9s %9s %9s\n' "$name" \
        "$(awk -v a="$p0" -v b="$p1" -v s="$t0" -v e="$t1" 'BEGIN { printf "%.2f", 100 * (b - a) / (e - s) }')" \
        "$(awk -v a="$c0" -v b="$c1" -v s="$t0" -v e="$t1" 'BEGIN { printf "%.2f", 100 * (b - a) / (e - s) }')" \
        "$(awk -v t="$ticks" -v s="$secs" 'BEGIN { printf "%.2f", t / s }')" \
        "$(awk -v f="$frames" -v s="$secs" 'BEGIN { printf "%.2f", f / s }')" "$hwm"
}

echo "headless sway 1920x1080, ${seconds} s measured after 1 s of warm-up, CPU as a share of one core"
printf '%-28s %8s %8s %9s %9s %9s\n' case saver sway ticks/s frames/s "VmHWM kB"
for ((round = 1; round <= rounds; round++)); do
    run_saver defaults
    run_saver "Speed200 Number20 D50 LW5" Rule=Standard Speed=200 Number=20 Diameter=50 LineWidth=5 \
        RStep=11 GStep=13 BStep=17 OverDraw=1 DrawMode=1 ChangeMode=1
done
