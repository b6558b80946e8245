#!/usr/bin/env bash
# Which display /s uses: a Wayland compositor with the layer shell when the
# session names one, X11 otherwise (XWayland included) with one line saying
# why a named compositor was passed over; PELLEXSAVER_BACKEND forces either.
# The settings and the single-instance lock work on Wayland as on X11.
source "$(dirname "$0")/wayland_session.bash"

start_sway xwayland
write_store Init=Initialized Rule=Standard DrawMode=1 OverDraw=0 ChangeMode=3 Number=3 Diameter=60 LineWidth=3 Speed=20

# x11_key_ends: a key on XWayland, and the saver gone soon after. On
# XWayland the saver's keyboard grab can take a moment to hold.
x11_key_ends() {
    DISPLAY=$X_DISPLAY xdotool key space
    wait_until 1 not_running "$SAVER_PID"
}

# x11_run LINES: the saver just started shows an X11 window on XWayland, a
# key there ends it with status 0, and stderr has LINES lines.
x11_run() {
    DISPLAY=$X_DISPLAY wait_for_saver_window 20
    wait_until 15 x11_key_ends || fail "keys on XWayland do not end the X11 saver"
    wait_exit "$SAVER_PID" 10
    [ "$EXIT_STATUS" = 0 ] || fail "X11 saver: status $EXIT_STATUS"
    [ "$(wc -l <"$WORK/saver.err")" = "$1" ] || fail "X11 saver: stderr: $(cat "$WORK/saver.err")"
}

# Forced to X11 in a Wayland session, also when Qt is told to use Wayland.
DISPLAY=$X_DISPLAY PELLEXSAVER_BACKEND=x11 QT_QPA_PLATFORM=wayland start_saver /s
x11_run 0
pass "PELLEXSAVER_BACKEND=x11 runs on XWayland"

# A named compositor that does not answer: X11, with one line why.
DISPLAY=$X_DISPLAY WAYLAND_DISPLAY=no-such-display start_saver /s
x11_run 1
grep -q 'no-such-display.*using X11' "$WORK/saver.err" || fail "the line says: $(cat "$WORK/saver.err")"
pass "an unreachable compositor: X11 with one line ($(cat "$WORK/saver.err"))"

# The default socket: used when neither display is named, not when an X
# display is.
ln -s "$WAYLAND_DISPLAY" "$XDG_RUNTIME_DIR/wayland-0"
env -u WAYLAND_DISPLAY "$SAVER" /s >"$WORK/saver.out" 2>"$WORK/saver.err" &
SAVER_PID=$!
STARTED_PIDS+=("$SAVER_PID")
wait_until 10 covered HEADLESS-1 || fail "the default socket was not used (stderr: $(cat "$WORK/saver.err"))"
key_to_saver
wait_exit "$SAVER_PID" 10
[ "$EXIT_STATUS" = 0 ] || fail "default socket: status $EXIT_STATUS"
DISPLAY=$X_DISPLAY env -u WAYLAND_DISPLAY "$SAVER" /s >"$WORK/saver.out" 2>"$WORK/saver.err" &
SAVER_PID=$!
STARTED_PIDS+=("$SAVER_PID")
x11_run 0
rm "$XDG_RUNTIME_DIR/wayland-0"
pass "the default socket serves when no display is named, X11 when DISPLAY is"

# Forcing what cannot be had, or naming no backend: one line, status 1.
check_refused() {
    wait_exit "$SAVER_PID" 10
    [ "$EXIT_STATUS" = 1 ] || fail "$1: status $EXIT_STATUS"
    [ "$(wc -l <"$WORK/saver.err")" = 1 ] && grep -q "$2" "$WORK/saver.err" || fail "$1: $(cat "$WORK/saver.err")"
}
PELLEXSAVER_BACKEND=wayland WAYLAND_DISPLAY=no-such-display start_saver /s
check_refused "forced Wayland, no compositor" no-such-display
PELLEXSAVER_BACKEND=gtk start_saver /s
check_refused "an unknown backend" '"gtk".*x11 or wayland'
pass "a forced backend that cannot be had, an unknown one: one line, status 1"

# On Wayland by itself; a second copy ends at once; a key ends the first.
start_saver /s
first=$SAVER_PID
wait_until 10 covered HEADLESS-1 || fail "not covered (stderr: $(cat "$WORK/saver.err"))"
start_saver /s
wait_exit "$SAVER_PID" 10
[ "$EXIT_STATUS" = 0 ] || fail "second copy: status $EXIT_STATUS"
running "$first" || fail "the first copy ended"
key_to_saver "$first"
wait_exit "$first" 10
[ "$EXIT_STATUS" = 0 ] || fail "key: status $EXIT_STATUS"
pass "the compositor is chosen by itself; one copy at a time"

# A bad setting: the X11 saver's line and status, and nothing shown.
write_store Init=Initialized Speed=fast
start_saver /s
wait_exit "$SAVER_PID" 10
[ "$EXIT_STATUS" = 1 ] || fail "bad setting on Wayland: status $EXIT_STATUS"
cp "$WORK/saver.err" "$WORK/wayland.err"
DISPLAY=$X_DISPLAY PELLEXSAVER_BACKEND=x11 start_saver /s
wait_exit "$SAVER_PID" 10
[ "$EXIT_STATUS" = 1 ] || fail "bad setting on X11: status $EXIT_STATUS"
cmp -s "$WORK/wayland.err" "$WORK/saver.err" ||
    fail "the lines differ: $(cat "$WORK/wayland.err") / $(cat "$WORK/saver.err")"
[ "$(wc -l <"$WORK/wayland.err")" = 1 ] || fail "bad setting: $(cat "$WORK/wayland.err")"
pass "a bad setting: the same line as on X11, status 1"
