#!/usr/bin/env bash
# The saver holds its picture once: in the shared memory the X server reads,
# with no second copy in the process and no Qt library linked or mapped; a
# part of the window that another window uncovered is repainted from it.
source "$(dirname "$0")/x11_session.bash"

start_x 1920x1080
write_store Init=Initialized Rule=Standard DrawMode=2 Number=3 Diameter=10 LineWidth=3 Speed=5
start_saver /s
wait_for_saver_window
sleep 1

qt_linked=$(ldd "$SAVER" | grep -i qt || true)
[ -z "$qt_linked" ] || fail "the program links Qt: $qt_linked"
qt_mapped=$(grep -i 'libqt' "/proc/$SAVER_PID/maps" || true)
[ -z "$qt_mapped" ] || fail "the running saver maps Qt: $(echo "$qt_mapped" | head -n 3)"
pass "no Qt library linked by the program or mapped by the running saver"

frame_kb=$((1920 * 1080 * 4 / 1024))
kb() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$SAVER_PID/status"; }
shmem=$(kb RssShmem) anon=$(kb RssAnon)
((shmem >= frame_kb * 9 / 10 && shmem < frame_kb * 3 / 2)) ||
    fail "shared memory holds $shmem kB for a frame of $frame_kb kB"
((anon < frame_kb)) || fail "$anon kB of private memory: a second copy of the $frame_kb kB frame?"
pass "one frame, in shared memory ($shmem kB shared, $anon kB private)"

# A window over the whole screen comes and goes: what it covered must come
# back from the saver's buffer, not stay black.
xrefresh -black
sleep 0.5
screenshot "$WORK/after.ppm"
black=$(screen_stat "$WORK/after.ppm" black)
((black < 1920 * 1080 / 100)) || fail "$black black pixels after the saver was uncovered"
pass "an uncovered saver is repainted ($black black pixels)"

xdotool key space
wait_exit "$SAVER_PID" 5
[ "$EXIT_STATUS" = 0 ] || fail "status $EXIT_STATUS"
