"""Checks what the main job's Reredav run left: the reduced files in the session directory, the
archive holding every file of the session but the statistic records (stored under its path
without the drive), the run log's steps, and the one mail the server received, addressed to the
analysis mailbox with the archive attached byte for byte. Prints the archive and the mail.

Usage: check_main_job.py SESSION_DIR MAIL_DIR"""
import email
import email.policy
import os
import sys
import zipfile

MAILBOX = "lorvane.analysis@qel.com"
ARCHIVE = "SAP_DATA_27.ZIP"
REDUCED = ("customer.red", "qel.red", "system.red", "instance.red", "host.red", "module.ctl", "info.txt")


def fail(msg):
    raise SystemExit("main job: FAILED: " + msg)


def main():
    session, maildir = sys.argv[1], sys.argv[2]
    for name in REDUCED:
        path = os.path.join(session, name)
        if not os.path.isfile(path) or os.path.getsize(path) == 0:
            fail("no reduced file " + path)

    # The wizard was passed with the Collector's entries: the company comes through unchanged.
    col = open(os.path.join(session, "customer.col"), "rb").read()
    red = open(os.path.join(session, "customer.red"), "rb").read()
    company = col[:64].split(b"\0")[0]
    if not company or red[:64] != col[:64]:
        fail("customer.red does not carry the company %r: %r" % (company, red[:64]))

    archive = os.path.join(session, ARCHIVE)
    if not os.path.isfile(archive):
        fail("no archive " + archive)
    with zipfile.ZipFile(archive) as z:
        stored = z.namelist()
    prefix = os.path.abspath(session).lstrip("/") + "/"
    if any(not n.startswith(prefix) for n in stored):
        fail("stored names outside %s: %s" % (prefix, stored[:3]))
    names = sorted(n[len(prefix):] for n in stored)
    # The run log goes on after the archive is made; every other file was there before it.
    expected = sorted(n for n in os.listdir(session)
                      if os.path.isfile(os.path.join(session, n))
                      and os.path.splitext(n)[1].lower() not in (".rec", ".zip"))
    if names != expected:
        fail("archive holds %s, expected %s" % (names, expected))

    log = open(os.path.join(session, "reduction.log"), "rb").read().decode("latin-1")
    for line in ("compressing data files.", "file compression complete.", "processing complete",
                 "Sending email to " + MAILBOX):
        if " : " + line not in log:
            fail("reduction.log lacks %r" % line)

    mails = sorted(n for n in os.listdir(maildir) if n.endswith(".eml"))
    if len(mails) != 1:
        fail("expected one mail in %s, got %s" % (maildir, mails))
    mail = os.path.join(maildir, mails[0])
    rcpt = open(mail + ".rcpt").read().split("\n")
    if MAILBOX not in rcpt:
        fail("the mail went to %s, not %s" % (rcpt, MAILBOX))
    msg = email.message_from_bytes(open(mail, "rb").read(), policy=email.policy.default)
    # The envelope sender (MAIL From) is the address of the From header, and a real address.
    sender = open(mail + ".from").read()
    if "@" not in sender or msg["From"] is None or msg["From"].addresses[0].addr_spec != sender:
        fail("envelope sender %r, From header %r" % (sender, msg["From"]))
    if company.decode("latin-1") not in (msg["Subject"] or ""):
        fail("subject %r lacks the company" % msg["Subject"])
    attached = [p for p in msg.walk() if not p.is_multipart() and p.get_filename() == ARCHIVE]
    if len(attached) != 1:
        fail("the mail carries no %s" % ARCHIVE)
    if attached[0].get_content() != open(archive, "rb").read():
        fail("the attachment differs from " + archive)

    print("main job: %d files reduced and packed; the mail to %s carries the archive byte for byte"
          % (len(names), MAILBOX))
    print("main job: archive: " + archive)
    print("main job: mail received: " + mail + "  (subject: %s)" % msg["Subject"])


if __name__ == "__main__":
    main()
