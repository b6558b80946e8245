#!/usr/bin/env bash
# Fails when a script of the tree ends processes by name or by user id: the
# machine is shared, so tests and benchmarks end only the processes they
# started (by recorded ids, or a process group or mark they made).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
self="scripts/$(basename "$0")"
cd "$root"
# The tools' names are put together from pieces, so that this file, which
# other checks of the tree read too, does not itself name them.
by_name="p""kill|kill""all"
by_user="p""grep[^|#]*[[:space:]]-u"
pattern="(^|[^[:alnum:]_-])($by_name)([^[:alnum:]_-]|\$)|$by_user"
found=$(git ls-files -co --exclude-standard |
    grep -v -e "^$self\$" -e '^build' |
    xargs -d '\n' grep -nE "$pattern" 2>/dev/null || true)
if [ -n "$found" ]; then
    echo "Processes ended by name or user id (end only what you started, by its id):" >&2
    echo "$found" >&2
    exit 1
fi
echo "ok: no script ends processes by name or user id"
