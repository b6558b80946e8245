#!/usr/bin/env bash
# The settings dialog end to end: "pellexsaver /c" on a private X server,
# type a new width, press OK, and read the settings file it leaves.
set -euo pipefail

bin="${PELLEX_BIN_DIR:?PELLEX_BIN_DIR must name the build folder}/pellexsaver"
[ -x "$bin" ] || { echo "FAIL: no program at $bin" >&2; exit 1; }
for tool in Xvfb openbox xdotool xprop xwininfo; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

tmp=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$tmp"
}
trap cleanup EXIT

export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_RUNTIME_DIR="$tmp/run"
mkdir -p "$HOME" "$XDG_CONFIG_HOME/PellexSaver" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
ini="$XDG_CONFIG_HOME/PellexSaver/PellexSaver.ini"
printf '[Setting]\nInit=Initialized\nLineWidth=3\nSpeed=20\nRule=Chase\nDrawMode=2\n' >"$ini"

# Polls a command for up to $1 tenths of a second.
wait_for() {
    local tenths=$1; shift
    for ((i = 0; i < tenths; i++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# 96 dpi: the dialog's places below are its twips divided by 15.
Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
pids+=($!)
wait_for 100 test -s "$tmp/display" || { echo "FAIL: Xvfb did not start" >&2; cat "$tmp/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$tmp/display")"
# Openbox runs its start-up command once it manages windows; a window mapped
# before then can stay unmapped.
openbox --sm-disable --startup "touch $tmp/wm-ready" >"$tmp/openbox.log" 2>&1 &
pids+=($!)
wait_for 100 test -e "$tmp/wm-ready" || { echo "FAIL: openbox did not start" >&2; cat "$tmp/openbox.log" >&2; exit 1; }

"$bin" /c >"$tmp/app.log" 2>&1 &
app=$!
pids+=("$app")
find_dialog() { xdotool search --pid "$app" 2>/dev/null | head -n1 | grep .; }
is_viewable() { xwininfo -id "$1" | grep -q 'Map State: IsViewable'; }
wait_for 150 find_dialog || { echo "FAIL: no dialog window appeared" >&2; cat "$tmp/app.log" >&2; exit 1; }
win=$(find_dialog)
wait_for 100 is_viewable "$win" || { echo "FAIL: the dialog window was never shown" >&2; exit 1; }
title=$(xdotool getwindowname "$win")
[ "$title" = "スクリーンセーバーの設定" ] || { echo "FAIL: window title is \"$title\"" >&2; exit 1; }
# Fixed size, and a dialog transient for the program, which task bars leave out.
hints=$(xprop -id "$win" WM_NORMAL_HINTS _NET_WM_WINDOW_TYPE WM_TRANSIENT_FOR)
min=$(sed -n 's/.*minimum size: *//p' <<<"$hints")
max=$(sed -n 's/.*maximum size: *//p' <<<"$hints")
if [ -z "$min" ] || [ "$min" != "$max" ] || ! grep -q _NET_WM_WINDOW_TYPE_DIALOG <<<"$hints" ||
    ! grep -q 'WM_TRANSIENT_FOR(WINDOW): window id' <<<"$hints"; then
    echo "FAIL: the dialog window is not a fixed-size transient dialog:" >&2
    echo "$hints" >&2
    exit 1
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
wait_for 100 has_ended || { echo "FAIL: the program did not end after OK" >&2; exit 1; }
status=0
wait "$app" || status=$?
unset 'pids[2]'  # reaped: its id may be reused
[ "$status" -eq 0 ] || { echo "FAIL: the program exited with $status" >&2; cat "$tmp/app.log" >&2; exit 1; }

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
actual_sorted=$(sed -n '/^\[Setting\]/,/^\[/{/=/p}' "$ini" | sort)
expected_sorted=$(printf '%s\n' "$expected" | grep = | sort)
if [ "$actual_sorted" != "$expected_sorted" ]; then
    echo "FAIL: the settings file holds:" >&2
    cat "$ini" >&2
    echo "expected these keys:" >&2
    printf '%s\n' "$expected_sorted" >&2
    exit 1
fi
echo "PASS: OK stored the typed width and every other setting as shown"
