"""Delivery to a real SMTP server: mail_send (natively or the Windows build under Wine) sends a
message with a 5 MB binary attachment and a body with lines starting with '.'; Python's email
package must find multipart/mixed, the text part first with the body unchanged, and the exact
attachment bytes.

Usage: smtp_delivery_test.py WORKDIR SENDER [WRAPPER...]
"""
import email
import email.policy
import os
import random
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    work, sender, wrapper = sys.argv[1], sys.argv[2], sys.argv[3:]
    os.makedirs(work, exist_ok=True)
    for name in os.listdir(work):
        os.remove(os.path.join(work, name))
    portfile = os.path.join(work, "port")
    # The server outlives the longest run this test may take (its time-out is 180 s); it is
    # stopped at the end, the lifetime only bounds a server whose test died.
    server = subprocess.Popen([sys.executable, os.path.join(HERE, "smtp_server.py"), portfile, work,
                               "--lifetime", "240"])
    try:
        deadline = time.time() + 20
        while not os.path.exists(portfile):
            if time.time() > deadline or server.poll() is not None:
                raise SystemExit("FAIL: SMTP server did not start")
            time.sleep(0.05)
        port = open(portfile).read().strip()

        rng = random.Random(27)
        attachment = bytes(rng.getrandbits(8) for _ in range(5 * 1024 * 1024 + 17))
        attachment_path = os.path.join(work, "SAP_DATA_27.ZIP")
        with open(attachment_path, "wb") as f:
            f.write(attachment)
        body = ("Company        : ACME\r\n.\r\n..two dots\r\n.leading dot\r\n"
                "middle . dot\r\nEnd.\r\n")
        body_path = os.path.join(work, "body.txt")
        with open(body_path, "wb") as f:
            f.write(body.encode("ascii"))

        cmd = wrapper + [sender, "127.0.0.1", port, "sender@example.com",
                         "analysis@example.com;Customer <customer@example.com>",
                         "Lorvane 2.6 data for ACME.", body_path, attachment_path]
        run = subprocess.run(cmd, capture_output=True, timeout=120)
        out = run.stdout.decode(errors="replace").strip()
        if run.returncode != 0 or out != "sent":
            raise SystemExit("FAIL: sender said %r (exit %d) %s" % (out, run.returncode, run.stderr[-2000:]))

        eml = os.path.join(work, "1.eml")
        deadline = time.time() + 20
        while not os.path.exists(eml) and time.time() < deadline:
            time.sleep(0.05)
        raw = open(eml, "rb").read()
        msg = email.message_from_bytes(raw, policy=email.policy.default)
        checks = []

        def check(what, ok):
            checks.append((what, ok))
            print(("ok   " if ok else "FAIL ") + what)

        check("multipart/mixed", msg.get_content_type() == "multipart/mixed")
        parts = list(msg.iter_parts())
        check("two parts", len(parts) == 2)
        check("text part first", parts and parts[0].get_content_type() == "text/plain")
        text = parts[0].get_payload(decode=True) if parts else b""
        # A text part's content is trimmed when it is added; the CR LF before a boundary belongs
        # to the boundary.
        check("body with dot lines unchanged", text == body.strip().encode("ascii"))
        check("attachment second", len(parts) > 1 and parts[1].get_content_type() == "application/octet-stream")
        check("attachment file name", len(parts) > 1 and parts[1].get_filename() == "SAP_DATA_27.ZIP")
        got = parts[1].get_payload(decode=True) if len(parts) > 1 else b""
        check("attachment bytes exact (%d bytes)" % len(got), got == attachment)
        check("recipients To and Cc", msg["To"] is not None and "customer@example.com" in str(msg["To"]))
        check("no defects", not msg.defects and all(not p.defects for p in parts))
        rcpts = open(eml + ".rcpt").read().split("\n")
        check("envelope recipients", rcpts == ["analysis@example.com", "customer@example.com"])

        # 8-bit text in the ANSI code page: declared and encoded, it must read back the same.
        body8 = "Firma          : M\u00fcller & S\u00f6hne\r\nGr\u00fc\u00dfe, 100 \u20ac = 100%\r\n.Punkt\r\n"
        subject8 = "Lorvane 2.6 data for M\u00fcller & S\u00f6hne GmbH \u2013 Stra\u00dfe."
        with open(body_path, "wb") as f:
            f.write(body8.encode("cp1252"))
        subject_path = os.path.join(work, "subject.txt")
        with open(subject_path, "wb") as f:
            f.write(subject8.encode("cp1252"))
        to_path = os.path.join(work, "to.txt")
        with open(to_path, "wb") as f:
            f.write("J\u00f6rg <analysis@example.com>".encode("cp1252"))
        cmd = wrapper + [sender, "127.0.0.1", port, "sender@example.com", "@" + to_path,
                         "@" + subject_path, body_path, body_path]
        run = subprocess.run(cmd, capture_output=True, timeout=120)
        out = run.stdout.decode(errors="replace").strip()
        check("8-bit message sent (%s)" % out, run.returncode == 0 and out == "sent")
        eml = os.path.join(work, "2.eml")
        deadline = time.time() + 20
        while not os.path.exists(eml) and time.time() < deadline:
            time.sleep(0.05)
        raw = open(eml, "rb").read() if os.path.exists(eml) else b""
        check("8-bit message is 7-bit on the wire", all(b < 0x80 for b in raw))
        msg = email.message_from_bytes(raw, policy=email.policy.default)
        parts = list(msg.iter_parts()) if msg.is_multipart() else []
        check("8-bit subject intact", str(msg["Subject"]) == subject8)
        check("8-bit name intact", "J\u00f6rg" in str(msg["To"]))
        check("8-bit body intact", bool(parts) and parts[0].get_content() == body8.strip())
        failed = [w for w, ok in checks if not ok]
        print("%d passed, %d failed" % (len(checks) - len(failed), len(failed)))
        return 1 if failed else 0
    finally:
        open(portfile + ".stop", "w").close()
        try:
            server.wait(timeout=15)
        except subprocess.TimeoutExpired:
            server.kill()
            server.wait()


if __name__ == "__main__":
    sys.exit(main())
