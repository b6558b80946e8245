#!/usr/bin/env bash
# Signals in the first milliseconds of -root and of /s on X11.
source "$(dirname "$0")/x11_session.bash"
source "$E2E_DIR/early_signals.bash"

start_x 640x480
write_store Init=Initialized Rule=Standard Number=4
unset XSCREENSAVER_WINDOW
check_early_signals "-root" -root
check_early_signals "/s" /s
