#!/usr/bin/env python3
"""Fault injection with real parts: the Collector's capture engine (fault_drive, on a test clock
against the simulated SAP system) and the reduction (reduce_session), with the session directory
on a small tmpfs of its own in a private mount namespace.

  1. The disk fills part way through a capture and space returns before it stops.
  2. The disk fills and is still full when the capture stops; space returns and the control files
     are written on the second try.
  3. A reduction on a disk that fills; 4. on a disk that is read-only.
  5. The Collector is killed in the middle of a capture.

After each: every file holds whole records and the control files count what the sample files
hold; every dialog step the simulator served is in the record file once; the reduction equals
the independent oracle's reduction of those records alone (tests/reduction/oracle.py); and
nothing that failed is reported as success (exit status, message, files left behind).

usage: fault_check.py WORK --drive FAULT_DRIVE --reduce REDUCE_SESSION --sapsim SAPSIM --data DIR
Runs as root (it mounts); elsewhere it exits with 77, skipped.
"""
import argparse
import collections
import os
import shutil
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "capture"))
sys.path.insert(0, os.path.join(HERE, "..", "reduction"))
from capture_check import Sim, landscape_systems, served_steps  # noqa: E402
from oracle_check import compare  # noqa: E402
from session_reader import DATABASE, HOST, INSTANCE, STATREC, read_records  # noqa: E402

SID, APP, SYSNR = "C46", "c46app", "10"
DBHOST = "SAPOSCOL_c46db"
OPTIONS = ["dedicated", DBHOST]
# Record sizes by file name ending; every such file holds whole records.
SIZES = {"timezone.ctl": 248, "customer.col": 832, "qel.col": 1184, "system.col": 120, "database.col": 170,
         "host.col": 175, "instance.col": 719, ".rec": 215, ".st2": 36, ".wp": 28, ".cpu": 52, ".mem": 48,
         ".spg": 48, ".str": 24}
CONTROL = ("timezone.ctl", "customer.col", "qel.col", "system.col", "database.col", "host.col", "instance.col")
OUTPUTS = (".sta", ".usr", ".txn", ".red", "module.ctl", "info.txt", "utxn.txt")


class Check:
    def __init__(self):
        self.failures = []
        self.scenario = ""

    def true(self, what, condition):
        if not condition:
            self.failures.append(f"{self.scenario}: {what}")
        return condition


def mount(path, size):
    os.makedirs(path, exist_ok=True)
    subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size}", "tmpfs", path], check=True)


def fill(path):
    """Takes every free byte of path's file system."""
    with open(path, "wb", buffering=0) as f:
        block = b"F" * 65536
        while block:
            try:
                while True:
                    f.write(block)
            except OSError:
                block = block[:len(block) // 2]


def record_size(name):
    for ending, size in SIZES.items():
        if name == ending or (ending.startswith(".") and name.endswith(ending)):
            return size
    return None


def check_session(c, session, release, sim, expect_control):
    """Whole records everywhere; the control files count what is there; each served step once."""
    names = set(os.listdir(session))
    for name in sorted(names):
        size = record_size(name)
        length = os.path.getsize(os.path.join(session, name))
        if size:
            c.true(f"{name}: {length} bytes is not a whole number of {size}-byte records", length % size == 0)
        c.true(f"{name}: a temporary file is left behind", not name.endswith(".tmp"))
    present = [n for n in CONTROL if n in names]
    if not expect_control:
        c.true(f"control files left after a failure: {present}", not present)
        return
    c.true(f"control files missing: {set(CONTROL) - set(present)}", len(present) == len(CONTROL))

    def count(name, size):
        path = os.path.join(session, name)
        return os.path.getsize(path) // size if os.path.exists(path) else 0
    try:
        for r in read_records(os.path.join(session, "instance.col"), INSTANCE):
            inst = r["inst"]
            c.true(f"{inst}: {r['recn']} records counted, {count(inst + '.rec', 215)} in the file",
                   r["recn"] == count(inst + ".rec", 215))
            c.true(f"{inst}: {r['st2n']} buffer samples counted, {count(inst + '.st2', 36)} in the file",
                   r["st2n"] == count(inst + ".st2", 36))
            if r["recn"] and r["next"] > r["first"]:
                _, serials, expected = served_steps(sim, inst, r["first"], r["next"], release)
                rec = read_records(os.path.join(session, inst + ".rec"), STATREC)
                found = collections.Counter(tuple(sorted(x.items())) for x in rec)
                missing, extra = expected - found, found - expected
                c.true(f"{inst}.rec lacks {sum(missing.values())} of the {len(serials)} served steps", not missing)
                c.true(f"{inst}.rec holds {sum(extra.values())} records more than the served steps", not extra)
        for r in read_records(os.path.join(session, "host.col"), HOST):
            h = r["host"]
            for ext, size, key in ((".cpu", 52, "cpun"), (".mem", 48, "memn")):
                c.true(f"{h}{ext}: {r[key]} counted, {count(h + ext, size)} in the file", r[key] == count(h + ext, size))
        for r in read_records(os.path.join(session, "database.col"), DATABASE):
            for ext, size in ((".cpu", 52), (".mem", 48), (".spg", 48), (".str", 24)):
                key = ext[1:] + "n"
                c.true(f"{DBHOST}{ext}: {r[key]} counted, {count(DBHOST + ext, size)} in the file",
                       r[key] == count(DBHOST + ext, size))
    except AssertionError as e:
        c.true(str(e), False)


def reduce(args, session):
    r = subprocess.run([args.reduce, session], capture_output=True, text=True, timeout=60)
    return r.returncode, r.stderr


def oracle(c, args, session, out):
    shutil.rmtree(out, ignore_errors=True)
    r = subprocess.run([sys.executable, os.path.join(HERE, "..", "reduction", "oracle.py"), "reduce", session, out,
                        args.data], capture_output=True, text=True)
    return c.true(f"the oracle could not reduce the session: {r.stdout[-300:]} {r.stderr[-300:]}", r.returncode == 0)


def copy_inputs(session, to):
    shutil.rmtree(to, ignore_errors=True)
    shutil.copytree(session, to)
    return set(os.listdir(to))


def capture(args, sim, data, minutes, fill_at, free_at, kill_at=None):
    """Runs fault_drive; returns (exit status, stdout, the session directory)."""
    env = dict(os.environ, QEL_RFC_ROUTES=sim.routes)
    cmd = [args.drive, sim.address, data + "/", APP, SYSNR, str(minutes), os.path.join(data, "filler"),
           str(fill_at), str(free_at)] + OPTIONS
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    out = []
    session = None
    for line in proc.stdout:
        out.append(line)
        if line.startswith("session "):
            session = os.path.normpath(line[len("session "):].strip().replace("\\", "/"))
        if kill_at is not None and line.strip() == f"minute {kill_at}":
            proc.send_signal(signal.SIGKILL)
            break
    proc.wait(timeout=120)
    proc.stdout.close()
    err = proc.stderr.read()
    proc.stderr.close()
    return proc.returncode, "".join(out) + err, session


def check_incomplete(c, args, session, release, sim):
    """A session left without control files: its files whole, and its reduction refused with
    the missing file named and nothing written."""
    check_session(c, session, release, sim, False)
    rc, err = reduce(args, session)
    c.true(f"a session without control files reduced with {rc}: {err[-300:]}",
           rc == 1 and "control file not found." in err)
    c.true("the refused reduction wrote files", not [n for n in os.listdir(session) if n.endswith(OUTPUTS)])


def scenario_fills_then_frees(c, args, sim, release, work):
    c.scenario = "disk fills during the capture, then space returns"
    data = os.path.join(work, "disk1")
    mount(data, "2m")
    rc, out, session = capture(args, sim, data, 50, 16, 40)
    if not c.true(f"the capture ended with {rc}: {out[-400:]}", rc == 0 and session):
        return None
    c.true("the disk never filled", "filled after minute 16" in out)
    check_reduced(c, args, session, release, sim, work, "1")


def check_reduced(c, args, session, release, sim, work, name):
    """A whole session, and its reduction (on a copy) equal to the oracle's."""
    check_session(c, session, release, sim, True)
    reduced = os.path.join(work, "reduced" + name)
    inputs = copy_inputs(session, reduced)
    rc, err = reduce(args, reduced)
    c.true(f"the reduction ended with {rc}: {err[-400:]}", rc == 0)
    if oracle(c, args, session, os.path.join(work, "oracle" + name)):
        for f in compare(reduced, os.path.join(work, "oracle" + name), inputs=inputs):
            c.true(f, False)


def scenario_full_at_stop(c, args, sim, release, work):
    c.scenario = "disk full when the capture stops, space returns, the control files written again"
    data = os.path.join(work, "disk2")
    mount(data, "2m")
    rc, out, session = capture(args, sim, data, 20, 16, 20)
    c.true(f"the failure does not name the control file and the full disk: {out[-400:]}",
           "control files: Collector Exception: unable to write control file " in out and "isk full" in out)
    c.true("the disk was not freed after the stop", "freed after the stop" in out)
    if not c.true(f"the capture ended with {rc}: {out[-400:]}", rc == 0 and session):
        return
    check_reduced(c, args, session, release, sim, work, "2")


def clean_session(c, args, sim, work):
    """A capture on a disk with room to spare, and the oracle's reduction of it."""
    c.scenario = "capture with room to spare"
    data = os.path.join(work, "disk0")
    mount(data, "2m")
    rc, out, session = capture(args, sim, data, 20, 20, 20)
    if c.true(f"the capture ended with {rc}: {out[-400:]}", rc == 0 and session):
        if oracle(c, args, session, os.path.join(work, "oracle0")):
            return session
    return None


def scenario_reduction_disk(c, args, session, work, how):
    c.scenario = f"reduction on a {how} disk"
    data = os.path.join(work, "disk3" if how == "full" else "disk4")
    mount(data, "2m")
    target = os.path.join(data, "session")
    shutil.copytree(session, target)
    inputs = set(os.listdir(target))
    if how == "full":
        fill(os.path.join(data, "filler"))
        reason = "the disk is full."
    else:
        subprocess.run(["mount", "-o", "remount,ro", data], check=True)
        reason = "access is denied."
    rc, err = reduce(args, target)
    c.true(f"a failed reduction ended with {rc}: {err[-300:]}", rc == 1)
    c.true(f"the failure does not give the system's reason ({reason}): {err[-300:]}", reason in err)
    left = [n for n in os.listdir(target) if n.endswith(".tmp")]
    c.true(f"temporary files left: {left}", not left)
    # Whatever was written whole before the failure is the oracle's.
    for f in compare(target, os.path.join(work, "oracle0"), present_only=True, inputs=inputs | {"filler"}):
        c.true(f, False)


def scenario_killed(c, args, sim, release, work):
    c.scenario = "Collector killed in the middle of a capture"
    data = os.path.join(work, "disk5")
    mount(data, "2m")
    rc, out, session = capture(args, sim, data, 60, 60, 60, kill_at=20)
    c.true(f"the killed capture ended with {rc}", rc == -signal.SIGKILL)
    if c.true("no session directory", session and os.path.isdir(session)):
        check_incomplete(c, args, session, release, sim)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("work")
    p.add_argument("--drive", required=True)
    p.add_argument("--reduce", required=True)
    p.add_argument("--sapsim", required=True)
    p.add_argument("--data", required=True)
    p.add_argument("--inside", action="store_true")
    args = p.parse_args()
    if not args.inside:
        # A mount namespace of its own: the small file systems vanish with the test.
        if os.geteuid() != 0 or subprocess.run(["unshare", "-m", "true"], capture_output=True).returncode != 0:
            print("fault_check: needs root and a mount namespace of its own (unshare -m): skipped")
            return 77
        return subprocess.run(["unshare", "-m", "--propagation", "private", sys.executable] + sys.argv +
                              ["--inside"]).returncode
    # The oracle reads local time as UTC: every program here runs in UTC.
    os.environ["TZ"] = "UTC"
    time.tzset()
    work = os.path.abspath(args.work)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    release = landscape_systems()[SID]["release"]
    sim = Sim(args.sapsim, work)
    c = Check()
    began = time.time()
    try:
        scenario_fills_then_frees(c, args, sim, release, work)
        scenario_full_at_stop(c, args, sim, release, work)
        session = clean_session(c, args, sim, work)
        if session:
            scenario_reduction_disk(c, args, session, work, "full")
            scenario_reduction_disk(c, args, session, work, "read-only")
        scenario_killed(c, args, sim, release, work)
    finally:
        sim.stop()
    for f in c.failures:
        print("FAIL", f)
    print(f"fault_check: {len(c.failures)} failure(s), {time.time() - began:.1f} s")
    return 1 if c.failures else 0


if __name__ == "__main__":
    sys.exit(main())
