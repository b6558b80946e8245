#!/usr/bin/env bash
# `cmake --install` at any prefix lays out both programs, the settings
# dialog's library (which the installed program opens), the settings entry,
# the hack link, xsecurelock's module and descriptions the screen-saver daemons look for, the
# manual pages, icon and AppStream entry; the programs carry no run path and
# the hack link reaches the program wherever the tree is put.
set -euo pipefail
: "${PELLEX_BIN_DIR:?PELLEX_BIN_DIR must name the build directory}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$work/prefix"
cmake --install "$PELLEX_BIN_DIR" --prefix "$prefix" >/dev/null
for program in pellexsaver pellexsaver-sim; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program not installed"
    ! readelf -d "$prefix/bin/$program" | grep -qE 'RPATH|RUNPATH' || fail "bin/$program keeps a run path"
done
for file in \
    share/applications/io.github.pellexsaver.PellexSaver.desktop \
    share/applications/screensavers/pellexsaver.desktop \
    share/xscreensaver/config/pellexsaver.xml \
    share/man/man6/pellexsaver.6.gz share/man/man6/pellexsaver-sim.6.gz \
    share/icons/hicolor/scalable/apps/pellexsaver.svg \
    share/metainfo/io.github.pellexsaver.PellexSaver.metainfo.xml; do
    [ -f "$prefix/$file" ] || fail "$file not installed"
done
entry="$prefix/share/applications/io.github.pellexsaver.PellexSaver.desktop"
grep -qx 'Exec=pellexsaver /c' "$entry" || fail "the settings entry does not open the settings"
grep -qx 'Type=Application' "$entry" || fail "the settings entry is not an application"

# The dialog's library goes to the program's private folder, where the
# installed program finds it: the dialog waits for the user, so still running
# after a while means it opened.
[ -n "$(find "$prefix" -path '*/pellexsaver/libpellexsaver-dialog.so')" ] || fail "the dialog library is not installed"
mkdir -m 700 "$work/run"
status=0
HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen \
    timeout 5 "$prefix/bin/pellexsaver" /c >/dev/null 2>"$work/dialog.err" || status=$?
[ "$status" = 124 ] || fail "the installed dialog ended with $status: $(cat "$work/dialog.err")"

# The link is relative: it still reaches the program after the whole tree moves.
link="libexec/xscreensaver/pellexsaver"
[ -L "$prefix/$link" ] || fail "$link is not a link"
module="libexec/xsecurelock/saver_pellexsaver"
[ -x "$prefix/$module" ] || fail "$module is not installed as a program"
mv "$prefix" "$work/moved"
[ "$(readlink -f "$work/moved/$link")" = "$(readlink -f "$work/moved/bin/pellexsaver")" ] ||
    fail "$link does not reach bin/pellexsaver once the tree has moved"
# xsecurelock's module runs the moved program with -root (here without a
# display, which the program then names).
status=0
env -u DISPLAY "$work/moved/$module" >/dev/null 2>"$work/module.err" || status=$?
[ "$status" = 1 ] && grep -q "cannot open display" "$work/module.err" ||
    fail "the xsecurelock module did not run the program: status $status, $(cat "$work/module.err")"
echo "ok: programs, the dialog's library, entries, hack link, manual pages, icon and metainfo in place"
