#!/usr/bin/env bash
# Idle tools such as xss-lock start the saver just when the X server's own
# screen saver comes on, which maps a window above every other. The saver
# turns that off, so that its animation is what the screen shows.
source "$(dirname "$0")/x11_session.bash"

start_x 1024x768
write_store Init=Initialized Rule=Standard DrawMode=1 OverDraw=0 ChangeMode=3 Number=20 Diameter=40 LineWidth=3 Speed=20
xsetroot -solid red
# The server's saver, when on, shows the red root pattern over everything.
xset s noblank
xset s expose
xset s 4 0

server_saver_on() {
    screenshot "$WORK/screen.ppm"
    [ "$(screen_stat "$WORK/screen.ppm" black)" = 0 ]
}
xlogo -geometry 1024x768+0+0 -bg black >/dev/null 2>&1 &
STARTED_PIDS+=($!)
wait_until 10 xdotool search --onlyvisible --classname xlogo || fail "the normal window did not appear"
wait_until 15 server_saver_on || fail "the server's screen saver did not come on"

start_saver /s
wait_for_saver_window
sleep 0.5
screenshot "$WORK/saver.ppm"
black=$(screen_stat "$WORK/saver.ppm" black)
colored=$(screen_stat "$WORK/saver.ppm" colored)
((black > 300000 && colored > 500)) || fail "the saver is hidden: $black black and $colored coloured pixels"
pass "the saver turns the server's screen saver off and shows above it"
xdotool key space
wait_exit "$SAVER_PID" 10
[ "$EXIT_STATUS" = 0 ] || fail "status $EXIT_STATUS"
