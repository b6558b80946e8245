#!/usr/bin/env bash
# One running saver per user: while the saver runs, a second saver (or a text
# that is no mode) ends at once; a copy that was killed does not block the
# next; of two copies started at the same moment exactly one runs. The
# settings dialog and the saver do not exclude each other; two dialogs do.
source "$(dirname "$0")/x11_session.bash"

start_x 1024x768
write_store Init=Initialized Rule=Standard DrawMode=1 Number=5 Diameter=10 LineWidth=3 Speed=20

start_saver /s
first=$SAVER_PID
wait_for_saver_window
for args in /s /S x "/p 1234"; do
    if [ -n "$args" ]; then start_saver $args; else start_saver; fi
    wait_exit "$SAVER_PID" 10
    [ "$EXIT_STATUS" = 0 ] || fail "second copy [$args]: status $EXIT_STATUS"
done
running "$first" || fail "the first copy ended"
saver_windows=$(xwininfo -root -tree | grep '"pellexsaver": ("pellexsaver"' || true)
[ "$(echo "$saver_windows" | grep -c .)" = 1 ] || fail "not one saver window: $saver_windows"
pass "a second saver ends at once with status 0"

# The dialog opens while the saver runs...
"$SAVER" /c >"$WORK/dialog.out" 2>&1 &
dialog=$!
STARTED_PIDS+=("$dialog")
wait_until 10 saver_window "$dialog" || fail "the dialog did not open while the saver ran: $(cat "$WORK/dialog.out")"
xdotool key space
wait_exit "$first" 10
# ...and the saver starts while the dialog is open; a second dialog does not.
start_saver /s
wait_for_saver_window
"$SAVER" /c >"$WORK/dialog2.out" 2>&1 &
second_dialog=$!
wait_exit "$second_dialog" 10
[ "$EXIT_STATUS" = 0 ] || fail "a second dialog: status $EXIT_STATUS"
grep -qx "pellexsaver: the settings dialog is open already" "$WORK/dialog2.out" ||
    fail "a second dialog said: $(cat "$WORK/dialog2.out")"
xdotool key space
wait_exit "$SAVER_PID" 10
[ "$EXIT_STATUS" = 0 ] || fail "the saver beside the dialog: status $EXIT_STATUS"
kill "$dialog"
wait_exit "$dialog" 10
start_saver /s
first=$SAVER_PID
wait_for_saver_window
pass "the saver and the dialog run side by side; a second dialog ends with status 0"

# A killed copy leaves its lock file behind, but not the lock.
kill -KILL "$first"
wait_exit "$first" 10
[ -e "$XDG_RUNTIME_DIR/pellexsaver.lock" ] || fail "no lock file in the runtime directory"
start_saver /s
wait_for_saver_window
xdotool key space
wait_exit "$SAVER_PID" 10
[ "$EXIT_STATUS" = 0 ] || fail "the copy after a killed one: status $EXIT_STATUS"
pass "a killed copy does not block the next start"

# Two at the same moment.
for round in 1 2 3; do
    start_saver /s
    a=$SAVER_PID
    start_saver /s
    b=$SAVER_PID
    wait_until 10 saver_window "$a" || wait_until 10 saver_window "$b" || fail "round $round: no saver came up"
    sleep 0.5
    alive=0
    running "$a" && alive=$((alive + 1))
    running "$b" && alive=$((alive + 1))
    [ "$alive" = 1 ] || fail "round $round: $alive copies run"
    xdotool key space
    wait_exit "$a" 10
    [ "$EXIT_STATUS" = 0 ] || fail "round $round: status $EXIT_STATUS"
    wait_exit "$b" 10
    [ "$EXIT_STATUS" = 0 ] || fail "round $round: status $EXIT_STATUS"
done
pass "of two copies started together exactly one runs"

# Without a usable runtime directory the lock goes to a folder of the cache
# directory, made private if it is not, and still holds.
chmod 755 "$XDG_RUNTIME_DIR"
mkdir -p -m 755 "$XDG_CACHE_HOME/PellexSaver"
start_saver /s
first=$SAVER_PID
wait_for_saver_window
start_saver /s
wait_exit "$SAVER_PID" 10
running "$first" || fail "the first copy ended"
[ "$(stat -c %a "$XDG_CACHE_HOME/PellexSaver")" = 700 ] || fail "the fallback lock folder is not private"
ls "$XDG_CACHE_HOME/PellexSaver"/pellexsaver-*.lock >/dev/null || fail "no lock file in the fallback folder"
xdotool key space
wait_exit "$first" 10
pass "without a private runtime directory the lock lives in a private cache folder"
