# Sourced by the end-to-end tests: a private X display with a window manager,
# a private home, and helpers to run and watch the saver. Every wait is
# bounded; everything started here is stopped by the exit trap.

source "$(dirname "${BASH_SOURCE[0]}")/display_session.bash"

: "${PELLEX_BIN_DIR:?PELLEX_BIN_DIR must name the build directory}"
SAVER="$PELLEX_BIN_DIR/pellexsaver"
E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

pass() { echo "ok: $*"; }

# A private user: home, configuration and runtime directory.
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/runtime" XDG_CACHE_HOME="$WORK/cache"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$XDG_CACHE_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY PELLEXSAVER_STATS QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
export QT_QPA_PLATFORM=xcb
STORE="$XDG_CONFIG_HOME/PellexSaver/PellexSaver.ini"

# write_store KEY=VALUE...: the settings file with exactly these keys.
write_store() {
    mkdir -p "$(dirname "$STORE")"
    { echo "[Setting]"; printf '%s\n' "$@"; } >"$STORE"
}

# start_saver ARGS...: starts pellexsaver in the background; SAVER_PID.
start_saver() {
    "$SAVER" "$@" >"$WORK/saver.out" 2>"$WORK/saver.err" &
    SAVER_PID=$!
    STARTED_PIDS+=("$SAVER_PID")
}

# The saver's visible window of the given process (default: the last started).
saver_window() { xdotool search --onlyvisible --pid "${1:-$SAVER_PID}" 2>/dev/null | head -n 1 | grep .; }

# The standalone saver takes the keyboard once its window is up; a key sent
# before that goes elsewhere, so tests that press keys wait for the grab.
keyboard_grabbed() { python3 "$E2E_DIR/keyboard_grabbed.py"; }

wait_for_saver_window() {
    wait_until "${1:-10}" saver_window || fail "no saver window appeared (stderr: $(cat "$WORK/saver.err"))"
    wait_until "${1:-10}" keyboard_grabbed || fail "the saver did not take the keyboard"
}

running() { kill -0 "$1" 2>/dev/null; }
not_running() { ! kill -0 "$1" 2>/dev/null; }

# wait_exit PID SECONDS: waits for the process to end, bounded; EXIT_STATUS.
wait_exit() {
    wait_until "$2" not_running "$1" || fail "process $1 still runs after $2 s"
    EXIT_STATUS=0
    wait "$1" || EXIT_STATUS=$?
}

# The pointer image now: "WxH VISIBLE_PIXELS".
cursor_visible_pixels() { python3 "$E2E_DIR/cursor_image.py" | cut -d' ' -f2; }
pointer_hidden() { [ "$(cursor_visible_pixels)" = 0 ]; }
pointer_shown() { [ "$(cursor_visible_pixels)" -gt 0 ]; }

screenshot() { import -window root -depth 8 "ppm:$1"; }

# screen_stat FILE NAME [X Y W H]: one count of screen.py stats.
screen_stat() {
    local file=$1 name=$2
    shift 2
    python3 "$E2E_DIR/screen.py" stats "$file" "$@" | tr ' ' '\n' | sed -n "s/^$name=//p"
}

# The settings of the depth tests: only pure red, at every other step (the
# red phase moves by half a turn a step, green and blue stay dark), so any
# other colour on the screen is a conversion fault.
write_red_only_store() {
    write_store Init=Initialized Rule=Standard DrawMode=1 ChangeMode=2 Number=20 Diameter=10 LineWidth=3 Speed=20 \
        RStep=2500 GStep=0 BStep=0 OverDraw=1 ChangeAngle=1
}

# red_stats FILE: the screenshot's pixels by colour, "red=N black=N other=N".
red_stats() {
    convert "$1" -format %c histogram:info:- | awk '
        { n = $1 + 0 }
        /#FF0000/ { red += n; next }
        /#000000/ { black += n; next }
        { other += n }
        END { printf "red=%d black=%d other=%d\n", red, black, other }'
}
