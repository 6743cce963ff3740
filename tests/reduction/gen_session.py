#!/usr/bin/env python3
"""Writes a synthetic session directory as the Collector would leave it (control files and one
statistic-record file per instance), written from the record layouts alone. Times are UTC.

    gen_session.py OUT_DIR --records N [--users U] [--transactions T] [--days D]
                   [--instances I] [--seed S] [--data DATA_DIR] [--dedicated] [--first-back D]

Records mix everything the reduction distinguishes: known transaction codes and programs, codes
that map to 'CA', unknown codes, customer-namespace ('Y'/'Z') names, SE38/SA38/SART with
programs, batch steps without a code, task types outside the table, response times longer and
shorter than the record's span, records that start before the capture, "-1" figures, and
output values around 5000. --first-back moves the first instance's first sample D days before the
capture began, as a host clock that was never tested would leave it."""
import argparse
import os
import random
import struct
import time

STAT = struct.Struct("<12s8s6s8s6s20s40shBqi" + "i" * 25)
assert STAT.size == 215


def fixed(s, width):
    b = s.encode("latin-1") if isinstance(s, str) else s
    return b[:width].ljust(width, b"\0")


def load(path):
    keys = []
    with open(path) as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                k, m = line.split()
                keys.append((k, m))
    return keys


def control_files(out, sid, first, last, instances, counts, hosts, dedicated):
    with open(os.path.join(out, "timezone.ctl"), "wb") as f:
        f.write(struct.pack("<i", 1) + b"\0" * 172 + struct.pack("<9i", 0, 0, 12, 1, 0, 126, 5, 0, 0) * 2)
    customer = b"".join(fixed(v, w) for v, w in [
        ("Example Manufacturing Company Limited, a very long name fills 64", 64), ("Discrete", 32),
        ("1 Industrial Way", 128), ("", 128), ("Springfield, IL 62701", 128), ("USA", 128),
        ("Pat Jones", 128), ("555-0100", 32), ("pat@example.com", 64)])
    assert len(customer) == 832
    with open(os.path.join(out, "customer.col"), "wb") as f:
        f.write(customer)
    qel = b"".join(fixed(v, w) for v, w in [
        ("Sam Rep", 64), ("2 Partner Road", 128), ("", 128), ("Dover, DE 19901", 128), ("USA", 128),
        ("555-0199", 32), ("sam@example.com", 64), ("Capacity review", 256), ("Add 200 users", 256)])
    assert len(qel) == 1184
    with open(os.path.join(out, "qel.col"), "wb") as f:
        f.write(qel)
    system = (struct.pack("<i", 2701) + fixed(sid, 8) + fixed("46C", 4) + b"\0" * 44 +
              struct.pack("<ii", 1 if dedicated else 0, 0) + fixed("ORA", 8) + fixed("8.1.7", 16) +
              struct.pack("<iiiiiii", -1, first, last, 1 if dedicated else 0, len(hosts), len(instances), 0))
    assert len(system) == 120
    with open(os.path.join(out, "system.col"), "wb") as f:
        f.write(system)
    if dedicated:
        with open(os.path.join(out, "database.col"), "wb") as f:
            f.write(fixed("dbhost_" + sid, 32) + fixed(sid, 8) + fixed(sid, 10) + b"\0" * 80 +
                    struct.pack("<iiiiiiiiii", first, last, 52, 10, 48, 0, 48, 10, 24, 0))
    with open(os.path.join(out, "host.col"), "wb") as f:
        for h in hosts:
            rec = (fixed(h, 20) + fixed("10.0.0.1", 15) + fixed("HP", 32) + b"\0" * 32 + fixed("HP-UX", 10) +
                   fixed("1100", 4) + fixed("BIG", 3) + fixed("IE3", 3) + fixed("324", 5) + fixed("0", 6) +
                   fixed("1", 1) + struct.pack("<iiiiiiiiiii", 4, 0, 4194304, 8388608, 0, first, last, 52, 10, 48, 10))
            assert len(rec) == 175
            f.write(rec)
    with open(os.path.join(out, "instance.col"), "wb") as f:
        for (name, host), count in zip(instances, counts):
            rec = (fixed(name, 20) + fixed(host, 20) + fixed(sid, 8) + fixed("ORACLE", 8) + fixed(host, 32) +
                   fixed(sid, 10) + fixed("46C", 4) + fixed("46D", 4) + fixed("011", 3) +
                   fixed("HP-UX B.11.00 A 9000/800", 80) + fixed("Mar 12 2003 20:41:06", 80) +
                   fixed("OCI_805__OCI_7_API", 80) + fixed("1441", 80) + fixed("46D", 80) +
                   fixed("COLL 20.79 46D - 20.46 , 2002/03/08", 52) + fixed("Mon Dec 1 08:00:00 2026", 25) +
                   fixed("HP-UX", 52) + fixed("Mon Dec 8 08:00:00 2026", 25) +
                   struct.pack("<iiiii", 10, first, last, 0, 0) + struct.pack("<iq", 215, count) + b"\0" * 16 +
                   struct.pack("<ii", 36, 100))
            assert len(rec) == 719, len(rec)
            f.write(rec)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("out")
    p.add_argument("--records", type=int, required=True)
    p.add_argument("--users", type=int, default=200)
    p.add_argument("--transactions", type=int, default=1000)
    p.add_argument("--days", type=float, default=1.0)
    p.add_argument("--instances", type=int, default=2)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--dedicated", action="store_true")
    p.add_argument("--first-back", type=float, default=0)
    p.add_argument("--data", default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                  "..", "..", "reredav", "reduction", "data"))
    a = p.parse_args()
    rnd = random.Random(a.seed)
    os.makedirs(a.out, exist_ok=True)
    tcodes = load(os.path.join(a.data, "transactions.txt"))
    programs = load(os.path.join(a.data, "programs.txt"))

    # The transactions of the session: (tcode, program) pairs of every kind.
    pairs = []
    ca = [k for k, m in tcodes if m == "CA"]
    while len(pairs) < a.transactions:
        kind = rnd.random()
        prog = rnd.choice(programs)[0]
        if kind < 0.45:
            pairs.append((rnd.choice(tcodes)[0], prog))
        elif kind < 0.52 and ca:
            pairs.append((rnd.choice(ca), prog))
        elif kind < 0.60:
            pairs.append(("", prog))                              # batch step: no code
        elif kind < 0.66:
            pairs.append((rnd.choice(["SE38", "SA38", "SART"]), rnd.choice([prog, "ZREPORT%03d" % rnd.randrange(500)])))
        elif kind < 0.74:
            pairs.append(("Z%s%02d" % (rnd.choice(["FI", "SD", "MM"]), rnd.randrange(99)), "ZPROG%04d" % rnd.randrange(9999)))
        elif kind < 0.78:
            pairs.append(("Y%02d" % rnd.randrange(99), "SAPMY%03d" % rnd.randrange(999)))
        elif kind < 0.84:
            pairs.append(("X%05d" % rnd.randrange(99999), "RX%06d" % rnd.randrange(999999)))  # unknown
        elif kind < 0.88:
            pairs.append(("", "sapl%05d" % rnd.randrange(99999)))   # lower-case program
        elif kind < 0.90:
            pairs.append(("", ""))
        else:
            pairs.append((rnd.choice(tcodes)[0], rnd.choice(programs)[0] + "  "))
    pairs = list(dict.fromkeys(pairs))
    users = ["USER%05d" % i for i in range(a.users)] + ["  PADDED", "ALONGUSERNAME"]

    start = 1796860800  # 2026-12-10 00:00 UTC
    first = start + 7 * 60 + 30
    last = first + int(a.days * 86400)
    names = [("app%02d_%s_00" % (i, "PRD"), "app%02d" % i) for i in range(a.instances)]
    per = [a.records // a.instances + (1 if i < a.records % a.instances else 0) for i in range(a.instances)]
    control_files(a.out, "PRD", first, last, names, per, sorted({h for _, h in names}), a.dedicated)
    if a.first_back:
        with open(os.path.join(a.out, "instance.col"), "r+b") as f:
            f.seek(667)
            f.write(struct.pack("<i", first - int(a.first_back * 86400)))

    tasks = [1, 1, 1, 1, 2, 3, 4, 5, 7, 8, 9, 254, 255, 0, 12]
    for (name, _), n in zip(names, per):
        with open(os.path.join(a.out, name + ".rec"), "wb") as f:
            buf = []
            t = first - 120
            step = max(1, (last - first) / max(1, n))
            for r in range(n):
                t += rnd.random() * 2 * step
                s = int(t) if rnd.random() > 0.002 else first - rnd.randrange(1, 900)
                dur = rnd.choice([0, 0, 1, 2, 5, 30, 299, 300, 301, 650, 1200, rnd.randrange(3600)])
                e = s + dur if rnd.random() > 0.01 else s - rnd.randrange(1, 100)
                st, et = time.gmtime(s), time.gmtime(e)
                tcode, prog = rnd.choice(pairs)
                user = rnd.choice(users) if rnd.random() > 0.001 else ""
                resp = rnd.choice([dur * 1000000 + rnd.randrange(1000000), rnd.randrange(1, 2000000),
                                   dur * 1000000 // 2, -1, 0])
                figs = [rnd.randrange(-1, 3000000) if rnd.random() > 0.05 else -1 for _ in range(25)]
                figs[1] = rnd.choice([5000, 5001, 4999, rnd.randrange(0, 20000), -1])  # OUTPUTLEN
                buf.append(STAT.pack(fixed(user, 12), time.strftime("%Y%m%d", st).encode(),
                                     time.strftime("%H%M%S", st).encode(), time.strftime("%Y%m%d", et).encode(),
                                     time.strftime("%H%M%S", et).encode(), fixed(tcode, 20), fixed(prog, 40),
                                     rnd.randrange(40), rnd.choice(tasks), resp,
                                     rnd.randrange(-1, 5000000), *figs))
                if len(buf) >= 10000:
                    f.write(b"".join(buf))
                    buf = []
            f.write(b"".join(buf))


if __name__ == "__main__":
    main()
