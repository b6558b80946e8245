#!/usr/bin/env bash
# Order of moves, draws and clears of the Chase, Explosion, Bound and
# Gravitation rules, seen from outside through the simulator's trace.
set -euo pipefail
SIM="${PELLEX_BIN_DIR:-build}/pellexsaver-sim"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Every circle is erased at its old centre and drawn at its new one (OverDraw 0);
# colours are fixed (ChangeMode 3) so that each op can be told apart.
common=(--set Init=Initialized --set OverDraw=0 --set ChangeMode=3 --set ChangeAngle=0
        --screen 800x600 --seed 7 --ops --ticks 1 --trace -)

rest() { python3 -c "import sys; print(','.join([sys.argv[1]] * int(sys.argv[2])))" "$1" "$2"; }

# Chase, Diameter 25 (follower speed limit 8): leader at (130,100) moving right
# by 10, follower 2 at rest at (100,100), follower 3 at rest straight above 108.
cat > "$tmp/chase.json" <<JSON
{"PosX": [130, 100, 108, $(rest 400 17)], "PosY": [100, 100, 50, $(rest 300 17)],
 "VelX": [10, $(rest 0 19)], "VelY": [$(rest 0 20)]}
JSON
"$SIM" "${common[@]}" --set Rule=Chase --set Number=3 --set Speed=2 --set Diameter=25 \
    --load-state "$tmp/chase.json" > "$tmp/chase.jsonl"

# Explosion with a burst due: the first sweep of the tick bursts.
echo '{"NeedBurst": -1}' > "$tmp/burst.json"
"$SIM" "${common[@]}" --set Rule=Explosion --set Number=3 --set Speed=1 --set Diameter=10 \
    --load-state "$tmp/burst.json" > "$tmp/explosion.jsonl"

# Circle-step counting rules: Speed 5 with 2 circles gives 3 sweeps.
for rule in Bound Gravitation; do
    "$SIM" "${common[@]}" --set Rule=$rule --set Number=2 --set Speed=5 --set Diameter=10 > "$tmp/$rule.jsonl"
done

python3 - "$tmp" <<'PY'
import json, sys

tmp = sys.argv[1]

def lines(name):
    with open(f"{tmp}/{name}.jsonl") as f:
        return [json.loads(l) for l in f]

def check(cond, what):
    if not cond:
        sys.exit(f"FAIL: {what}")

# Chase: two sweeps, circles 1, 2, 3 in turn, each erased then drawn. In sweep 2
# follower 2 moves by the (8, 0) it was steered to in sweep 1, and follower 3 by
# the (0, 8) aimed at follower 2's next centre (108, 100) of that same sweep.
start, after = lines("chase")
e = start["EraseColor"]
c1, c2, c3 = start["CircleColor"][:3]
want = [
    ["circle", 130, 100, 25, e], ["circle", 140, 100, 25, c1],
    ["circle", 100, 100, 25, e], ["circle", 100, 100, 25, c2],
    ["circle", 108, 50, 25, e], ["circle", 108, 50, 25, c3],
    ["circle", 140, 100, 25, e], ["circle", 150, 100, 25, c1],
    ["circle", 100, 100, 25, e], ["circle", 108, 100, 25, c2],
    ["circle", 108, 50, 25, e], ["circle", 108, 58, 25, c3],
]
check(after["ops"] == want, f"chase ops {after['ops']}")
check(after["VelX"][:2] == [10, 8] and after["VelY"][:2] == [0, 0], "chase velocities")
check(after["StepCount"] == 0, "chase StepCount reset")

# Explosion: clear first, then circles 1..3 erased at the one burst point and
# drawn where their burst velocity takes them; the rest stay at the point.
start, after = lines("explosion")
ops = after["ops"]
check(ops[0] == ["clear"] and len(ops) == 7, f"explosion ops {ops}")
bx, by = ops[1][1], ops[1][2]
check(by == int(by), "burst y is a whole pixel")
for i in range(3):
    erase, draw = ops[1 + 2 * i], ops[2 + 2 * i]
    check(erase == ["circle", bx, by, 10, after["EraseColor"]], f"erase of circle {i + 1}")
    check(draw == ["circle", after["PosX"][i], after["PosY"][i], 10, after["CircleColor"][i]],
          f"draw of circle {i + 1}")
check(all(x == bx for x in after["PosX"][3:]) and all(y == by for y in after["PosY"][3:]),
      "circles out of play stay at the burst point")
check(after["PosX"][:3] != start["PosX"][:3], "burst moved the circles")

# Bound and Gravitation count circle steps: 3 sweeps of circles 1, 2.
for rule in ("Bound", "Gravitation"):
    start, after = lines(rule)
    check(len(after["ops"]) == 12, f"{rule}: {len(after['ops'])} ops")
    pos = {1: (start["PosX"][0], start["PosY"][0]), 2: (start["PosX"][1], start["PosY"][1])}
    for k, op in enumerate(after["ops"]):
        i = 1 + (k // 2) % 2
        if k % 2 == 0:
            check(op[1:3] == list(pos[i]) and op[4] == after["EraseColor"],
                  f"{rule}: op {k} erases circle {i} at its old centre")
        else:
            pos[i] = (op[1], op[2])
    check([pos[1][0], pos[2][0]] == after["PosX"][:2], f"{rule}: last draws are the final centres")
print("ok")
PY
