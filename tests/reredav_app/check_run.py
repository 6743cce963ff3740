#!/usr/bin/env python3
"""Checks what the Reredav's runs left in the e2e work folder: the archive of the mailed run holds
every file but the statistic records and archives (under its
path without the drive), the customer record the wizard changed went
into customer.red, the run log tells the steps, and the mail the server got carries the archive
byte for byte to the analysis mailbox with the contact in copy.

Usage: check_run.py WORK"""
import email
import email.policy
import os
import struct
import sys
import zipfile

MAILBOX = "lorvane.analysis@qel.com"


def fail(msg):
    raise SystemExit("FAIL: " + msg)


def check_machines(session):
    """The machine page's rows were typed, then the second host's row was dragged above the first:
    each record holds its own machine's values."""
    host_fields = {"vendor": (35, 32), "model": (67, 32), "cpus": 131, "speed": 135, "memory": 139, "disk": 147}
    db_fields = {"vendor": (50, 32), "model": (82, 32), "cpus": 114, "speed": 118, "memory": 122, "disk": 126}
    expected = {
        "app00": ("vendora", "modela", 2, 1001, 5000001, 101),
        "app01": ("vendorb", "modelb", 4, 1002, 5000002, 102),
        "dbhost_PRD": ("vendorc", "modelc", 6, 1003, 5000003, 103),
    }

    def read(path, size, name_width, fields):
        data = open(path, "rb").read()
        if len(data) % size:
            fail("%s has %d bytes" % (path, len(data)))
        records = [data[i:i + size] for i in range(0, len(data), size)]
        out = []
        for r in records:
            name = r[:name_width].split(b"\0")[0].decode("latin-1")
            values = tuple(r[o:o + w].split(b"\0")[0].decode("latin-1") for o, w in (fields["vendor"], fields["model"]))
            values += tuple(struct.unpack("<i", r[fields[k]:fields[k] + 4])[0] for k in ("cpus", "speed", "memory", "disk"))
            out.append((name, values, r))
        return out

    hosts = read(os.path.join(session, "host.red"), 175, 20, host_fields)
    dbs = read(os.path.join(session, "database.red"), 170, 32, db_fields)
    found = {name: values for name, values, _ in hosts + dbs}
    if sorted(found) != sorted(expected):
        fail("MACHINES: records %s" % sorted(found))
    for name, values in sorted(found.items()):
        if values != expected[name]:
            fail("MACHINES: %s holds %s, typed for it %s" % (name, values, expected[name]))
    # What the page does not show is as the Collector wrote it.
    cols = {"host": open(os.path.join(session, "host.col"), "rb").read(),
            "database": open(os.path.join(session, "database.col"), "rb").read()}
    for i, (_, _, r) in enumerate(hosts):
        c = cols["host"][i * 175:(i + 1) * 175]
        if r[:35] != c[:35] or r[99:131] != c[99:131] or r[143:147] != c[143:147] or r[151:] != c[151:]:
            fail("MACHINES: host %d: fields the page does not change differ" % i)
    for i, (_, _, r) in enumerate(dbs):
        c = cols["database"][i * 170:(i + 1) * 170]
        if r[:50] != c[:50] or r[130:] != c[130:]:
            fail("MACHINES: database host %d: fields the page does not change differ" % i)


def main():
    work = sys.argv[1]
    full = os.path.join(work, "FULL")
    archive = os.path.join(full, "SAP_DATA_27.ZIP")
    if not os.path.isfile(archive):
        fail("no archive in " + full)
    stored = zipfile.ZipFile(archive).namelist()
    # Each file is stored under its path without the drive, with forward slashes.
    prefix = os.path.abspath(full).lstrip("/") + "/"
    if any(not n.startswith(prefix) for n in stored):
        fail("stored names outside %s: %s" % (prefix, stored[:3]))
    names = [n[len(prefix):] for n in stored]
    expected = sorted(n for n in os.listdir(full)
                      if os.path.isfile(os.path.join(full, n))
                      and os.path.splitext(n)[1].lower() not in (".rec", ".zip"))
    # The run log goes on after the archive is made; every other file was there before it.
    if sorted(names) != expected:
        fail("archive holds %s, expected %s" % (sorted(names), expected))
    for must in ("info.txt", "module.ctl", "customer.red", "reduction.log"):
        if must not in names:
            fail("archive lacks " + must)

    red = open(os.path.join(full, "customer.red"), "rb").read()
    if len(red) != 832 or red[:13] != b"Acme Rockets\0" or red[768:788] != b"contact@acme.example":
        fail("customer.red does not hold the wizard's entries: %r" % red[:16])

    # The machine page's entries reach host.red: every host's model, CPU speed and disk as typed, the first
    # host's memory 12345678 exactly (not seven digits of it); names and the other fields as the
    # Collector wrote them.
    col = open(os.path.join(full, "host.col"), "rb").read()
    red = open(os.path.join(full, "host.red"), "rb").read()
    if len(red) != len(col) or len(red) % 175:
        fail("host.red has %d bytes, host.col %d" % (len(red), len(col)))
    for i in range(0, len(red), 175):
        c, r = col[i:i + 175], red[i:i + 175]
        model = r[67:99]
        speed, memory = struct.unpack("<ii", r[135:143])
        disk = struct.unpack("<i", r[147:151])[0]
        if model != b"rp7410".ljust(32, b"\0") or speed != 875 or disk != 120:
            fail("host %d: model %r, speed %d, disk %d" % (i // 175, model, speed, disk))
        if memory != (12345678 if i == 0 else struct.unpack("<i", c[139:143])[0]):
            fail("host %d: memory %d" % (i // 175, memory))
        if r[:67] != c[:67] or r[99:135] != c[99:135] or r[143:147] != c[143:147] or r[151:] != c[151:]:
            fail("host %d: fields the page does not change differ" % (i // 175))

    check_machines(os.path.join(work, "MACHINES"))

    # A company name that fills its field loads whole and goes back without a terminator; an
    # industry the list does not hold is kept, not emptied.
    col = open(os.path.join(work, "NOMAIL", "customer.col"), "rb").read()
    red = open(os.path.join(work, "NOMAIL", "customer.red"), "rb").read()
    if red[:64] != col[:64] or b"\0" in red[:64]:
        fail("the full company name did not come back whole: %r" % red[:64])
    if red[64:96] != col[64:96] or not col[64:72] == b"Discrete":
        fail("the industry was not kept: %r" % red[64:96])
    if red[768:788] != b"contact@acme.example":
        fail("NOMAIL customer.red lacks the typed e-mail")

    log = open(os.path.join(full, "reduction.log"), "rb").read().decode("latin-1").replace("\r\n", "\n")
    for line in ("compressing data files.", "created zip file: ", "file compression complete.",
                 "processing complete", "Sending email to " + MAILBOX):
        if " : " + line not in log:
            fail("reduction.log lacks %r" % line)

    # The main dialog's own lines go to reredav.log in its working directory.
    main_log = open(os.path.join(work, "reredav.log"), "rb").read().decode("latin-1")
    if main_log.count(" : data reduction started.") < 4:
        fail("reredav.log lacks the starts:\n" + main_log)

    mails = sorted(n for n in os.listdir(os.path.join(work, "mail")) if n.endswith(".eml"))
    if len(mails) != 1:
        fail("expected one mail, got %s" % mails)
    path = os.path.join(work, "mail", mails[0])
    msg = email.message_from_bytes(open(path, "rb").read(), policy=email.policy.default)
    rcpt = open(path + ".rcpt").read().split("\n")
    if sorted(rcpt) != sorted([MAILBOX, "contact@acme.example"]):
        fail("recipients %s" % rcpt)
    # The envelope sender (MAIL From) and the From header both name the sender the user gave.
    sender = open(path + ".from").read()
    if sender != "contact@acme.example":
        fail("envelope sender %r" % sender)
    if msg["From"] != "contact@acme.example":
        fail("From header %r" % msg["From"])
    if msg["Subject"] != "Lorvane 2.6 data for Acme Rockets.":
        fail("subject %r" % msg["Subject"])
    if "contact@acme.example" not in (msg["Cc"] or ""):
        fail("no copy to the contact: %r" % msg["Cc"])
    parts = [p for p in msg.walk() if not p.is_multipart()]
    body = parts[0].get_content()
    for line in ("Company        : Acme Rockets", "email          : contact@acme.example",
                 "Reason         : Month-end sizing"):
        if line not in body:
            fail("body lacks %r:\n%s" % (line, body))
    attached = [p for p in parts[1:] if p.get_filename() == "SAP_DATA_27.ZIP"]
    if len(attached) != 1 or attached[0].get_content() != open(archive, "rb").read():
        fail("the attachment is not the archive")
    print("run checks passed")


if __name__ == "__main__":
    main()
