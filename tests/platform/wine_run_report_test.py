#!/usr/bin/env python3
"""A Windows program still running when scripts/wine-run reports gets, on its standard error, what
its threads wait in and, from the third report on, the backtraces of its Windows threads with its
own frames named: the report of a hung test says in which function of the program it waits.
Usage: wine_run_report_test.py WINE_RUN SLEEPER_EXE"""
import os
import select
import subprocess
import sys
import time


def read_until(fd, got, seconds, wanted=None):
    """Adds what the output brings within `seconds` to `got`, until `wanted` is in it or the
    output ends."""
    end = time.time() + seconds
    while time.time() < end and (wanted is None or wanted not in got):
        ready, _, _ = select.select([fd], [], [], 0.5)
        if ready:
            chunk = os.read(fd, 65536)
            if not chunk:
                break
            got += chunk
    return got


def main():
    wine_run, sleeper = sys.argv[1], sys.argv[2]
    env = dict(os.environ, QEL_WINE_RUN_REPORT_AFTER="2", QEL_WINE_RUN_REPORT_EVERY="3")
    program = subprocess.Popen([wine_run, sleeper], env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    fd = program.stderr.fileno()
    try:
        got = read_until(fd, b"", 200, b"WaitsInANamedFunction")
        got = read_until(fd, got, 5)   # the rest of the report
    finally:
        program.kill()
        program.wait()
    text = got.decode("utf-8", "replace")
    for wanted in ("=== wine-run:", "still running", "Windows threads of wine_run_sleeper.exe",
                   "Backtrace:", "WaitsInANamedFunction+0x"):
        if wanted not in text:
            sys.stdout.write(text[-6000:])
            raise SystemExit("FAIL: the report has no %r" % wanted)
    frame = next(l for l in text.splitlines() if "WaitsInANamedFunction+0x" in l)
    print("wine-run: the report names the program's frame:", frame.strip())


if __name__ == "__main__":
    main()
