#!/usr/bin/env bash
# Under the real XScreenSaver daemon, with `pellexsaver -root` as its one
# hack: once activated, the animation is still on the screen 20 s later
# (the daemon did not cover it or restart it), the daemon started the hack
# once, and after deactivation no copy of the program is left.
source "$(dirname "$0")/x11_session.bash"

if ! command -v xscreensaver >/dev/null || ! command -v xscreensaver-command >/dev/null; then
    echo "skip: XScreenSaver is not installed"
    exit 77  # CTest counts it as skipped, not passed
fi
start_x 800x600
source "$E2E_DIR/daemon_user.bash"
let_user_in
user_store Init=Initialized Rule=Gravitation DrawMode=1 ChangeMode=1 Number=5 Diameter=10 LineWidth=3 Speed=20 \
    RStep=11 GStep=13 BStep=17 OverDraw=1 ChangeAngle=1

cat >"$USER_HOME/.xscreensaver" <<CONF
timeout:	0:30:00
cycle:		0:00:00
lock:		False
splash:		False
fade:		False
unfade:		False
mode:		one
selected:	0
programs:	"PellexSaver" $USER_BIN/pellexsaver -root	\\n\\
CONF
[ "$(id -u)" -ne 0 ] || chown "$DAEMON_USER:" "$USER_HOME/.xscreensaver"

log="$USER_HOME/xscreensaver.log"
(cd "$USER_HOME" && as_user xscreensaver --no-splash --verbose --log "$log" >"$WORK/xscreensaver.out" 2>&1) &
STARTED_PIDS+=($!)
wait_until 20 as_user xscreensaver-command -version ||
    fail "XScreenSaver did not start: $(cat "$WORK/xscreensaver.out" "$log" 2>/dev/null | tail -n 20)"

as_user xscreensaver-command -activate >/dev/null
wait_until 10 user_saver_running || fail "the hack did not start: $(tail -n 20 "$log")"
sleep 20
user_saver_running || fail "the hack ended: $(tail -n 20 "$log")"
animation_on_screen "after 20 s"
starts=$(grep -c 'forked ".*pellexsaver' "$log" || true)
[ "$starts" = 1 ] || fail "the daemon started the hack $starts times: $(grep forked "$log")"
pass "activated: after 20 s the animation is still on the screen, started once"

as_user xscreensaver-command -deactivate >/dev/null
wait_until 5 user_saver_gone || fail "copies left 5 s after deactivation: $(user_saver_pids)"
pass "deactivated: no copy of the program is left"
