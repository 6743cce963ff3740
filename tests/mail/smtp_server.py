"""A local SMTP server for the delivery test and the benchmark (Debian's aiosmtpd).

Listens on 127.0.0.1, port 25 when it is free, else a free port; writes the port to
PORTFILE once it accepts connections and saves each message's DATA byte-exact to
OUTDIR/<n>.eml (or only counts it with --discard). Ends by itself after --lifetime seconds.
"""
import argparse
import asyncio
import os
import socket
import sys
import time

from aiosmtpd.controller import Controller


def free_port():
    for port in (25, 0):
        s = socket.socket()
        try:
            s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            s.bind(("127.0.0.1", port))
            return s.getsockname()[1]
        except OSError:
            continue
        finally:
            s.close()
    raise SystemExit("no port")


class Saver:
    def __init__(self, outdir, discard):
        self.outdir = outdir
        self.discard = discard
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        if not self.discard:
            path = os.path.join(self.outdir, "%d.eml" % self.count)
            with open(path + ".tmp", "wb") as f:
                f.write(envelope.original_content)
            with open(path + ".rcpt", "w") as f:
                f.write("\n".join(envelope.rcpt_tos))
            with open(path + ".from", "w") as f:
                f.write(envelope.mail_from or "")
            os.replace(path + ".tmp", path)
        return "250 OK"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("portfile")
    ap.add_argument("outdir")
    ap.add_argument("--discard", action="store_true")
    ap.add_argument("--lifetime", type=float, default=120)
    args = ap.parse_args()
    for attempt in range(5):
        port = free_port()
        controller = Controller(Saver(args.outdir, args.discard), hostname="127.0.0.1", port=port,
                                data_size_limit=400 * 1024 * 1024)  # a 200 MiB attachment in base64
        try:
            controller.start()
            break
        except Exception:
            time.sleep(0.2)
    else:
        raise SystemExit("server did not start")
    with open(args.portfile + ".tmp", "w") as f:
        f.write(str(port))
    os.replace(args.portfile + ".tmp", args.portfile)
    deadline = time.time() + args.lifetime
    try:
        while time.time() < deadline and not os.path.exists(args.portfile + ".stop"):
            time.sleep(0.05)
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
