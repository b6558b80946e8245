#!/usr/bin/env bash
# The README and the manual page say what the program does: the two commands
# alone under their heading, usage with the installed program, every option
# of --help in both, one xsecurelock recipe in both, the tried sway recipe,
# the two-monitor recipe, and the dialog's picture with its Preview menu.
set -euo pipefail
: "${PELLEX_SOURCE_DIR:?}" "${PELLEX_BIN_DIR:?}"
readme="$PELLEX_SOURCE_DIR/README.md"
man="$PELLEX_SOURCE_DIR/man/pellexsaver.6"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
section() { awk -v h="## $1" '$0 == h { on = 1; next } /^## / { on = 0 } on' "$readme"; }

commands=$(section "The two commands" | grep -E '^bash ' | awk '{ print $2 }')
[ "$commands" = "$(printf 'scripts/run-saver.sh\nscripts/test.sh')" ] ||
    fail "the two commands' heading holds: $commands"
grep -q '^bash scripts/fuzz.sh' "$readme" || fail "the README lost the fuzz command"

section Usage | grep -q '^pellexsaver /s ' || fail "the usage does not run the installed pellexsaver"
! section Usage | grep -q '^build/pellexsaver ' || fail "the usage runs build/pellexsaver"

for option in $("$PELLEX_BIN_DIR/pellexsaver" --help | grep -oE -- '--?[a-z][a-z-]*[a-z]' | sort -u); do
    grep -qF -- "$option" "$readme" || fail "the README does not mention $option"
    grep -qF -- "${option//-/\\-}" "$man" || fail "the manual page does not mention $option"
done

grep -qF 'XSECURELOCK_SAVER=saver_pellexsaver xsecurelock' "$readme" || fail "the README's xsecurelock recipe"
grep -qF 'XSECURELOCK_SAVER=saver_pellexsaver xsecurelock' "$man" || fail "the manual page's xsecurelock recipe"
grep -qF "swayidle -w timeout 600 'pellexsaver /s; swaylock -f'" "$readme" || fail "the README's saver-then-lock recipe"
grep -qF 'swayidle -w timeout 2 "$SAVER /s; swaylock -f' "$PELLEX_SOURCE_DIR/tests/e2e/wayland_swayidle.sh" ||
    fail "the sway recipe is not the one tested"
section "Trying two monitors" | grep -q 'xrandr --setmonitor' || fail "no two-monitor recipe"

picture="$PELLEX_SOURCE_DIR/docs/settings-dialog.png"
grep -qF '(docs/settings-dialog.png)' "$readme" || fail "the README does not show the dialog"
# The picture of the dialog as it is, frame included: its menu bar shows
# "Preview" beside "Version" (dark text where an older picture had none).
size=$(file -b "$picture" | grep -oE '[0-9]+ x [0-9]+')
[ "$size" = "239 x 317" ] || fail "the dialog's picture is $size, not 239 x 317"
darkest=$(convert "$picture" -crop 50x14+58+21 -colorspace gray -format '%[fx:minima]' info:)
awk -v d="$darkest" 'BEGIN { exit !(d < 0.3) }' || fail "the dialog's picture shows no Preview menu"

[ "$failures" -eq 0 ] || exit 1
echo "ok: README and manual page agree with the program"
