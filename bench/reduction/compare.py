#!/usr/bin/env python3
"""Runs reduction benchmarks side by side on one session, round by round, and prints medians and
ratios measured in the same run (so that a busy machine weighs on every side alike):

  - the current native build against an earlier one (--baseline BIN, or --baseline-rev REV, which
    builds that revision's reduction_bench into build/reduction-baseline-REV),
  - the current build with one worker against its default number of workers,
  - the Windows build under Wine against the native build (--windows EXE; run this script
    under scripts/with-wine then).

    bench/reduction/compare.py --native build/<tree>/bench/reduction/reduction_bench
        [--baseline BIN | --baseline-rev REV] [--windows EXE] [--session DIR] [--runs N]
        [--records N]

Peak memory is the process's maximum resident set (wait4) natively, the benchmark's own report
of its peak working set under Wine."""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tarfile
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
WINE = "/usr/lib/wine/wine64"


def build_baseline(rev):
    out = os.path.join(ROOT, "build", "reduction-baseline-" + rev)
    exe = os.path.join(out, "build", "bench", "reduction", "reduction_bench")
    if os.path.exists(exe):
        return exe
    src = os.path.join(out, "src")
    os.makedirs(src, exist_ok=True)
    with tempfile.TemporaryFile() as archive:
        subprocess.run(["git", "-C", ROOT, "archive", rev], stdout=archive, check=True)
        archive.seek(0)
        with tarfile.open(fileobj=archive) as tar:
            tar.extractall(src)
    subprocess.run(["cmake", "-S", src, "-B", os.path.join(out, "build"), "-G", "Ninja",
                    "-DCMAKE_BUILD_TYPE=RelWithDebInfo"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", os.path.join(out, "build"), "--target", "reduction_bench", "-j", "4"],
                   check=True, stdout=subprocess.DEVNULL)
    return exe


def run(cmd):
    """Runs one benchmark; returns (seconds of the reduction, processor seconds, peak KiB)."""
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    text = proc.stdout.read()
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        sys.exit("failed (%d): %s" % (proc.returncode, " ".join(cmd)))
    seconds = float(re.search(r"reduce \(records\)\s+([0-9.]+) s", text).group(1))
    cpu = re.search(r"reduce processor time\s+([0-9.]+) s", text)
    own = re.search(r"peak memory\s+(\d+) KiB", text)
    peak = int(own.group(1)) if cmd[0] == WINE and own else usage.ru_maxrss
    # An earlier build does not print its processor time: the process's own (it reads and
    # writes little besides the reduction) stands in.
    cpu = float(cpu.group(1)) if cpu else usage.ru_utime + usage.ru_stime
    return seconds, cpu, peak


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--native", required=True)
    p.add_argument("--baseline")
    p.add_argument("--baseline-rev")
    p.add_argument("--windows")
    p.add_argument("--session", default=os.path.join(ROOT, "build", "reduction-bench-session"))
    p.add_argument("--runs", type=int, default=3)
    p.add_argument("--records", type=int, default=5000000)
    a = p.parse_args()
    session = os.path.abspath(a.session)
    baseline = a.baseline or (build_baseline(a.baseline_rev) if a.baseline_rev else None)

    sides = [("current", [a.native, "--dir", session]),
             ("current, 1 worker", [a.native, "--dir", session, "--workers", "1"])]
    if baseline:
        sides.append(("baseline", [baseline, "--dir", session]))
    if a.windows:
        win_dir = "Z:" + session.replace("/", "\\")
        sides.append(("Windows under Wine", [WINE, a.windows, "--dir", win_dir]))
    # The first run generates the session when it is missing.
    subprocess.run([a.native, "--dir", session, "--records", str(a.records)], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    results = {name: [] for name, _ in sides}
    for _ in range(a.runs):
        for name, cmd in sides:
            results[name].append(run(cmd))
    records = a.records
    med = {name: (statistics.median(s for s, _, _ in r), statistics.median(c for _, c, _ in r),
                  max(k for _, _, k in r)) for name, r in results.items()}
    print("%-22s %10s %14s %10s %12s" % ("side", "median s", "records/s", "cpu s", "peak MiB"))
    for name, (sec, cpu, peak) in med.items():
        print("%-22s %10.3f %14.0f %10.3f %12.1f" % (name, sec, records / sec, cpu, peak / 1024))
    cur, one = med["current"], med["current, 1 worker"]
    print("parallel gain (1 worker / default, time)        %.2f" % (one[0] / cur[0]))
    if baseline:
        base = med["baseline"]
        print("speed-up over the baseline (time)               %.2f" % (base[0] / cur[0]))
        print("processor time baseline / current (1 worker)    %.2f" % (base[1] / one[1]))
        print("peak memory current / baseline                  %.2f" % (cur[2] / base[2]))
    if a.windows:
        print("time Wine / native                              %.2f" % (med["Windows under Wine"][0] / cur[0]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
