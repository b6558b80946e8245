"""Runs pellexsaver-sim as a user would and checks its trace, picture and errors."""
import json
import os
import subprocess
import tempfile
import unittest

SIM = os.path.join(os.environ.get("PELLEX_BIN_DIR", "build"), "pellexsaver-sim")
BASE = ["--set", "Init=Initialized"]


def run(*args, check=True):
    proc = subprocess.run([SIM, *args], capture_output=True, text=True, timeout=120)
    if check and proc.returncode != 0:
        raise AssertionError(f"exit {proc.returncode}: {proc.stderr}")
    return proc


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def trace(*args):
    return [json.loads(line) for line in run(*args, "--trace", "-").stdout.splitlines()]


class TraceAndPicture(unittest.TestCase):
    def test_documented_example_traces_every_tick_and_repeats_byte_for_byte(self):
        with tempfile.TemporaryDirectory() as tmp:
            png = os.path.join(tmp, "out.png")
            args = ["--set", "Init=Initialized", "--set", "Speed=20", "--set", "Number=5", "--seed", "1",
                    "--ticks", "100", "--trace", "-"]
            first = run(*args, "--png", png).stdout
            again = run(*args).stdout
            self.assertEqual(first, again)
            lines = first.splitlines()
            self.assertEqual(len(lines), 101)
            self.assertEqual([json.loads(l)["tick"] for l in lines], list(range(101)))
            with open(png, "rb") as f:
                self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")

    def test_line_zero_holds_the_store_after_start_up_and_later_lines_do_not(self):
        lines = trace("--seed", "3", "--ticks", "2", "--set", "Speed=7")
        store = lines[0]["store"]
        # Without the marker the first-run defaults replace what was set.
        self.assertEqual(store["Speed"], "20")
        self.assertEqual(store["Init"], "Initialized")
        self.assertNotIn("ChangeAngle", store)
        self.assertEqual(len(store), 12)
        self.assertNotIn("store", lines[1])
        self.assertEqual(lines[0]["Speed"], 20)
        self.assertEqual(lines[0]["RuleNo"], 3)

    def test_store_file_is_read_and_set_applies_after_it(self):
        with tempfile.TemporaryDirectory() as tmp:
            ini = os.path.join(tmp, "PellexSaver.ini")
            with open(ini, "w") as f:
                f.write("[Other]\nSpeed=99\n\n[Setting]\nInit=Initialized\nSpeed=4\nRule=Chase\nNumber=1\n")
            before = read_bytes(ini)
            line = trace("--store", ini, "--set", "Rule=Fish2", "--seed", "1")[0]
            self.assertEqual(line["Speed"], 4)
            self.assertEqual(line["RuleNo"], 8)
            self.assertEqual(line["Number"], 1)
            self.assertEqual(read_bytes(ini), before, "the store file is never written")

    def test_screen_and_fields_as_documented(self):
        line = trace(*BASE, "--screen", "800x600", "--seed", "9", "--set", "DrawMode=2", "--set", "LineWidth=4")[0]
        self.assertEqual((line["ScreenW"], line["ScreenH"]), (800, 600))
        self.assertEqual((line["RasterOp"], line["BackColor"], line["EraseColor"]), (14, 16777215, 16777215))
        self.assertEqual(line["PenWidth"], 4)
        for field in ("PosX", "PosY", "VelX", "VelY", "PhaseR", "PhaseStepB", "CircleColor"):
            self.assertEqual(len(line[field]), 20, field)
        self.assertEqual(line["TwoPi"], 6.283184)
        self.assertEqual(line["NeedBurst"], 0)

    def test_periodic_change_runs_after_every_kth_tick(self):
        lines = trace(*BASE, "--seed", "5", "--ticks", "4", "--periodic-every", "2", "--set", "Speed=0",
                      "--set", "ChangeAngle=1", "--set", "ChangeMode=2")
        velocities = [l["VelX"] for l in lines]
        self.assertEqual(velocities[0], velocities[1])
        self.assertNotEqual(velocities[1], velocities[2])
        self.assertEqual(velocities[2], velocities[3])
        self.assertNotEqual(velocities[3], velocities[4])


class LoadStateAndOps(unittest.TestCase):
    def test_trace_values_load_back_exactly(self):
        # A run of 40 ticks equals a run of 20 ticks resumed from its own trace:
        # every float must survive the trip through its decimal text.
        args = [*BASE, "--seed", "11", "--set", "Speed=13", "--set", "Number=7", "--set", "Diameter=7.3"]
        full = trace(*args, "--ticks", "40")
        middle = {k: v for k, v in full[20].items() if k not in ("tick", "store", "ops")}
        with tempfile.TemporaryDirectory() as tmp:
            state = os.path.join(tmp, "state.json")
            with open(state, "w") as f:
                json.dump(middle, f)
            resumed = trace(*args, "--ticks", "20", "--load-state", state)
        strip = lambda l: {k: v for k, v in l.items() if k not in ("tick", "store")}
        self.assertEqual(strip(resumed[0]), strip(full[20]))
        self.assertEqual(strip(resumed[20]), strip(full[40]))

    def test_ops_list_erase_then_draw_for_each_step(self):
        with tempfile.TemporaryDirectory() as tmp:
            state = os.path.join(tmp, "state.json")
            cells = lambda v: [v] * 20
            with open(state, "w") as f:
                json.dump({"PosX": cells(100), "PosY": cells(50), "VelX": cells(2.5), "VelY": cells(-1),
                           "CircleColor": cells(255), "EraseColor": 0}, f)
            lines = trace(*BASE, "--seed", "1", "--set", "OverDraw=0", "--set", "Number=2", "--set", "Speed=2",
                          "--set", "Diameter=10", "--set", "ChangeMode=3", "--load-state", state, "--ops",
                          "--ticks", "1")
        self.assertEqual(lines[0]["ops"], [])
        self.assertEqual(lines[1]["ops"], [
            ["circle", 100, 50, 10, 0], ["circle", 102.5, 49, 10, 255],
            ["circle", 100, 50, 10, 0], ["circle", 102.5, 49, 10, 255],
        ])

    def test_non_finite_values_are_written_as_strings(self):
        with tempfile.TemporaryDirectory() as tmp:
            state = os.path.join(tmp, "state.json")
            with open(state, "w") as f:
                json.dump({"Diameter": "Infinity", "VelX": ["NaN"] + [0] * 19}, f)
            line = trace(*BASE, "--seed", "1", "--load-state", state)[0]
        self.assertEqual(line["Diameter"], "Infinity")
        self.assertEqual(line["VelX"][0], "NaN")


    def test_loaded_background_is_what_the_window_shows(self):
        with tempfile.TemporaryDirectory() as tmp:
            state = os.path.join(tmp, "state.json")
            with open(state, "w") as f:
                json.dump({"BackColor": 16777215, "RasterOp": 14, "EraseColor": 16777215}, f)
            png = os.path.join(tmp, "white.png")
            run(*BASE, "--seed", "1", "--screen", "16x8", "--load-state", state, "--png", png)
            pixels = subprocess.run(["convert", png, "-format", "%[fx:minima]", "info:"], capture_output=True,
                                    text=True, check=True).stdout
            self.assertEqual(float(pixels), 1.0)

    def test_store_text_that_is_not_utf8_keeps_the_line_valid_json(self):
        args = [SIM.encode(), b"--set", b"Init=Initialized", b"--seed", b"1", b"--set", b"Rule=caf\xc3\xa9",
                b"--set", b"Note=\xff", b"--trace", b"-"]
        proc = subprocess.run(args, capture_output=True, timeout=60, check=True)
        store = json.loads(proc.stdout.decode("utf-8"))["store"]
        self.assertEqual(store["Rule"], "caf\u00e9")
        self.assertEqual(store["Note"], "\ufffd")


class Errors(unittest.TestCase):
    def assertUsageError(self, args, names):
        proc = run(*args, check=False)
        self.assertEqual(proc.returncode, 2, proc.stderr)
        self.assertIn(names, proc.stderr)
        self.assertEqual(proc.stdout, "")
        self.assertEqual(len(proc.stderr.strip().splitlines()), 1)
        self.assertLess(len(proc.stderr), 300, "a long value is quoted short")

    def test_usage_errors_name_the_option(self):
        with tempfile.TemporaryDirectory() as tmp:
            bad_json = os.path.join(tmp, "bad.json")
            with open(bad_json, "w") as f:
                f.write("{\"PosX\": [1, 2")
            unknown = os.path.join(tmp, "unknown.json")
            with open(unknown, "w") as f:
                json.dump({"Colour": 1}, f)
            short = os.path.join(tmp, "short.json")
            with open(short, "w") as f:
                json.dump({"PosX": [1, 2, 3]}, f)
            too_big = os.path.join(tmp, "big.json")
            with open(too_big, "w") as f:
                json.dump({"Speed": 40000}, f)
            long_name = os.path.join(tmp, "long.json")
            with open(long_name, "w") as f:
                json.dump({"Colour" * 10000: 1}, f)
            not_ini = os.path.join(tmp, "not.ini")
            with open(not_ini, "w") as f:
                f.write("this is not\nan ini file\n")
            cases = [
                (["--frobnicate"], "--frobnicate"),
                (["--seed"], "--seed"),
                (["--seed", "-1"], "--seed"),
                (["--seed", "4294967296"], "--seed"),
                (["--ticks", "ten"], "--ticks"),
                (["--screen", "800"], "--screen"),
                (["--screen", "0x600"], "--screen"),
                (["--set", "Speed"], "--set"),
                (["--store", os.path.join(tmp, "missing", "x.ini")], "--store"),
                (["--store", not_ini], "--store"),
                (["--load-state", os.path.join(tmp, "none.json")], "--load-state"),
                (["--load-state", bad_json], "--load-state"),
                (["--load-state", unknown], "Colour"),
                (["--load-state", short], "PosX"),
                (["--load-state", too_big], "Speed"),
                # Huge values are quoted by their first 40 characters.
                (["--screen", "1920x" + "3" * 100000], "--screen"),
                (["--ticks", "9" * 100000], "--ticks"),
                (["--set", "Speed" * 20000], "--set"),
                (["--frobnicate" * 8000], "--frobnicate"),
                (["--load-state", long_name], "ColourColour"),
            ]
            for args, names in cases:
                with self.subTest(args=args):
                    self.assertUsageError([*BASE, "--trace", "-", *args], names)

    def test_a_run_that_fails_leaves_an_existing_trace_file_alone(self):
        with tempfile.TemporaryDirectory() as tmp:
            old = os.path.join(tmp, "old.jsonl")
            with open(old, "w") as f:
                f.write("keep\n")
            proc = run(*BASE, "--set", "Speed=x", "--trace", old, check=False)
            self.assertEqual(proc.returncode, 1)
            self.assertEqual(read_bytes(old), b"keep\n")

    def test_setting_that_does_not_convert_exits_1_naming_key_and_text(self):
        long_number = "1" * 100000  # refused unread, quoted by its first 40 digits
        for key, text, shown in (("Speed", "fast", "fast"), ("Diameter", "1e99", "1e99"), ("Number", "40000", "40000"),
                                 ("OverDraw", long_number, "1" * 40 + "\u2026")):
            with self.subTest(key=key):
                proc = run(*BASE, "--set", f"{key}={text}", "--trace", "-", check=False)
                self.assertEqual(proc.returncode, 1)
                self.assertIn(f'"{key}"', proc.stderr)
                self.assertIn(f'"{shown}"', proc.stderr)
                self.assertLess(len(proc.stderr), 200)
                self.assertEqual(proc.stdout, "")


if __name__ == "__main__":
    unittest.main()
