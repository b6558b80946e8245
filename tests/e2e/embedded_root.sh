#!/usr/bin/env bash
# How a daemon names the window: -root draws into $XSCREENSAVER_WINDOW when it
# is set (decimal or hexadecimal), into the root window otherwise; /s while it
# is set draws into that window instead of covering the screen, and takes no
# single-copy lock. A variable that names no window is refused in one line.
# The settings are read as /s reads them.
source "$(dirname "$0")/x11_session.bash"

start_x 800x600
write_store Init=Initialized Rule=Standard DrawMode=1 ChangeMode=1 Number=20 Diameter=10 LineWidth=3 Speed=20 \
    RStep=11 GStep=13 BStep=17 OverDraw=1 ChangeAngle=1

xlogo -title target -geometry 300x200+20+20 >"$WORK/xlogo.log" 2>&1 &
STARTED_PIDS+=($!)
wait_until 10 xdotool search --onlyvisible --name '^target$' || fail "xlogo did not appear: $(cat "$WORK/xlogo.log")"
toplevel=$(xdotool search --onlyvisible --name '^target$' | head -n 1)
target=$(xwininfo -id "$toplevel" -children | awk '$1 ~ /^0x/ { print $1; exit }')

shot() { import -window "$1" -depth 8 "ppm:$2"; }
# animating WINDOW NAME: it changes over a second and shows coloured outlines.
animating() {
    shot "$1" "$WORK/$2-a.ppm"
    sleep 1
    shot "$1" "$WORK/$2-b.ppm"
    (($(python3 "$E2E_DIR/screen.py" diff "$WORK/$2-a.ppm" "$WORK/$2-b.ppm") > 50)) || fail "$2: no change"
    (($(screen_stat "$WORK/$2-b.ppm" colored) > 100)) || fail "$2: no coloured outlines"
}
stop() {
    kill "$SAVER_PID"
    wait_exit "$SAVER_PID" 10
    [ "$EXIT_STATUS" = 0 ] || fail "$1: status $EXIT_STATUS on SIGTERM"
}

# The variable in both spellings: decimal and hexadecimal.
for value in "$((target))" "$target"; do
    XSCREENSAVER_WINDOW=$value start_saver -root
    sleep 1
    running "$SAVER_PID" || fail "-root, XSCREENSAVER_WINDOW=$value: ended (stderr: $(cat "$WORK/saver.err"))"
    animating "$target" "window-$value"
    stop "-root, XSCREENSAVER_WINDOW=$value"
done
pass "-root draws into the window of XSCREENSAVER_WINDOW, decimal or hexadecimal"

# Without it: the root window, seen where no other window covers it.
unset XSCREENSAVER_WINDOW
start_saver --root
sleep 1
animating root root
(($(screen_stat "$WORK/root-b.ppm" colored 400 300 400 300) > 20)) || fail "-root: the far part of the root stays empty"
stop "-root"
pass "-root without XSCREENSAVER_WINDOW draws into the root window"

# /s under a daemon: that window, no window of the saver's own, and no lock,
# so a second copy (one per monitor) runs beside the first.
XSCREENSAVER_WINDOW=$target start_saver /s
first=$SAVER_PID
XSCREENSAVER_WINDOW=$target start_saver /S
sleep 1
running "$first" && running "$SAVER_PID" || fail "/s under XSCREENSAVER_WINDOW: not both copies run ($(cat "$WORK/saver.err"))"
! saver_window "$first" >/dev/null || fail "/s under XSCREENSAVER_WINDOW showed a window of its own"
animating "$target" slash-s
stop "/S under XSCREENSAVER_WINDOW"
SAVER_PID=$first
stop "/s under XSCREENSAVER_WINDOW"
pass "/s under XSCREENSAVER_WINDOW draws into that window, without the single-copy lock"

# Values that name no window: one line naming the value, status 1, at once.
check_refused() {
    local value=$1 words=$2
    XSCREENSAVER_WINDOW=$value start_saver $words
    wait_exit "$SAVER_PID" 10
    [ "$EXIT_STATUS" = 1 ] || fail "XSCREENSAVER_WINDOW=$value $words: status $EXIT_STATUS"
    [ "$(wc -l <"$WORK/saver.err")" = 1 ] && grep -qF "$value" "$WORK/saver.err" ||
        fail "XSCREENSAVER_WINDOW=$value $words: stderr $(cat "$WORK/saver.err")"
}
check_refused junk -root
check_refused 0 /s
check_refused 0x3fffff0 -root
pass "a variable that names no window: one line naming it, status 1"

# The settings are read as /s reads them: the first-run defaults written to
# an empty store, and a bad setting gives /s's own line and status 1.
rm -f "$STORE"
start_saver -root
sleep 1
running "$SAVER_PID" || fail "-root on an empty store ended (stderr: $(cat "$WORK/saver.err"))"
grep -qx "Init=Initialized" "$STORE" && grep -qx "Rule=Gravitation" "$STORE" ||
    fail "-root did not write the first-run defaults: $(cat "$STORE" 2>/dev/null)"
stop "-root on an empty store"
write_store Init=Initialized Rule=Standard Speed=fast
start_saver /s
wait_exit "$SAVER_PID" 10
[ "$EXIT_STATUS" = 1 ] || fail "/s with a bad setting: status $EXIT_STATUS"
cp "$WORK/saver.err" "$WORK/standalone.err"
start_saver -root
wait_exit "$SAVER_PID" 10
[ "$EXIT_STATUS" = 1 ] || fail "-root with a bad setting: status $EXIT_STATUS"
[ "$(wc -l <"$WORK/saver.err")" = 1 ] && cmp -s "$WORK/saver.err" "$WORK/standalone.err" ||
    fail "-root with a bad setting printed [$(cat "$WORK/saver.err")], /s [$(cat "$WORK/standalone.err")]"
pass "settings as /s reads them: first-run defaults, and a bad setting's line and status"
