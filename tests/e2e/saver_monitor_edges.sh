#!/usr/bin/env bash
# The saver's windows cover every device pixel of every monitor, also on
# monitors of odd sizes and where Qt programs are told to scale: not one
# column or row of the desktop stays visible at a monitor's edge. Without
# RandR, one window covers the screen.
source "$(dirname "$0")/x11_session.bash"

start_x 2047x767
xrandr --setmonitor LEFT 1023/270x767/203+0+0 screen >/dev/null
xrandr --setmonitor RIGHT 1024/271x767/203+1023+0 none >/dev/null
# White, so that the desktop's black shows up at any uncovered edge.
write_store Init=Initialized Rule=Standard DrawMode=2 Number=1 Diameter=10 LineWidth=1 Speed=20

white_count() { screen_stat "$1" white "${@:2}"; }

# edges_white: the first and last column and row of both monitors are
# white; EDGES says what was seen.
edges_white() {
    screenshot "$WORK/edges.ppm"
    local monitor x w first_col last_col first_row last_row
    for monitor in "0 1023" "1023 1024"; do
        read -r x w <<<"$monitor"
        first_col=$(white_count "$WORK/edges.ppm" "$x" 0 1 767)
        last_col=$(white_count "$WORK/edges.ppm" $((x + w - 1)) 0 1 767)
        first_row=$(white_count "$WORK/edges.ppm" "$x" 0 "$w" 1)
        last_row=$(white_count "$WORK/edges.ppm" "$x" 766 "$w" 1)
        EDGES="monitor at x=$x: white in the first column $first_col, last column $last_col,"
        EDGES+=" first row $first_row, last row $last_row"
        ((first_col > 767 * 9 / 10 && last_col > 767 * 9 / 10)) || return 1
        ((first_row > w * 9 / 10 && last_row > w * 9 / 10)) || return 1
    done
}

for factor in 1 1.5 2; do
    QT_SCALE_FACTOR=$factor start_saver /s
    wait_for_saver_window
    geometries=$(for win in $(xdotool search --onlyvisible --pid "$SAVER_PID"); do
        eval "$(xdotool getwindowgeometry --shell "$win")"
        echo "$X,$Y ${WIDTH}x$HEIGHT"
    done | sort | tr '\n' ' ')
    [ "$geometries" = "0,0 1023x767 1023,0 1024x767 " ] || fail "QT_SCALE_FACTOR=$factor: the windows are at $geometries"
    # The first frames may take a moment on a loaded machine: look again
    # until the edges are white, bounded.
    deadline=$((SECONDS + 10))
    until edges_white; do
        ((SECONDS < deadline)) || fail "QT_SCALE_FACTOR=$factor: $EDGES"
        sleep 0.3
    done
    xdotool key a
    wait_exit "$SAVER_PID" 10
    [ "$EXIT_STATUS" = 0 ] || fail "QT_SCALE_FACTOR=$factor: status $EXIT_STATUS"
    pass "QT_SCALE_FACTOR=$factor: both monitors covered to their last column and row"
done

# A server without RandR: one window over the whole screen.
stop_x
XVFB_EXTRA_ARGS="-extension RANDR" start_x 800x600
xdpyinfo | grep -q RANDR && fail "the server still offers RandR"
start_saver /s
wait_for_saver_window
eval "$(xdotool getwindowgeometry --shell "$(saver_window)")"
[ "$X,$Y,$WIDTH,$HEIGHT" = "0,0,800,600" ] || fail "without RandR: the window is at $X,$Y ${WIDTH}x$HEIGHT"
xdotool key a
wait_exit "$SAVER_PID" 10
[ "$EXIT_STATUS" = 0 ] || fail "without RandR: status $EXIT_STATUS"
pass "without RandR, one window covers the whole screen"
