#!/usr/bin/env python3
"""A Windows program that crashes under scripts/wine-run fails, every time, and its output carries
the debugger's backtrace with the program's own function named: a rare crash in a full test run
fails it and says where it happened. (Wine's debugger ends a crashed program with status 0 in about
one run in four, so the program is run several times.)
Usage: wine_run_crash_test.py WINE_RUN CRASHER_EXE"""
import subprocess
import sys


def main():
    wine_run, crasher = sys.argv[1], sys.argv[2]
    runs = [subprocess.run([wine_run, crasher], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, timeout=60) for _ in range(8)]
    statuses = [run.returncode for run in runs]
    text = runs[0].stdout.decode("utf-8", "replace")
    problems = []
    if 0 in statuses:
        problems.append("a crash ended with status 0 (statuses %s)" % statuses)
    for wanted in ("about to crash", "page fault on read access to 0000000000000146",
                   "CrashesInANamedFunction+0x"):
        if wanted not in text:
            problems.append("the output has no %r" % wanted)
    if problems:
        sys.stdout.write(text[-6000:])
        raise SystemExit("FAIL: " + "; ".join(problems))
    frame = next(l for l in text.splitlines() if "CrashesInANamedFunction+0x" in l)
    print("wine-run: statuses %s, the crash's backtrace names: %s" % (statuses, frame.strip()))


if __name__ == "__main__":
    main()
