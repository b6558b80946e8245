#!/usr/bin/env bash
# The saver on a desktop with a window manager and a normal window: it covers
# the screen above that window, hides the pointer, animates coloured outlines
# on the background of its draw mode, writes the first-run defaults, and ends
# on a key with status 0 and the pointer back.
source "$(dirname "$0")/x11_session.bash"

start_x 1024x768
xlogo -geometry 300x300+100+100 >"$WORK/xlogo.log" 2>&1 &
STARTED_PIDS+=($!)
wait_until 10 xdotool search --onlyvisible --classname xlogo ||
    fail "the normal window did not appear: $(cat "$WORK/xlogo.log")"
logo=$(xdotool search --onlyvisible --classname xlogo | head -n 1)
xdotool windowactivate "$logo"
logo_active() { [ "$(xdotool getactivewindow)" = "$logo" ]; }
wait_until 5 logo_active || fail "the normal window did not get the focus"
xdotool mousemove 600 500

# --- First run on an empty store: the defaults are written and used.
[ ! -e "$STORE" ] || fail "the store should start empty"
start_saver /s
wait_for_saver_window
win=$(saver_window)
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$X,$Y,$WIDTH,$HEIGHT" = "0,0,$SCREEN_W,$SCREEN_H" ] ||
    fail "saver window at $X,$Y ${WIDTH}x$HEIGHT, not the whole screen"
pass "the window covers the whole screen"

wait_until 5 pointer_hidden || fail "the pointer is still visible: $(python3 "$E2E_DIR/cursor_image.py")"
pass "the pointer is hidden"

expected_defaults='BStep=17
ChangeMode=1
Diameter=10
DrawMode=1
GStep=13
Init=Initialized
LineWidth=3
Number=5
OverDraw=1
RStep=11
Rule=Gravitation
Speed=20'
[ "$(grep = "$STORE" | sort)" = "$expected_defaults" ] || fail "first-run store: $(cat "$STORE")"
pass "the first run wrote the twelve defaults"

# The key goes to the saver although the normal window had the focus.
t0=$EPOCHREALTIME
xdotool key space
wait_exit "$SAVER_PID" 10
elapsed_ms=$(( (${EPOCHREALTIME/./} - ${t0/./}) / 1000 ))
[ "$EXIT_STATUS" = 0 ] || fail "a key ended the saver with status $EXIT_STATUS"
((elapsed_ms < 1000)) || fail "the saver took $elapsed_ms ms to end on a key"
pass "a key ends the saver in $elapsed_ms ms with status 0"
wait_until 5 pointer_shown || fail "the pointer was not shown again"
pass "the pointer is shown again"
[ "$(grep = "$STORE" | sort)" = "$expected_defaults" ] || fail "the saver changed the store: $(cat "$STORE")"

# --- Both draw modes: outlines in colour on black or on white, moving, and
# above the normal window.
check_draw_mode() {
    local mode=$1 background=$2
    write_store Init=Initialized Rule=Standard DrawMode="$mode" OverDraw=0 ChangeMode=3 \
        Number=20 Diameter=40 LineWidth=3 Speed=20 RStep=11 GStep=13 BStep=17
    start_saver /s
    wait_for_saver_window
    wait_until 5 pointer_hidden || fail "DrawMode $mode: the pointer is visible"
    sleep 0.5  # a few ticks, so that outlines are on the screen
    screenshot "$WORK/one.ppm"
    sleep 1
    screenshot "$WORK/two.ppm"
    local total bg colored changed logo_bg
    total=$(screen_stat "$WORK/one.ppm" total)
    bg=$(screen_stat "$WORK/one.ppm" "$background")
    colored=$(screen_stat "$WORK/one.ppm" colored)
    changed=$(python3 "$E2E_DIR/screen.py" diff "$WORK/one.ppm" "$WORK/two.ppm")
    ((bg * 10 > total * 7)) || fail "DrawMode $mode: only $bg of $total pixels are $background"
    ((colored > 500)) || fail "DrawMode $mode: only $colored coloured pixels"
    ((changed > 500)) || fail "DrawMode $mode: two screenshots a second apart differ in $changed pixels"
    # Where the normal window lies, the saver's background shows.
    logo_bg=$(screen_stat "$WORK/two.ppm" "$background" 100 100 300 300)
    ((logo_bg * 10 > 300 * 300 * 7)) ||
        fail "DrawMode $mode: the normal window shows through ($logo_bg $background pixels)"
    pass "DrawMode $mode: coloured outlines move on $background, above the normal window"
    xdotool key Escape
    wait_exit "$SAVER_PID" 10
    [ "$EXIT_STATUS" = 0 ] || fail "DrawMode $mode: status $EXIT_STATUS"
}
check_draw_mode 1 black
check_draw_mode 2 white
