#!/usr/bin/env python3
"""Checks a session directory that collector.exe wrote in the end-to-end run.

The record layouts are the independent reader's (tests/capture/session_reader.py); this file adds
what must hold for a real capture of the end-to-end landscape (tools/collector/landscape.txt) with
the values the UI-driven test typed: every file present and made of whole records, the control
records agreeing with the sample files they describe, and the capture's times in order.
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "capture"))
import session_reader as sr  # noqa: E402

SID = "QAS"
INSTANCES = ["qasapp_QAS_00", "qasapp_QAS_01"]
HOSTS = ["qasapp"]
DBHOST = "SAPOSCOL_qasdb"
CUSTOMER = {"Company": "Acme Rockets", "Industry": "Aerospace", "Address1": "1 Launch Road",
            "Address2": "", "CityStateZip": "Mojave, CA 93501", "Country": "USA",
            "Contact": "Wile E. Coyote", "Telephone": "+1 555 0100", "Email": "wile@acme.example"}
SALESREP = {"Name": "Road Runner", "Address1": "", "Address2": "", "CityStateZip": "Tucson, AZ 85701",
            "Country": "USA", "Telephone": "+1 555 0199", "Email": "beep@qel.example",
            "Reason": "Month-end sizing", "Sizing": ""}


def count(path, size):
    n = os.path.getsize(path)
    if n % size:
        raise AssertionError(f"{os.path.basename(path)}: {n} bytes is not a whole number of {size}-byte records")
    return n // size


def check(d):
    c = sr.Checker(d)
    p = lambda name: os.path.join(d, name)  # noqa: E731
    if not re.fullmatch(r"\d{8}\." + SID, os.path.basename(d.rstrip("/"))):
        c.failures.append(f"session directory name {d!r} is not <mmddHHMM>.{SID}")

    c.records("timezone.ctl", sr.TIMEZONE, 1)
    c.fields("customer", c.records("customer.col", sr.CUSTOMER, 1)[0], CUSTOMER)
    c.fields("qel", c.records("qel.col", sr.SALESREP, 1)[0], SALESREP)

    system = c.records("system.col", sr.SYSTEM, 1)[0]
    c.fields("system", system, {"sid": SID, "release": "46C", "dedicated": 1, "dbsys": "ORA",
                                "hosts": len(HOSTS), "instances": len(INSTANCES)})
    if not 0 < system["start"] <= system["stop"]:
        c.failures.append(f"system times out of order: {system['start']} .. {system['stop']}")

    db = c.records("database.col", sr.DATABASE, 1)[0]
    c.fields("database", db, {"dest": DBHOST, "sid": SID, "cpusize": 52, "memsize": 48,
                              "cpun": count(p(DBHOST + ".cpu"), 52), "memn": count(p(DBHOST + ".mem"), 48)})
    if db["cpun"] < 1:
        c.failures.append("the database server has no CPU sample")

    hosts = c.records("host.col", sr.HOST, len(HOSTS))
    for rec, name in zip(hosts, HOSTS):
        cpus = sr.read_records(p(name + ".cpu"), sr.CPU)
        c.fields(f"host {name}", rec, {"host": name, "cpusize": 52, "cpun": len(cpus), "memsize": 48,
                                       "memn": count(p(name + ".mem"), 48)})
        if len(cpus) < 4:
            c.failures.append(f"{name}.cpu has {len(cpus)} samples, expected one a minute")
        times = [s["time"] for s in cpus]
        if times != sorted(times):
            c.failures.append(f"{name}.cpu samples out of order: {times}")

    insts = c.records("instance.col", sr.INSTANCE, len(INSTANCES))
    for rec in insts:
        name = rec["inst"]
        if name not in INSTANCES:
            c.failures.append(f"unexpected instance record {name!r}")
            continue
        stats = sr.read_records(p(name + ".rec"), sr.STATREC) if os.path.exists(p(name + ".rec")) else []
        c.fields(f"instance {name}", rec, {"host": "qasapp", "sid": SID, "saprel": "46C", "recsize": 215,
                                           "recn": len(stats), "st2size": 36,
                                           "st2n": count(p(name + ".st2"), 36)})
        if not stats:
            c.failures.append(f"{name}.rec holds no dialog-step record")
        if not rec["first"] <= rec["next"]:
            c.failures.append(f"{name}: read window {rec['first']} .. {rec['next']} out of order")
        for ext in (".pfl", ".wp", ".log"):
            if not os.path.exists(p(name + ext)):
                c.failures.append(f"{name}{ext} is missing")
    if sorted(r["inst"] for r in insts) != INSTANCES:
        c.failures.append(f"instance records {[r['inst'] for r in insts]}, expected {INSTANCES}")
    return c.failures


def main(argv):
    if len(argv) != 2:
        print("usage: check_session.py <session directory>", file=sys.stderr)
        return 2
    try:
        failures = check(argv[1])
    except (AssertionError, OSError) as e:
        failures = [str(e)]
    for f in failures:
        print("FAIL", f)
    print(f"check_session: {len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
