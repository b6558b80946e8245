#!/usr/bin/env bash
# Signals in the first milliseconds of /s on a Wayland compositor.
source "$(dirname "$0")/wayland_session.bash"
source "$E2E_DIR/early_signals.bash"

start_sway
write_store Init=Initialized Rule=Standard Number=4
check_early_signals "/s on Wayland" /s
