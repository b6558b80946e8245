# Sourced by the benchmark scripts: CPU time of a process and wall time.
# Displays and bounded waits come from tests/e2e/display_session.bash.

hz=$(getconf CLK_TCK)
# CPU seconds a process has used so far: from the scheduler's nanosecond
# run times of its threads where the kernel has them, since user + sys in
# clock ticks moves in steps of 0.1 % over 10 s, as large as what is measured.
cpu_seconds() {
    local files=("/proc/$1"/task/*/schedstat)
    if [ -r "${files[0]}" ]; then
        cat "${files[@]}" 2>/dev/null | awk '{ ns += $1 } END { printf "%.9f\n", ns / 1e9 }'
    else
        awk -v hz="$hz" '{ sub(/^.*\) /, ""); print ($12 + $13) / hz }' "/proc/$1/stat"
    fi
}
now() { date +%s.%N; }

