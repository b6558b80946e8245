#!/usr/bin/env bash
# The long soak: not part of CI.
#
#   bench/soak.sh [--short] [BUILD_DIR]
#
# 1. pellex_soak: every rule at random and extreme valid settings and at each
#    hand-edited out-of-range value, as the saver starts them: 10^6 ticks
#    each without drawing (every state number must stay finite) and 2,000
#    ticks each on a 1920x1080 raster (no tick of an out-of-range case may
#    take longer than the slowest of up to 50 ticks at the heaviest valid
#    settings, plus a quarter for timing noise).
# 2. The saver itself under Xvfb at 1920x1080, one rule after the other at
#    heavy settings, 10 minutes each, its resident memory sampled every
#    10 seconds: the first and last samples and the largest are printed.
#
# --short: 10^4 state ticks, 20 raster ticks, one random case per rule,
# 30 seconds of saver per rule. Exit status 1 when a check fails.
set -euo pipefail
source "$(dirname "$0")/timing.bash"

root=$(cd "$(dirname "$0")/.." && pwd)
short=0
if [ "${1:-}" = --short ]; then short=1; shift; fi
build=$(cd "${1:-$root/build}" && pwd)
soak="$build/bench/pellex_soak"
saver="$build/pellexsaver"
for exe in "$soak" "$saver"; do
    [ -x "$exe" ] || { echo "soak: no $exe; build pellex_soak and pellexsaver first" >&2; exit 1; }
done

if ((short)); then
    state_ticks=10000 raster_ticks=20 random_cases=1 saver_seconds=30 sample_every=5
else
    state_ticks=1000000 raster_ticks=2000 random_cases=4 saver_seconds=600 sample_every=10
fi

status=0
echo "== headless: $state_ticks state ticks and $raster_ticks raster ticks per case"
"$soak" --state-ticks "$state_ticks" --raster-ticks "$raster_ticks" --random-cases "$random_cases" || status=1

source "$root/tests/e2e/display_session.bash"
work=$WORK

rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null || echo 0; }

echo "== saver under Xvfb, ${saver_seconds} s per rule, resident memory in KiB every ${sample_every} s"
printf '%-12s %8s %8s %8s %8s\n' rule first last largest samples
for rule in Standard Bound Gravitation Chase Fish Fish2 Billiards Bound2 Explosion; do
    export HOME="$work/home-$rule" XDG_CONFIG_HOME="$work/config-$rule" XDG_RUNTIME_DIR="$work/run-$rule"
    mkdir -p "$HOME" "$XDG_CONFIG_HOME/PellexSaver" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    printf '%s\n' "[Setting]" Init=Initialized "Rule=$rule" Speed=200 Number=20 Diameter=50 LineWidth=5 \
        RStep=11 GStep=13 BStep=17 OverDraw=0 DrawMode=1 ChangeMode=1 ChangeAngle=1 \
        >"$XDG_CONFIG_HOME/PellexSaver/PellexSaver.ini"
    start_xvfb 1920x1080

    QT_QPA_PLATFORM=xcb "$saver" /s &
    pid=$!
    STARTED_PIDS+=("$pid")
    sleep 2  # start-up and the first frames
    samples=()
    for ((t = 0; t < saver_seconds; t += sample_every)); do
        kill -0 "$pid" 2>/dev/null || break
        samples+=("$(rss_kib "$pid")")
        sleep "$sample_every"
    done
    alive=1
    kill -0 "$pid" 2>/dev/null || alive=0
    samples+=("$(rss_kib "$pid")")
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    stop_xvfb
    largest=$(printf '%s\n' "${samples[@]}" | sort -n | tail -n 1)
    printf '%-12s %8s %8s %8s %8s%s\n' "$rule" "${samples[0]}" "${samples[-1]}" "$largest" "${#samples[@]}" \
        "$( ((alive)) || echo ' ENDED EARLY')"
    ((alive)) || status=1
done
exit "$status"
