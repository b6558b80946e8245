#!/usr/bin/env bash
# The dialog's library comes only from absolute places: with /proc hidden
# (so the program cannot find itself) a library of that name planted in the
# current folder is never loaded; /c says so in one line, status 1.
source "$(dirname "$0")/x11_session.bash"

if [ "$(id -u)" -ne 0 ] || ! unshare -m true 2>/dev/null; then
    echo "skip: hiding /proc needs root and a mount namespace"
    exit 77  # CTest counts it as skipped, not passed
fi
start_x 640x480

planted="$WORK/planted"
mkdir -p "$planted"
cat >"$WORK/planted.c" <<C
#include <stdio.h>
__attribute__((constructor)) static void planted(void)
{
    FILE* f = fopen("$planted/ran", "w");
    if (f) fclose(f);
}
int PellexShowSettingsDialog(void) { return 42; }
C
cc -shared -fPIC -o "$planted/libpellexsaver-dialog.so" "$WORK/planted.c"

# Beside the program (its build tree) in a private mount namespace whose
# /proc is an empty folder.
status=0
(cd "$planted" && unshare -m sh -c 'mount -t tmpfs none /proc && exec "$0" /c' "$SAVER") \
    >"$WORK/c.out" 2>"$WORK/c.err" || status=$?
[ ! -e "$planted/ran" ] || fail "the library planted in the current folder ran"
[ "$status" = 1 ] || fail "/c with /proc hidden: status $status (stderr: $(cat "$WORK/c.err"))"
[ "$(wc -l <"$WORK/c.err")" = 1 ] && grep -q "cannot open the settings dialog" "$WORK/c.err" ||
    fail "/c with /proc hidden: stderr $(cat "$WORK/c.err")"
pass "/proc hidden: the library in the current folder is not loaded; one line, status 1: $(cat "$WORK/c.err")"
