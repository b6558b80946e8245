#!/usr/bin/env bash
# XScreenSaver's own settings tool, as an unprivileged user: after
# `pellexsaver --xscreensaver-add` the hack is in ~/.xscreensaver's list
# (once, the rest of the file kept byte for byte); selected in
# xscreensaver-settings, the tool finds the hack's description and runs it in
# its preview pane (--root and --window-id together), where it animates, with
# the option values of the entry.
source "$(dirname "$0")/x11_session.bash"

if ! command -v xscreensaver-settings >/dev/null; then
    echo "skip: XScreenSaver's settings tool is not installed"
    exit 0
fi
start_x 1024x768
source "$E2E_DIR/daemon_user.bash"
let_user_in
user_store Init=Initialized Rule=Gravitation DrawMode=1 ChangeMode=1 Number=5 Diameter=10 LineWidth=3 Speed=20 \
    RStep=11 GStep=13 BStep=17 OverDraw=1 ChangeAngle=1

# --- the entry ----------------------------------------------------------------
conf="$USER_HOME/.xscreensaver"
cat >"$conf" <<'CONF'
# XScreenSaver Preferences File
timeout:	0:30:00
lock:		False
mode:		one
selected:	0
programs:								      \
				maze --root				    \n\
				qix --root				    \n\


pointerHysteresis:	10
CONF
[ "$(id -u)" -ne 0 ] || chown "$DAEMON_USER:" "$conf"
cp "$conf" "$WORK/before"
as_user pellexsaver --xscreensaver-add >"$WORK/add.out" 2>&1 || fail "--xscreensaver-add: $(cat "$WORK/add.out")"
diff <(grep -v 'pellexsaver --root' "$conf") "$WORK/before" >/dev/null || fail "the rest of the file changed: $(diff "$WORK/before" "$conf")"
[ "$(grep -c 'pellexsaver --root' "$conf")" = 1 ] || fail "not one entry: $(cat "$conf")"
cp "$conf" "$WORK/after"
as_user pellexsaver --xscreensaver-add >"$WORK/add2.out" 2>&1 || fail "a second --xscreensaver-add: $(cat "$WORK/add2.out")"
cmp -s "$conf" "$WORK/after" || fail "a second --xscreensaver-add changed the file"
grep -q "already" "$WORK/add2.out" || fail "a second --xscreensaver-add said: $(cat "$WORK/add2.out")"
pass "--xscreensaver-add lists the hack once and keeps the rest of the file"

# --- the settings tool --------------------------------------------------------
# The tool reads hack descriptions from one fixed folder. The test lends it
# one holding the system's descriptions and this build's, in a mount
# namespace of its own, so the system's folder never changes; that needs root.
if [ "$(id -u)" -ne 0 ]; then
    echo "skip: the settings tool's part needs root (a private mount of its description folder)"
    exit 0
fi
descriptions="$USER_DIR/config"
mkdir -p "$descriptions"
for file in /usr/share/xscreensaver/config/*; do ln -s "$file" "$descriptions/"; done
cp "$PELLEX_SOURCE_DIR/data/xscreensaver/pellexsaver.xml" "$descriptions/"
chmod -R a+rX "$descriptions"
# The daemon runs too, so the tool does not ask to start it.
sed -i 's|^lock:.*|&\nsplash:\t\tFalse|' "$conf"
# Its own process group, ended as a whole at the end.
(cd "$USER_HOME" && exec setsid unshare -m --propagation private -- \
    sh -c 'mount --bind "$0" /usr/share/xscreensaver/config && exec "$@"' "$descriptions" \
    runuser -u "$DAEMON_USER" -- env -i HOME="$USER_HOME" USER="$DAEMON_USER" LOGNAME="$DAEMON_USER" \
    PATH="$USER_BIN:/usr/bin:/bin" DISPLAY="$DISPLAY" "$RUN_MARK" \
    sh -c 'xscreensaver --no-splash & exec xscreensaver-settings' >"$WORK/settings.out" 2>&1) &
TOOL_GROUP=$!
STARTED_PIDS+=("$TOOL_GROUP")
end_tool() { kill -- "-$TOOL_GROUP" 2>/dev/null || true; }
trap 'end_tool; remove_daemon_user; cleanup' EXIT

# A preview of the hack with exactly these options ("" none).
preview_with() { pgrep -f "^pellexsaver --root${1:+ $1} --window-id 0x[0-9A-Fa-f]+$" >/dev/null; }
wait_until 20 preview_with "" || fail "the tool runs no preview of the hack: $(pgrep -af pellexsaver; tail -n 20 "$WORK/settings.out")"
sleep 2
preview_with "" || fail "the preview ended: $(tail -n 20 "$WORK/settings.out")"
animation_on_screen "preview pane"
pass "listed and selected in xscreensaver-settings, the hack animates in the preview pane (--root with --window-id)"

# Its Settings panel shows the description's options: the Number slider is
# the fifth control (after the three lists and Speed); End takes it to 20,
# Save runs the preview again with that value.
tool_windows() { xdotool search --onlyvisible --name "XScreenSaver: .* Settings" 2>/dev/null || true; }
tool=$(tool_windows)
[ "$(echo "$tool" | grep -c .)" = 1 ] || fail "not one settings tool window: $tool"
xdotool windowactivate --sync "$tool"
# The Settings... button: the tool gives it no mnemonic, so it is clicked
# where the tool lays it out, near the bottom right of its window.
read -r left top < <(xwininfo -id "$tool" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { print x, $NF }')
eval "$(xdotool getwindowgeometry --shell "$tool")"
xdotool mousemove $((left + WIDTH * 810 / 1022)) $((top + HEIGHT - 116)) click 1
panel_open() { [ "$(tool_windows | grep -c .)" = 2 ]; }
wait_until 10 panel_open || fail "the hack's Settings panel did not open"
panel=$(tool_windows | grep -vx "$tool")
xdotool windowactivate --sync "$panel"
xdotool key --delay 150 Tab Tab Tab Tab End
eval "$(xdotool getwindowgeometry --shell "$panel")"
xdotool mousemove --window "$panel" $((WIDTH - 58)) $((HEIGHT - 20)) click 1
wait_until 15 preview_with "--number 20" ||
    fail "the slider's value did not reach the hack: $(pgrep -af pellexsaver)"
animation_on_screen "preview with 20 circles"
pass "a slider of the hack's Settings panel reaches the running hack (--number 20)"
