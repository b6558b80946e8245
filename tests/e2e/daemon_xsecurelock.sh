#!/usr/bin/env bash
# As xsecurelock's saver module (XSECURELOCK_SAVER naming the module the
# package ships, libexec/xsecurelock/saver_pellexsaver): while the screen is locked the animation is
# on the screen and still there 20 s later, started once; when the lock ends
# (SIGTERM to xsecurelock, as a forced unlock), no copy is left.
source "$(dirname "$0")/x11_session.bash"

if ! command -v xsecurelock >/dev/null; then
    echo "skip: xsecurelock is not installed"
    exit 77  # CTest counts it as skipped, not passed
fi
start_x 800x600
source "$E2E_DIR/daemon_user.bash"
let_user_in
user_store Init=Initialized Rule=Gravitation DrawMode=1 ChangeMode=1 Number=5 Diameter=10 LineWidth=3 Speed=20 \
    RStep=11 GStep=13 BStep=17 OverDraw=1 ChangeAngle=1

# The module the package ships, laid out beside the program as installed.
module="$USER_DIR/libexec/xsecurelock/saver_pellexsaver"
mkdir -p "$(dirname "$module")"
cp "$PELLEX_BIN_DIR/xsecurelock/saver_pellexsaver" "$module"
chmod 755 "$USER_DIR/libexec" "$(dirname "$module")" "$module"

(cd "$USER_HOME" && as_user XSECURELOCK_SAVER="$module" xsecurelock >"$WORK/xsecurelock.out" 2>&1) &
STARTED_PIDS+=($!)
wait_until 10 user_saver_running || fail "the saver module did not start: $(cat "$WORK/xsecurelock.out")"
first_pids=$(user_saver_pids)
keyboard_grabbed || fail "the screen is not locked"
sleep 20
user_saver_running || fail "the saver module ended: $(cat "$WORK/xsecurelock.out")"
animation_on_screen "locked, after 20 s"
[ "$(user_saver_pids)" = "$first_pids" ] || fail "the module was started again: $first_pids, then $(user_saver_pids)"
pass "locked: after 20 s the animation is still on the screen, started once"

locker=$(marked_pids xsecurelock)
[ -n "$locker" ] || fail "xsecurelock is not running"
kill -TERM $locker
wait_until 5 user_saver_gone || fail "copies left 5 s after the lock ended: $(user_saver_pids)"
pass "unlocked: no copy of the program is left"
