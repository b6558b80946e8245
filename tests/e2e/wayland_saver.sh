#!/usr/bin/env bash
# Under a Wayland compositor with the layer shell, /s covers every output
# above every window, each output with its own animation, the pointer hidden;
# an output added while it runs is covered too. A key ends it, and so does a
# pointer move in both directions, not one along a single axis. SIGUSR1
# starts the animations afresh; SIGTERM ends the saver with status 0, and
# the statistics hold one line per output.
source "$(dirname "$0")/wayland_session.bash"

start_sway xwayland
swaymsg -q create_output
wait_until 10 bash -c "swaymsg -t get_outputs | grep -q HEADLESS-2" || fail "no second output"
write_store Init=Initialized Rule=Standard DrawMode=1 OverDraw=0 ChangeMode=3 Number=4 Diameter=60 LineWidth=3 Speed=20

# Another program's window fills the first output: red all over.
swaymsg -q exec "DISPLAY=$X_DISPLAY xlogo -bg red -fg red"
red_window() {
    shot HEADLESS-1 "$WORK/window.ppm" && (($(screen_stat "$WORK/window.ppm" colored) > 900000 / 2))
}
wait_until 20 red_window || fail "the red window did not show"
start_pointer
swaymsg -q seat - cursor set 400 300
# The pointer's white shows over the window (so the check below can see it).
grim -c -t ppm "$WORK/cursor.ppm"
(($(screen_stat "$WORK/cursor.ppm" white 396 296 24 24) > 0)) || fail "no pointer drawn over the window"

start_saver /s
wait_until 10 covered HEADLESS-1 || fail "the first output is not covered (stderr: $(cat "$WORK/saver.err"))"
wait_until 10 covered HEADLESS-2 || fail "the second output is not covered"
shot HEADLESS-1 "$WORK/over-window.ppm"
(($(screen_stat "$WORK/over-window.ppm" colored) < 20000)) || fail "the window shows through the saver"
for output in HEADLESS-1 HEADLESS-2; do animating "$output" || fail "$output does not animate"; done
pass "both outputs covered and animating, the window below hidden"

# With the cursor drawn in, no white of the pointer where it is.
grim -c -t ppm "$WORK/cursor.ppm"
(($(screen_stat "$WORK/cursor.ppm" white 396 296 24 24) == 0)) || fail "the pointer shows over the saver"
pass "pointer hidden"

swaymsg -q create_output
wait_until 10 covered HEADLESS-3 || fail "the output added later is not covered"
animating HEADLESS-3 || fail "the output added later does not animate"
pass "an output added while running is covered and animates"

# Along one axis, however far, and across to the second output: still up.
for move in "40 0" "40 0" "600 0"; do
    swaymsg -q seat - cursor move $move
    sleep 0.3
    running "$SAVER_PID" || fail "a move along x ($move) ended the saver"
done
swaymsg -q seat - cursor move 30 30
wait_exit "$SAVER_PID" 10
[ "$EXIT_STATUS" = 0 ] || fail "a move in both directions: status $EXIT_STATUS"
[ ! -s "$WORK/saver.err" ] || fail "stderr: $(cat "$WORK/saver.err")"
pass "moves along one axis keep the saver, one in both directions ends it with status 0"

start_saver /s
wait_until 10 covered HEADLESS-1 || fail "not covered again"
key_to_saver
wait_exit "$SAVER_PID" 10
[ "$EXIT_STATUS" = 0 ] || fail "a key: status $EXIT_STATUS"
wait_until 5 red_window || fail "the window did not come back"
pass "a key ends the saver with status 0; the window shows again"

PELLEXSAVER_STATS="$WORK/stats" start_saver /s
wait_until 10 covered HEADLESS-1 || fail "not covered for the signals"
kill -USR1 "$SAVER_PID"
sleep 0.5
running "$SAVER_PID" || fail "SIGUSR1 ended the saver (stderr: $(cat "$WORK/saver.err"))"
animating HEADLESS-2 || fail "no animation after SIGUSR1"
kill -TERM "$SAVER_PID"
wait_exit "$SAVER_PID" 5
[ "$EXIT_STATUS" = 0 ] || fail "SIGTERM: status $EXIT_STATUS"
outputs=$(output_names | wc -l)
[ "$(wc -l <"$WORK/stats")" = "$outputs" ] || fail "stats for $outputs outputs: $(cat "$WORK/stats")"
pass "SIGUSR1 starts afresh and goes on; SIGTERM ends with status 0 and one statistics line per output"
