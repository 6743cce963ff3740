#!/usr/bin/env python3
"""Independent reference reduction of a session directory, written from the record layouts and
the reduction rules (not from the C++ engine). Run with TZ=UTC: local time is then UTC.

    oracle.py reduce SESSION_DIR OUT_DIR DATA_DIR

writes into OUT_DIR every file the engine writes: <INST>.sta, <INST>.usr, <MODULE>.txn, utxn.txt,
module.ctl, customer.red, qel.red, system.red, [database.red], host.red, instance.red, info.txt.
The profile is taken as empty (every completion gives its default)."""
import calendar
import math
import os
import struct
import sys
import time

COLUMNS = ["AC", "FI", "TR", "CO", "IM", "EC", "RE", "LO", "SD", "MM", "LE", "QM", "PM",
           "CS", "PP", "PS", "EHS", "PA", "PT", "PY", "PE", "BC", "SV", "OT", "SY", "BT"]
WS = b" \t\n\r\x0b\x0c"
M32 = (1 << 32) - 1
M64 = (1 << 64) - 1


def text(buf, off, width):
    raw = buf[off:off + width]
    nul = raw.find(b"\0")
    return raw if nul < 0 else raw[:nul]


def i32(buf, off):
    return struct.unpack_from("<i", buf, off)[0]


def i64(buf, off):
    return struct.unpack_from("<q", buf, off)[0]


def load_table(path):
    table = {}
    with open(path, "rb") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith(b"#"):
                continue
            key, module = line.split()
            table[key] = module.decode()
    return table


def atoi(s):
    s = s.lstrip(WS)
    sign = 1
    if s[:1] in (b"+", b"-"):
        sign = -1 if s[:1] == b"-" else 1
        s = s[1:]
    v = 0
    for ch in s:
        if 48 <= ch <= 57:
            v = v * 10 + ch - 48
        else:
            break
    return sign * v


def local_time(date, tm):
    # Left(4)/Mid(4,2)/Right(2) of the trimmed texts; normalised like mktime, UTC as local time.
    y, mo, d = atoi(date[:4]), atoi(date[4:6]), atoi(date[-2:] if len(date) >= 2 else date)
    h, mi, s = atoi(tm[:2]), atoi(tm[2:4]), atoi(tm[-2:] if len(tm) >= 2 else tm)
    y += (mo - 1) // 12
    mo = (mo - 1) % 12 + 1
    days = calendar.timegm((y, mo, 1, 0, 0, 0)) // 86400 + d - 1
    return days * 86400 + h * 3600 + mi * 60 + s


def round_up(t, n):
    tm = time.gmtime(t)
    if tm.tm_min % n == 0:
        return t if tm.tm_sec == 0 else t + n * 60 - tm.tm_sec
    minute = tm.tm_min
    while True:
        t += 60
        minute = (minute + 1) % 60
        if minute % n == 0:
            break
    return t - tm.tm_sec


def share_out(seconds, c, d, a, b):
    part = abs(seconds) * 1000000 or 1000000
    if c > 0 and part <= c:
        ratio = part / c
    elif d > 0 and part <= d:
        ratio = part / d
    else:
        return 0, 0
    return math.floor(a * ratio) & M32, math.floor(b * ratio) & M32


class Oracle:
    def __init__(self, session, out, data):
        self.session = session
        self.out = out
        self.tx = load_table(os.path.join(data, "transactions.txt"))
        self.pg = load_table(os.path.join(data, "programs.txt"))
        self.users = {}        # name -> [current module, [ [start, counts[26]] ... ]]
        self.modules = {}      # code -> {key: [tcode, program, blocks]}
        self.damaged = []      # lines of the report's damaged files

    def path(self, name):
        return os.path.join(self.session, name)

    def read(self, stem, size, count=1):
        """The file's records; exactly count whole ones, else the session is damaged."""
        for ext in (".red", ".col"):
            p = self.path(stem + ext)
            if os.path.isfile(p):
                with open(p, "rb") as f:
                    data = f.read()
                if len(data) != size * max(count, 0):
                    raise SystemExit(stem + " control file damaged.")
                return [data[i * size:(i + 1) * size] for i in range(max(count, 0))]
        raise SystemExit(stem + " control file not found.")

    def classify(self, tcode, program, value, user):
        markers = [tcode[:1] or b" ", program[:1] or b" ",
                   program[4:5] if program.startswith(b"SAPM") and len(program) >= 5 else b" "]
        module = None
        generic = tcode in (b"SART", b"SE38", b"SA38")
        if tcode:
            if not generic:
                module = self.tx.get(tcode)
            if module is None and program:
                module = self.pg.get(program)
        elif program:
            module = self.pg.get(program)
        if module == "CA":
            module = user[0]
        if not module:
            module = "OT"
        user[0] = module
        if any(m in (b"Y", b"Z") for m in markers):
            return module, 1
        if generic or tcode == b"GR55" or value > 5000:
            return module, 2
        return module, 0

    def add_txn(self, module, tcode, program, task, a, b):
        txns = self.modules.setdefault(module, {})
        key = tcode + b":" + program
        t = txns.get(key)
        if t is None:
            t = txns[key] = [tcode, program, [[0, 0, 0] for _ in range(12)]]
        blk = task if 1 <= task <= 8 else (task - 253 + 9 if task >= 253 else 0)
        block = t[2][blk]
        block[0] += 1
        block[1] += a
        block[2] += b

    def reduce_instance(self, inst, max_span):
        count = i64(inst, 687)
        first = i32(inst, 667)
        last = i32(inst, 671)
        if count == 0:
            return inst
        name = text(inst, 0, 20).strip(WS).decode("latin-1")
        # A period that cannot be the capture's leaves the instance out, reported like a damaged file.
        if first <= 0 or first >= last or last - first > max_span:
            self.damaged.append("%s.rec: capture period not plausible (%d to %d); the %d records counted are "
                                "not reduced." % (name, first, last, count))
            return inst
        inst = bytearray(inst)
        struct.pack_into("<iiii", inst, 695, 3156, 0, 120, 0)
        f0, f1 = round_up(first, 5), round_up(last, 5)
        struct.pack_into("<ii", inst, 675, f0, f1)
        starts = list(range(f0, f1 + 1, 300))
        counters = [[0] * 390 for _ in starts]
        with open(self.path(name + ".rec"), "rb") as f:
            data = f.read()
        # Every whole record once, whatever the count; a disagreement is reported.
        n, rest = divmod(len(data), 215)
        if n != count or rest:
            note = "%d records counted, %d whole records" % (count, n)
            if rest:
                note += " and %d bytes more" % rest
            note += " in the file; the %d whole records are reduced" % n
            if n < count:
                note += ", %d counted records are missing" % (count - n)
            if rest:
                note += ", the %d bytes past the last whole record are left out" % rest
            self.damaged.append("%s.rec: %s." % (name, note))
        for r in range(n):
            rec = data[r * 215:(r + 1) * 215]
            account = text(rec, 0, 12).strip(WS)
            if not account:
                continue
            tcode = text(rec, 40, 20).strip(WS)
            program = text(rec, 60, 40).strip(WS).upper()
            end = local_time(text(rec, 26, 8).strip(WS), text(rec, 34, 6).strip(WS))
            start = local_time(text(rec, 12, 8).strip(WS), text(rec, 20, 6).strip(WS))
            span = abs(end - start) * 1000000 or 1000000
            cut = False
            if start < first:
                start, cut = first, True
            task = rec[102]
            c = i64(rec, 103)
            c = 0 if c == -1 else c
            fig = lambda off: 0 if i32(rec, off) == -1 else i32(rec, off) & M32
            a = fig(111)
            value = fig(119)
            b = sum(fig(off) for off in (127, 143, 163, 179, 195, 207)) & M32
            user = self.users.setdefault(account, ["OT", []])
            module, cls = self.classify(tcode, program, value, user)
            self.add_txn(module, tcode, program, task, a, b)
            col = COLUMNS.index(module) if module in COLUMNS else -1
            k = 0 if start < f0 else (start - f0) // 300 + 1
            prev = start
            firstReached = True
            while k < len(starts):
                istart = starts[k]
                if col >= 0:
                    for iv in user[1]:
                        if iv[0] == istart:
                            iv[1][col] += 1
                            break
                    else:
                        counts = [0] * 26
                        counts[col] = 1
                        user[1].append([istart, counts])
                last_one = end <= istart
                if last_one and firstReached and not cut:
                    sa, sb = a, b
                else:
                    sa, sb = share_out((end if last_one else istart) - prev, c, span, a, b)
                if col >= 0:
                    blk = counters[k]
                    base = (col * 3 + cls) * 5
                    blk[base] = (blk[base] + sa) & M64
                    blk[base + 1] = (blk[base + 1] + sb) & M64
                    blk[base + 2] += 1
                    if last_one:
                        blk[base + 3] = (blk[base + 3] + (c if task == 1 else 0)) & M64
                        blk[base + 4] += 1
                if last_one:
                    break
                prev = istart
                k += 1
                firstReached = False
        sta = bytearray()
        nsta = 0
        for istart, blk in zip(starts, counters):
            ta = sum(blk[i * 5] for i in range(78)) & M64
            tb = sum(blk[i * 5 + 1] for i in range(78)) & M64
            tr = sum(blk[i * 5 + 2] for i in range(78))
            if tr == 0:
                continue
            sta += struct.pack("<i", istart) + struct.pack("<390Q", *blk) + struct.pack("<QQQQ", ta, tb, tr, 0)
            nsta += 1
        usr = bytearray()
        nusr = 0
        for uname in sorted(self.users):
            for istart, counts in self.users[uname][1]:
                usr += struct.pack("<i", istart) + uname[:12].ljust(12, b"\0") + struct.pack("<26I", *counts)
                nusr += 1
            self.users[uname][1] = []
        self.write(name + ".sta", sta)
        self.write(name + ".usr", usr)
        struct.pack_into("<i", inst, 699, nsta)
        struct.pack_into("<i", inst, 707, nusr)
        return bytes(inst)

    def write(self, name, data, text_mode=False):
        with open(os.path.join(self.out, name), "w" if text_mode else "wb") as f:
            f.write(data)

    def run(self):
        os.makedirs(self.out, exist_ok=True)
        customer = self.read("customer", 832)[0]
        qel = self.read("qel", 1184)[0]
        system = bytearray(self.read("system", 120)[0])
        if struct.unpack_from("<i", system, 92)[0] == -1:
            struct.pack_into("<i", system, 92, 0)
        dedicated = i32(system, 60)
        dbs = self.read("database", 170, i32(system, 104)) if dedicated else []
        hosts = self.read("host", 175, i32(system, 108))
        insts = self.read("instance", 719, i32(system, 112))
        # No instance spans more than a year, nor more than the session's capture and an hour.
        max_span = 366 * 86400
        start, stop = i32(system, 96), i32(system, 100)
        if start > 0 and stop > start:
            max_span = min(max_span, stop - start + 3600)
        insts = [self.reduce_instance(inst, max_span) for inst in insts]
        ctl = bytearray()
        utxn = []
        for code in sorted(self.modules):
            txns = self.modules[code]
            data = bytearray()
            for key in sorted(txns):
                tcode, program, blocks = txns[key]
                data += tcode[:20].ljust(20, b"\0") + program[:40].ljust(40, b"\0")
                for tt, (cnt, sa, sb) in zip([0, 1, 2, 3, 4, 5, 6, 7, 8, -3, -2, -1], blocks):
                    data += struct.pack("<bIQQ", tt, cnt & M32, sa & M64, sb & M64)
                if code == "OT" and tcode[:1] not in (b"Y", b"Z") and program[:1] not in (b"Y", b"Z"):
                    utxn.append(key.decode("latin-1") + "\n")
            self.write(code + ".txn", data)
            if code == "OT":
                self.write("utxn.txt", "".join(utxn), text_mode=True)
            ctl += code.encode().ljust(4, b"\0") + struct.pack("<ii", 312, len(txns))
        self.write("module.ctl", ctl)
        struct.pack_into("<i", system, 116, len(self.modules))
        self.write("customer.red", customer)
        self.write("qel.red", qel)
        self.write("system.red", system)
        if dedicated:
            self.write("database.red", b"".join(dbs))
        self.write("host.red", b"".join(hosts))
        self.write("instance.red", b"".join(insts))
        self.write("info.txt", info(customer, qel, system, insts, hosts, dbs, self.damaged), text_mode=True)


def long_time(t):
    tm = time.gmtime(t)
    days = ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"]
    months = ["January", "February", "March", "April", "May", "June", "July", "August",
              "September", "October", "November", "December"]
    h12 = tm.tm_hour % 12 or 12
    return "%s, %s %d, %d  %d:%02d%s" % (days[tm.tm_wday], months[tm.tm_mon - 1], tm.tm_mday, tm.tm_year,
                                        h12, tm.tm_min, "AM" if tm.tm_hour < 12 else "PM")


def info(customer, qel, system, insts, hosts, dbs, damaged):
    R1 = "-" * 79 + "\n"
    R2 = "-" * 79 + "\n\n"
    s = lambda buf, off, w: text(buf, off, w).decode("latin-1")
    out = [R1, "  Collector Version %d\n" % i32(system, 0), R1]
    out.append("Starting : %s\n" % long_time(i32(system, 96)))
    out.append("Ending   : %s\n" % long_time(i32(system, 100)))
    c = customer
    out += [R1, "  Customer Information\n", R2,
            "Company Name          : %s\n" % s(c, 0, 64), "Industry              : %s\n" % s(c, 64, 32),
            "Address1              : %s\n" % s(c, 96, 128), "Address2              : %s\n" % s(c, 224, 128),
            "City, State  Zip      : %s\n" % s(c, 352, 128), "Country               : %s\n" % s(c, 480, 128),
            "Contact               : %s\n" % s(c, 608, 128), "Telephone             : %s\n" % s(c, 736, 32),
            "email                 : %s\n\n" % s(c, 768, 64)]
    q = qel
    out += [R1, "  QEL Information\n", R2,
            "Sales Rep / Partner   : %s\n" % s(q, 0, 64), "Address1              : %s\n" % s(q, 64, 128),
            "Address2              : %s\n" % s(q, 192, 128), "City, State  Zip      : %s\n" % s(q, 320, 128),
            "Country               : %s\n" % s(q, 448, 128), "Telephone             : %s\n" % s(q, 576, 32),
            "email                 : %s\n\n" % s(q, 608, 64), "Reason for Analysis   : %s\n" % s(q, 672, 256),
            "Sizing Considerations : %s\n\n" % s(q, 928, 256)]
    y = system
    install = struct.unpack_from("<d", y, 16)[0]
    d = time.gmtime((math.floor(install) - 25569) * 86400)
    out += [R1, "  SAP System Information\n", R2,
            "SAP System ID         : %s\n" % s(y, 4, 8), "SAP Release           : %s\n" % s(y, 12, 4),
            "SAP 64-bit Kernel     : FALSE\n", "Install Date          : %d/%d/%d\n" % (d.tm_mon, d.tm_mday, d.tm_year),
            "Total SAP Users       : %d\n" % i32(y, 24), "Server Network        : %s\n" % s(y, 28, 32),
            "Database              : %s\n" % s(y, 68, 8), "Database Release      : %s\n" % s(y, 76, 16),
            "Database Size (KB)    : %d\n" % i32(y, 92), "Database 64-bit       : FALSE\n\n"]
    out += [R1, "  SAP Instance Information\n", R2]
    for i in insts:
        out += ["Instance Name         : %s\n" % s(i, 0, 20), "Host Name             : %s\n" % s(i, 20, 20),
                "SAP System ID         : %s\n" % s(i, 40, 8), "SAP Release           : %s\n" % s(i, 98, 4),
                "Database              : %s\n" % s(i, 48, 8), "Database Host         : %s\n" % s(i, 56, 32),
                "Database ID           : %s\n" % s(i, 88, 10), "Kernel Compile Env    : %s\n" % s(i, 109, 80),
                "Kernel Compile Date   : %s\n" % s(i, 189, 80), "Kernel DB Library     : %s\n" % s(i, 269, 80),
                "Kernel Patch Level    : %s\n" % s(i, 349, 80), "Kernel Release        : %s\n" % s(i, 429, 80),
                "SAPOSCOL Version      : %s\n" % s(i, 509, 52), "SAPOSCOL Up Since     : %s\n" % s(i, 561, 25),
                "SAPOSCOL OS           : %s\n" % s(i, 586, 52), "SAPOSCOL Last Write   : %s\n" % s(i, 638, 25),
                "SAPOSCOL Interval     : %d\n\n" % i32(i, 663)]
    out += [R1, "  SAP Host Information\n", R2]
    for h in hosts:
        out += ["Host Name             : %s\n" % s(h, 0, 20), "IP Address            : %s\n" % s(h, 20, 15),
                "Manufacturer          : %s\n" % s(h, 35, 32), "Model                 : %s\n" % s(h, 67, 32),
                "Operating System      : %s\n" % s(h, 99, 10), "Code Page             : %s\n" % s(h, 109, 4),
                "Integer Type          : %s\n" % s(h, 113, 3), "Float Type            : %s\n" % s(h, 116, 3),
                "Machine ID            : %s\n" % s(h, 119, 5), "Time Zone             : %s\n" % s(h, 124, 6),
                "Daylight Savings Time : %s\n" % s(h, 130, 1), "Number of CPUs        : %d\n" % i32(h, 131),
                "Processor Speed (MHz) : %d\n" % i32(h, 135), "Physical Memory (KB)  : %d\n" % i32(h, 139),
                "Swap Space (KB)       : %d\n" % i32(h, 143), "Disk Space (GB)       : %d\n\n" % i32(h, 147)]
    if i32(system, 60):
        out += [R1, "  Dedicated Database Information\n", R2]
        for b in dbs:
            out += ["RFC Destination       : %s\n" % s(b, 0, 32), "SAP System ID         : %s\n" % s(b, 32, 8),
                    "Database ID           : %s\n" % s(b, 40, 10), "Manufacturer          : %s\n" % s(b, 50, 32),
                    "Model                 : %s\n" % s(b, 82, 32), "Number of CPUs        : %d\n" % i32(b, 114),
                    "Processor Speed (MHz) : %d\n" % i32(b, 118), "Physical Memory (KB)  : %d\n" % i32(b, 122),
                    "Disk Space (GB)       : %d\n\n" % i32(b, 126)]
    if damaged:
        out += [R1, "  Damaged Files\n", R2] + [line + "\n" for line in damaged] + ["\n"]
    return "".join(out)


def main(argv):
    if len(argv) != 5 or argv[1] != "reduce":
        sys.stderr.write(__doc__)
        return 2
    Oracle(argv[2], argv[3], argv[4]).run()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
