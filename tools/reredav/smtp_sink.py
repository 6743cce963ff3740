"""The main job's mail server: receives on 127.0.0.1:25 (the Reredav mails to port 25 only) and
stores each message byte for byte as OUTDIR/<n>.eml, its recipients in <n>.eml.rcpt, the envelope sender in
<n>.eml.from.

Run with Debian's /usr/bin/python3 (it has aiosmtpd). Writes READYFILE once it accepts
connections; exits 3 at once when port 25 is taken; ends when READYFILE.stop appears or after
--lifetime seconds.

Usage: smtp_sink.py READYFILE OUTDIR [--lifetime S]"""
import argparse
import os
import socket
import sys
import time

from aiosmtpd.controller import Controller

PORT = 25


class Store:
    def __init__(self, outdir):
        self.outdir = outdir
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        path = os.path.join(self.outdir, "%d.eml" % self.count)
        with open(path + ".rcpt", "w") as f:
            f.write("\n".join(envelope.rcpt_tos))
        with open(path + ".from", "w") as f:
            f.write(envelope.mail_from or "")
        with open(path + ".tmp", "wb") as f:
            f.write(envelope.original_content)
        os.replace(path + ".tmp", path)
        return "250 OK"


def port_free():
    s = socket.socket()
    try:
        s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        s.bind(("127.0.0.1", PORT))
        return True
    except OSError:
        return False
    finally:
        s.close()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("readyfile")
    ap.add_argument("outdir")
    ap.add_argument("--lifetime", type=float, default=900)
    args = ap.parse_args()
    os.makedirs(args.outdir, exist_ok=True)
    if not port_free():
        print("port 25 on 127.0.0.1 is taken (another mail server or test uses it)", file=sys.stderr)
        return 3
    controller = Controller(Store(args.outdir), hostname="127.0.0.1", port=PORT,
                            data_size_limit=200 * 1024 * 1024)
    try:
        controller.start()
    except Exception as e:  # lost the port between the check and the start
        print("cannot serve on 127.0.0.1:25: %s" % e, file=sys.stderr)
        return 3
    with open(args.readyfile + ".tmp", "w") as f:
        f.write("127.0.0.1:%d\n" % PORT)
    os.replace(args.readyfile + ".tmp", args.readyfile)
    deadline = time.time() + args.lifetime
    try:
        while time.time() < deadline and not os.path.exists(args.readyfile + ".stop"):
            time.sleep(0.1)
    finally:
        controller.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
