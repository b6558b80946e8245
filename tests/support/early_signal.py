#!/usr/bin/env python3
"""Signals in a program's first milliseconds, timed from its exec.

  early_signal.py window RUNS -- PROGRAM ARGS...
      Starts the program RUNS times and prints the milliseconds from its exec
      to the moment SIGTERM shows as blocked in /proc/PID/status: "median max".
      Each copy is then ended by SIGTERM (and by SIGKILL if it does not end).

  early_signal.py send SIGNAL DELAY_MS exec|block -- PROGRAM ARGS...
      Starts the program, sends SIGNAL DELAY_MS after its exec (or after
      SIGTERM shows as blocked) and prints whether SIGTERM was blocked just
      before the signal went, then how the program ended: "blocked exit 0",
      "unblocked signal 15", "... hang". A signal that need not end the
      program (SIGUSR1) is followed, 300 ms later, by SIGTERM.

Only the processes started here are signalled, by their ids.
"""
import os
import signal
import statistics
import subprocess
import sys
import time

SIGTERM_BIT = 1 << (signal.SIGTERM - 1)


def start(argv):
    # posix_spawn returns once the exec has happened (the C library uses a
    # vfork-like clone), so the clock starts at the exec.
    pid = os.posix_spawn(argv[0], argv, os.environ, setsid=False,
                         file_actions=[(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
                                       (os.POSIX_SPAWN_OPEN, 0, os.devnull, os.O_RDONLY, 0)])
    return pid, time.monotonic()


def wait_bounded(pid, seconds):
    """The wait status, or None when the process still runs after `seconds`."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        done, status = os.waitpid(pid, os.WNOHANG)
        if done == pid:
            return status
        time.sleep(0.005)
    return None


def end(pid):
    os.kill(pid, signal.SIGTERM)
    if wait_bounded(pid, 10) is None:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)


def blocks_sigterm(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("SigBlk:"):
                    return bool(int(line.split()[1], 16) & SIGTERM_BIT)
    except (FileNotFoundError, ProcessLookupError):
        pass
    return False


def blocked_at(pid, started):
    while time.monotonic() - started < 10:
        try:
            with open(f"/proc/{pid}/status") as f:
                for line in f:
                    if line.startswith("SigBlk:"):
                        if int(line.split()[1], 16) & SIGTERM_BIT:
                            return (time.monotonic() - started) * 1000
                        break
        except (FileNotFoundError, ProcessLookupError):
            return None
        done, _ = os.waitpid(pid, os.WNOHANG)
        if done == pid:
            return None
    end(pid)
    return None


def window(runs, argv):
    times = []
    for _ in range(runs):
        pid, started = start(argv)
        ms = blocked_at(pid, started)
        if ms is None:
            print("the program ended, or ran 10 s, without blocking SIGTERM", file=sys.stderr)
            return 1
        times.append(ms)
        end(pid)
    print(f"{statistics.median(times):.2f} {max(times):.2f}")
    return 0


def send(number, delay_ms, anchor, argv):
    pid, started = start(argv)
    if anchor == "block":
        at = blocked_at(pid, started)
        if at is None:
            print("never-blocked")
            return 0
        started += at / 1000
    remaining = started + delay_ms / 1000 - time.monotonic()
    if remaining > 0:
        time.sleep(remaining)
    blocked = "blocked" if blocks_sigterm(pid) else "unblocked"
    os.kill(pid, number)
    if number not in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        status = wait_bounded(pid, 0.3)
        if status is None:
            os.kill(pid, signal.SIGTERM)
    else:
        status = None
    if status is None:
        status = wait_bounded(pid, 20)
    if status is None:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
        print(blocked, "hang")
    elif os.WIFSIGNALED(status):
        print(blocked, f"signal {os.WTERMSIG(status)}")
    else:
        print(blocked, f"exit {os.WEXITSTATUS(status)}")
    return 0


def main(args):
    split = args.index("--")
    command, argv = args[:split], args[split + 1:]
    if command[0] == "window":
        return window(int(command[1]), argv)
    if command[0] == "send":
        return send(int(getattr(signal, command[1])), float(command[2]), command[3], argv)
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
