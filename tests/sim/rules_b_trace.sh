#!/usr/bin/env bash
# One tick of Billiards, Bound2, Fish and Fish2 through the simulator, from a
# loaded state: the order of the moves and draws, and where each lands.
set -euo pipefail
SIM="${PELLEX_BIN_DIR:-build}/pellexsaver-sim"
export SIM
exec python3 - <<'PY'
import json
import os
import struct
import subprocess
import tempfile

SIM = os.environ["SIM"]


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def one_tick(rule, circles, **fields):
    """Runs one tick of `rule` from the given circles (x, y, vx, vy); every
    circle i is drawn in colour 1000 + i, so the draws name their circle."""
    cells = circles + [(40.0 * k, 550.0, 0.0, 0.0) for k in range(len(circles), 20)]
    state = {
        "Diameter": 20, "OverDraw": 0, "ChangeMode": 3, "EraseColor": 0, "Number": len(circles),
        "FishSight": 0, "PenWidth": 1,
        "CircleColor": [1001 + k for k in range(20)],
        "PosX": [c[0] for c in cells], "PosY": [c[1] for c in cells],
        "VelX": [c[2] for c in cells], "VelY": [c[3] for c in cells],
    }
    state.update(fields)
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        json.dump(state, f)
        path = f.name
    try:
        out = subprocess.run(
            [SIM, "--set", "Init=Initialized", "--set", "Rule=" + rule, "--screen", "800x600", "--seed", "1",
             "--load-state", path, "--ops", "--ticks", "1", "--trace", "-"],
            capture_output=True, text=True, check=True, timeout=60).stdout
    finally:
        os.unlink(path)
    # The trace writes the shortest decimal that reads back as the float32.
    lines = [json.loads(l, parse_float=lambda t: f32(float(t))) for l in out.splitlines()]
    assert len(lines) == 2, out
    return lines[0], lines[1]


def moves(before, after):
    """The tick's moves as (circle, x, y), checking that each is an erase at
    the circle's last place followed by the draw at its new one."""
    ops = after["ops"]
    assert len(ops) % 2 == 0, ops
    where = {i: (before["PosX"][i - 1], before["PosY"][i - 1]) for i in range(1, 21)}
    result = []
    for erase, draw in zip(ops[0::2], ops[1::2]):
        assert erase[0] == draw[0] == "circle", (erase, draw)
        assert erase[4] == 0 and draw[3] == erase[3] == 20, (erase, draw)
        i = draw[4] - 1000
        assert (erase[1], erase[2]) == where[i], (i, erase, where[i])
        where[i] = (draw[1], draw[2])
        result.append((i, draw[1], draw[2]))
    for i in range(1, 21):
        assert where[i] == (after["PosX"][i - 1], after["PosY"][i - 1]), i
    return result


failures = 0


def check(name, got, want):
    global failures
    if got != want:
        failures += 1
        print(f"FAIL {name}:\n  got  {got}\n  want {want}")
    else:
        print(f"ok   {name}")


# Billiards: every circle moves before any pair is looked at; the head-on pair
# then exchanges, and the second sweep carries them apart.
before, after = one_tick("Billiards", [(98, 100, 2, 0), (132, 100, -2, 0), (499, 299, 1, 1)], Speed=2)
check("Billiards moves", moves(before, after),
      [(1, 100, 100), (2, 130, 100), (3, 500, 300), (1, 98, 100), (2, 132, 100), (3, 501, 301)])
check("Billiards velocities", (after["VelX"][:3], after["StepCount"]), ([-2, 2, 1], 0))

# Pen width 2 and centres 42.4 apart: Billiards' contact is 42, Bound2's 43.
oblique = [(199, 200, 1, 0), (230, 230, 0, 0)]
before, after = one_tick("Billiards", oblique, Speed=2, PenWidth=2)
check("Billiards oblique, no contact", moves(before, after),
      [(1, 200, 200), (2, 230, 230), (1, 201, 200), (2, 230, 230)])
before, after = one_tick("Bound2", oblique, Speed=2, PenWidth=2)
g = f32(0.2)
v1y, v2y = f32(-0.5 + g), f32(0.5 + g)
check("Bound2 oblique, exchange then gravity", moves(before, after),
      [(1, 200, 200), (2, 230, 230), (1, 200.5, f32(200 + v1y)), (2, 230.5, f32(230 + v2y))])
check("Bound2 velocities", (after["VelX"][:2], after["VelY"][:2]),
      ([0.5, 0.5], [f32(v1y + g), f32(v2y + g)]))

# Fish counts circle steps (Speed 3, Number 5: one sweep); Fish2 counts
# sweeps (three), moving every circle before steering any.
school = [(100 + 100 * k, 300, 1, 1) for k in range(5)]
for rule, sweeps in (("Fish", 1), ("Fish2", 3)):
    before, after = one_tick(rule, school, Speed=3)
    done = moves(before, after)
    check(f"{rule} order", [m[0] for m in done], [1, 2, 3, 4, 5] * sweeps)
    check(f"{rule} first sweep", done[:5], [(k + 1, 101 + 100 * k, 301) for k in range(5)])
before, after = one_tick("Fish", school, Speed=12)
check("Fish, Speed 12 and Number 5", [m[0] for m in moves(before, after)], [1, 2, 3, 4, 5] * 3)

raise SystemExit(1 if failures else 0)
PY
