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

# Another client holds the keyboard and the pointer when the saver starts
# (an open menu): the saver keeps asking, takes both once they are free,
# and ends on a key then.
python3 - "$WORK/held" <<'PY' &
import ctypes, ctypes.util, sys, time
x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
x11.XGrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_uint, ctypes.c_int, ctypes.c_int,
                             ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
display = x11.XOpenDisplay(None)
root = x11.XDefaultRootWindow(display)
if x11.XGrabKeyboard(display, root, 0, 1, 1, 0) == 0 and x11.XGrabPointer(display, root, 0, 0, 1, 1, 0, 0, 0) == 0:
    open(sys.argv[1], "w").close()
x11.XSync(display, 0)
time.sleep(3)  # the grabs end with the connection
PY
holder=$!
STARTED_PIDS+=("$holder")
wait_until 5 test -e "$WORK/held" || fail "the other client could not take the grabs"
start_saver /s
wait_until 10 saver_window || fail "no saver window while another client held the grabs"
running "$holder" || fail "the other client let go before the saver was up; the retry was not tried"
wait_exit "$holder" 5
wait_until 2 keyboard_grabbed || fail "the saver did not take the keyboard once it was free"
python3 "$E2E_DIR/keyboard_grabbed.py" pointer || fail "the saver did not take the pointer once it was free"
xdotool key a
ends_within_a_second "a key, once the grabs another client held were taken"
