#!/usr/bin/env bash
# Preview from the settings dialog: edit two entries, choose Preview, see the
# saver run with them on both monitors, press a key, and find the dialog
# back with the entries as they were and the settings file untouched.
source "$(dirname "$0")/x11_session.bash"

start_x 2048x768
xrandr --setmonitor LEFT 1024/271x768/203+0+0 screen >/dev/null
xrandr --setmonitor RIGHT 1024/271x768/203+1024+0 none >/dev/null
write_store Init=Initialized LineWidth=3 Diameter=40 Speed=20 Number=3 Rule=Chase DrawMode=1 ChangeMode=3 \
    RStep=3 GStep=5 BStep=7 OverDraw=0 ChangeAngle=0
cp "$STORE" "$WORK/store.before"

start_saver /c
wait_until 10 saver_window || fail "no dialog appeared (stderr: $(cat "$WORK/saver.err"))"
dialog=$(saver_window)
timeout 10 xdotool windowactivate --sync "$dialog" || true
# 96 dpi: the controls' places are their twips divided by 15, below the
# menu bar; the form is the bottom 278 pixels of the window.
height=$(xwininfo -id "$dialog" | sed -n 's/^ *Height: *//p')
top=$((height - 278))

# The second caption on the menu bar, found on the window's picture: the
# centre of the second run of dark columns in the bar.
menu_item_x() {
    import -window "$dialog" -depth 8 "ppm:$WORK/dialog.ppm"
    python3 - "$WORK/dialog.ppm" "$top" <<'PY'
import re, sys
data = open(sys.argv[1], "rb").read()
header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
w, bar, px = int(header.group(1)), int(sys.argv[2]), data[header.end():]
dark = [any(max(px[(y * w + x) * 3:(y * w + x) * 3 + 3]) < 110 for y in range(2, bar - 2)) for x in range(w)]
runs, start = [], None
for x, d in enumerate(dark + [False] * 8):
    if d:
        if start is None:
            start = x
        gap, end = 0, x
    elif start is not None:
        gap += 1
        if gap >= 8:
            runs.append((start + end) // 2)
            start = None
print(runs[1] if len(runs) > 1 else -1)
PY
}
# The white background (Xor) and seven circles.
xdotool mousemove --sync --window "$dialog" 88 $((top + 219)) click 1
xdotool mousemove --sync --window "$dialog" 200 $((top + 50)) click 1
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 50 "7"

preview_x=$(menu_item_x)
((preview_x > 0)) || fail "no second entry on the menu bar"
xdotool mousemove --sync --window "$dialog" "$preview_x" $((top / 2)) click 1

# The saver covers both monitors on white, and moves.
covered_in_white() {
    screenshot "$WORK/preview.ppm"
    (($(screen_stat "$WORK/preview.ppm" white 0 0 1024 768) > 1024 * 768 / 2)) &&
        (($(screen_stat "$WORK/preview.ppm" white 1024 0 1024 768) > 1024 * 768 / 2))
}
wait_until 10 covered_in_white || fail "Preview did not cover both monitors in white (stderr: $(cat "$WORK/saver.err"))"
sleep 0.5
screenshot "$WORK/preview2.ppm"
moved=$(python3 "$E2E_DIR/screen.py" diff "$WORK/preview.ppm" "$WORK/preview2.ppm")
((moved > 0)) || fail "the preview does not move"
pass "Preview runs the saver on white over both monitors"

# A key ends the preview, not the program; nothing reached the dialog's boxes.
wait_until 10 keyboard_grabbed || fail "the preview did not take the keyboard"
xdotool key 5
back_to_dialog() {
    screenshot "$WORK/back.ppm"
    (($(screen_stat "$WORK/back.ppm" white) < SCREEN_W * SCREEN_H / 10))
}
wait_until 10 back_to_dialog || fail "the preview did not end on a key"
running "$SAVER_PID" || fail "the program ended with the preview"
xwininfo -id "$dialog" | grep -q 'Map State: IsViewable' || fail "the dialog is not shown after the preview"
cmp -s "$WORK/store.before" "$STORE" || fail "the preview changed the settings file"
pass "a key ends the preview; the dialog is back and the settings file untouched"

# OK stores the entries as they were before the preview.
xdotool mousemove --sync --window "$dialog" 44 $((top + 260)) click 1
wait_exit "$SAVER_PID" 10
[ "$EXIT_STATUS" = 0 ] || fail "the program exited with $EXIT_STATUS: $(cat "$WORK/saver.err")"
grep -qx 'Number=7' "$STORE" || fail "Number is not 7 after OK: $(cat "$STORE")"
grep -qx 'DrawMode=2' "$STORE" || fail "DrawMode is not 2 after OK: $(cat "$STORE")"
pass "the entries made before the preview are kept"
