"""Runs pellexsaver-sim as a user would and checks its trace, picture and errors."""
import json
import os
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
from fractions import Fraction

BIN = os.environ.get("PELLEX_BIN_DIR", "build")
SIM = os.path.join(BIN, "pellexsaver-sim")
WEBP_INFO = os.path.join(BIN, "tests", "sim", "webp_info")
BASE = ["--set", "Init=Initialized"]
# The first-run defaults (no Init marker) move five coloured circles every tick.
MOVING = ["--seed", "3", "--screen", "96x64"]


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

    def test_control_characters_in_quoted_values_are_escaped(self):
        hostile = "\x1b]0;X\x07\x1b[2J\u009b2J"
        with tempfile.TemporaryDirectory() as tmp:
            store = os.path.join(tmp, "store.ini")
            with open(store, "w") as f:
                f.write(f"[Setting]\nInit=Initialized\nSpeed={hostile}\n")
            for args, status in ((["--store", store], 1), (["--set", "Init=Initialized", "--set", f"Speed={hostile}"], 1),
                                 (["--screen", hostile], 2), ([f"--{hostile}"], 2),
                                 (["--png", os.path.join(tmp, hostile, "out.png")], 2)):
                with self.subTest(args=args):
                    proc = run(*MOVING, "--ticks", "1", *args, check=False)
                    self.assertEqual(proc.returncode, status, proc.stderr)
                    self.assertRegex(proc.stderr, r"\\x1b\]0;X\\x07\\x1b\[2J\\x9b2J")
                    self.assertIsNone(re.search("[\x00-\x09\x0b-\x1f\x7f-\x9f]", proc.stderr), proc.stderr)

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
                (["--frame-every", "0"], "--frame-every"),
                (["--frame-every", "2x"], "--frame-every"),
                (["--animation"], "--animation"),
                (["--png", ""], "--png"),
                (["--screen", "16384x8", "--animation", os.path.join(tmp, "wide.webp")], "--animation"),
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

    def test_help_lists_every_option(self):
        proc = run("--help", "--frobnicate")
        self.assertEqual(proc.stderr, "")
        self.assertTrue(proc.stdout.startswith("Usage: pellexsaver-sim"))
        for option in ("--store", "--set", "--screen", "--seed", "--ticks", "--periodic-every", "--load-state",
                       "--trace", "--ops", "--png", "--animation", "--frame-every", "--help"):
            self.assertIn(f"  {option} ", proc.stdout)


def webp_info(path, dump_frame=None, dump_to=None):
    extra = [str(dump_frame), dump_to] if dump_frame is not None else []
    out = subprocess.run([WEBP_INFO, path, *extra], capture_output=True, text=True, check=True, timeout=60).stdout
    return json.loads(out)


def png_rgba(path):
    return subprocess.run(["convert", path, "-depth", "8", "rgba:-"], capture_output=True, check=True).stdout


class Animation(unittest.TestCase):
    def test_one_frame_every_k_ticks_at_the_savers_pace(self):
        # (ticks, --frame-every): a frame at tick 0 and after every K-th tick;
        # each frame lasts K ticks of 15.625 ms, times rounded on the running total.
        for ticks, every in ((20, None), (10, 3), (7, 7)):
            with self.subTest(ticks=ticks, every=every), tempfile.TemporaryDirectory() as tmp:
                webp, png = os.path.join(tmp, "run.webp"), os.path.join(tmp, "run.png")
                k = every or 2
                run(*MOVING, "--ticks", str(ticks), "--animation", webp, "--png", png,
                    *(["--frame-every", str(every)] if every else []))
                info = webp_info(webp, ticks // k, os.path.join(tmp, "last.rgba"))
                self.assertEqual((info["width"], info["height"], info["loop"]), (96, 64, 0))
                frames = ticks // k + 1
                self.assertEqual([f["end_ms"] for f in info["frames"]],
                                 [round(Fraction(125, 8) * k * n) for n in range(1, frames + 1)])
                hashes = [f["hash"] for f in info["frames"]]
                self.assertTrue(all(a != b for a, b in zip(hashes, hashes[1:])), "every frame shows a change")
                if ticks % k == 0:
                    # Lossless and full colour: the last frame is the final picture.
                    self.assertEqual(read_bytes(os.path.join(tmp, "last.rgba")), png_rgba(png))
                self.assertEqual(sorted(os.listdir(tmp)), ["last.rgba", "run.png", "run.webp"])

    def test_animation_repeats_byte_for_byte_and_leaves_the_trace_alone(self):
        with tempfile.TemporaryDirectory() as tmp:
            a, b = os.path.join(tmp, "a.webp"), os.path.join(tmp, "b.webp")
            args = [*MOVING, "--ticks", "12", "--periodic-every", "5", "--trace", "-"]
            with_animation = run(*args, "--animation", a).stdout
            run(*args, "--animation", b)
            self.assertEqual(read_bytes(a), read_bytes(b))
            self.assertEqual(with_animation, run(*args).stdout)


def limited_file_size(limit):
    # A file size limit makes writes fail as a full disk would, for root too.
    def apply():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
    return apply


def as_unprivileged_user():
    """A command prefix that runs as nobody when we are root, [] otherwise;
    None when root cannot change user here or nobody cannot run the build."""
    if os.geteuid() != 0:
        return []
    setpriv = shutil.which("setpriv")
    if not setpriv:
        return None
    prefix = [setpriv, "--reuid=65534", "--regid=65534", "--clear-groups"]
    probe = subprocess.run([*prefix, SIM, "--help"], capture_output=True, timeout=60)
    return prefix if probe.returncode == 0 else None


class Outputs(unittest.TestCase):
    OPTIONS = ("--trace", "--png", "--animation")

    def assertWriteFailed(self, proc, path):
        self.assertEqual(proc.returncode, 2, proc.stderr)
        self.assertEqual(len(proc.stderr.strip().splitlines()), 1, proc.stderr)
        self.assertIn(f'"{path}"', proc.stderr)

    def test_failed_writes_exit_2_and_leave_what_was_there(self):
        for option in self.OPTIONS:
            with self.subTest(option=option), tempfile.TemporaryDirectory() as tmp:
                old = os.path.join(tmp, "old")
                with open(old, "wb") as f:
                    f.write(b"keep")
                not_a_folder = os.path.join(old, "out")
                for path, limit in (("/dev/full", None), (not_a_folder, None), (old, 600)):
                    proc = subprocess.run([SIM, *MOVING, "--ticks", "30", option, path], capture_output=True,
                                          text=True, timeout=120,
                                          preexec_fn=limited_file_size(limit) if limit else None)
                    self.assertWriteFailed(proc, path)
                self.assertEqual(read_bytes(old), b"keep")
                self.assertEqual(os.listdir(tmp), ["old"], "no temporary file is left")

    def test_a_folder_or_file_that_cannot_be_written(self):
        prefix = as_unprivileged_user()
        if prefix is None:
            self.skipTest("cannot run as an unprivileged user here")
        with tempfile.TemporaryDirectory() as tmp:
            os.chmod(tmp, 0o755)
            # As root a folder of root's is locked to nobody; otherwise take its write bits.
            locked, open_folder = os.path.join(tmp, "locked"), os.path.join(tmp, "open")
            os.mkdir(locked)
            os.chmod(locked, 0o755 if prefix else 0o555)
            os.mkdir(open_folder)
            os.chmod(open_folder, 0o777)
            read_only = os.path.join(open_folder, "read-only")
            with open(read_only, "wb") as f:
                f.write(b"keep")
            os.chmod(read_only, 0o444)
            try:
                for option in self.OPTIONS:
                    for path in (os.path.join(locked, "out"), read_only):
                        with self.subTest(option=option, path=path):
                            proc = subprocess.run([*prefix, SIM, *MOVING, "--ticks", "2", option, path],
                                                  capture_output=True, text=True, timeout=120)
                            self.assertWriteFailed(proc, path)
                            self.assertEqual(os.listdir(locked), [])
                            self.assertEqual(os.listdir(open_folder), ["read-only"])
                            self.assertEqual(read_bytes(read_only), b"keep")
            finally:
                os.chmod(locked, 0o755)

    def test_an_interrupted_run_leaves_no_temporary_and_the_old_files(self):
        for sig in (signal.SIGINT, signal.SIGTERM):
            with self.subTest(signal=sig.name), tempfile.TemporaryDirectory() as tmp:
                names = ("run.jsonl", "run.png", "run.webp")
                for name in names:
                    with open(os.path.join(tmp, name), "wb") as f:
                        f.write(b"keep")
                proc = subprocess.Popen([SIM, *MOVING, "--ticks", "100000000", *[
                    arg for option, name in zip(self.OPTIONS, names) for arg in (option, os.path.join(tmp, name))]],
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                try:
                    for _ in range(400):
                        if len(os.listdir(tmp)) == 6:
                            break
                        time.sleep(0.025)
                    self.assertEqual(len(os.listdir(tmp)), 6, "the run has its three temporary files")
                    proc.send_signal(sig)
                    self.assertEqual(proc.wait(timeout=60), -sig)
                finally:
                    proc.kill()
                    proc.wait()
                self.assertEqual(sorted(os.listdir(tmp)), sorted(names))
                for name in names:
                    self.assertEqual(read_bytes(os.path.join(tmp, name)), b"keep")

    def test_a_failed_write_to_standard_output_exits_2(self):
        with open("/dev/full", "w") as full:
            proc = subprocess.run([SIM, *MOVING, "--ticks", "2", "--trace", "-"], stdout=full, stderr=subprocess.PIPE,
                                  text=True, timeout=120)
        self.assertEqual(proc.returncode, 2)
        self.assertIn("standard output", proc.stderr)

    def test_a_complete_write_replaces_the_file_behind_a_link_and_keeps_its_mode(self):
        with tempfile.TemporaryDirectory() as tmp:
            target, link = os.path.join(tmp, "target.png"), os.path.join(tmp, "link.png")
            with open(target, "wb") as f:
                f.write(b"old")
            os.chmod(target, 0o640)
            os.symlink("target.png", link)
            run(*MOVING, "--png", link)
            self.assertEqual(read_bytes(target)[:4], b"\x89PNG")
            self.assertEqual(os.readlink(link), "target.png")
            self.assertEqual(os.stat(target).st_mode & 0o777, 0o640)
            self.assertEqual(sorted(os.listdir(tmp)), ["link.png", "target.png"])

    def test_a_link_to_a_file_not_there_yet_stays_a_link(self):
        with tempfile.TemporaryDirectory() as tmp:
            os.mkdir(os.path.join(tmp, "pictures"))
            os.symlink("pictures/new.png", os.path.join(tmp, "link.png"))
            os.symlink("link.png", os.path.join(tmp, "chain.png"))
            run(*MOVING, "--png", os.path.join(tmp, "chain.png"))
            self.assertEqual(read_bytes(os.path.join(tmp, "pictures", "new.png"))[:4], b"\x89PNG")
            self.assertEqual(os.readlink(os.path.join(tmp, "chain.png")), "link.png")
            self.assertEqual(os.readlink(os.path.join(tmp, "link.png")), "pictures/new.png")
            self.assertEqual(sorted(os.listdir(tmp)), ["chain.png", "link.png", "pictures"])
            self.assertEqual(os.listdir(os.path.join(tmp, "pictures")), ["new.png"])

    def test_a_run_removes_the_stale_temporaries_of_its_own_only(self):
        with tempfile.TemporaryDirectory() as tmp:
            old = time.time() - 300
            names = {".out.png.a1B2c3": (True, False), ".out.png.Zz9Yy8": (True, False),
                     ".out.png.d4E5f6": (False, True),  # a run under way elsewhere
                     "out.png.a1B2c3": (True, True),  # not a name of ours
                     ".out.png.abcdefg": (True, True), ".other.png.a1B2c3": (True, True)}
            for name, (stale, _) in names.items():
                path = os.path.join(tmp, name)
                with open(path, "wb") as f:
                    f.write(b"part")
                if stale:
                    os.utime(path, (old, old))
            os.mkdir(os.path.join(tmp, ".out.png.j0K1l2"))  # not a file
            os.utime(os.path.join(tmp, ".out.png.j0K1l2"), (old, old))
            run(*MOVING, "--png", os.path.join(tmp, "out.png"))
            kept = sorted([name for name, (_, stays) in names.items() if stays] + ["out.png", ".out.png.j0K1l2"])
            self.assertEqual(sorted(os.listdir(tmp)), kept)

    def test_two_outputs_naming_one_file_are_a_usage_error(self):
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "out")
            with open(out, "wb") as f:
                f.write(b"keep")
            os.symlink("out", os.path.join(tmp, "link"))
            os.mkdir(os.path.join(tmp, "sub"))
            fresh = os.path.join(tmp, "fresh")
            cases = [
                (["--trace", out, "--png", out], "--png"),
                (["--png", out, "--animation", os.path.join(tmp, "sub", "..", "out")], "--animation"),
                (["--trace", out, "--animation", os.path.join(tmp, "link")], "--animation"),
                (["--png", fresh, "--animation", fresh], "--animation"),
                # A link to a file that the run would make first.
                (["--png", fresh, "--animation", os.path.join(tmp, "to-fresh")], "--animation"),
                (["--trace", os.path.join(tmp, "to-fresh"), "--png", os.path.join(tmp, "sub", "..", "fresh")], "--png"),
            ]
            os.symlink("fresh", os.path.join(tmp, "to-fresh"))
            for args, names in cases:
                with self.subTest(args=args):
                    proc = run(*MOVING, "--ticks", "2", *args, check=False)
                    self.assertEqual(proc.returncode, 2, proc.stderr)
                    self.assertTrue(proc.stderr.startswith(f"pellexsaver-sim: {names}:"), proc.stderr)
                    self.assertEqual(read_bytes(out), b"keep")
                    self.assertFalse(os.path.exists(fresh))
            # A device takes any number of writers.
            run(*MOVING, "--ticks", "2", "--trace", "/dev/null", "--png", "/dev/null")


if __name__ == "__main__":
    outcome = unittest.main(exit=False).result
    if not outcome.wasSuccessful():
        sys.exit(1)
    # A skipped case means a check never ran: CTest shows the script as skipped.
    for case, why in outcome.skipped:
        print(f"skipped: {case.id()}: {why}", file=sys.stderr)
    sys.exit(77 if outcome.skipped else 0)
