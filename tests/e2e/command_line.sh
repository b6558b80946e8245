#!/usr/bin/env bash
# The argument text after the program's name is compared whole, exactly and
# with case. Texts that only resemble a mode show nothing and end at once;
# "/S" runs the saver like "/s". Words beginning with "-" are options: help,
# version, or a usage error; without a display every mode says so and ends.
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

# The options and the failures before any window: status, and the first line
# of standard output or standard error.
check_line() {
    local expected_status=$1 stream=$2 expected_line=$3
    shift 3
    local status=0
    "$@" >"$WORK/out" 2>"$WORK/err" </dev/null || status=$?
    local line
    line=$(head -n 1 "$WORK/$stream")
    [ "$status" = "$expected_status" ] || fail "[$*]: status $status, not $expected_status"
    [ "$line" = "$expected_line" ] || fail "[$*]: first line of std$stream is [$line], not [$expected_line]"
}
usage="usage: pellexsaver [/s | /c | -root | -window-id ID | --help | --version] [SETTING OPTIONS]"
check_line 0 out "$usage" "$SAVER" --help
check_line 0 out "$usage" "$SAVER" -h
version=$(sed -n 's/^project(pellexsaver VERSION \([0-9.]*\).*/\1/p' "$PELLEX_SOURCE_DIR/CMakeLists.txt")
check_line 0 out "pellexsaver $version" "$SAVER" --version
check_line 2 err 'pellexsaver: unknown option "--bogus"' "$SAVER" --bogus
check_line 2 err 'pellexsaver: unknown option "-display"' "$SAVER" -display "$DISPLAY" /s
check_line 2 err 'pellexsaver: not a window id: "abc"' "$SAVER" -window-id abc
check_line 2 err 'pellexsaver: not a window id: "0"' "$SAVER" --window-id=0
check_line 0 err "" "$SAVER" /p 1234
for args in /s /c -root "-window-id 0x400001"; do
    check_line 1 err "pellexsaver: cannot open display (DISPLAY is not set)" env -u DISPLAY "$SAVER" $args
    check_line 1 err "pellexsaver: cannot open display :999" env DISPLAY=:999 "$SAVER" $args
done
[ "$(sed -n 2p "$WORK/err")" = "" ] || fail "no display: more than one line: $(cat "$WORK/err")"
pass "--help, --version, usage errors and a missing display: status and first line"

# Every mode and option is in the help.
"$SAVER" --help >"$WORK/help"
for word in /s /c -root -window-id --help --version --xscreensaver-add --rule --speed --number --diameter \
    --line-width --change-mode --steps --draw-mode --trails --change-angle; do
    grep -qe "$word" "$WORK/help" || fail "the help does not mention $word"
done
pass "the help names every mode and option"

# Every option that XScreenSaver's settings tool may pass, as its
# description declares them (numbers at their defaults), is taken.
xml="$PELLEX_SOURCE_DIR/data/xscreensaver/pellexsaver.xml"
count=$(xmllint --xpath 'count(//*[@arg or @arg-set or @arg-unset])' "$xml")
[ "$count" -ge 20 ] || fail "the hack's description declares only $count options"
for ((i = 1; i <= count; i++)); do
    node="(//*[@arg or @arg-set or @arg-unset])[$i]"
    words=$(xmllint --xpath "string($node/@arg | $node/@arg-set | $node/@arg-unset)" "$xml")
    words=${words//%/$(xmllint --xpath "string($node/@default)" "$xml")}
    # shellcheck disable=SC2086
    check_line 0 out "pellexsaver $version" "$SAVER" $words --window-id 5 --version
done
pass "every option of the hack's description is taken ($count)"

# A second saver says why it ends; texts that are not a mode stay silent.
start_saver /s
first=$SAVER_PID
wait_for_saver_window
check_line 0 err "pellexsaver: another copy of the saver is running" "$SAVER" /s
check_line 0 err "pellexsaver: another copy of the saver is running" "$SAVER" --speed 5 /s
check_line 0 err "" "$SAVER" /p 1234
xdotool key space
wait_exit "$first" 10
pass "a second saver ends with one line and status 0"

# Setting options: a bad value gets the words of the same stored value, and
# status 1, before any window shows.
write_store Init=Initialized Speed=fast
"$SAVER" /s >/dev/null 2>"$WORK/stored.err" && fail "a stored Speed of fast ran"
write_store Init=Initialized
root_id=$(xwininfo -root | awk '/Window id/ { print $4 }')
for args in "--speed fast /s" "--root --speed fast" "--speed=fast --window-id $root_id --root"; do
    # shellcheck disable=SC2086
    check_line 1 err "$(cat "$WORK/stored.err")" "$SAVER" $args
done
grep -q "Speed=fast" "$STORE" && fail "an option reached the store"
pass "a setting option that does not convert: the stored value's words, status 1"
