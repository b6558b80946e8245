#!/usr/bin/env bash
# Displays of other depths: the pixels are converted to the window's layout,
# so the colours come out right (16 and 15 bits as well as 24, with the
# server's shared memory and without it); a visual without fixed colours
# (8-bit PseudoColor) is refused in one line with status 1 rather than drawn
# in wrong colours.
source "$(dirname "$0")/x11_session.bash"

write_red_only_store

# A case is a depth, or a depth and "noshm" for a server without shared
# memory, where the converted pixels go in ordinary requests. The width is
# odd so that 16-bit rows need padding.
for case in 24 16 15 16:noshm 24:noshm; do
    depth=${case%%:*}
    if [ "$case" = "$depth" ]; then XVFB_EXTRA_ARGS=; else XVFB_EXTRA_ARGS="-extension MIT-SHM"; fi
    start_x 641x480 "$depth"
    start_saver -root
    sleep 1.5
    running "$SAVER_PID" || fail "$case: the run ended (stderr: $(cat "$WORK/saver.err"))"
    screenshot "$WORK/$case.ppm"
    stats=$(red_stats "$WORK/$case.ppm")
    eval "${stats// /;}"
    ((red > 100 && other == 0)) || fail "$case: $stats"
    kill "$SAVER_PID"
    wait_exit "$SAVER_PID" 10
    [ "$EXIT_STATUS" = 0 ] || fail "$case: status $EXIT_STATUS"
    stop_x
    echo "  $case: $stats"
done
pass "24-, 16- and 15-bit displays show the colours drawn, with shared memory or without"

XVFB_EXTRA_ARGS=
start_x 640x480 8
start_saver -root
wait_exit "$SAVER_PID" 10
[ "$EXIT_STATUS" = 1 ] || fail "8-bit PseudoColor: status $EXIT_STATUS"
[ "$(wc -l <"$WORK/saver.err")" = 1 ] && grep -q "visual" "$WORK/saver.err" ||
    fail "8-bit PseudoColor: stderr $(cat "$WORK/saver.err")"
pass "an 8-bit PseudoColor display is refused: $(cat "$WORK/saver.err")"
