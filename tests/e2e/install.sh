#!/usr/bin/env bash
# `cmake --install` puts both programs in bin/ and the settings entry in
# share/applications/, and the entry starts the settings dialog.
set -euo pipefail
: "${PELLEX_BIN_DIR:?PELLEX_BIN_DIR must name the build directory}"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$PELLEX_BIN_DIR" --prefix "$prefix" >/dev/null
for program in pellexsaver pellexsaver-sim; do
    [ -x "$prefix/bin/$program" ] || { echo "FAIL: bin/$program not installed" >&2; exit 1; }
done
entry="$prefix/share/applications/pellexsaver-settings.desktop"
[ -f "$entry" ] || { echo "FAIL: no desktop entry" >&2; exit 1; }
grep -qx 'Exec=pellexsaver /c' "$entry" || { echo "FAIL: the entry does not open the settings" >&2; exit 1; }
grep -qx 'Type=Application' "$entry" || { echo "FAIL: the entry is not an application" >&2; exit 1; }
echo "ok: programs in bin/, settings entry in share/applications/"
