#!/usr/bin/env bash
# `cmake --install` puts both programs in bin/, the settings dialog's
# library in the programs' private library folder, where the installed
# program finds it, and the settings entry in share/applications/, and the
# entry starts the settings dialog.
set -euo pipefail
: "${PELLEX_BIN_DIR:?PELLEX_BIN_DIR must name the build directory}"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$PELLEX_BIN_DIR" --prefix "$prefix" >/dev/null
for program in pellexsaver pellexsaver-sim; do
    [ -x "$prefix/bin/$program" ] || { echo "FAIL: bin/$program not installed" >&2; exit 1; }
done
dialog=$(find "$prefix" -path '*/pellexsaver/libpellexsaver-dialog.so' | head -n 1)
[ -n "$dialog" ] || { echo "FAIL: the dialog library is not installed" >&2; exit 1; }
# The dialog waits for the user: still running after a while means it opened.
run="$prefix/run" && mkdir -m 700 "$run"
status=0
HOME="$prefix" XDG_CONFIG_HOME="$prefix/config" XDG_RUNTIME_DIR="$run" QT_QPA_PLATFORM=offscreen \
    timeout 5 "$prefix/bin/pellexsaver" /c >/dev/null 2>"$prefix/dialog.err" || status=$?
[ "$status" = 124 ] || { echo "FAIL: the installed dialog ended with $status: $(cat "$prefix/dialog.err")" >&2; exit 1; }
entry="$prefix/share/applications/pellexsaver-settings.desktop"
[ -f "$entry" ] || { echo "FAIL: no desktop entry" >&2; exit 1; }
grep -qx 'Exec=pellexsaver /c' "$entry" || { echo "FAIL: the entry does not open the settings" >&2; exit 1; }
grep -qx 'Type=Application' "$entry" || { echo "FAIL: the entry is not an application" >&2; exit 1; }
echo "ok: programs in bin/, the dialog opens from its installed library, settings entry in share/applications/"
