#!/usr/bin/env bash
# A Wayland compositor without the layer shell (weston here; GNOME's is the
# same case): /s says so in one line and runs on its XWayland instead, where
# a key ends it with status 0.
source "$(dirname "$0")/x11_session.bash"
unset QT_QPA_PLATFORM DISPLAY

weston --backend=headless-backend.so --socket=pellex-weston --idle-time=0 --xwayland >"$WORK/weston.log" 2>&1 &
STARTED_PIDS+=($!)
x_display() { sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$WORK/weston.log" | grep .; }
wait_until 20 x_display || fail "weston did not start XWayland: $(tail -5 "$WORK/weston.log")"
export WAYLAND_DISPLAY=pellex-weston DISPLAY
DISPLAY=$(x_display)
write_store Init=Initialized Rule=Standard DrawMode=1 Number=3 Diameter=60 LineWidth=3 Speed=20

start_saver /s
wait_for_saver_window 20
xdotool key space
wait_exit "$SAVER_PID" 10
[ "$EXIT_STATUS" = 0 ] || fail "status $EXIT_STATUS"
[ "$(wc -l <"$WORK/saver.err")" = 1 ] && grep -q 'no layer shell.*using X11' "$WORK/saver.err" ||
    fail "stderr: $(cat "$WORK/saver.err")"
pass "no layer shell: one line, then X11 on XWayland ($(cat "$WORK/saver.err"))"
