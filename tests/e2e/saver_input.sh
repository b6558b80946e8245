#!/usr/bin/env bash
# What ends the saver: the first mouse move only records the pointer; a later
# move ends it only when it has left that first position in both x and y; a
# button press does not end it; any key does. Every end is status 0.
source "$(dirname "$0")/x11_session.bash"

start_x 1024x768
write_store Init=Initialized Rule=Standard DrawMode=1 Number=5 Diameter=10 LineWidth=3 Speed=20

start_running_saver() {
    xdotool mousemove 10 10
    start_saver /s
    wait_for_saver_window
    wait_until 5 pointer_hidden || fail "the pointer is visible"
}

# still_running_after WHAT: the saver must outlive a short wait.
still_running_after() {
    sleep 0.3
    running "$SAVER_PID" || fail "the saver ended after $1"
}

ends_within_a_second() {
    wait_exit "$SAVER_PID" 10
    [ "$EXIT_STATUS" = 0 ] || fail "the saver ended with status $EXIT_STATUS after $1"
    pass "$1 ends the saver with status 0"
}

# The first move, however far, only records (100, 200); moves along one axis
# away from it keep the saver up, and so does a click; (101, 201) ends it.
start_running_saver
xdotool mousemove 100 200
still_running_after "the first mouse move"
xdotool mousemove 150 200
still_running_after "a move along x"
xdotool mousemove 100 250
still_running_after "a move along y"
xdotool mousemove 100 200
xdotool click 1
still_running_after "a button press"
xdotool mousemove 101 201
ends_within_a_second "a move off the first position in x and y"
wait_until 5 pointer_shown || fail "the pointer was not shown again"

# Moves are compared with the first position, not with the previous one.
start_running_saver
xdotool mousemove 300 300
still_running_after "the first mouse move"
xdotool mousemove 300 500
still_running_after "a move along y"
xdotool mousemove 500 500
ends_within_a_second "a move along x after one along y"

for key in a Shift_L Escape F1 Return; do
    start_running_saver
    xdotool key "$key"
    ends_within_a_second "the key $key"
done
