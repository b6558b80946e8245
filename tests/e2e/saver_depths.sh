#!/usr/bin/env bash
# The standalone saver on screens of other depths: its windows take a
# TrueColor visual of 15 bits or more and the pixels are converted to it, so
# the colours come out right (15, 16 and 30 bits as well as 24, with the
# server's shared memory and without it), and a key ends it.
source "$(dirname "$0")/x11_session.bash"

# Only pure red, at every other step: the red phase moves by half a turn a
# step, green and blue stay dark. Any other colour seen is a conversion fault.
write_store Init=Initialized Rule=Standard DrawMode=1 ChangeMode=2 Number=20 Diameter=10 LineWidth=3 Speed=20 \
    RStep=2500 GStep=0 BStep=0 OverDraw=1 ChangeAngle=1

# Counts the pixels of a screenshot by colour: pure red, black, other.
red_stats() {
    convert "$1" -format %c histogram:info:- | awk '
        { n = $1 + 0 }
        /#FF0000/ { red += n; next }
        /#000000/ { black += n; next }
        { other += n }
        END { printf "red=%d black=%d other=%d\n", red, black, other }'
}

# A depth, or a depth and "noshm" for a server without shared memory. The
# width is odd so that 16-bit rows need padding.
for case in 16 15 30 16:noshm; do
    depth=${case%%:*}
    if [ "$case" = "$depth" ]; then XVFB_EXTRA_ARGS=; else XVFB_EXTRA_ARGS="-extension MIT-SHM"; fi
    start_x 641x480 "$depth"
    start_saver /s
    wait_for_saver_window
    sleep 1
    screenshot "$WORK/$case.ppm"
    stats=$(red_stats "$WORK/$case.ppm")
    eval "${stats// /;}"
    ((red > 100 && other == 0)) || fail "$case: $stats"
    xdotool key a
    wait_exit "$SAVER_PID" 10
    [ "$EXIT_STATUS" = 0 ] || fail "$case: status $EXIT_STATUS"
    pass "$case bits: only pure red on black ($stats), and a key ends it"
    stop_x
done
