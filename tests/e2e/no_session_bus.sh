#!/usr/bin/env bash
# Without a session bus address the program starts no bus daemon of its own
# (one would be autolaunched through dbus-launch and outlive it), in the
# saver, the embedded run and the dialog alike.
source "$(dirname "$0")/x11_session.bash"

if [ ! -x /usr/bin/dbus-launch ]; then
    echo "skip: no dbus-launch here, so nothing could be autolaunched"
    exit 77  # CTest counts it as skipped, not passed
fi
start_x 800x600
write_store Init=Initialized Rule=Standard DrawMode=1 Number=5 Diameter=10 LineWidth=3 Speed=20
unset DBUS_SESSION_BUS_ADDRESS

# Bus launchers started for this display (other displays are not ours).
launchers_here() {
    local pid
    for pid in $(pgrep -x dbus-launch || true); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "DISPLAY=$DISPLAY" && echo "$pid"
    done
    return 0
}

for args in /s -root /c; do
    start_saver $args
    sleep 2
    running "$SAVER_PID" || fail "[$args] ended early (stderr: $(cat "$WORK/saver.err"))"
    kill "$SAVER_PID"
    wait_exit "$SAVER_PID" 10
    found=$(launchers_here)
    [ -z "$found" ] || { kill $found 2>/dev/null; fail "[$args] autolaunched a session bus (dbus-launch $found)"; }
done
pass "no session bus is autolaunched by /s, -root or /c"
