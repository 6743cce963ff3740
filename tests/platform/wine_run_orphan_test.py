#!/usr/bin/env python3
"""A Windows program run through scripts/wine-run and killed by its caller must take the programs it
started with it: its output ends within seconds, so the caller ends with its own message instead
of waiting on the output until the runner's time-out. Two callers: a Python-driven test on its own
time-out kills the process it started; a test runner on a test's time-out kills the process and
all its descendants (as ctest does), which leaves only what Wine started outside them. The program
here is cmd, which starts ping with cmd's own output; ping would run a minute on its own, and Wine
starts it (like every Windows process) outside the Unix process tree of the program.
Usage: wine_run_orphan_test.py WINE_RUN"""
import os
import select
import signal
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


def descendants(pid):
    """The processes below `pid`, from each process's parent in /proc."""
    parents = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                parents.setdefault(int(fields[1]), []).append(int(entry))
            except (OSError, IndexError):
                pass
    found, todo = [], [pid]
    while todo:
        for child in parents.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def running(words):
    """The processes whose command line has `words`."""
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/cmdline" % entry, "rb") as f:
                    if words in f.read().replace(b"\0", b" "):
                        found.append(int(entry))
            except OSError:
                pass
    return found


def kill_only(program):
    program.kill()


def kill_with_descendants(program):
    for pid in [program.pid] + descendants(program.pid):
        try:
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass


def check(wine_run, how):
    program = subprocess.Popen([wine_run, "cmd", "/c", "echo started& ping -n 61 127.0.0.1"],
                               stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    fd = program.stdout.fileno()
    got, ended = read_until(fd, b"started", 60)
    if b"started" not in got:
        program.kill()
        raise SystemExit("FAIL: cmd never started (output %r)" % got)
    # ping is started right after the echo; give it time to be running.
    read_until(fd, b"Reply", 5)
    how(program)
    program.wait()
    begun = time.time()
    _, ended = read_until(fd, None, 15)
    if not ended:
        raise SystemExit("FAIL (%s): the program's output was still open 15 s after it was killed "
                         "(what it started lives on)" % how.__name__)
    while running(b"ping -n 61 ") and time.time() < begun + 15:
        time.sleep(0.2)
    left = running(b"ping -n 61 ")
    if left:
        for pid in left:
            os.kill(pid, signal.SIGKILL)
        raise SystemExit("FAIL (%s): ping, which the program started, still ran 15 s after the program "
                         "was killed" % how.__name__)
    print("wine-run (%s): the output ended %.1f s after the program was killed"
          % (how.__name__, time.time() - begun))


def main():
    for how in (kill_only, kill_with_descendants):
        check(sys.argv[1], how)


if __name__ == "__main__":
    main()
