#!/usr/bin/env python3
"""A Windows program run through scripts/wine-run and killed by its caller (a Python-driven test
on its own time-out) must take the programs it started with it: its output ends within seconds,
so the caller ends with its own message instead of waiting on the output until the runner's
time-out. The program here is cmd, which starts ping with cmd's own output; ping would run a
minute on its own.
Usage: wine_run_orphan_test.py WINE_RUN"""
import os
import select
import subprocess
import sys
import time


def read_until(fd, wanted, seconds):
    """Reads until `wanted` is seen (returns it and False) or the end of the output (True)."""
    end = time.time() + seconds
    got = b""
    while time.time() < end:
        ready, _, _ = select.select([fd], [], [], 0.2)
        if not ready:
            continue
        chunk = os.read(fd, 4096)
        if not chunk:
            return got, True
        got += chunk
        if wanted and wanted in got:
            return got, False
    return got, False


def main():
    wine_run = sys.argv[1]
    program = subprocess.Popen([wine_run, "cmd", "/c", "echo started& ping -n 60 127.0.0.1"],
                               stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    fd = program.stdout.fileno()
    got, ended = read_until(fd, b"started", 60)
    if b"started" not in got:
        program.kill()
        raise SystemExit("FAIL: cmd never started (output %r)" % got)
    # ping is started right after the echo; give it time to be running.
    read_until(fd, b"Reply", 5)
    program.kill()
    program.wait()
    begun = time.time()
    _, ended = read_until(fd, None, 15)
    if not ended:
        raise SystemExit("FAIL: the program's output was still open 15 s after it was killed "
                         "(what it started lives on)")
    print("wine-run: the output ended %.1f s after the program was killed" % (time.time() - begun))


if __name__ == "__main__":
    main()
