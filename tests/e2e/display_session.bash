# Sourced by the end-to-end tests (through x11_session.bash) and by the
# benchmarks: a work folder, the processes started, each ended by the exit
# trap by its recorded id, and private displays: Xvfb, Xvfb with openbox,
# headless sway. Every wait is bounded.

set -euo pipefail

WORK=$(mktemp -d)
declare -a STARTED_PIDS=()

# Newest first: clients end before the display they draw on.
cleanup() {
    local i pid
    for ((i = ${#STARTED_PIDS[@]} - 1; i >= 0; i--)); do kill "${STARTED_PIDS[i]}" 2>/dev/null || true; done
    for pid in "${STARTED_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# wait_until SECONDS COMMAND...: polls until COMMAND succeeds; false on timeout.
wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    while ! "$@" >/dev/null 2>&1; do
        if ((SECONDS > deadline)); then return 1; fi
        sleep 0.05
    done
}

# stop_pid PID...: ends processes started here and reaps them; they leave
# the list the exit trap ends, since their ids may be reused.
stop_pid() {
    local pid kept=()
    kill "$@" 2>/dev/null || true
    wait "$@" 2>/dev/null || true
    for pid in "${STARTED_PIDS[@]}"; do
        [[ " $* " == *" $pid "* ]] || kept+=("$pid")
    done
    STARTED_PIDS=("${kept[@]}")
}

# start_xvfb [WIDTHxHEIGHT [DEPTH]]: Xvfb alone on a free display (24 bits
# deep unless told; XVFB_EXTRA_ARGS adds options). Sets DISPLAY, XVFB_PID,
# SCREEN_W and SCREEN_H.
start_xvfb() {
    local size=${1:-1024x768} depth=${2:-24} fd
    SCREEN_W=${size%x*}
    SCREEN_H=${size#*x}
    rm -f "$WORK/display"
    exec {fd}>"$WORK/display"
    # shellcheck disable=SC2086 # the extra options are words
    Xvfb -displayfd "$fd" -screen 0 "${size}x${depth}" -nolisten tcp -noreset ${XVFB_EXTRA_ARGS:-} >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    STARTED_PIDS+=("$XVFB_PID")
    exec {fd}>&-
    wait_until 20 test -s "$WORK/display" || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
    export DISPLAY=":$(head -n 1 "$WORK/display")"
    wait_until 10 xdpyinfo || fail "display $DISPLAY does not answer"
}

# stop_xvfb: ends the display of start_xvfb.
stop_xvfb() { stop_pid "$XVFB_PID"; }

window_manager_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

# start_x [WIDTHxHEIGHT [DEPTH]]: start_xvfb, then openbox on it; OPENBOX_PID.
start_x() {
    start_xvfb "$@"
    # Windows mapped while openbox is still starting can stay unmapped, so
    # wait for its start-up command, not only for its root property.
    rm -f "$WORK/wm-ready"
    openbox --sm-disable --startup "touch $WORK/wm-ready" >"$WORK/openbox.log" 2>&1 &
    OPENBOX_PID=$!
    STARTED_PIDS+=("$OPENBOX_PID")
    wait_until 20 test -e "$WORK/wm-ready" || fail "openbox did not start: $(cat "$WORK/openbox.log")"
    wait_until 10 window_manager_running || fail "openbox did not start"
}

# stop_x: ends the display of start_x and its window manager, for a script
# that needs another one.
stop_x() { stop_pid "$OPENBOX_PID" "$XVFB_PID"; }

# sway will not run as root: as root it runs as nobody, and its folders are
# made reachable for that user. The programs under test stay root and reach
# its sockets all the same, by absolute paths.
as_sway_user=()
[ "$(id -u)" -eq 0 ] && as_sway_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)

# start_headless_sway CONFIG_LINE...: a fresh headless sway (software
# rendering) with a runtime folder of its own and these configuration lines;
# sets SWAY_PID, SWAY_RUNTIME_DIR, SWAYSOCK and WAYLAND_DISPLAY. $WORK/shared
# is a folder that sway's user may write too.
start_headless_sway() {
    SWAY_RUNTIME_DIR="$WORK/sway-runtime"
    rm -rf "$SWAY_RUNTIME_DIR"
    rm -f "$WORK/shared/sway-ready"
    mkdir -m 700 "$SWAY_RUNTIME_DIR"
    mkdir -p "$WORK/shared"
    chmod 777 "$WORK/shared"
    if [ ${#as_sway_user[@]} -gt 0 ]; then
        chmod 755 "$WORK"
        chown 65534:65534 "$SWAY_RUNTIME_DIR"
    fi
    printf '%s\n' "$@" "exec touch $WORK/shared/sway-ready" >"$WORK/sway.config"
    chmod 644 "$WORK/sway.config"
    env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$SWAY_RUNTIME_DIR" WLR_BACKENDS=headless \
        WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman "${as_sway_user[@]}" sway -c "$WORK/sway.config" \
        >"$WORK/sway.log" 2>&1 &
    SWAY_PID=$!
    STARTED_PIDS+=("$SWAY_PID")
    wait_until 20 test -e "$WORK/shared/sway-ready" || fail "sway did not start: $(tail -5 "$WORK/sway.log")"
    SWAYSOCK=$(ls "$SWAY_RUNTIME_DIR"/sway-ipc.*.sock)
    WAYLAND_DISPLAY="$SWAY_RUNTIME_DIR/$(cd "$SWAY_RUNTIME_DIR" && ls wayland-* | grep -v lock | head -n 1)"
    export SWAYSOCK WAYLAND_DISPLAY
}

# stop_sway: ends the compositor of start_headless_sway.
stop_sway() { stop_pid "$SWAY_PID"; }
