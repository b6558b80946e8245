#!/usr/bin/env bash
# Drawing into a window another program owns (-window-id): the animation
# fills that window, the saver shows no window of its own, grabs nothing,
# leaves the pointer alone and ignores input. Signals end it or start it
# afresh; a resized window gets an animation at its new size; a destroyed
# one, or a lost connection to the X server, ends the run with status 1. Two
# copies draw into two windows at once.
source "$(dirname "$0")/x11_session.bash"

start_x 1024x768
write_store Init=Initialized Rule=Standard DrawMode=1 ChangeMode=1 Number=20 Diameter=10 LineWidth=3 Speed=20 \
    RStep=11 GStep=13 BStep=17 OverDraw=1 ChangeAngle=1

# open_target TITLE GEOMETRY: an xlogo; TOPLEVEL its window, TARGET the
# drawing area inside it, TARGET_PID the process.
open_target() {
    xlogo -title "$1" -geometry "$2" >>"$WORK/xlogo.log" 2>&1 &
    TARGET_PID=$!
    STARTED_PIDS+=("$TARGET_PID")
    wait_until 10 xdotool search --onlyvisible --name "^$1\$" || fail "xlogo $1 did not appear: $(cat "$WORK/xlogo.log")"
    TOPLEVEL=$(xdotool search --onlyvisible --name "^$1\$" | head -n 1)
    TARGET=$(xwininfo -id "$TOPLEVEL" -children | awk '$1 ~ /^0x/ { print $1; exit }')
    [ -n "$TARGET" ] || fail "xlogo $1 has no drawing area"
}

shot() { import -window "$1" -depth 8 "ppm:$2"; }
colored() {
    local file=$1
    shift
    screen_stat "$file" colored "$@"
}
differing() { python3 "$E2E_DIR/screen.py" diff "$1" "$2"; }
top_windows() { xwininfo -root -children | awk '$1 ~ /^0x/ { print $1 }' | sort; }

# animating WINDOW NAME: two pictures of the window a second apart differ and
# show coloured outlines.
animating() {
    shot "$1" "$WORK/$2-a.ppm"
    sleep 1
    shot "$1" "$WORK/$2-b.ppm"
    (($(differing "$WORK/$2-a.ppm" "$WORK/$2-b.ppm") > 50)) || fail "$2: the window did not change"
    (($(colored "$WORK/$2-b.ppm") > 100)) || fail "$2: no coloured outlines"
}

# signal_ends SIGNAL: a fresh run ends on the signal at once, with status 0.
signal_ends() {
    start_saver -window-id "$TARGET"
    sleep 1
    running "$SAVER_PID" || fail "SIG$1: the run ended early (stderr: $(cat "$WORK/saver.err"))"
    local t0=$EPOCHREALTIME
    kill -"$1" "$SAVER_PID"
    wait_until 5 not_running "$SAVER_PID" || fail "SIG$1 did not end the run"
    local elapsed_ms=$(((${EPOCHREALTIME/./} - ${t0/./}) / 1000))
    wait_exit "$SAVER_PID" 10
    [ "$EXIT_STATUS" = 0 ] || fail "SIG$1: status $EXIT_STATUS"
    # It ends in about a tenth of a second; the bound leaves room for a
    # loaded machine.
    ((elapsed_ms < 2000)) || fail "SIG$1: took $elapsed_ms ms to end"
    echo "  SIG$1 ended the run in $elapsed_ms ms"
}

open_target logo1 400x300+40+40
xdotool mousemove 700 600
windows_before=$(top_windows)
start_saver -window-id "$TARGET"
sleep 1
running "$SAVER_PID" || fail "the run ended (stderr: $(cat "$WORK/saver.err"))"
animating "$TARGET" first
pass "the target window shows moving coloured outlines"

[ "$(top_windows)" = "$windows_before" ] || fail "the saver made a window of its own"
! saver_window >/dev/null || fail "the saver shows a window of its own"
! keyboard_grabbed || fail "the keyboard is grabbed"
! python3 "$E2E_DIR/keyboard_grabbed.py" pointer || fail "the pointer is grabbed"
pointer_shown || fail "the pointer is hidden"
pass "no window of its own, no grab, the pointer stays visible"

# (Keys the logo program itself reacts to, such as Escape, stay out.)
xdotool mousemove 100 100 mousemove 300 250 key space key a mousemove 900 700 click 1
sleep 0.5
running "$SAVER_PID" || fail "input ended the run (stderr: $(cat "$WORK/saver.err"))"
pass "input does not end it"

kill -USR1 "$SAVER_PID"
sleep 0.5
running "$SAVER_PID" || fail "SIGUSR1 ended the run"
animating "$TARGET" after-usr1
pass "SIGUSR1 keeps the run going and animating"

# Grown, the window's new area fills with outlines too: the animation starts
# afresh at the new size instead of staying in the old corner.
xdotool windowsize "$TOPLEVEL" 640 480
target_size() { xwininfo -id "$TARGET" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
# The size is asked again on every poll: the window manager may resize late.
target_is() { [ "$(target_size)" = "$1" ]; }
wait_until 5 target_is 640x480 || fail "the target is $(target_size) after the resize"
sleep 2
shot "$TARGET" "$WORK/grown.ppm"
right=$(colored "$WORK/grown.ppm" 400 0 240 480)
below=$(colored "$WORK/grown.ppm" 0 300 400 180)
((right + below > 100)) || fail "the grown part stays empty: $right coloured pixels right, $below below"
running "$SAVER_PID" || fail "the resize ended the run"
pass "a resized window is filled at its new size"

# A second copy into a second window: both run (no single-copy lock).
first=$SAVER_PID
open_target logo2 300x200+500+40
second_target=$TARGET
start_saver -window-id "$second_target"
sleep 1
running "$first" && running "$SAVER_PID" || fail "the two copies do not both run (stderr: $(cat "$WORK/saver.err"))"
animating "$second_target" second
first_target=$(xwininfo -id "$(xdotool search --onlyvisible --name '^logo1$' | head -n 1)" -children |
    awk '$1 ~ /^0x/ { print $1; exit }')
animating "$first_target" first-again
pass "two copies draw into two windows at once"

# The owner goes away: one line, status 1, at once.
second=$SAVER_PID
kill "$TARGET_PID"
wait_until 10 not_running "$second" || fail "the run outlived its window"
wait_exit "$second" 10
[ "$EXIT_STATUS" = 1 ] || fail "a destroyed window: status $EXIT_STATUS"
[ "$(wc -l <"$WORK/saver.err")" = 1 ] && grep -q "destroyed" "$WORK/saver.err" ||
    fail "a destroyed window: stderr $(cat "$WORK/saver.err")"
pass "a destroyed window ends the run with one line and status 1"
kill "$first"
wait_exit "$first" 10

TARGET=$first_target
for sig in TERM INT HUP; do signal_ends "$sig"; done
pass "SIGTERM, SIGINT and SIGHUP each end it with status 0"

# The X server goes away: one line, status 1, at once.
start_saver -window-id "$TARGET"
sleep 1
running "$SAVER_PID" || fail "the last run ended early (stderr: $(cat "$WORK/saver.err"))"
kill "$XVFB_PID"
wait_until 10 not_running "$SAVER_PID" || fail "the run outlived the X server"
wait_exit "$SAVER_PID" 10
[ "$EXIT_STATUS" = 1 ] || fail "a lost connection: status $EXIT_STATUS"
[ "$(wc -l <"$WORK/saver.err")" = 1 ] && grep -q "^pellexsaver: lost the connection to the X server$" "$WORK/saver.err" ||
    fail "a lost connection: stderr $(cat "$WORK/saver.err")"
pass "a lost connection ends the run with one line and status 1"
