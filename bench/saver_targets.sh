#!/usr/bin/env bash
# The saver's costs against the floor of presenting and against a peer hack.
#
#   bench/saver_targets.sh [BUILD_DIR] [SECONDS] [ROUNDS] [MODE]
#
# MODE: `s` (default) runs the saver as /s on its own windows, `root` as
# `-root`, drawing into the root window as a daemon's hack does.
# Every run has its own Xvfb at 1920x1080, so the X server's CPU time is that
# run's alone; CPU is measured over SECONDS (default 10) after a two-second
# warm-up, as a share of one core, from the scheduler's nanosecond run times.
#
# Part 1, repeated ROUNDS times (default 5) with the three programs
# interleaved so that a busy moment of a shared machine falls on all of
# them: the saver at its first-run defaults, the floor client
# (bench/floor_client.c: one 64x64 shared-memory put and a flush per
# 15.625 ms timer expiry), the same on Qt's event loop
# (bench/qt_floor_client.cpp), and `attraction -root`. Reports per round,
# then the medians of program + X server, the ratios saver / floor,
# saver / Qt floor and saver / attraction, and peak resident memory (VmHWM).
#
# Part 2, once: the saver at Speed 200, Number 20, Diameter 50, LineWidth 5
# under Chase, Explosion, Fish2, Billiards and Bound2 (4,000 circle steps a
# tick), and the defaults with those four values: CPU and ticks a second.
set -euo pipefail
source "$(dirname "$0")/timing.bash"

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-10}
rounds=${3:-5}
mode=${4:-s}
case "$mode" in
s) saver_args=(/s) ;;
root) saver_args=(-root) ;;
*) echo "saver_targets: MODE is s or root, not $mode" >&2; exit 1 ;;
esac
saver="$build/pellexsaver"
peer=/usr/libexec/xscreensaver/attraction
[ -x "$saver" ] || { echo "saver_targets: no $saver; build first" >&2; exit 1; }
if [ ! -x "$peer" ]; then
    as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${as_root[@]}" apt-get update >/dev/null
    "${as_root[@]}" apt-get install -y --no-install-recommends xscreensaver-data-extra >/dev/null
fi

source "$root/tests/e2e/display_session.bash"
work=$WORK

floor="$work/floor_client" qt_floor="$work/qt_floor_client"
cc -O2 -o "$floor" "$root/bench/floor_client.c" -lxcb -lxcb-shm
g++ -O2 -fPIC -o "$qt_floor" "$root/bench/qt_floor_client.cpp" $(pkg-config --cflags --libs Qt6Gui xcb xcb-shm)

# measure PID: sets PROGRAM_PCT, SERVER_PCT and HWM_KB (PID's VmHWM at the end).
measure() {
    sleep 2
    local p0 x0 t0 p1 x1 t1
    p0=$(cpu_seconds "$1") x0=$(cpu_seconds "$XVFB_PID") t0=$(now)
    sleep "$seconds"
    p1=$(cpu_seconds "$1") x1=$(cpu_seconds "$XVFB_PID") t1=$(now)
    PROGRAM_PCT=$(awk -v a="$p0" -v b="$p1" -v s="$t0" -v e="$t1" 'BEGIN { printf "%.2f", 100 * (b - a) / (e - s) }')
    SERVER_PCT=$(awk -v a="$x0" -v b="$x1" -v s="$t0" -v e="$t1" 'BEGIN { printf "%.2f", 100 * (b - a) / (e - s) }')
    HWM_KB=$(awk '/^VmHWM:/ { print $2 }' "/proc/$1/status")
}

# run_saver NAME KEY=VALUE...: the saver with a fresh store holding these
# settings (none: the first-run defaults); sets TICKS_PER_S too.
run_saver() {
    local name=$1 pid ticks frames secs
    shift
    export HOME="$work/home" XDG_CONFIG_HOME="$work/config-$name" XDG_RUNTIME_DIR="$work/run"
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    if [ $# -gt 0 ]; then
        mkdir -p "$XDG_CONFIG_HOME/PellexSaver"
        { echo "[Setting]"; printf '%s\n' Init=Initialized "$@"; } >"$XDG_CONFIG_HOME/PellexSaver/PellexSaver.ini"
    fi
    start_xvfb 1920x1080
    PELLEXSAVER_STATS="$work/stats" QT_QPA_PLATFORM=xcb "$saver" "${saver_args[@]}" &
    pid=$!
    STARTED_PIDS+=("$pid")
    measure "$pid"
    # -root leaves input to the daemon: a signal ends it.
    if [ "$mode" = root ]; then kill -TERM "$pid"; else xdotool key space; fi
    wait "$pid" || true
    stop_xvfb
    read -r ticks frames secs <"$work/stats"
    TICKS_PER_S=$(awk -v t="$ticks" -v s="$secs" 'BEGIN { printf "%.2f", t / s }')
}

# run_program NAME COMMAND...: any other client on a fresh display.
run_program() {
    local pid
    shift
    start_xvfb 1920x1080
    "$@" &
    pid=$!
    STARTED_PIDS+=("$pid")
    measure "$pid"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    stop_xvfb
    TICKS_PER_S=-
}

row() { printf '%-34s %8s%% %8s%% %9s %9s\n' "$1" "$PROGRAM_PCT" "$SERVER_PCT" "$TICKS_PER_S" "$HWM_KB"; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "saver as: $saver ${saver_args[*]}"
echo "1920x1080 Xvfb, ${seconds} s measured after 2 s of warm-up, CPU as a share of one core"
printf '%-34s %9s %9s %9s %9s\n' case program "X server" ticks/s "VmHWM kB"
: >"$work/saver" && : >"$work/floor" && : >"$work/qt" && : >"$work/peer" && : >"$work/hwm" && : >"$work/qthwm"
for ((round = 1; round <= rounds; round++)); do
    run_saver defaults
    row "round $round: saver, defaults"
    awk -v a="$PROGRAM_PCT" -v b="$SERVER_PCT" 'BEGIN { print a + b }' >>"$work/saver"
    echo "$HWM_KB" >>"$work/hwm"
    run_program floor "$floor"
    row "round $round: floor client"
    awk -v a="$PROGRAM_PCT" -v b="$SERVER_PCT" 'BEGIN { print a + b }' >>"$work/floor"
    QT_QPA_PLATFORM=xcb run_program qt "$qt_floor"
    row "round $round: floor client on Qt"
    awk -v a="$PROGRAM_PCT" -v b="$SERVER_PCT" 'BEGIN { print a + b }' >>"$work/qt"
    echo "$HWM_KB" >>"$work/qthwm"
    run_program peer "$peer" -root
    row "round $round: attraction -root"
    awk -v a="$PROGRAM_PCT" -v b="$SERVER_PCT" 'BEGIN { print a + b }' >>"$work/peer"
done
s=$(median <"$work/saver") f=$(median <"$work/floor") q=$(median <"$work/qt") p=$(median <"$work/peer")
h=$(median <"$work/hwm") qh=$(median <"$work/qthwm")
echo "medians, program + X server: saver ${s}%, floor ${f}%, floor on Qt ${q}%, attraction ${p}%"
awk -v s="$s" -v f="$f" -v q="$q" -v p="$p" -v h="$h" -v qh="$qh" 'BEGIN {
    printf "saver / floor %.2f (target <= 1.2), saver / floor on Qt %.2f, saver / attraction %.2f (target <= 0.6)\n",
        s / f, s / q, s / p
    printf "VmHWM: saver %.1f MiB (target <= 16), floor on Qt %.1f MiB\n", h / 1024, qh / 1024 }'

heavy=(Speed=200 Number=20 Diameter=50 LineWidth=5)
for rule in Chase Explosion Fish2 Billiards Bound2; do
    run_saver "$rule" Rule="$rule" "${heavy[@]}" RStep=11 GStep=13 BStep=17 OverDraw=1 DrawMode=1 ChangeMode=1
    row "$rule S200 N20 D50 LW5"
done
run_saver heavy-defaults Rule=Gravitation "${heavy[@]}" RStep=11 GStep=13 BStep=17 OverDraw=1 DrawMode=1 ChangeMode=1
row "Gravitation S200 N20 D50 LW5"
