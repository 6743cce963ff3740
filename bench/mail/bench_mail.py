"""Sends one message with a large attachment (50 MB by default) to a local aiosmtpd server with
mail_send (natively or the Windows build under Wine) and with Python's smtplib, and prints the
time and peak memory of each.

Usage: bench_mail.py SENDER [--mb N] [--wine]
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SERVER = os.path.join(HERE, "..", "..", "tests", "mail", "smtp_server.py")

SMTPLIB_CHILD = r"""
import email.message, os, resource, smtplib, sys, time
path, port = sys.argv[1], int(sys.argv[2])
start = time.time()
msg = email.message.EmailMessage()
msg["From"] = "sender@example.com"; msg["To"] = "analysis@example.com"; msg["Subject"] = "bench"
msg.set_content("Company        : ACME\r\n")
with open(path, "rb") as f:
    msg.add_attachment(f.read(), maintype="application", subtype="octet-stream", filename="SAP_DATA_27.ZIP")
with smtplib.SMTP("127.0.0.1", port, timeout=300) as s:
    s.send_message(msg)
print("%.2f" % (time.time() - start))
"""


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("sender")
    ap.add_argument("--mb", type=int, default=50)
    ap.add_argument("--wine", action="store_true")
    args = ap.parse_args()
    work = tempfile.mkdtemp(prefix="qel-mail-bench.")
    path = os.path.join(work, "SAP_DATA_27.ZIP")
    with open(path, "wb") as f:
        f.write(os.urandom(args.mb * 1024 * 1024))
    body = os.path.join(work, "body.txt")
    with open(body, "w") as f:
        f.write("Company        : ACME\r\n")
    portfile = os.path.join(work, "port")
    server = subprocess.Popen([sys.executable, SERVER, portfile, work, "--discard", "--lifetime", "900"])
    try:
        while not os.path.exists(portfile):
            if server.poll() is not None:
                raise SystemExit("server did not start")
            time.sleep(0.05)
        port = open(portfile).read().strip()
        results = []
        # Separate processes so that each peak is its own; smtplib first (the children's peak is a maximum).
        for name, cmd in (("smtplib", [sys.executable, "-c", SMTPLIB_CHILD, path, port]),
                          ("CSMTP" + (" (Windows build, Wine)" if args.wine else ""),
                           (["/usr/lib/wine/wine64"] if args.wine else []) +
                           [args.sender, "127.0.0.1", port, "sender@example.com", "analysis@example.com",
                            "bench", body, path])):
            measure = ["/usr/bin/time", "-f", "maxrss_kb=%M"] if os.path.exists("/usr/bin/time") else []
            start = time.time()
            run = subprocess.run(measure + cmd, capture_output=True, timeout=900)
            took = time.time() - start
            if run.returncode != 0:
                raise SystemExit("%s failed: %s %s" % (name, run.stdout[-500:], run.stderr[-500:]))
            peak = ""
            for line in run.stderr.decode(errors="replace").splitlines():
                if line.startswith("maxrss_kb="):
                    peak = "%d MB" % (int(line.split("=")[1]) // 1024)
            results.append((name, took, peak))
        print("attachment: %d MB" % args.mb)
        for name, took, peak in results:
            print("%-32s %7.2f s   peak RSS %s" % (name, took, peak or "n/a"))
    finally:
        open(portfile + ".stop", "w").close()
        try:
            server.wait(timeout=30)
        except subprocess.TimeoutExpired:
            server.kill()
            server.wait()
        for name in os.listdir(work):
            os.remove(os.path.join(work, name))
        os.rmdir(work)


if __name__ == "__main__":
    main()
