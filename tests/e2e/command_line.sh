#!/usr/bin/env bash
# The argument text after the program's name is compared whole, exactly and
# with case. Texts that only resemble a mode show nothing and end at once;
# "/S" runs the saver like "/s".
source "$(dirname "$0")/x11_session.bash"

start_x 1024x768
write_store Init=Initialized Rule=Standard DrawMode=1 Number=5 Diameter=10 LineWidth=3 Speed=20

# The words after the program's name are joined with single blanks, so these
# argument lists give the texts "/p 1234", "/c:1", "/s ", "x", "/s /s",
# "/s x", " /s", "/c 1", "/sx" and "/s" followed by a blank.
check_nothing_happens() {
    start_saver "$@"
    wait_exit "$SAVER_PID" 10
    [ "$EXIT_STATUS" = 0 ] || fail "arguments [$*]: status $EXIT_STATUS"
    [ ! -s "$WORK/saver.err" ] || fail "arguments [$*]: printed $(cat "$WORK/saver.err")"
    ! xwininfo -root -tree | grep -q pellexsaver || fail "arguments [$*]: a window was made"
}
check_nothing_happens /p 1234
check_nothing_happens /c:1
check_nothing_happens "/s "
check_nothing_happens x
check_nothing_happens /s /s
check_nothing_happens /s x
check_nothing_happens " /s"
check_nothing_happens /c 1
check_nothing_happens /sx
check_nothing_happens /s ""
check_nothing_happens -display "$DISPLAY" /s
pass "texts that are not a mode end at once with status 0 and show nothing"

for arg in /s /S; do
    start_saver "$arg"
    wait_for_saver_window
    xdotool key space
    wait_exit "$SAVER_PID" 10
    [ "$EXIT_STATUS" = 0 ] || fail "$arg: status $EXIT_STATUS"
done
pass "/s and /S run the saver"

# "/c", "/C" and no argument open the settings dialog: a window of the
# process appears and stays until it is closed.
for args in /c /C ""; do
    if [ -n "$args" ]; then start_saver "$args"; else start_saver; fi
    wait_until 10 saver_window || fail "arguments [$args]: no settings window (stderr: $(cat "$WORK/saver.err"))"
    running "$SAVER_PID" || fail "arguments [$args]: the program ended with its dialog open"
    kill "$SAVER_PID"
    wait_exit "$SAVER_PID" 10
done
pass "/c, /C and no argument open the settings dialog"
