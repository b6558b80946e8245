# Sourced by the early-signal tests, after a display is up: SIGTERM, SIGINT
# and SIGHUP sent within the first milliseconds end the saver with status 0,
# SIGUSR1 never kills it. Counted from the moment the saver has blocked them
# (every outcome must be right), and from its exec (right wherever SIGTERM
# was already blocked when the signal went; before that the loader is still
# mapping libraries and no program code has run).
PROBE="$E2E_DIR/../support/early_signal.py"

# check_early_signals LABEL ARGS...: runs the saver with ARGS once per
# signal, delay and anchor.
check_early_signals() {
    local label=$1 anchor sig delay outcome loader=0
    shift
    for anchor in block exec; do
        for sig in SIGTERM SIGINT SIGHUP SIGUSR1; do
            for delay in 0 1 5 20; do
                outcome=$(python3 "$PROBE" send "$sig" "$delay" "$anchor" -- "$SAVER" "$@" 2>>"$WORK/early.err")
                case "$anchor $outcome" in
                "block blocked exit 0" | "exec blocked exit 0") ;;
                "exec unblocked "*) loader=$((loader + 1)) ;;
                *) fail "$label: $sig $delay ms after $anchor: $outcome (stderr: $(tail -3 "$WORK/early.err"))" ;;
                esac
            done
        done
    done
    pass "$label: early SIGTERM, SIGINT, SIGHUP end it with status 0, SIGUSR1 never kills" \
        "($loader of 16 sends from exec came before the block)"
}
