#!/usr/bin/env bash
# How long after its exec the saver blocks SIGTERM, SIGINT, SIGHUP and
# SIGUSR1: until then a signal ends it by the signal's default action.
#
#   bench/signal_block_window.sh [BUILD_DIR] [RUNS]
#
# On a private Xvfb, RUNS starts (default 40) of -root and of /s, interleaved
# in rounds of ten, each timed from exec to the moment /proc shows SIGTERM
# blocked (tests/support/early_signal.py); then, as the floor of any program,
# the same for a libc-only program that blocks as its first instruction.
# Prints "mode median max" in milliseconds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export PELLEX_BIN_DIR=$(cd "${1:-$root/build}" && pwd)
runs=${2:-40}
source "$root/tests/e2e/x11_session.bash"
probe="$root/tests/support/early_signal.py"

start_x 640x480
write_store Init=Initialized Rule=Standard Number=4
unset XSCREENSAVER_WINDOW
cat >"$WORK/floor.c" <<'C'
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>
int main(void)
{
    sigset_t set;
    struct signalfd_siginfo info;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigprocmask(SIG_BLOCK, &set, 0);
    return read(signalfd(-1, &set, 0), &info, sizeof info) == sizeof info ? 0 : 1;
}
C
cc -O2 -o "$WORK/floor" "$WORK/floor.c"

declare -A times=()
for ((round = 0; round < runs / 10; ++round)); do
    for mode in -root /s floor; do
        if [ "$mode" = floor ]; then command=("$WORK/floor"); else command=("$SAVER" "$mode"); fi
        for ((k = 0; k < 10; ++k)); do
            times[$mode]+="$(python3 "$probe" window 1 -- "${command[@]}" | cut -d' ' -f1) "
        done
    done
done
for mode in -root /s floor; do
    echo "$mode $(tr ' ' '\n' <<<"${times[$mode]}" | grep . | sort -n |
        awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.2f %.2f", m, v[NR] }')"
done
