#!/usr/bin/env bash
# The settings dialog end to end: "pellexsaver /c" on a private X server,
# type a new width, press OK, and read the settings file it leaves.
source "$(dirname "$0")/x11_session.bash"
for tool in Xvfb openbox xdotool xprop xwininfo; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done
write_store Init=Initialized LineWidth=3 Speed=20 Rule=Chase DrawMode=2

# 96 dpi: the dialog's places below are its twips divided by 15.
XVFB_EXTRA_ARGS="-dpi 96" start_x 1024x768

"$SAVER" /c >"$WORK/app.log" 2>&1 &
app=$!
STARTED_PIDS+=("$app")
find_dialog() { xdotool search --pid "$app" 2>/dev/null | head -n1 | grep .; }
is_viewable() { xwininfo -id "$1" | grep -q 'Map State: IsViewable'; }
wait_until 15 find_dialog || fail "no dialog window appeared: $(cat "$WORK/app.log")"
win=$(find_dialog)
wait_until 10 is_viewable "$win" || fail "the dialog window was never shown"
title=$(xdotool getwindowname "$win")
[ "$title" = "スクリーンセーバーの設定" ] || fail "window title is \"$title\""
# Fixed size, and a dialog transient for the program, which task bars leave out.
hints=$(xprop -id "$win" WM_NORMAL_HINTS _NET_WM_WINDOW_TYPE WM_TRANSIENT_FOR)
min=$(sed -n 's/.*minimum size: *//p' <<<"$hints")
max=$(sed -n 's/.*maximum size: *//p' <<<"$hints")
if [ -z "$min" ] || [ "$min" != "$max" ] || ! grep -q _NET_WM_WINDOW_TYPE_DIALOG <<<"$hints" ||
    ! grep -q 'WM_TRANSIENT_FOR(WINDOW): window id' <<<"$hints"; then
    fail "the dialog window is not a fixed-size transient dialog: $hints"
fi
timeout 10 xdotool windowactivate --sync "$win" || true
height=$(xwininfo -id "$win" | sed -n 's/^ *Height: *//p')
# The controls' area is the bottom 278 pixels of the window, below the menu
# bar; clicks are placed relative to the window.
top=$((height - 278))

# Width box: the text part of the box at 48,8 (57x20 with its arrow button).
xdotool mousemove --sync --window "$win" 64 $((top + 18)) click 1
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 50 "7"
# OK at 8,248 (73x25).
xdotool mousemove --sync --window "$win" 44 $((top + 260)) click 1

# The program is our child: until it is waited for, an ended one is a zombie.
has_ended() { local state; state=$(ps -o stat= -p "$app" || true); [[ -z "$state" || "$state" == Z* ]]; }
wait_until 10 has_ended || fail "the program did not end after OK"
status=0
wait "$app" || status=$?
unset 'STARTED_PIDS[-1]'  # reaped: its id may be reused
[ "$status" -eq 0 ] || fail "the program exited with $status: $(cat "$WORK/app.log")"

expected='[Setting]
Init=Initialized
LineWidth=7
Speed=20
Rule=Chase
DrawMode=2
Diameter=1
Number=1
RStep=1
GStep=1
BStep=1
OverDraw=1
ChangeAngle=1
ChangeMode=1'
# Compare the [Setting] keys regardless of their order in the file.
actual_sorted=$(sed -n '/^\[Setting\]/,/^\[/{/=/p}' "$STORE" | sort)
expected_sorted=$(printf '%s\n' "$expected" | grep = | sort)
if [ "$actual_sorted" != "$expected_sorted" ]; then
    fail "the settings file holds:
$(cat "$STORE")
expected these keys:
$expected_sorted"
fi
echo "PASS: OK stored the typed width and every other setting as shown"
