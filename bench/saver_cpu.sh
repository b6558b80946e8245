#!/usr/bin/env bash
# What the saver costs on an X display, beside a comparable hack as the peer.
#
#   bench/saver_cpu.sh [BUILD_DIR] [SECONDS] [ROUNDS] [CASES]
#
# Each case runs on its own Xvfb at 1920x1080, so the X server's CPU time is
# that case's alone. Over SECONDS (default 10) after a one-second warm-up it
# reports the program's CPU use (user+sys over wall time), the X server's,
# and for the saver the ticks per second from PELLEXSAVER_STATS. Cases: the
# saver at its first-run defaults, standalone (/s) and drawing into the
# root window as under a screen-saver daemon (-root); the saver at Speed 200,
# Number 20, Diameter 50, LineWidth 5 (4,000 outlines a tick); `attraction
# -root` from xscreensaver-data-extra, installed here if missing. ROUNDS (default 1)
# repeats all cases, one after the other: on a shared machine a single run
# can be a third off either way. CASES `heavy` runs instead the five rules
# that count sweeps (Chase, Fish2, Billiards, Bound2, Explosion) at those
# heaviest settings, erasing (OverDraw=0) and with trails.
set -euo pipefail
source "$(dirname "$0")/timing.bash"

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-10}
rounds=${3:-1}
cases=${4:-all}
case $cases in all | heavy) ;; *) echo "saver_cpu: CASES is all or heavy" >&2; exit 2 ;; esac
saver="$build/pellexsaver"
peer=/usr/libexec/xscreensaver/attraction
[ -x "$saver" ] || { echo "saver_cpu: no $saver; build first" >&2; exit 1; }

if [ "$cases" = all ] && [ ! -x "$peer" ]; then
    as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${as_root[@]}" apt-get update >/dev/null
    "${as_root[@]}" apt-get install -y --no-install-recommends xscreensaver-data-extra >/dev/null
fi

work=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# start_display: a fresh Xvfb; sets DISPLAY and XVFB_PID.
start_display() {
    local fd
    rm -f "$work/display"
    exec {fd}>"$work/display"
    Xvfb -displayfd "$fd" -screen 0 1920x1080x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    XVFB_PID=$!
    pids+=("$XVFB_PID")
    exec {fd}>&-
    wait_until 20 test -s "$work/display" || { echo "saver_cpu: Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$(head -n 1 "$work/display")"
    wait_until 10 xdpyinfo || { echo "saver_cpu: $DISPLAY does not answer" >&2; exit 1; }
}

stop_display() {
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
}

# measure PID: CPU use of PID and of the X server over the measured seconds,
# after the warm-up; sets PROGRAM_PCT and SERVER_PCT.
measure() {
    sleep 1
    local p0 x0 t0 p1 x1 t1
    p0=$(cpu_seconds "$1") x0=$(cpu_seconds "$XVFB_PID") t0=$(now)
    sleep "$seconds"
    p1=$(cpu_seconds "$1") x1=$(cpu_seconds "$XVFB_PID") t1=$(now)
    PROGRAM_PCT=$(awk -v a="$p0" -v b="$p1" -v s="$t0" -v e="$t1" 'BEGIN { printf "%.2f", 100 * (b - a) / (e - s) }')
    SERVER_PCT=$(awk -v a="$x0" -v b="$x1" -v s="$t0" -v e="$t1" 'BEGIN { printf "%.2f", 100 * (b - a) / (e - s) }')
}

# run_saver NAME [--embedded] KEY=VALUE...: the saver on a fresh display and
# a fresh store holding these settings (none: the first-run defaults).
# --embedded draws into the root window (-root) instead of covering the
# screen, and ends it with SIGTERM.
run_saver() {
    local name=$1 pid embedded=0
    shift
    if [ "${1:-}" = --embedded ]; then
        embedded=1
        shift
    fi
    export HOME="$work/home-$name" XDG_CONFIG_HOME="$work/config-$name" XDG_RUNTIME_DIR="$work/run-$name"
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    if [ $# -gt 0 ]; then
        mkdir -p "$XDG_CONFIG_HOME/PellexSaver"
        { echo "[Setting]"; printf '%s\n' Init=Initialized "$@"; } >"$XDG_CONFIG_HOME/PellexSaver/PellexSaver.ini"
    fi
    start_display
    if ((embedded)); then
        PELLEXSAVER_STATS="$work/stats-$name" "$saver" -root &
    else
        PELLEXSAVER_STATS="$work/stats-$name" QT_QPA_PLATFORM=xcb "$saver" /s &
    fi
    pid=$!
    pids+=("$pid")
    measure "$pid"
    if ((embedded)); then kill -TERM "$pid"; else xdotool key space; fi
    wait "$pid" || true
    stop_display
    local ticks frames secs
    read -r ticks frames secs <"$work/stats-$name"
    printf '%-28s %7s%% %7s%% %9s %9s\n' "$name" "$PROGRAM_PCT" "$SERVER_PCT" \
        "$(awk -v t="$ticks" -v s="$secs" 'BEGIN { printf "%.2f", t / s }')" \
        "$(awk -v f="$frames" -v s="$secs" 'BEGIN { printf "%.2f", f / s }')"
}

run_peer() {
    local pid
    start_display
    "$peer" -root &
    pid=$!
    pids+=("$pid")
    measure "$pid"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    stop_display
    printf '%-28s %7s%% %7s%% %9s %9s\n' "attraction -root (peer)" "$PROGRAM_PCT" "$SERVER_PCT" - -
}

echo "1920x1080, ${seconds} s measured after 1 s of warm-up, CPU as a share of one core"
printf '%-28s %8s %8s %9s %9s\n' case program "X server" ticks/s frames/s
for ((round = 1; round <= rounds; round++)); do
    if [ "$cases" = heavy ]; then
        for rule in Chase Fish2 Billiards Bound2 Explosion; do
            for overdraw in 0 1; do
                run_saver "$rule heaviest OverDraw=$overdraw" Rule=$rule Speed=200 Number=20 Diameter=50 \
                    LineWidth=5 RStep=11 GStep=13 BStep=17 OverDraw=$overdraw DrawMode=1 ChangeMode=1
            done
        done
        continue
    fi
    run_saver defaults
    run_saver "defaults, embedded (-root)" --embedded
    run_saver "Speed200 Number20 D50 LW5" Rule=Standard Speed=200 Number=20 Diameter=50 LineWidth=5 \
        RStep=11 GStep=13 BStep=17 OverDraw=1 DrawMode=1 ChangeMode=1
    run_peer
done
