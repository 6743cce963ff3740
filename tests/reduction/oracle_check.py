#!/usr/bin/env python3
"""Generates a session, reduces it with the oracle and with the engine's command-line tool, and
compares every output file byte for byte (text files modulo CRLF line ends when the tool is a
Windows program).

    oracle_check.py WORK_DIR DATA_DIR --records N [--wine WINE64] TOOL"""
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
    a = p.parse_args()
    env = dict(os.environ, TZ="UTC")
    session = os.path.join(a.work, "session")
    expected = os.path.join(a.work, "expected")
    shutil.rmtree(a.work, ignore_errors=True)
    os.makedirs(a.work)
    subprocess.run([sys.executable, os.path.join(here, "gen_session.py"), session, "--records", str(a.records),
                    "--days", "2", "--instances", "3", "--users", "300", "--transactions", "2000",
                    "--dedicated", "--seed", str(a.seed), "--data", a.data], check=True)
    subprocess.run([sys.executable, os.path.join(here, "oracle.py"), "reduce", session, expected, a.data],
                   check=True, env=env)
    if a.wine:
        winpath = "Z:" + os.path.abspath(session).replace("/", "\\") + "\\"
        cmd = [a.wine, a.tool, winpath, "--quiet"]
        env.pop("TZ")
    else:
        cmd = [a.tool, session, "--quiet"]
    r = subprocess.run(cmd, env=env)
    if r.returncode != 0:
        print("tool failed with exit code %d" % r.returncode)
        return 1
    failures = 0
    names = sorted(os.listdir(expected))
    for name in names:
        with open(os.path.join(expected, name), "rb") as f:
            want = f.read()
        try:
            with open(os.path.join(session, name), "rb") as f:
                got = f.read()
        except OSError:
            print("missing: %s" % name)
            failures += 1
            continue
        if name.endswith(".txt"):
            got = got.replace(b"\r\n", b"\n")
        if got != want:
            at = next((i for i in range(min(len(got), len(want))) if got[i] != want[i]), min(len(got), len(want)))
            print("differs: %s (sizes %d and %d, first difference at byte %d)" % (name, len(got), len(want), at))
            failures += 1
    extra = set(os.listdir(session)) - set(names) - {n for n in os.listdir(session) if n.endswith((".col", ".ctl", ".rec"))}
    for name in sorted(extra):
        print("unexpected output: %s" % name)
        failures += 1
    print("%d passed, %d failed" % (len(names) - failures, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
