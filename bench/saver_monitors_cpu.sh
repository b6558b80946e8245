#!/usr/bin/env bash
# What a second monitor costs: the saver on one 1920x1080 monitor, then on an
# X screen of 3840x1080 split into two RandR monitors of 1920x1080.
#
#   bench/saver_monitors_cpu.sh [BUILD_DIR] [SECONDS] [ROUNDS]
#
# Each case runs on its own Xvfb. Over SECONDS (default 10) after a
# one-second warm-up it reports the saver's and the X server's CPU use (share
# of one core, from the scheduler's nanosecond run times), their sum, and the
# ticks per second of every animation (PELLEXSAVER_STATS). Settings: the
# first-run defaults, and Speed 200, Number 20, Diameter 50, LineWidth 5.
# ROUNDS (default 1) repeats all cases; on a shared machine one run can be a
# third off either way.
set -euo pipefail
source "$(dirname "$0")/timing.bash"

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-10}
rounds=${3:-1}
saver="$build/pellexsaver"
[ -x "$saver" ] || { echo "saver_monitors_cpu: no $saver; build first" >&2; exit 1; }

source "$root/tests/e2e/display_session.bash"
work=$WORK

# start_display WIDTHxHEIGHT MONITORS: a fresh Xvfb split into MONITORS
# monitors side by side; sets DISPLAY and XVFB_PID.
start_display() {
    local size=$1 monitors=$2 i w h
    start_xvfb "$size"
    w=$((${size%x*} / monitors)) h=${size#*x}
    if ((monitors > 1)); then
        xrandr --setmonitor M0 "$w/508x$h/286+0+0" screen >/dev/null
        for ((i = 1; i < monitors; i++)); do
            xrandr --setmonitor "M$i" "$w/508x$h/286+$((i * w))+0" none >/dev/null
        done
    fi
}

# run_case NAME SIZE MONITORS KEY=VALUE...
run_case() {
    local name=$1 size=$2 monitors=$3 pid p0 x0 t0 p1 x1 t1
    shift 3
    export HOME="$work/home" XDG_CONFIG_HOME="$work/config-$name" XDG_RUNTIME_DIR="$work/run"
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    if [ $# -gt 0 ]; then
        mkdir -p "$XDG_CONFIG_HOME/PellexSaver"
        { echo "[Setting]"; printf '%s\n' Init=Initialized "$@"; } >"$XDG_CONFIG_HOME/PellexSaver/PellexSaver.ini"
    fi
    start_display "$size" "$monitors"
    PELLEXSAVER_STATS="$work/stats" QT_QPA_PLATFORM=xcb "$saver" /s &
    pid=$!
    STARTED_PIDS+=("$pid")
    sleep 1
    p0=$(cpu_seconds "$pid") x0=$(cpu_seconds "$XVFB_PID") t0=$(now)
    sleep "$seconds"
    p1=$(cpu_seconds "$pid") x1=$(cpu_seconds "$XVFB_PID") t1=$(now)
    xdotool key space
    wait "$pid" || true
    stop_xvfb
    awk -v name="$name" -v a="$p0" -v b="$p1" -v c="$x0" -v d="$x1" -v s="$t0" -v e="$t1" \
        'BEGIN { p = 100 * (b - a) / (e - s); x = 100 * (d - c) / (e - s);
                 printf "%-34s %7.2f%% %7.2f%% %7.2f%%  ", name, p, x, p + x }'
    awk '{ printf " %.2f", $1 / $3 } END { print "" }' "$work/stats"
}

heavy=(Rule=Standard Speed=200 Number=20 Diameter=50 LineWidth=5 RStep=11 GStep=13 BStep=17 OverDraw=1 DrawMode=1 ChangeMode=1)
echo "${seconds} s measured after 1 s of warm-up, CPU as a share of one core"
printf '%-34s %8s %8s %8s   %s\n' case saver "X server" sum "ticks/s of each animation"
for ((round = 1; round <= rounds; round++)); do
    run_case "defaults, one 1920x1080" 1920x1080 1
    run_case "defaults, two 1920x1080" 3840x1080 2
    run_case "Speed200 N20 D50 LW5, one" 1920x1080 1 "${heavy[@]}"
    run_case "Speed200 N20 D50 LW5, two" 3840x1080 2 "${heavy[@]}"
done
