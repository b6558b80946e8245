# Sourced by the Wayland end-to-end tests: a headless sway with a runtime
# directory of its own (display_session.bash), on top of the private user of
# x11_session.bash.

source "$(dirname "${BASH_SOURCE[0]}")/x11_session.bash"
unset QT_QPA_PLATFORM DISPLAY PELLEXSAVER_BACKEND

# start_sway [xwayland]: sway with one 1280x720 output, HEADLESS-1; with
# `xwayland`, XWayland too and X_DISPLAY naming it. Sets WAYLAND_DISPLAY
# and SWAYSOCK.
start_sway() {
    local xwayland=disable
    [ "${1:-}" = xwayland ] && xwayland=enable
    start_headless_sway "output HEADLESS-1 resolution 1280x720 position 0 0" \
        "output HEADLESS-2 resolution 640x480 position 1280 0" \
        "output HEADLESS-3 resolution 800x600 position 1920 0" \
        "xwayland $xwayland" "default_border none"
    if [ "$xwayland" = enable ]; then
        swaymsg -q exec "echo \$DISPLAY >$WORK/shared/x-display"
        wait_until 10 test -s "$WORK/shared/x-display" || fail "sway names no X display"
        X_DISPLAY=$(cat "$WORK/shared/x-display")
        # XWayland lets in its own user only; the programs under test run as root.
        if [ ${#as_sway_user[@]} -gt 0 ]; then
            wait_until 20 env DISPLAY="$X_DISPLAY" "${as_sway_user[@]}" xhost +si:localuser:root ||
                fail "XWayland does not let root in"
        fi
    fi
}

# output_names: the active outputs, one a line.
output_names() { swaymsg -t get_outputs -r | python3 -c 'import json,sys; print("\n".join(o["name"] for o in json.load(sys.stdin) if o["active"]))'; }

# start_pointer: a pointer device on sway's seat (a headless sway has none),
# so that moving its cursor reaches the clients.
start_pointer() {
    coproc POINTER { "$PELLEX_BIN_DIR/tests/wayland/pellex-test-pointer"; }
    STARTED_PIDS+=("$POINTER_PID")
    local line=""
    read -r -t 10 line <&"${POINTER[0]}" || true
    [ "$line" = ready ] || fail "no test pointer"
}

# shot OUTPUT FILE: a screenshot of one output as PPM, without the cursor.
shot() { grim -t ppm -o "$1" "$2"; }

# covered OUTPUT: the saver (black background) fills the output: nine pixels
# in ten are black, where sway's own background is grey.
covered() {
    shot "$1" "$WORK/covered.ppm" || return 1
    local black total
    black=$(screen_stat "$WORK/covered.ppm" black)
    total=$(screen_stat "$WORK/covered.ppm" total)
    ((black * 10 >= total * 9))
}

# animating OUTPUT: two screenshots half a second apart differ.
animating() {
    shot "$1" "$WORK/a.ppm" && sleep 0.5 && shot "$1" "$WORK/b.ppm" || return 1
    (($(python3 "$E2E_DIR/screen.py" diff "$WORK/a.ppm" "$WORK/b.ppm") > 0))
}

# key_to_saver [PID]: a space through a virtual keyboard until the saver
# (default: the last started) is gone, bounded. wtype waits a moment before the key, so that its new keyboard
# has reached the saver; on a loaded machine one moment may not be enough.
key_to_saver() {
    KEY_TARGET=${1:-$SAVER_PID}
    one_key() {
        wtype -s 500 -k space
        wait_until 1 not_running "$KEY_TARGET"
    }
    wait_until 15 one_key || true
}
