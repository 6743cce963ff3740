#!/usr/bin/env python3
"""Independent reader of a Collector session directory.

The layouts below are written from the documented record tables (offset, width, type), not from
the writer's code. Run as a test it lets write_session fill a directory and then checks every
file: sizes, whole records, and each field's value.
"""
import os
import shutil
import struct
import subprocess
import sys

# (name, offset, width, type); types: t text, i signed LE integer, u unsigned LE integer,
# w UTF-16 text, h eight WORDs, tm nine int32
TIMEZONE = (248, [("result", 0, 4, "i"), ("bias", 4, 4, "i"), ("stdname", 8, 64, "w"),
                  ("stddate", 72, 16, "h"), ("stdbias", 88, 4, "i"), ("dstname", 92, 64, "w"),
                  ("dstdate", 156, 16, "h"), ("dstbias", 172, 4, "i"), ("utc", 176, 36, "tm"),
                  ("local", 212, 36, "tm")])
CUSTOMER = (832, [("Company", 0, 64, "t"), ("Industry", 64, 32, "t"), ("Address1", 96, 128, "t"),
                  ("Address2", 224, 128, "t"), ("CityStateZip", 352, 128, "t"),
                  ("Country", 480, 128, "t"), ("Contact", 608, 128, "t"),
                  ("Telephone", 736, 32, "t"), ("Email", 768, 64, "t")])
SALESREP = (1184, [("Name", 0, 64, "t"), ("Address1", 64, 128, "t"), ("Address2", 192, 128, "t"),
                   ("CityStateZip", 320, 128, "t"), ("Country", 448, 128, "t"),
                   ("Telephone", 576, 32, "t"), ("Email", 608, 64, "t"), ("Reason", 672, 256, "t"),
                   ("Sizing", 928, 256, "t")])
SYSTEM = (120, [("version", 0, 4, "i"), ("sid", 4, 8, "t"), ("release", 12, 4, "t"),
                ("zero16", 16, 44, "z"), ("dedicated", 60, 4, "i"), ("zero64", 64, 4, "i"),
                ("dbsys", 68, 8, "t"), ("oracle", 76, 16, "t"), ("dbsize", 92, 4, "i"),
                ("start", 96, 4, "i"), ("stop", 100, 4, "i"), ("one", 104, 4, "i"),
                ("hosts", 108, 4, "i"), ("instances", 112, 4, "i"), ("zero116", 116, 4, "i")])
DATABASE = (170, [("dest", 0, 32, "t"), ("sid", 32, 8, "t"), ("dbname", 40, 10, "t"),
                  ("zero50", 50, 80, "z"), ("start", 130, 4, "i"), ("stop", 134, 4, "i"),
                  ("cpusize", 138, 4, "i"), ("cpun", 142, 4, "i"), ("spgsize", 146, 4, "i"),
                  ("spgn", 150, 4, "i"), ("memsize", 154, 4, "i"), ("memn", 158, 4, "i"),
                  ("strsize", 162, 4, "i"), ("strn", 166, 4, "i")])
HOST = (175, [("host", 0, 20, "t"), ("ip", 20, 15, "t"), ("vendor", 35, 32, "t"),
              ("model", 67, 32, "z"), ("os", 99, 10, "t"), ("codepage", 109, 4, "t"),
              ("inttype", 113, 3, "t"), ("flotype", 116, 3, "t"), ("mach", 119, 5, "t"),
              ("tzone", 124, 6, "t"), ("dayst", 130, 1, "t"), ("cpus", 131, 4, "i"),
              ("speed", 135, 4, "i"), ("mem", 139, 4, "i"), ("swap", 143, 4, "i"),
              ("disk", 147, 4, "i"), ("clock", 151, 4, "i"), ("lastcpu", 155, 4, "i"),
              ("cpusize", 159, 4, "i"), ("cpun", 163, 4, "i"), ("memsize", 167, 4, "i"),
              ("memn", 171, 4, "i")])
INSTANCE = (719, [("inst", 0, 20, "t"), ("host", 20, 20, "t"), ("sid", 40, 8, "t"),
                  ("dbsys", 48, 8, "t"), ("dbhost", 56, 32, "t"), ("dbname", 88, 10, "t"),
                  ("saprel", 98, 4, "t"), ("kernrl", 102, 4, "t"), ("proto", 106, 3, "t"),
                  ("compon", 109, 80, "t"), ("comptime", 189, 80, "t"), ("dblib", 269, 80, "t"),
                  ("patch", 349, 80, "t"), ("kernrel", 429, 80, "t"), ("collver", 509, 52, "t"),
                  ("collsince", 561, 25, "t"), ("collos", 586, 52, "t"),
                  ("colllast", 638, 25, "t"), ("interval", 663, 4, "i"), ("first", 667, 4, "i"),
                  ("next", 671, 4, "i"), ("zero675", 675, 8, "z"), ("recsize", 683, 4, "i"),
                  ("recn", 687, 8, "i"), ("zero695", 695, 16, "z"), ("st2size", 711, 4, "i"),
                  ("st2n", 715, 4, "i")])
STAT_NUMBERS = ["CPUTI", "INPUTLEN", "OUTPUTLEN", "READDIRCNT", "READDIRTI", "READDIRREC",
                "READDIRBUF", "READSEQCNT", "READSEQTI", "READSEQREC", "READSEQBUF", "PHYREADCNT",
                "INSCNT", "INSTI", "INSREC", "PHYINSCNT", "UPDCNT", "UPDTI", "UPDREC", "PHYUPDCNT",
                "DELCNT", "DELTI", "DELREC", "PHYDELCNT", "COMMITTI", "MEMSUM"]
STATREC = (215, [("ACCOUNT", 0, 12, "t"), ("STARTDATE", 12, 8, "t"), ("STARTTIME", 20, 6, "t"),
                 ("ENDDATE", 26, 8, "t"), ("ENDTIME", 34, 6, "t"), ("TCODE", 40, 20, "t"),
                 ("REPORT", 60, 40, "t"), ("WPID", 100, 2, "i"), ("TASKTYPE", 102, 1, "u"),
                 ("RESPTI", 103, 8, "i")] +
           [(n, 111 + 4 * k, 4, "i") for k, n in enumerate(STAT_NUMBERS)])
ST2 = (36, [(n, 4 * k, 4, "i") for k, n in enumerate(
    ["step", "analysis", "dwtext", "wpall", "buffer", "roll", "paging", "extended", "heap"])])
WP = (28, [("WP_NO", 0, 2, "i"), ("WP_TYP", 2, 3, "t"), ("WP_PID", 5, 8, "t"),
           ("WP_STATUS", 13, 7, "t"), ("WP_CPU", 20, 8, "t")])
CPU_NAMES = ["LOAD1_AVG", "LOAD5_AVG", "LOAD15_AVG", "INT_SEC", "SYSC_SEC", "CS_SEC",
             "USR_TOTAL", "SYS_TOTAL", "IDLE_TOTAL", "IDLE_TRUE", "WAIT_TRUE"]
MEM_NAMES = ["IN_PG_SEC", "OUT_PG_SEC", "IN_KB_SEC", "OUT_KB_SEC", "FREE_MEM", "PHYS_MEM",
             "SWAP_CONF", "SWAP_FREE", "SWAP_SIZE", "SWAP_MAX"]
SPG_NAMES = ["AVGPROCUTL", "AVGSYSPGRT", "AVGZUHCUTL", "PG_IN", "PG_OUT", "PG_IN_PRV",
             "PG_OT_PRV", "PG_TO_EXST", "PG_FR_EXST", "PG_IN_BLCK", "PG_IN_BNUM"]
STR_NAMES = ["INTRVALSEC", "HIGH_UIC_C", "X_MIG_AGE", "C_FRM_AVAL", "X_FRM_AVAL"]


def times_then(names, second_time):
    lead = [("time", 0, 4, "i")] + ([("lastwrite", 4, 4, "i")] if second_time else [])
    first = 8 if second_time else 4
    return lead + [(n, first + 4 * k, 4, "i") for k, n in enumerate(names)]


CPU = (52, times_then(CPU_NAMES, True))
MEM = (48, times_then(MEM_NAMES, True))
SPG = (48, times_then(SPG_NAMES, False))
STR = (24, times_then(STR_NAMES, False))


def decode(raw, fields):
    out = {}
    for name, off, width, kind in fields:
        b = raw[off:off + width]
        if kind == "t":
            out[name] = b.split(b"\0", 1)[0].decode("latin-1").rstrip(" ")
        elif kind == "i":
            out[name] = int.from_bytes(b, "little", signed=True)
        elif kind == "u":
            out[name] = int.from_bytes(b, "little", signed=False)
        elif kind == "w":
            out[name] = b.decode("utf-16-le").split("\0", 1)[0]
        elif kind == "h":
            out[name] = list(struct.unpack("<8H", b))
        elif kind == "tm":
            out[name] = list(struct.unpack("<9i", b))
        elif kind == "z":
            out[name] = b
    return out


def read_records(path, layout):
    size, fields = layout
    data = open(path, "rb").read()
    if len(data) % size:
        raise AssertionError(f"{os.path.basename(path)}: {len(data)} bytes is not a whole number of {size}-byte records")
    return [decode(data[i:i + size], fields) for i in range(0, len(data), size)]


class Checker:
    def __init__(self, directory):
        self.dir = directory
        self.failures = []

    def eq(self, where, expected, actual):
        if expected != actual:
            self.failures.append(f"{where}: expected {expected!r}, found {actual!r}")

    def records(self, name, layout, count):
        recs = read_records(os.path.join(self.dir, name), layout)
        self.eq(f"{name} record count", count, len(recs))
        return recs

    def fields(self, where, rec, expected):
        for key, value in expected.items():
            self.eq(f"{where}.{key}", value, rec[key])

    def zero(self, where, rec, *names):
        for n in names:
            self.eq(f"{where}.{n} zero", bytes(len(rec[n])), rec[n])


def check(directory):
    c = Checker(directory)
    start, stop = 1765540000, 1765550800

    tz = c.records("timezone.ctl", TIMEZONE, 1)[0]
    c.fields("timezone", tz, {"result": 1, "bias": 300, "stdname": "Eastern Standard Time",
                              "stddate": [0, 11, 0, 1, 2, 0, 0, 0], "stdbias": 0, "dstname": "",
                              "dstdate": [0, 3, 0, 2, 2, 0, 0, 0], "dstbias": -60,
                              "utc": [5, 30, 12, 12, 11, 126, 6, 345, 0],
                              "local": [5, 30, 7, 12, 11, 126, 6, 345, 0]})

    cust = c.records("customer.col", CUSTOMER, 1)[0]
    expected = {k: "cust-" + k for k, _, _, _ in CUSTOMER[1]}
    expected["Company"] = "K" * 64
    expected["Country"] = "Z" * 128
    c.fields("customer", cust, expected)
    rep = c.records("qel.col", SALESREP, 1)[0]
    c.fields("qel", rep, {k: "rep-" + k for k, _, _, _ in SALESREP[1]})

    sysrec = c.records("system.col", SYSTEM, 1)[0]
    c.fields("system", sysrec, {"version": 2701, "sid": "C11", "release": "46C", "dedicated": 1,
                                "zero64": 0, "dbsys": "ORA", "oracle": "8.1.7.0.0 64-bit",
                                "dbsize": 45000, "start": start, "stop": stop, "one": 1,
                                "hosts": 2, "instances": 2, "zero116": 0})
    c.zero("system", sysrec, "zero16")

    db = c.records("database.col", DATABASE, 1)[0]
    c.fields("database", db, {"dest": "SAPOSCOL_DBSRV", "sid": "C11", "dbname": "C11",
                              "start": start, "stop": stop, "cpusize": 52, "cpun": 1,
                              "spgsize": 48, "spgn": 0, "memsize": 48, "memn": 1, "strsize": 24,
                              "strn": 0})
    c.zero("database", db, "zero50")

    hosts = c.records("host.col", HOST, 2)
    for i, (name, vendor, cpus) in enumerate([("hostA", "HP", 4), ("hostB", "Qel", 8)]):
        c.fields(f"host[{i}]", hosts[i], {"host": name, "vendor": vendor, "cpus": cpus,
                                          "speed": 0, "mem": 2048000, "swap": -1, "disk": 0,
                                          "clock": start + i, "lastcpu": stop - 60,
                                          "cpusize": 52, "cpun": 3, "memsize": 48, "memn": 3,
                                          "inttype": "LIT", "tzone": "-18000", "dayst": ""})
        c.zero(f"host[{i}]", hosts[i], "model")

    insts = c.records("instance.col", INSTANCE, 2)
    for i, (name, dbhost, recn) in enumerate([("hostA_C11_00", "hostA", 3),
                                              ("hostB_C11_01", "DBSRV", 0)]):
        c.fields(f"instance[{i}]", insts[i], {
            "inst": name, "dbhost": dbhost, "saprel": "46C", "proto": "011",
            "compon": "HP-UX B.11.00 U 9000/800", "interval": 10, "first": start,
            "next": start + 900 * 12 + 1, "recsize": 215, "recn": recn, "st2size": 36,
            "st2n": 2, "colllast": "20261212 100000"})
        c.zero(f"instance[{i}]", insts[i], "zero675", "zero695")
    if os.path.exists(os.path.join(directory, "hostB_C11_01.rec")):
        c.failures.append("an instance without reads has a .rec file")

    stats = c.records("hostA_C11_00.rec", STATREC, 3)
    for r, rec in enumerate(stats):
        want = {"ACCOUNT": f"USER{r}", "STARTTIME": f"07150{r}", "ENDTIME": f"07160{r}",
                "REPORT": f"PROGRAM_{r}", "RESPTI": 4000000000 + r, "WPID": r * 100,
                "TASKTYPE": r * 100 + 1, "TCODE": "-1" if r == 0 else f"VA0{r}"}
        want.update({n: r * 100 + 2 + k for k, n in enumerate(STAT_NUMBERS)})
        c.fields(f"rec[{r}]", rec, want)

    st2 = c.records("hostA_C11_00.st2", ST2, 2)
    for s, rec in enumerate(st2):
        c.fields(f"st2[{s}]", rec, {"step": start + 300 * (s + 1), "analysis": start + 300 * (s + 1) - 10,
                                    "dwtext": 4096, "wpall": 20, "buffer": 6000, "roll": 11,
                                    "paging": 22, "extended": 2**31 - 1 if s else 1024000,
                                    "heap": -2})

    wps = c.records("hostA_C11_00.wp", WP, 2)
    c.fields("wp[0]", wps[0], {"WP_NO": 0, "WP_TYP": "DIA", "WP_PID": "4711", "WP_STATUS": "waiting"})
    c.fields("wp[1]", wps[1], {"WP_NO": 1, "WP_TYP": "BTC", "WP_CPU": "12:34:56"})

    pfl = open(os.path.join(directory, "hostA_C11_00.pfl"), "rb").read().replace(b"\r\n", b"\n")
    c.eq("pfl", b"rdisp/wp_no_dia = 10\nSAPSYSTEMNAME = C11\n", pfl)

    for t, rec in enumerate(c.records("hostA.cpu", CPU, 3)):
        want = {"time": start + 60 * t, "lastwrite": start + 60 * t - 5,
                "IDLE_TRUE": -1, "WAIT_TRUE": -1}
        want.update({n: t * 10 + k for k, n in enumerate(CPU_NAMES[:9])})
        c.fields(f"cpu[{t}]", rec, want)
    for t, rec in enumerate(c.records("hostA.mem", MEM, 3)):
        c.fields(f"mem[{t}]", rec, {n: t * 10 + k for k, n in enumerate(MEM_NAMES)})
    for name, layout, names, base in [("SAPOSCOL_DBSRV.cpu", CPU, CPU_NAMES, 500),
                                      ("SAPOSCOL_DBSRV.mem", MEM, MEM_NAMES, 600),
                                      ("SAPOSCOL_DBSRV.spg", SPG, SPG_NAMES, 700),
                                      ("SAPOSCOL_DBSRV.str", STR, STR_NAMES, 800)]:
        rec = c.records(name, layout, 1)[0]
        want = {n: base + k for k, n in enumerate(names)}
        want["time"] = start
        if "lastwrite" in rec:
            want["lastwrite"] = 0
        c.fields(name, rec, want)
    return c.failures


def main(argv):
    if len(argv) < 3:
        print("usage: session_reader.py <write_session> <work dir> [--wine <wine64>]", file=sys.stderr)
        return 2
    tool, work = argv[1], os.path.abspath(argv[2])
    wine = argv[argv.index("--wine") + 1] if "--wine" in argv else None
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    if wine:
        target = "Z:" + work.replace("/", "\\") + "\\"
        cmd = [wine, tool, target]
    else:
        cmd = [tool, work + "/"]
    subprocess.run(cmd, check=True, timeout=120)
    failures = check(work)
    for f in failures:
        print("FAIL", f)
    print(f"session_reader: {len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
