#!/usr/bin/env bash
# A stored setting that is no number, or a settings file that cannot be read,
# ends the saver before any window is mapped: a one-line message naming the
# problem on standard error, status 1, the pointer visible.
source "$(dirname "$0")/x11_session.bash"

start_x 1024x768
xdotool mousemove 500 400
# Every window mapped from now on shows up in this log.
xev -root -event substructure >"$WORK/xev.log" 2>&1 &
STARTED_PIDS+=($!)
wait_until 5 test -s "$WORK/xev.log" || true

good=(Init=Initialized Rule=Standard DrawMode=1 Number=5 Diameter=10 LineWidth=3 Speed=20 RStep=11 GStep=13 BStep=17
      OverDraw=1 ChangeMode=1)

# KEY=TEXT: the store holds good values but this one; the message must name
# the key and the text.
for bad in Speed=fast Diameter=ten LineWidth=40000 Number=1e9 ChangeMode= DrawMode=0x1 RStep=1,5 ChangeAngle=abc; do
    key=${bad%%=*}
    text=${bad#*=}
    others=()
    for entry in "${good[@]}"; do [ "${entry%%=*}" = "$key" ] || others+=("$entry"); done
    write_store "${others[@]}" "$bad"
    start_saver /s
    wait_exit "$SAVER_PID" 10
    [ "$EXIT_STATUS" = 1 ] || fail "$bad: status $EXIT_STATUS"
    [ "$(wc -l <"$WORK/saver.err")" = 1 ] || fail "$bad: message is not one line: $(cat "$WORK/saver.err")"
    grep -q "$key" "$WORK/saver.err" && grep -qF "\"$text\"" "$WORK/saver.err" ||
        fail "$bad: message does not name the key and its text: $(cat "$WORK/saver.err")"
    pointer_shown || fail "$bad: the pointer is not visible"
done
pass "a bad setting gives one line naming key and text, status 1"
echo "  for example: $(cat "$WORK/saver.err")"

# Text that would clear the terminal and set its title reaches it escaped.
write_store "${good[@]}" $'Speed=\e]0;X\a\e[2J\xc2\x9b2J'
start_saver /s
wait_exit "$SAVER_PID" 10
[ "$EXIT_STATUS" = 1 ] || fail "a hostile setting: status $EXIT_STATUS"
! LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f\x80-\x9f]' "$WORK/saver.err" ||
    fail "a hostile setting: control characters reach the terminal: $(od -c "$WORK/saver.err" | head -5)"
grep -qF '"\x1b]0;X\x07\x1b[2J\x9b2J"' "$WORK/saver.err" || fail "a hostile setting: $(cat -v "$WORK/saver.err")"
pass "control characters in a quoted value are shown escaped: $(cat "$WORK/saver.err")"

# A settings file the store cannot read: one that is not INI, a folder.
check_unreadable_store() {
    start_saver /s
    wait_exit "$SAVER_PID" 10
    [ "$EXIT_STATUS" = 1 ] || fail "$1: status $EXIT_STATUS"
    [ "$(wc -l <"$WORK/saver.err")" = 1 ] || fail "$1: message is not one line: $(cat "$WORK/saver.err")"
    grep -qF "$STORE" "$WORK/saver.err" || fail "$1: the message does not name the file: $(cat "$WORK/saver.err")"
    pointer_shown || fail "$1: the pointer is not visible"
    echo "  for example: $(cat "$WORK/saver.err")"
}
printf '[Setting]\nthis line is no setting\n' >"$STORE"
check_unreadable_store "a file that is not INI"
rm -f "$STORE"
mkdir -p "$STORE"
check_unreadable_store "a folder in place of the file"
rmdir "$STORE"
# 300 MB that take no disk (sparse): refused before reading, in well under the minute a whole read takes.
truncate -s 300M "$STORE"
started=$SECONDS
check_unreadable_store "a file of 300 MB"
((SECONDS - started < 10)) || fail "a file of 300 MB took $((SECONDS - started)) s to refuse"
grep -qF "1 MiB" "$WORK/saver.err" || fail "a file of 300 MB: the limit is not named: $(cat "$WORK/saver.err")"
rm -f "$STORE"
pass "a settings file that cannot be read gives a message naming it, status 1"

sleep 0.2
! grep -q MapNotify "$WORK/xev.log" || fail "a window was mapped: $(grep -A2 MapNotify "$WORK/xev.log")"
pass "no window was shown"

# The watch itself works: a good start is seen mapping its window.
rm -rf "$STORE"
write_store "${good[@]}"
start_saver /s
wait_for_saver_window
wait_until 5 grep -q MapNotify "$WORK/xev.log" || fail "the map watch saw nothing"
xdotool key space
wait_exit "$SAVER_PID" 10
