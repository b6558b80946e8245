#!/usr/bin/env bash
# The README's saver-then-lock recipe for sway: swayidle starts the saver
# when the session is idle; the key that ends the saver brings up the lock
# (swaylock), so the desktop shows only after unlocking.
source "$(dirname "$0")/wayland_session.bash"

if ! command -v swayidle >/dev/null || ! command -v swaylock >/dev/null; then
    echo "skip: swayidle or swaylock is not installed"
    exit 0
fi
start_sway
write_store Init=Initialized Rule=Standard DrawMode=1 OverDraw=1 ChangeMode=1 Number=5 Diameter=20 LineWidth=3 Speed=20

# The recipe, with seconds instead of minutes, the program of this build and
# a white lock that a screenshot tells from the saver.
swayidle -w timeout 2 "$SAVER /s; swaylock -f -c ffffff" >"$WORK/swayidle.log" 2>&1 &
STARTED_PIDS+=($!)
saver_pid() { pgrep -f "^$SAVER /s$" | head -n 1 | grep .; }
wait_until 10 saver_pid || fail "swayidle did not start the saver: $(cat "$WORK/swayidle.log")"
SAVER_PID=$(saver_pid)
STARTED_PIDS+=("$SAVER_PID")
wait_until 10 covered HEADLESS-1 || fail "the saver does not cover the output"
animating HEADLESS-1 || fail "the saver does not animate"
pass "idle: swayidle starts the saver, which covers the output"

key_to_saver
not_running "$SAVER_PID" || fail "a key did not end the saver"
locked() { shot HEADLESS-1 "$WORK/lock.ppm" && (($(screen_stat "$WORK/lock.ppm" white) > 1280 * 720 * 9 / 10)); }
wait_until 15 locked || fail "no lock after the saver: $(cat "$WORK/swayidle.log")"
# swaylock -f leaves swayidle once locked; it ends with sway.
pass "the key that ends the saver brings up the lock"
