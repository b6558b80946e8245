#!/usr/bin/env bash
# The saver can always be dismissed: a key or a move ends it within a second
# also when one tick takes seconds (a hand-edited Speed of 32767), and on a
# screen it cannot draw on it ends with one clear line and status 1 (or
# draws and ends on a key), also with its standard error on a full pipe that
# nobody reads.
source "$(dirname "$0")/x11_session.bash"

start_x 1024x768

# ends_within_a_second WHAT COMMAND...: the input COMMAND makes ends the
# running saver within a second of it (counted from when COMMAND has sent
# it, so that a slow start of xdotool on a busy machine does not count).
ends_within_a_second() {
    local what=$1 t0 elapsed_ms
    shift
    "$@"
    t0=$EPOCHREALTIME
    # The shell's own wait sees the end at once; a watchdog bounds it.
    (sleep 3 && kill "$SAVER_PID" 2>/dev/null) &
    local watchdog=$!
    EXIT_STATUS=0
    wait "$SAVER_PID" || EXIT_STATUS=$?
    elapsed_ms=$(((${EPOCHREALTIME/./} - ${t0/./}) / 1000))
    kill "$watchdog" 2>/dev/null || true
    [ "$EXIT_STATUS" = 0 ] || fail "$what ended the saver with status $EXIT_STATUS"
    ((elapsed_ms < 1000)) || fail "$what ended the saver after $elapsed_ms ms"
    pass "$what ends the saver in $elapsed_ms ms"
}

# A move in both directions made by a device, not a warp: the way a mouse
# moves the pointer.
move_both_ways() { xdotool mousemove_relative 5 0 && sleep 0.1 && xdotool mousemove_relative 7 9; }

# Rule, then what ends it: ticks of seconds each (Billiards about 3 s,
# Explosion about 2 s on a quiet machine).
for case in "Billiards key" "Explosion move"; do
    read -r rule how <<<"$case"
    write_store Init=Initialized Rule="$rule" Speed=32767 Number=20 Diameter=50 LineWidth=5
    start_saver /s
    wait_for_saver_window 60  # the grab may wait for a whole long tick
    sleep 1.5  # well inside the first tick
    running "$SAVER_PID" || fail "$rule at Speed 32767 ended by itself"
    if [ "$how" = key ]; then
        ends_within_a_second "$rule at Speed 32767: a key" xdotool key a
    else
        ends_within_a_second "$rule at Speed 32767: a move in both directions" move_both_ways
    fi
done

# --- An 8-bit screen, which the saver cannot show its colours on.
start_x 800x600 8
write_store Init=Initialized Rule=Standard Number=20 Diameter=40 Speed=20 ChangeMode=3 RStep=11 GStep=13 BStep=17

# A pipe that nobody reads, filled up: a write to it would block for ever.
mkfifo "$WORK/stderr.pipe"
exec {pipe}<>"$WORK/stderr.pipe"
python3 - "$WORK/stderr.pipe" <<'PY'
import os, sys
fd = os.open(sys.argv[1], os.O_WRONLY | os.O_NONBLOCK)
try:
    while True:
        os.write(fd, b"x" * 4096)
except BlockingIOError:
    pass
PY
"$SAVER" /s 2>"$WORK/stderr.pipe" &
SAVER_PID=$!
STARTED_PIDS+=("$SAVER_PID")
deadline=$((SECONDS + 5))
while running "$SAVER_PID" && ((SECONDS < deadline)); do
    [ -n "$(xdotool search --onlyvisible --pid "$SAVER_PID" 2>/dev/null)" ] && break
    sleep 0.1
done
if running "$SAVER_PID"; then
    # It shows a window: it must draw on it, and end on a key.
    sleep 1
    screenshot "$WORK/deep8.ppm"
    colored=$(screen_stat "$WORK/deep8.ppm" colored)
    ((colored > 500)) || fail "8-bit screen: a window with $colored coloured pixels"
    ends_within_a_second "8-bit screen, standard error on a full pipe: a key" xdotool key a
else
    wait_exit "$SAVER_PID" 1
    [ "$EXIT_STATUS" = 1 ] || fail "8-bit screen: status $EXIT_STATUS"
    # Once more with standard error in a file: one line says why.
    start_saver /s
    wait_exit "$SAVER_PID" 5
    [ "$EXIT_STATUS" = 1 ] || fail "8-bit screen: status $EXIT_STATUS"
    [ "$(wc -l <"$WORK/saver.err")" = 1 ] || fail "8-bit screen: the messages are: $(cat "$WORK/saver.err")"
    grep -q "8 bits per pixel" "$WORK/saver.err" || fail "8-bit screen: $(cat "$WORK/saver.err")"
    pass "8-bit screen: status 1 and one line, also with standard error on a full pipe: $(cat "$WORK/saver.err")"
fi
exec {pipe}>&-

# --- The X server goes away under the running saver: one line says so, and
# the status is 1.
start_x 800x600
start_saver /s
wait_for_saver_window
stop_x
wait_exit "$SAVER_PID" 5
[ "$EXIT_STATUS" = 1 ] || fail "a lost display: status $EXIT_STATUS"
[ "$(wc -l <"$WORK/saver.err")" = 1 ] && grep -q "^pellexsaver: .*connection" "$WORK/saver.err" ||
    fail "a lost display: the messages are: $(cat "$WORK/saver.err")"
pass "a lost display: status 1 and one line: $(cat "$WORK/saver.err")"
