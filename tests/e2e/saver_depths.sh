#!/usr/bin/env bash
# The standalone saver on screens of other depths: its windows take a
# TrueColor visual of 15 bits or more and the pixels are converted to it, so
# the colours come out right (15, 16 and 30 bits as well as 24, with the
# server's shared memory and without it), and a key ends it.
source "$(dirname "$0")/x11_session.bash"

write_red_only_store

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
