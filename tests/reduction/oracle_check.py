#!/usr/bin/env python3
"""Generates a session, reduces it with the oracle and with the engine's command-line tool, and
compares every output file byte for byte (text files modulo CRLF line ends when the tool is a
Windows program) and the tool's exit status (3 when the oracle's report lists files left out).
--first-back D moves the first instance's first sample D days back, before the session began.

    oracle_check.py WORK_DIR DATA_DIR --records N [--instances I] [--first-back D] [--wine WINE64] TOOL"""
import argparse
import os
import shutil
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))


def main():
    p = argparse.ArgumentParser()
    p.add_argument("work")
    p.add_argument("data")
    p.add_argument("tool")
    p.add_argument("--records", type=int, default=100000)
    p.add_argument("--wine")
    p.add_argument("--seed", type=int, default=11)
    p.add_argument("--instances", type=int, default=3)
    p.add_argument("--first-back", type=float, default=0)
    a = p.parse_args()
    env = dict(os.environ, TZ="UTC")
    session = os.path.join(a.work, "session")
    expected = os.path.join(a.work, "expected")
    shutil.rmtree(a.work, ignore_errors=True)
    os.makedirs(a.work)
    subprocess.run([sys.executable, os.path.join(here, "gen_session.py"), session, "--records", str(a.records),
                    "--days", "2", "--instances", str(a.instances), "--users", "300",
                    "--transactions", "2000", "--dedicated", "--seed", str(a.seed), "--data", a.data,
                    "--first-back", str(a.first_back)], check=True)
    subprocess.run([sys.executable, os.path.join(here, "oracle.py"), "reduce", session, expected, a.data],
                   check=True, env=env)
    if a.wine:
        winpath = "Z:" + os.path.abspath(session).replace("/", "\\") + "\\"
        cmd = [a.wine, a.tool, winpath, "--quiet"]
        env.pop("TZ")
    else:
        cmd = [a.tool, session, "--quiet"]
    with open(os.path.join(expected, "info.txt")) as f:
        left_out = "  Damaged Files\n" in f.read()
    r = subprocess.run(cmd, env=env)
    if r.returncode != (3 if left_out else 0):
        print("tool ended with exit code %d; expected %d" % (r.returncode, 3 if left_out else 0))
        return 1
    failures = compare(session, expected)
    print("%d passed, %d failed" % (len(os.listdir(expected)) - len(failures), len(failures)))
    for f in failures:
        print(f)
    return 1 if failures else 0


def compare(session, expected, present_only=False, inputs=None):
    """The differences between the engine's outputs in the session and the oracle's in expected,
    byte for byte (text files modulo CRLF); with present_only, outputs the engine did not write
    are not missed, but none may differ. Any other file but the inputs (by default the control
    and record files) is an unexpected output."""
    failures = []
    names = sorted(os.listdir(expected))
    for name in names:
        with open(os.path.join(expected, name), "rb") as f:
            want = f.read()
        try:
            with open(os.path.join(session, name), "rb") as f:
                got = f.read()
        except OSError:
            if not present_only:
                failures.append("missing: %s" % name)
            continue
        if name.endswith(".txt"):
            got = got.replace(b"\r\n", b"\n")
        if got != want:
            at = next((i for i in range(min(len(got), len(want))) if got[i] != want[i]), min(len(got), len(want)))
            failures.append("differs: %s (sizes %d and %d, first difference at byte %d)" % (name, len(got), len(want), at))
    if inputs is None:
        inputs = {n for n in os.listdir(session) if n.endswith((".col", ".ctl", ".rec"))}
    extra = set(os.listdir(session)) - set(names) - set(inputs)
    failures += ["unexpected output: %s" % name for name in sorted(extra)]
    return failures

if __name__ == "__main__":
    sys.exit(main())
