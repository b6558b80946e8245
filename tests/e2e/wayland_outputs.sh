#!/usr/bin/env bash
# What the compositor does to the saver's outputs: on a scaled output the
# animation draws in the output's own pixels; an output that goes away takes
# only its own animation with it, and one that comes back is covered again;
# the compositor going away ends the saver with one line and status 1.
source "$(dirname "$0")/wayland_session.bash"

start_sway
swaymsg -q create_output
wait_until 10 bash -c "swaymsg -t get_outputs | grep -q HEADLESS-2" || fail "no second output"

# Scaled by two, one circle of radius 100 with a one-pixel pen covers about
# 2 * pi * 100 of the output's pixels (drawn at the logical size and
# magnified it would cover four times as many). The rule lets a circle run
# up to half its radius past an edge, so at a corner as little as a third
# of the outline may be on the output.
swaymsg -q output HEADLESS-1 scale 2
write_store Init=Initialized Rule=Standard DrawMode=1 OverDraw=0 ChangeMode=3 Number=1 Diameter=100 LineWidth=1 Speed=20
start_saver /s
wait_until 10 covered HEADLESS-1 || fail "the scaled output is not covered (stderr: $(cat "$WORK/saver.err"))"
sleep 0.5
shot HEADLESS-1 "$WORK/scaled.ppm"
[ "$(head -c 20 "$WORK/scaled.ppm" | sed -n 2p)" = "1280 720" ] || fail "the shot is not in the output's pixels"
drawn=$((1280 * 720 - $(screen_stat "$WORK/scaled.ppm" black)))
((drawn > 150 && drawn < 1000)) || fail "scaled: the circle covers $drawn pixels"
pass "scaled output: drawn in its own pixels, a 1-pixel outline covers $drawn of them"

# A lone circle can come back to the same place, so "animating" is judged
# on several from here on.
key_to_saver
wait_exit "$SAVER_PID" 10
[ "$EXIT_STATUS" = 0 ] || fail "key: status $EXIT_STATUS"
write_store Init=Initialized Rule=Standard DrawMode=1 OverDraw=0 ChangeMode=1 Number=6 Diameter=60 LineWidth=3 Speed=20 \
    RStep=11 GStep=13 BStep=17
start_saver /s
wait_until 10 covered HEADLESS-2 || fail "the second output is not covered"

# An output disabled: its surface closed, its global gone; the other keeps
# animating. Enabled again, it gets a surface and an animation.
swaymsg -q output HEADLESS-2 disable
sleep 1
running "$SAVER_PID" || fail "disabling an output ended the saver (stderr: $(cat "$WORK/saver.err"))"
animating HEADLESS-1 || fail "the remaining output stopped animating"
swaymsg -q output HEADLESS-2 enable
wait_until 10 covered HEADLESS-2 || fail "the output enabled again is not covered"
animating HEADLESS-2 || fail "the output enabled again does not animate"
pass "an output going away takes only its own animation; back again, it is covered"

# The compositor ends.
kill "$SWAY_PID"
wait_exit "$SAVER_PID" 10
[ "$EXIT_STATUS" = 1 ] || fail "compositor gone: status $EXIT_STATUS"
[ "$(wc -l <"$WORK/saver.err")" = 1 ] && grep -q "^pellexsaver: lost the connection to the Wayland compositor" "$WORK/saver.err" ||
    fail "compositor gone: stderr: $(cat "$WORK/saver.err")"
pass "the compositor gone: one line, status 1 ($(cat "$WORK/saver.err"))"
