#!/usr/bin/env bash
# How quickly the standalone saver (/s) comes and goes on X11.
#
#   bench/saver_latency_x11.sh [BUILD_DIR] [ROUNDS]
#
# On one Xvfb at 1920x1080 with a white root, ROUNDS (default 7) rounds, the
# cases interleaved: the first-run defaults, and Billiards at Speed 32767
# (a tick of seconds, cut short by the key). Each run reports the time from
# exec to the first frame on the screen and from a key event (XTest, flushed)
# to the end of the process (bench/x11_latency.py); then the medians.
# Targets: first frame <= 150 ms, key to exit <= 20 ms.
set -euo pipefail
source "$(dirname "$0")/timing.bash"

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
rounds=${2:-7}
saver="$build/pellexsaver"
[ -x "$saver" ] || { echo "saver_latency_x11: no $saver; build first" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

exec {fd}>"$work/display"
Xvfb -displayfd "$fd" -screen 0 1920x1080x24 -wr -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec {fd}>&-
wait_until 20 test -s "$work/display" || { echo "saver_latency_x11: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"
wait_until 10 xdpyinfo || { echo "saver_latency_x11: $DISPLAY does not answer" >&2; exit 1; }
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY PELLEXSAVER_STATS

# case NAME KEY=VALUE...: one run with a store of these settings (none: the
# first-run defaults, written afresh each time).
run_case() {
    local name=$1
    shift
    export XDG_CONFIG_HOME="$work/config-$name"
    rm -rf "$XDG_CONFIG_HOME"
    if [ $# -gt 0 ]; then
        mkdir -p "$XDG_CONFIG_HOME/PellexSaver"
        { echo "[Setting]"; printf '%s\n' Init=Initialized "$@"; } >"$XDG_CONFIG_HOME/PellexSaver/PellexSaver.ini"
    fi
    read -r frame key < <(PRESS_AFTER="${PRESS_AFTER:-1}" python3 "$root/bench/x11_latency.py" "$saver" /s)
    printf '%-28s first frame %7s ms, key to exit %7s ms\n' "$name" "$frame" "$key"
    echo "$frame" >>"$work/$name.frame"
    echo "$key" >>"$work/$name.key"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for ((round = 1; round <= rounds; round++)); do
    run_case defaults
    PRESS_AFTER=1.5 run_case billiards-32767 Rule=Billiards Speed=32767 Number=20 Diameter=50 LineWidth=5 DrawMode=1
done
for name in defaults billiards-32767; do
    echo "median $name: first frame $(median <"$work/$name.frame") ms (target <= 150)," \
        "key to exit $(median <"$work/$name.key") ms (target <= 20)"
done
