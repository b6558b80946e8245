#!/usr/bin/env bash
# On a scaled (HiDPI) screen the saver's window covers every device pixel,
# also where the scaled size is not a whole number of pixels: not one column
# or row of the desktop stays visible.
source "$(dirname "$0")/x11_session.bash"

start_x 1024x767
# White, so that the desktop's black shows up at any uncovered edge.
write_store Init=Initialized Rule=Standard DrawMode=2 Number=1 Diameter=10 LineWidth=1 Speed=20

for factor in 3 1.5 2; do
    QT_SCALE_FACTOR=$factor start_saver /s
    wait_for_saver_window
    eval "$(xdotool getwindowgeometry --shell "$(saver_window)")"
    [ "$X,$Y,$WIDTH,$HEIGHT" = "0,0,$SCREEN_W,$SCREEN_H" ] ||
        fail "scale $factor: the window is at $X,$Y ${WIDTH}x$HEIGHT on a ${SCREEN_W}x$SCREEN_H screen"
    sleep 0.5
    screenshot "$WORK/scaled.ppm"
    right=$(screen_stat "$WORK/scaled.ppm" white $((SCREEN_W - 1)) 0 1 "$SCREEN_H")
    bottom=$(screen_stat "$WORK/scaled.ppm" white 0 $((SCREEN_H - 1)) "$SCREEN_W" 1)
    ((right > SCREEN_H * 9 / 10 && bottom > SCREEN_W * 9 / 10)) ||
        fail "scale $factor: the last column has $right white pixels, the last row $bottom"
    xdotool key a
    wait_exit "$SAVER_PID" 2
    [ "$EXIT_STATUS" = 0 ] || fail "scale $factor: status $EXIT_STATUS"
    pass "scale $factor: the window covers all ${SCREEN_W}x$SCREEN_H device pixels"
done
