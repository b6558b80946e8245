#!/usr/bin/env bash
# The frame ticks come 64 times a second, steadily, and each presents what it
# drew; PELLEXSAVER_STATS gets one line "ticks frames seconds" at the end. On
# a scaled (HiDPI) screen the saver still draws in the screen's own pixels.
source "$(dirname "$0")/x11_session.bash"

start_x 1024x768
write_store Init=Initialized Rule=Standard DrawMode=1 OverDraw=0 ChangeMode=3 Number=1 Diameter=100 LineWidth=1 Speed=20

# run_for SECONDS: runs the saver with stats, ends it with a key.
run_for() {
    rm -f "$WORK/stats"
    PELLEXSAVER_STATS="$WORK/stats" start_saver /s
    wait_for_saver_window
    sleep "$1"
    xdotool key space
    wait_exit "$SAVER_PID" 10
    [ "$EXIT_STATUS" = 0 ] || fail "status $EXIT_STATUS"
    [ -f "$WORK/stats" ] || fail "no stats written"
    [ "$(wc -l <"$WORK/stats")" = 1 ] || fail "stats: $(cat "$WORK/stats")"
    read -r TICKS FRAMES RUN_SECONDS <"$WORK/stats"
}

run_for 4
rate=$(python3 -c "print(round($TICKS / $RUN_SECONDS, 2))")
# 64 a second, give or take a few percent for a busy test machine.
python3 -c "import sys; sys.exit(not 62 <= $rate <= 65)" || fail "$TICKS ticks in $RUN_SECONDS s: $rate a second"
python3 -c "import sys; sys.exit(not $FRAMES >= 0.9 * $TICKS)" || fail "$FRAMES frames for $TICKS ticks"
pass "$TICKS ticks and $FRAMES frames in $RUN_SECONDS s: $rate ticks a second"

# Scaled by two, the window still covers the screen, and a circle of radius
# 100 with a one-pixel pen covers about 2 * pi * 100 screen pixels (drawn at
# the scaled size it would cover four times as many).
export QT_SCALE_FACTOR=2
PELLEXSAVER_STATS="$WORK/stats" start_saver /s
wait_for_saver_window
eval "$(xdotool getwindowgeometry --shell "$(saver_window)")"
[ "$X,$Y,$WIDTH,$HEIGHT" = "0,0,$SCREEN_W,$SCREEN_H" ] || fail "scaled: window at $X,$Y ${WIDTH}x$HEIGHT"
sleep 0.5
screenshot "$WORK/scaled.ppm"
colored=$(screen_stat "$WORK/scaled.ppm" colored)
((colored > 400 && colored < 1000)) || fail "scaled: the circle covers $colored pixels"
xdotool key space
wait_exit "$SAVER_PID" 10
read -r TICKS FRAMES RUN_SECONDS <"$WORK/stats"
pass "scaled screen: full screen in device pixels, a 1-pixel outline covers $colored pixels"
