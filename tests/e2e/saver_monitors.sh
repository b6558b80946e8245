#!/usr/bin/env bash
# One X screen of 3840x1080 split into two RandR monitors, a normal window on
# the second: the saver covers and animates both monitors, hides the pointer
# on both, keeps clicks from the window underneath, ends on a move in both
# directions or a key wherever the pointer is, and follows monitors that
# come, go or change size while it runs.
source "$(dirname "$0")/x11_session.bash"

start_x 3840x1080
xrandr --setmonitor LEFT 1920/508x1080/286+0+0 screen >/dev/null
xrandr --setmonitor RIGHT 1920/508x1080/286+1920+0 none >/dev/null
write_store Init=Initialized Rule=Standard DrawMode=1 OverDraw=0 ChangeMode=3 Number=20 Diameter=40 \
    LineWidth=3 Speed=20 RStep=11 GStep=13 BStep=17

# A window on the second monitor that logs the clicks it gets.
xev -geometry 300x300+2200+100 -event button >"$WORK/xev.log" 2>&1 &
STARTED_PIDS+=($!)
wait_until 10 xdotool search --onlyvisible --name 'Event Tester' || fail "the normal window did not appear"

# The saver's visible windows, one "X,Y WxH" line each, sorted.
saver_geometries() {
    local win
    for win in $(xdotool search --onlyvisible --pid "$SAVER_PID" 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$win")"
        echo "$X,$Y ${WIDTH}x$HEIGHT"
    done | sort
}
covers() { [ "$(saver_geometries | tr '\n' ' ')" = "$1" ]; }
not_covers_left() { ! saver_geometries | grep -qx '0,0 1920x1080'; }
both_monitors='0,0 1920x1080 1920,0 1920x1080 '

# colored_in FILE X: coloured pixels of the monitor that starts at X.
colored_in() { screen_stat "$1" colored "$2" 0 1920 1080; }

xdotool mousemove 2500 500
start_saver /s
wait_until 10 covers "$both_monitors" || fail "the saver windows are at: $(saver_geometries)"
pass "a window on each monitor, at its place and size"

wait_until 5 pointer_hidden || fail "the pointer is visible on the second monitor"
sleep 0.5
screenshot "$WORK/one.ppm"
sleep 1
screenshot "$WORK/two.ppm"
for left in 0 1920; do
    changed=$(python3 "$E2E_DIR/screen.py" diff "$WORK/one.ppm" "$WORK/two.ppm" "$left" 0 1920 1080)
    colored=$(colored_in "$WORK/two.ppm" "$left")
    ((colored > 500 && changed > 500)) ||
        fail "the monitor at x=$left: $colored coloured pixels, $changed changed in a second"
done
covered=$(screen_stat "$WORK/two.ppm" black 2200 100 300 300)
((covered * 10 > 300 * 300 * 7)) || fail "the window on the second monitor shows through ($covered black pixels)"
pass "both monitors animate, and the window on the second is covered"

# The first move only records; a click and moves along one axis on either
# monitor keep the saver up; the pointer stays hidden on both.
xdotool mousemove 2500 600
sleep 0.3
xdotool click 1
xdotool mousemove 500 600
wait_until 2 pointer_hidden || fail "the pointer is visible on the first monitor"
xdotool mousemove 2400 600
sleep 0.3
running "$SAVER_PID" || fail "the saver ended before a move in both directions"
! grep -q ButtonPress "$WORK/xev.log" || fail "the click reached the window on the second monitor"
pass "the pointer is hidden on both monitors, and a click does not reach the window underneath"

xdotool mousemove 2450 650
wait_exit "$SAVER_PID" 1
[ "$EXIT_STATUS" = 0 ] || fail "a move in both directions ended the saver with status $EXIT_STATUS"
[ -z "$(saver_geometries)" ] || fail "windows left: $(saver_geometries)"
wait_until 5 pointer_shown || fail "the pointer was not shown again"
pass "a move in both directions on the second monitor ends the saver with status 0"

start_saver /s
wait_until 10 covers "$both_monitors" || fail "the saver windows are at: $(saver_geometries)"
xdotool key a
wait_exit "$SAVER_PID" 1
[ "$EXIT_STATUS" = 0 ] || fail "a key ended the saver with status $EXIT_STATUS"
pass "a key ends the saver with status 0"

# Monitors that change while the saver runs: one goes, one comes, one
# shrinks; each change is covered within a second, and the saver goes on.
start_saver /s
wait_until 10 covers "$both_monitors" || fail "the saver windows are at: $(saver_geometries)"
xrandr --delmonitor RIGHT >/dev/null
wait_until 1 covers '0,0 1920x1080 ' || fail "after a monitor went: $(saver_geometries)"
xrandr --setmonitor RIGHT 1920/508x1080/286+1920+0 none >/dev/null
wait_until 1 covers "$both_monitors" || fail "after a monitor came: $(saver_geometries)"
sleep 0.5
screenshot "$WORK/added.ppm"
covered=$(screen_stat "$WORK/added.ppm" black 1920 0 1920 1080)
((covered * 10 > 1920 * 1080 * 7)) || fail "the added monitor is not covered ($covered black pixels)"
xrandr --delmonitor RIGHT >/dev/null
xrandr --setmonitor RIGHT 1000/254x1080/286+1920+0 none >/dev/null
wait_until 1 covers '0,0 1920x1080 1920,0 1000x1080 ' || fail "after a monitor shrank: $(saver_geometries)"
sleep 0.5
screenshot "$WORK/shrunk.ppm"
colored=$(screen_stat "$WORK/shrunk.ppm" colored 1920 0 1000 1080)
((colored > 500)) || fail "the shrunk monitor shows no animation ($colored coloured pixels)"
running "$SAVER_PID" || fail "the saver ended on a change of monitors"
pass "a monitor that goes, comes or shrinks while the saver runs is followed within a second"

# The monitor whose window holds the keyboard and the pointer goes: another
# window takes them, and a key still ends the saver.
xrandr --delmonitor LEFT >/dev/null
wait_until 1 not_covers_left || fail "the first monitor's window stayed: $(saver_geometries)"
wait_until 2 keyboard_grabbed || fail "nobody holds the keyboard after the grabbing monitor went"
python3 "$E2E_DIR/keyboard_grabbed.py" pointer || fail "nobody holds the pointer after the grabbing monitor went"
running "$SAVER_PID" || fail "the saver ended when the grabbing monitor went"
pass "when the grabbing monitor goes, another window takes the keyboard and the pointer"
xdotool key a
wait_exit "$SAVER_PID" 1
[ "$EXIT_STATUS" = 0 ] || fail "status $EXIT_STATUS after the changes of monitors"
