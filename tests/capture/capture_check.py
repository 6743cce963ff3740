#!/usr/bin/env python3
"""Whole captures against the simulated SAP system, checked from the outside.

Starts sapsim with tests/capture/landscapes/capture.txt, runs capture_drive (natively or under
Wine) for each system of it over simulated hours on a frozen, advancing clock, and then reads
the session directory with the record tables of session_reader.py (written from the documented
layouts, not from the writer) and compares it with what the simulator says it served: every
file holds whole records, every control record counts what its sample file holds, the values
are the simulator's, and every dialog step that ended in the captured windows is in the .rec
file exactly once.

usage: capture_check.py CAPTURE_DRIVE WORKDIR [--sapsim BINARY] [--wine WINE64]
"""
import collections
import math
import os
import shutil
import socket
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from session_reader import (CPU, CPU_NAMES, CUSTOMER, DATABASE, HOST, INSTANCE, MEM,  # noqa: E402
                            MEM_NAMES, SALESREP, SPG, SPG_NAMES, ST2, STAT_NUMBERS, STATREC, STR,
                            STR_NAMES, SYSTEM, TIMEZONE, WP, read_records)

HERE = os.path.dirname(os.path.abspath(__file__))
LANDSCAPE = os.path.join(HERE, "landscapes", "capture.txt")
START = "20261212100000"

# system, message server, its system number, simulated minutes, then capture_drive's options:
# where the database is, and when the statistics files are emptied under the capture.
RUNS = [
    ("C31", "c31app", "00", 95, ["picked", "c31db"]),
    ("C40", "c40app", "00", 65, ["dedicated", "SAPOSCOL_c40db"]),
    ("C46", "c46app", "10", 125, ["dedicated", "SAPOSCOL_c46db", "statreset", "50"]),
    ("C0W", "c0wapp", "00", 35, ["picked", "c0wapp"]),
    ("C4Q", "c4qapp", "00", 20, ["dedicated", "SAPOSCOL_c4qdb"]),
]


def find_sapsim(argv):
    if "--sapsim" in argv:
        return argv[argv.index("--sapsim") + 1]
    if os.environ.get("QEL_SAPSIM"):
        return os.environ["QEL_SAPSIM"]
    # The native tree beside the test's own (scripts/test builds both under one root).
    beside = os.path.join(os.environ.get("QEL_BINARY_DIR", ""), "..", "native", "sapsim", "sapsim")
    if os.environ.get("QEL_BINARY_DIR") and os.path.exists(beside):
        return beside
    src = os.environ.get("QEL_SOURCE_DIR", os.path.join(HERE, "..", ".."))
    found = [os.path.join(src, "build", t, "sapsim", "sapsim") for t in ("native", "rfc-native", "fm-native")]
    found = [f for f in found if os.path.exists(f)]
    return max(found, key=os.path.getmtime) if found else None


class Sim:
    def __init__(self, binary, work, landscape=LANDSCAPE, lifetime=600):
        ready = os.path.join(work, "sapsim.ready")
        # The simulator outlives the longest run this test may take (its time-out is 300 s): one
        # that quit early made a slow run fail with "connection refused". stop() ends it; the
        # lifetime only bounds a simulator whose test died.
        self.proc = subprocess.Popen([binary, "--landscape", landscape, "--ready-file", ready,
                                      "--lifetime", str(lifetime)], stdout=subprocess.DEVNULL)
        for _ in range(200):
            if os.path.exists(ready):
                break
            time.sleep(0.05)
        words = open(ready).read().split()
        info = dict(zip(words[0::2], words[1::2]))
        self.routes = info["routes"]
        host, port = info["control"].rsplit(":", 1)
        self.control = (host, int(port))
        self.address = info["control"]

    def cmd(self, line):
        with socket.create_connection(self.control, timeout=30) as s:
            s.sendall((line + "\n").encode())
            data = b""
            while b"\n" not in data:
                chunk = s.recv(1 << 20)
                if not chunk:
                    break
                data += chunk
        answer = data.decode("latin-1").split("\n", 1)[0]
        if not answer.startswith("OK"):
            raise AssertionError(f"sapsim {line!r}: {answer}")
        return answer[3:]

    def served(self, instance, module):
        """The last answer to the instance for the module: {NAME: value} and {TABLE: [row]}."""
        params, tables = {}, collections.defaultdict(dict)
        for item in self.cmd(f"served {instance} {module}").split(";"):
            if "=" not in item:
                continue
            name, value = item.split("=", 1)
            value = unescape(value)
            if "#" in name:
                table, rest = name.split("#", 1)
                row, column = rest.split(".", 1)
                tables[table].setdefault(int(row), {})[column] = value
            else:
                params[unescape(name)] = value
        return params, {t: [rows[k] for k in sorted(rows)] for t, rows in tables.items()}

    def stop(self):
        try:
            self.cmd("quit")
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()


def unescape(text):
    out, i = "", 0
    while i < len(text):
        if text[i] == "%" and i + 2 < len(text) + 1:
            out += chr(int(text[i + 1:i + 3], 16))
            i += 3
        else:
            out += text[i]
            i += 1
    return out


def landscape_systems(landscape=LANDSCAPE):
    systems, current = {}, None
    for raw in open(landscape):
        words = raw.split("#", 1)[0].split()
        if not words:
            continue
        if words[0] == "system":
            current = systems.setdefault(words[1], {"hosts": {}, "instances": [], "release": "46C",
                                                    "database": "", "dbhost": "", "workload": 12})
        elif current is None:
            continue
        elif words[0] == "release":
            current["release"] = words[1]
        elif words[0] == "database":
            current["database"] = words[1]
        elif words[0] == "host":
            current["hosts"][words[1]] = words[2]
        elif words[0] == "instance":
            current["instances"].append((words[1], words[2]))
        elif words[0] == "dbhost":
            current["dbhost"] = words[1]
        elif words[0] == "workload":
            current["workload"] = int(words[1])
    return systems


def local_stamp(t):
    return time.strftime("%Y%m%d%H%M%S", time.localtime(t))


def local_of(date, clock):
    return int(time.mktime(time.strptime(date + clock, "%Y%m%d%H%M%S")))


def atoi(text):
    """The C runtime's atoi: leading blanks, a sign, digits; anything else stops it."""
    text, sign, digits = text.lstrip(), 1, ""
    if text[:1] in "+-":
        sign, text = (-1 if text[0] == "-" else 1), text[1:]
    for ch in text:
        if not ch.isdigit():
            break
        digits += ch
    return sign * int(digits) if digits else 0


def i32(value):
    return max(-2**31, min(2**31 - 1, value))


class Check:
    def __init__(self, sid):
        self.sid = sid
        self.failures = []

    def eq(self, where, expected, actual):
        if expected != actual:
            self.failures.append(f"{self.sid} {where}: expected {expected!r}, found {actual!r}")

    def true(self, where, condition):
        if not condition:
            self.failures.append(f"{self.sid} {where}")


def statrec_of(step_table, fields, release):
    """A served step as the 215-byte record holds it."""
    def text(name, width):
        return fields.get(name, "-1")[:width].rstrip(" ")
    wide = release >= "40A"
    rec = {"ACCOUNT": text("ACCOUNT", 12), "STARTDATE": text("STARTDATE", 8),
           "STARTTIME": text("STARTTIME", 6), "ENDDATE": text("ENDDATE", 8),
           "ENDTIME": text("ENDTIME", 6), "REPORT": text("REPORT", 40)}
    rec["TCODE"] = "" if wide and step_table == "V2_BTC_STEP_RECORDS" else text("TCODE", 20)
    wpid = int(fields["WPID"], 16) if "WPID" in fields else -1
    rec["WPID"] = wpid - 0x10000 if wpid >= 0x8000 else wpid
    rec["TASKTYPE"] = int(fields["TASKTYPE"], 16) & 0xFF if "TASKTYPE" in fields else 0xFF
    rec["RESPTI"] = int(fields.get("RESPTI", "-1"))
    for n in STAT_NUMBERS:
        rec[n] = atoi(fields.get(n, "-1"))
    return tuple(sorted(rec.items()))


def served_steps(sim, inst, first, next_start, release):
    """The dialog steps the simulator served the instance that ended from first up to the next
    read window's start: (the count it tells, their serials, Counter of the records they make)."""
    answer = sim.cmd(f"statrecords {inst} {local_stamp(first)} {local_stamp(next_start - 1)}")
    count, _, serials = answer.partition(" ")
    serials = [s for s in serials.split(",") if s]
    expected = collections.Counter()
    for k in range(0, len(serials), 200):
        for step in sim.cmd(f"statrecord {inst} {','.join(serials[k:k + 200])}").split("|"):
            table, _, body = step.partition(" ")
            fields = dict(item.split("=", 1) for item in body.split(";") if "=" in item)
            expected[statrec_of(table, fields, release)] += 1
    return int(count), serials, expected


def run_measured(cmd, env, timeout):
    """Runs cmd to its end: (exit status, stdout, stderr, its resource usage)."""
    with open(os.devnull) as null, subprocess.Popen(cmd, env=env, stdin=null, stdout=subprocess.PIPE,
                                                    stderr=subprocess.PIPE, text=True) as proc:
        timer = threading.Timer(timeout, proc.kill)
        timer.start()
        try:
            out, err = [], []
            readers = [threading.Thread(target=lambda f, b: b.append(f.read()), args=(f, b))
                       for f, b in ((proc.stdout, out), (proc.stderr, err))]
            for r in readers:
                r.start()
            _, status, usage = os.wait4(proc.pid, 0)
            proc.returncode = os.waitstatus_to_exitcode(status)
            for r in readers:
                r.join()
        finally:
            timer.cancel()
        return proc.returncode, "".join(out), "".join(err), usage


def check_run(sim, run, work, drive, wine, system, usage=None, timeout=240, check=True):
    """Runs one capture and checks its session (unless check is false); usage (a dict) receives
    the capture's resource usage under "rusage" and its peak memory under "peak_kib"."""
    sid, app, sysnr, minutes, options = run
    placement, dbhost = options[0], options[1]
    c = Check(sid)
    data = os.path.join(work, sid)
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    target = ("Z:" + data.replace("/", "\\") + "\\") if wine else data + "/"
    cmd = ([wine] if wine else []) + [drive, sim.address, target, app, sysnr, str(minutes)] + options
    env = dict(os.environ, QEL_RFC_ROUTES=sim.routes)
    cpu_calls = int(sim.cmd("calls GET_CPU_ALL"))
    begun = time.time()
    returncode, stdout, stderr, rusage = run_measured(cmd, env, timeout)
    took = time.time() - begun
    if usage is not None:
        usage["rusage"] = rusage
        peak = [ln.split()[1] for ln in stdout.splitlines() if ln.startswith("peak ")]
        usage["peak_kib"] = int(peak[-1]) if peak else None
    if returncode != 0:
        c.failures.append(f"{sid} capture_drive failed ({returncode}): {stderr.strip()}")
        return c.failures, took
    if not check:
        return c.failures, took
    line = [ln for ln in stdout.splitlines() if ln.startswith("session ")][-1]
    session = line[len("session "):].strip()
    if wine:
        session = session[2:] if session[1:2] == ":" else session
    session = session.replace("\\", "/")
    names = set(os.listdir(session))
    cpu_calls = int(sim.cmd("calls GET_CPU_ALL")) - cpu_calls

    start = local_of(START[:8], START[8:])
    dedicated = placement == "dedicated"
    release = system["release"]
    instances = [f"{h}_{sid}_{nn}" for h, nn in system["instances"]]
    hosts = list(dict.fromkeys(h for h, _ in system["instances"]))
    message_instance = next(i for i in instances if i.startswith(app + "_"))

    def records(name, layout):
        try:
            return read_records(os.path.join(session, name), layout)
        except FileNotFoundError:
            c.failures.append(f"{sid} {name} is missing")
            return []
        except AssertionError as e:
            c.failures.append(f"{sid} {e}")
            return []

    # The control files; capture_drive's profile holds "customer <key>" and "qel <key>".
    c.eq("timezone.ctl records", 1, len(records("timezone.ctl", TIMEZONE)))
    for name, layout, prefix in (("customer.col", CUSTOMER, "customer"), ("qel.col", SALESREP, "qel")):
        recs = records(name, layout)
        c.eq(f"{name} records", 1, len(recs))
        for key, _, width, _ in layout[1]:
            if recs:
                c.eq(f"{name} {key}", f"{prefix} {key}"[:width], recs[0][key])

    def texts(answer, fields):
        return {k: answer.get(v, "-1") for k, v in fields.items()}
    sysrec = records("system.col", SYSTEM)
    c.eq("system.col records", 1, len(sysrec))
    if sysrec:
        s = sysrec[0]
        dbsys = "ORA" if system["database"] == "ORACLE" else system["database"][:3]
        want = {"version": 2701, "sid": sid, "release": release, "dedicated": int(dedicated),
                "zero64": 0, "dbsys": dbsys, "one": 1, "hosts": len(hosts),
                "instances": len(instances), "zero116": 0}
        for k, v in want.items():
            c.eq(f"system.col {k}", v, s[k])
        c.eq("system.col zero16", bytes(44), s["zero16"])
        c.true("system.col start <= stop", 0 < s["start"] <= s["stop"])
        if dbsys == "ORA":
            td110, _ = sim.served(message_instance, "DB02_ORA_FILL_TD110")
            c.eq("system.col dbsize", i32(atoi(td110["TD110.TSSI"])), s["dbsize"])
            ora, _ = sim.served(message_instance, "DB_ORA_MAIN_LIST")
            c.eq("system.col oracle", ora.get("DBORA.VERSION", "")[:16].rstrip(" "), s["oracle"])
        elif dbsys == "YEK":
            screen, _ = sim.served(message_instance, "DB02_GET_MAIN_SCREEN_YEK")
            c.eq("system.col dbsize", i32(atoi(screen["ENTRY_SCREEN_DATA.TSSIZE"])), s["dbsize"])
        elif dbsys == "QXJ":
            info, _ = sim.served(message_instance, "DB02_QXJ_GET_INFO")
            # The pool's percentage is a packed number with five decimals; the simulator tells
            # its digits.
            percent = info["DB02_DISPLAYED_INFO.SYS_ASP_P"]
            percent = float(percent) if "." in percent else int(percent) / 10**5
            pool = percent * 0.01 * (atoi(info["DB02_DISPLAYED_INFO.SYS_ASP_S"]) * 1000)
            c.eq("system.col dbsize", i32(math.floor(pool)), s["dbsize"])

    # The database host of its own, or no trace of one.
    db_files = {e: dbhost + e for e in (".cpu", ".mem", ".spg", ".str")}
    if dedicated:
        db = records("database.col", DATABASE)
        c.eq("database.col records", 1, len(db))
        zuh = system["database"] == "YEK"
        present = (".spg", ".str") if zuh else (".cpu", ".mem")
        layouts = {".cpu": (CPU, CPU_NAMES, "GET_CPU_ALL", "TF_CPU_ALL"),
                   ".mem": (MEM, MEM_NAMES, "GET_MEM_ALL", "TF_MEM_ALL"),
                   ".spg": (SPG, SPG_NAMES, "GET_ZUH_SPAG_ALL", "TF_SPAG_ALL"),
                   ".str": (STR, STR_NAMES, "GET_ZUH_STOR_ALL", "TF_STOR_ALL")}
        for ext, (layout, value_names, module, table) in layouts.items():
            if ext not in present:
                c.true(f"no {db_files[ext]}", db_files[ext] not in names)
                if db:
                    c.eq(f"database.col {ext} count", 0, db[0][ext[1:] + "n"])
                continue
            recs = records(db_files[ext], layout)
            c.eq(f"{db_files[ext]} one per minute", minutes, len(recs))
            if db:
                c.eq(f"database.col {ext} count", len(recs), db[0][ext[1:] + "n"])
                c.eq(f"database.col {ext} size", layout[0], db[0][ext[1:] + "size"])
            if recs and not (ext in (".cpu", ".mem")):
                _, served = sim.served(message_instance, module)
                row = served[table][0]
                for n in value_names:
                    c.eq(f"{db_files[ext]} last {n}", atoi(row.get(n, "-1")), recs[-1][n])
            for r in recs:
                if "lastwrite" in r:
                    c.eq(f"{db_files[ext]} second time", 0, r["lastwrite"])
        if db:
            d = db[0]
            c.eq("database.col dest", dbhost, d["dest"])
            c.eq("database.col sid", sid, d["sid"])
            c.eq("database.col zero50", bytes(80), d["zero50"])
    else:
        c.true("no database.col", "database.col" not in names)
        c.true("no database host files", not any(n.startswith("SAPOSCOL") for n in names))

    # One bring-up call per host connection (one per instance), then one call a minute per
    # host however many instances it carries, and one a minute for an Oracle database host.
    db_cpu = dedicated and system["database"] != "YEK"
    c.eq("GET_CPU_ALL calls", len(instances) + minutes * (len(hosts) + int(db_cpu)), cpu_calls)

    # Hosts: one sample a minute, through the first instance of the host.
    hostrecs = {r["host"]: r for r in records("host.col", HOST)}
    c.eq("host.col hosts", sorted(hosts), sorted(hostrecs))
    for h in hosts:
        cpu = records(f"{h}.cpu", CPU)
        mem = records(f"{h}.mem", MEM)
        c.eq(f"{h}.cpu one per minute", minutes, len(cpu))
        c.eq(f"{h}.mem one per minute", minutes, len(mem))
        first = next(i for i in instances if i.startswith(h + "_"))
        hr = hostrecs.get(h)
        if hr:
            c.eq(f"host.col {h} cpu count", len(cpu), hr["cpun"])
            c.eq(f"host.col {h} mem count", len(mem), hr["memn"])
            c.eq(f"host.col {h} sizes", (52, 48), (hr["cpusize"], hr["memsize"]))
            c.eq(f"host.col {h} ip", system["hosts"][h], hr["ip"])
            c.eq(f"host.col {h} vendor", "Qel", hr["vendor"])
            c.eq(f"host.col {h} cpus", 4, hr["cpus"])
            c.eq(f"host.col {h} memory", 4194304, hr["mem"])
            if mem:
                c.eq(f"host.col {h} swap", mem[-1]["SWAP_CONF"], hr["swap"])
            if cpu:
                c.eq(f"host.col {h} last cpu time", cpu[-1]["lastwrite"], hr["lastcpu"])
            c.eq(f"host.col {h} clock", start, hr["clock"])
        for t, r in enumerate(cpu):
            c.eq(f"{h}.cpu[{t}] collector time", start + 60 * (t + 1), r["lastwrite"])
        # The system thread calls the collector through the message server's instance too.
        if hr:
            info, _ = sim.served(first, "RFC_SYSTEM_INFO")
            for key, field, width in (("os", "RFCOPSYS", 10), ("codepage", "RFCCHARTYP", 4),
                                      ("inttype", "RFCINTTYP", 3), ("flotype", "RFCFLOTYP", 3),
                                      ("mach", "RFCMACH", 5), ("tzone", "RFCTZONE", 6),
                                      ("dayst", "RFCDAYST", 1)):
                # The RFC layer hands texts on without their blanks (RFCMACH comes as "  390").
                c.eq(f"host.col {h} {key}", info["RFCSI_EXPORT." + field].strip(" ")[:width], hr[key])
        if cpu and mem and not (dedicated and first == message_instance):
            p, served = sim.served(first, "GET_CPU_ALL")
            row = served["TF_CPU_ALL"][0]
            for n in CPU_NAMES:
                c.eq(f"{h}.cpu last {n}", atoi(row.get(n, "-1")), cpu[-1][n])
            _, served = sim.served(first, "GET_MEM_ALL")
            row = served["TF_MEM_ALL"][0]
            for n in MEM_NAMES:
                c.eq(f"{h}.mem last {n}", atoi(row.get(n, "-1")), mem[-1][n])

    # Instances.
    instrecs = {r["inst"]: r for r in records("instance.col", INSTANCE)}
    c.eq("instance.col instances", sorted(instances), sorted(instrecs))
    quarter = minutes // 15
    for inst in instances:
        host = inst.split("_")[0]
        ir = instrecs.get(inst, {})
        rec = records(f"{inst}.rec", STATREC) if f"{inst}.rec" in names else []
        log = open(os.path.join(session, f"{inst}.log"), "rb").read().decode("latin-1")
        c.eq(f"{inst}.log reads", quarter, log.count(" : captured "))
        st2 = records(f"{inst}.st2", ST2)
        wp = records(f"{inst}.wp", WP)
        if ir:
            c.eq(f"{inst} host", host, ir["host"])
            c.eq(f"{inst} sid", sid, ir["sid"])
            c.eq(f"{inst} release", release, ir["saprel"])
            c.eq(f"{inst} dbhost", system["dbhost"], ir["dbhost"])
            c.eq(f"{inst} rec count", len(rec), ir["recn"])
            c.eq(f"{inst} st2 count", len(st2), ir["st2n"])
            c.eq(f"{inst} sizes", (215, 36), (ir["recsize"], ir["st2size"]))
            c.eq(f"{inst} first window", start, ir["first"])
            c.eq(f"{inst} next window", start + 900 * quarter + 1, ir["next"])
            c.eq(f"{inst} zeros", (bytes(8), bytes(16)), (ir["zero675"], ir["zero695"]))
            info, _ = sim.served(inst, "RFC_SYSTEM_INFO")
            rel, _ = sim.served(inst, "TH_SAPREL")
            par, _ = sim.served(inst, "GET_PARAMETER")
            for key, answer, field, width in (
                    ("dbsys", info, "RFCSI_EXPORT.RFCDBSYS", 8), ("dbname", info, "RFCSI_EXPORT.RFCDATABS", 10),
                    ("proto", info, "RFCSI_EXPORT.RFCPROTO", 3), ("compon", rel, "KERN_COMP_ON", 80),
                    ("comptime", rel, "KERN_COMP_TIME", 80), ("dblib", rel, "KERN_DBLIB", 80),
                    ("patch", rel, "KERN_PATCHLEVEL", 80), ("kernrel", rel, "KERN_REL", 80),
                    ("collver", par, "FP_COLLVERSION", 52), ("collsince", par, "FP_COLLSINCE", 25),
                    ("collos", par, "FP_OPSYSTEM", 52)):
                c.eq(f"{inst} {key}", answer[field].strip(" ")[:width], ir[key])
            c.eq(f"{inst} interval", atoi(par["FP_INTERVAL"]), ir["interval"])
        c.eq(f"{inst}.st2 one per five minutes", minutes // 5, len(st2))

        # Every step that ended in the captured windows, exactly once.
        if ir:
            count, serials, expected = served_steps(sim, inst, ir["first"], ir["next"], release)
            c.eq(f"{inst} steps served", count, len(serials))
            found = collections.Counter(tuple(sorted(r.items())) for r in rec)
            c.eq(f"{inst}.rec records", len(serials), len(rec))
            missing, extra = expected - found, found - expected
            c.true(f"{inst}.rec lacks {sum(missing.values())} served steps, e.g. {list(missing)[:1]}", not missing)
            c.true(f"{inst}.rec holds {sum(extra.values())} steps never served, e.g. {list(extra)[:1]}", not extra)
            quiet = system["workload"] == 0
            c.true(f"{inst} read something", quiet or len(rec) > 0)
            c.true(f"{inst}.rec absent when nothing was read", not quiet or f"{inst}.rec" not in names)

        # The last buffer sample, the work processes and the profile against their answers.
        if st2:
            s, served = sim.served(inst, "SAPTUNE_GET_SUMMARY_STATISTIC")
            storage, _ = sim.served(inst, "SAPTUNE_GET_STORAGE_INFOS")
            last = st2[-1]
            buffers = sum(atoi(r.get("USED_SPACE", "0")) for r in served.get("BUFFER_STATISTIC", []))
            c.eq(f"{inst}.st2 analysis", local_of(s["ANALYSIS_DATE"], s["ANALYSIS_TIME"]), last["analysis"])
            c.eq(f"{inst}.st2 dwtext", atoi(storage["DW_TEXT"]), last["dwtext"])
            c.eq(f"{inst}.st2 wpall", atoi(storage["WP_ALL"]), last["wpall"])
            c.eq(f"{inst}.st2 buffer", i32(buffers), last["buffer"])
            c.eq(f"{inst}.st2 roll", atoi(s["ROLL_AREA.CURR_USED"]), last["roll"])
            c.eq(f"{inst}.st2 paging", atoi(s["PAGING_AREA.CURR_USED"]), last["paging"])
            c.eq(f"{inst}.st2 extended", i32(atoi(s["EXTENDED_MEMORY_USAGE.ALLOCATED"]) * 1024), last["extended"])
            heap = atoi(s["HEAP_MEMORY_USAGE.USED"])
            c.eq(f"{inst}.st2 heap", int(heap / 1024), last["heap"])
        _, served = sim.served(inst, "TH_WPINFO")
        rows = served.get("WPLIST", [])
        c.eq(f"{inst}.wp records", len(rows), len(wp))
        for k, (row, r) in enumerate(zip(rows, wp)):
            c.eq(f"{inst}.wp[{k}]", (atoi(row["WP_NO"]), row["WP_TYP"][:3], row["WP_PID"][:8],
                                     row["WP_STATUS"][:7], row.get("WP_CPU", "-1")[:8]),
                 (r["WP_NO"], r["WP_TYP"], r["WP_PID"], r["WP_STATUS"], r["WP_CPU"]))
        _, served = sim.served(inst, "PFL_GET_SERVER_PARAM_VALUES")
        want = "".join(f"{r['PARAM_NAME']} = {r['USER_VALUE']}\n" for r in served.get("SUBST_SRV_PARAM_TBL", []))
        pfl = open(os.path.join(session, f"{inst}.pfl"), "rb").read().decode("latin-1").replace("\r\n", "\n")
        c.eq(f"{inst}.pfl", want, pfl)
    return c.failures, took


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    drive, work = argv[1], os.path.abspath(argv[2])
    wine = argv[argv.index("--wine") + 1] if "--wine" in argv else None
    binary = find_sapsim(argv)
    if not binary:
        print("capture_check: no native sapsim binary (build the native tree first or set QEL_SAPSIM)")
        return 77
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    systems = landscape_systems()
    sim = Sim(binary, work)
    failures = []
    try:
        for run in RUNS:
            f, took = check_run(sim, run, work, drive, wine, systems[run[0]])
            print(f"{run[0]}: release {systems[run[0]]['release']}, {run[3]} simulated minutes, "
                  f"{' '.join(run[4])}: {took:.1f} s, {len(f)} failure(s)")
            failures += f
    finally:
        sim.stop()
    for f in failures[:60]:
        print("FAIL", f)
    print(f"capture_check: {len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
