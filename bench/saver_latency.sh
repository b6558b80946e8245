#!/usr/bin/env bash
# How fast the saver shows its first frame and how fast it ends, in the
# modes that run on the host without Qt: -root on Xvfb and /s on headless
# sway, each at 1920x1080.
#
#   bench/saver_latency.sh [BUILD_DIR] [ROUNDS]
#
# Per round (default 5), the modes interleaved:
#  - -root: exec to the first frame on the root window (bench/first_frame_x11.c
#    on an Xvfb with a white root), then SIGTERM to exit (-root leaves keys to
#    the daemon), at the defaults and with Speed=32767;
#  - Wayland: exec to the first surface commit (libwayland's debug log), then
#    a key (wtype) to exit, at the defaults and with Speed=32767, where the
#    key must cut the tick in progress short.
# Then the medians. The key's time is when wtype, having sent it, ends: an
# upper bound of the key event's own time by wtype's exit.
set -euo pipefail
source "$(dirname "$0")/timing.bash"

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
rounds=${2:-5}
saver="$build/pellexsaver"
[ -x "$saver" ] || { echo "saver_latency: no $saver; build first" >&2; exit 1; }

work=$(mktemp -d)
chmod 755 "$work"
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

cc -O2 -o "$work/first_frame_x11" "$root/bench/first_frame_x11.c" -lxcb
ms_now() { date +%s%N | awk '{ printf "%.3f", $1 / 1e6 }'; }
# running PID: alive and not yet a zombie.
running() { [ -e "/proc/$1" ] && [ "$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)" != Z ]; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# store NAME KEY=VALUE...: a fresh store with these settings (none: the defaults).
store() {
    local name=$1
    shift
    export HOME="$work/home-$name" XDG_CONFIG_HOME="$work/config-$name"
    mkdir -p "$HOME" "$XDG_CONFIG_HOME"
    if [ $# -gt 0 ]; then
        mkdir -p "$XDG_CONFIG_HOME/PellexSaver"
        { echo "[Setting]"; printf '%s\n' Init=Initialized "$@"; } >"$XDG_CONFIG_HOME/PellexSaver/PellexSaver.ini"
    fi
}

# root_round NAME KEY=VALUE...: appends to $work/root-first-NAME and $work/root-end-NAME.
root_round() {
    local name=$1 fd line pid t0 t1
    shift
    store "root-$name" "$@"
    rm -f "$work/display"
    exec {fd}>"$work/display"
    Xvfb -displayfd "$fd" -screen 0 1920x1080x24 -wr -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    local xvfb=$!
    pids+=("$xvfb")
    exec {fd}>&-
    wait_until 20 test -s "$work/display" || { echo "saver_latency: Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$(head -n 1 "$work/display")"
    wait_until 10 xdpyinfo || { echo "saver_latency: $DISPLAY does not answer" >&2; exit 1; }
    line=$("$work/first_frame_x11" "$saver" -root)
    pid=${line#* }
    pids+=("$pid")
    echo "${line% *}" >>"$work/root-first-$name"
    sleep 1
    t0=$(ms_now)
    kill -TERM "$pid"
    while running "$pid"; do :; done
    t1=$(ms_now)
    wait "$pid" 2>/dev/null || true
    awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f\n", b - a }' >>"$work/root-end-$name"
    kill "$xvfb"
    wait "$xvfb" 2>/dev/null || true
    unset DISPLAY
}

as_sway_user=()
[ "$(id -u)" -eq 0 ] && as_sway_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)

# wayland_round NAME KEY=VALUE...: appends to $work/wl-first-NAME and $work/wl-end-NAME.
wayland_round() {
    local name=$1 runtime="$work/sway-runtime" pid t0 t1 started first
    shift
    store "wl-$name" "$@"
    rm -rf "$runtime" "$work/ready"
    mkdir -m 700 "$runtime"
    [ ${#as_sway_user[@]} -eq 0 ] || chown 65534:65534 "$runtime"
    printf '%s\n' "output HEADLESS-1 resolution 1920x1080" "xwayland disable" "exec touch $work/ready" >"$work/sway.config"
    chmod 644 "$work/sway.config"
    chmod 777 "$work"
    env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
        WLR_RENDERER=pixman "${as_sway_user[@]}" sway -c "$work/sway.config" >"$work/sway.log" 2>&1 &
    local sway=$!
    pids+=("$sway")
    wait_until 20 test -e "$work/ready" || { echo "saver_latency: sway did not start" >&2; exit 1; }
    export WAYLAND_DISPLAY="$runtime/$(cd "$runtime" && ls wayland-* | grep -v lock | head -n 1)"
    export XDG_RUNTIME_DIR="$work/run-$name"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    # libwayland stamps each request with the wall clock's microseconds
    # modulo 2^32, printed as milliseconds.
    started=$(date +%s%6N)
    WAYLAND_DEBUG=client PELLEXSAVER_BACKEND=wayland "$saver" /s 2>"$work/wl-debug" &
    pid=$!
    pids+=("$pid")
    wait_until 10 grep -q 'wl_surface@[0-9]*\.attach(' "$work/wl-debug" || true
    sleep 1
    # The first picture: the first buffer attached (its commit follows at once).
    first=$(grep -m 1 'wl_surface@[0-9]*\.attach(' "$work/wl-debug" | sed 's/^\[ *\([0-9.]*\)\].*/\1/')
    awk -v s="$started" -v f="$first" 'BEGIN { s = s % 4294967296; d = (f * 1000 - s) / 1000; if (d < 0) d += 4294967.296; printf "%.1f\n", d }' \
        >>"$work/wl-first-$name"
    # wtype waits a moment before the key, so that its new keyboard has
    # reached the saver; a key that came too early is sent again.
    local tries
    for ((tries = 0; tries < 5; tries++)); do
        wtype -s 300 -k space
        t0=$(ms_now)
        while running "$pid" && awk -v a="$t0" -v b="$(ms_now)" 'BEGIN { exit !(b - a < 2000) }'; do :; done
        running "$pid" || break
    done
    t1=$(ms_now)
    wait "$pid" 2>/dev/null || true
    awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f\n", b - a }' >>"$work/wl-end-$name"
    kill "$sway"
    wait "$sway" 2>/dev/null || true
    unset WAYLAND_DISPLAY
}

for ((round = 1; round <= rounds; round++)); do
    root_round defaults
    wayland_round defaults
    root_round speed32767 Speed=32767
    wayland_round speed32767 Speed=32767
done
echo "medians of $rounds rounds, milliseconds"
printf '%-22s %14s %14s\n' case "exec->frame" "stop->exit"
for mode in root wl; do
    for name in defaults speed32767; do
        printf '%-22s %14s %14s\n' "$mode $name" "$(median <"$work/$mode-first-$name")" "$(median <"$work/$mode-end-$name")"
    done
done
echo "(root: stop is SIGTERM; wl: stop is a key, timed from wtype's end)"
