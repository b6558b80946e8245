#!/usr/bin/env bash
# Signals in the first milliseconds of -root and of /s on X11.
source "$(dirname "$0")/x11_session.bash"
source "$E2E_DIR/early_signals.bash"

start_x 640x480
write_store Init=Initialized Rule=Standard Number=4
unset XSCREENSAVER_WINDOW
check_early_signals "-root" -root
check_early_signals "/s" /s

# The dialog reads no signal descriptor: the signals are unblocked for it,
# and SIGTERM ends it as it ends any program.
start_saver /c
wait_until 10 xdotool search --onlyvisible --pid "$SAVER_PID" || fail "/c showed no dialog (stderr: $(cat "$WORK/saver.err"))"
grep -q '^SigBlk:[[:space:]]*0*$' "/proc/$SAVER_PID/status" || fail "/c runs with signals blocked: $(grep SigBlk "/proc/$SAVER_PID/status")"
kill "$SAVER_PID"
wait_exit "$SAVER_PID" 10
[ "$EXIT_STATUS" = 143 ] || fail "/c on SIGTERM: status $EXIT_STATUS"
pass "/c runs with the signals unblocked and ends on SIGTERM"
