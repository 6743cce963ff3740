#!/usr/bin/env python3
"""Capture benchmark: a large customer's landscape, captured and checked.

Builds a landscape for sapsim with one 46C system of N instances (four a host) and a database
host of its own, each instance writing RATE dialog steps a minute, captures MINUTES simulated
minutes with capture_drive (natively, on the test clock) and checks the session as
tests/capture/capture_check.py does. Prints, per size: the records captured, the capture's peak
resident memory, its processor time (user and system) and that time per record, beside the
simulator's own processor time over the run.

usage: capture_bench.py CAPTURE_DRIVE WORKDIR [--sapsim BINARY] [--instances 2,10,40,100]
                        [--rate 600] [--minutes 60] [--no-check]
"""
import glob
import os
import shutil
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "capture"))
import capture_check  # noqa: E402

SID = "QBN"


def write_landscape(path, instances, rate):
    hosts = (instances + 3) // 4
    lines = ["# Written by capture_bench.py", "seed 11", f"system {SID}", "  release 46C",
             "  database ORACLE 8.1.7", f"  workload {rate} 900", "  client 100", "  user 100 QEL secret"]
    for h in range(hosts):
        lines.append(f"  host qb{h:02d} 127.0.6.{10 + h}")
    lines.append("  host qbdb 127.0.6.200")
    for i in range(instances):
        lines.append(f"  instance qb{i // 4:02d} {i % 4:02d}")
    lines += ["  dbhost qbdb", "  destination SAPOSCOL_qbdb qbdb", ""]
    with open(path, "w") as f:
        f.write("\n".join(lines))


def cpu_seconds(pid):
    """User and system time of a running process."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def run_size(drive, binary, work, instances, rate, minutes, check):
    work = os.path.join(work, f"i{instances}")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    landscape = os.path.join(work, "landscape.txt")
    write_landscape(landscape, instances, rate)
    system = capture_check.landscape_systems(landscape)[SID]
    sim = capture_check.Sim(binary, work, landscape, lifetime=4 * 3600)  # the checks take long
    usage = {}
    try:
        sim_cpu = cpu_seconds(sim.proc.pid)
        # A quarter hour's reads of a hundred instances take the one simulator a while on a busy
        # machine: each tick may take ten minutes.
        run = (SID, "qb00", "00", minutes, ["dedicated", "SAPOSCOL_qbdb", "settle", "600"])
        failures, took = capture_check.check_run(sim, run, work, drive, None, system, usage, timeout=3600,
                                                 check=check)
        sim_cpu = cpu_seconds(sim.proc.pid) - sim_cpu
    finally:
        sim.stop()
    ru = usage.get("rusage")
    records = sum(os.path.getsize(p) for p in glob.glob(os.path.join(work, SID, "*", "*.rec"))) // 215
    cpu = (ru.ru_utime + ru.ru_stime) if ru else float("nan")
    system_cpu = ru.ru_stime if ru else float("nan")
    # The program tells its own peak: a child's ru_maxrss starts from what the parent held when
    # it was forked (this script, after checking a large session).
    peak = usage["peak_kib"] / 1024 if usage.get("peak_kib") else float("nan")
    return {"instances": instances, "records": records, "peak": peak, "cpu": cpu,
            "per_record": cpu / records * 1e6 if records else float("nan"), "sim_cpu": sim_cpu,
            "system_cpu": system_cpu, "switches": (ru.ru_nvcsw + ru.ru_nivcsw) if ru else 0,
            "took": took, "failures": failures}


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    drive, work = argv[1], os.path.abspath(argv[2])

    def option(name, default):
        return argv[argv.index(name) + 1] if name in argv else default
    sizes = [int(n) for n in option("--instances", "2,10,40,100").split(",")]
    rate = int(option("--rate", "600"))
    minutes = int(option("--minutes", "60"))
    binary = capture_check.find_sapsim(argv)
    if not binary:
        print("capture_bench: no native sapsim binary (build the native tree or set QEL_SAPSIM)")
        return 77
    print(f"{rate} steps a minute and instance, {minutes} simulated minutes")
    print("| instances | records | capture peak RSS | capture CPU (system) | per record | context switches "
          "| sapsim CPU | wall | checks |")
    print("|---|---|---|---|---|---|---|---|---|")
    failed = False
    for n in sizes:
        r = run_size(drive, binary, work, n, rate, minutes, "--no-check" not in argv)
        checks = "not run" if "--no-check" in argv else (
            "all hold" if not r["failures"] else f"{len(r['failures'])} failed")
        print(f"| {n} | {r['records']:,} | {r['peak']:.0f} MiB | {r['cpu']:.1f} s ({r['system_cpu']:.1f} s) | "
              f"{r['per_record']:.1f} µs | {r['switches']:,} | {r['sim_cpu']:.1f} s | {r['took']:.0f} s | {checks} |",
              flush=True)
        for f in r["failures"][:20]:
            print("FAIL", f)
        failed = failed or bool(r["failures"])
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
