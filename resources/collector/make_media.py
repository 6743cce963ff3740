#!/usr/bin/env python3
"""Makes the Collector's media: connect.avi, the animation of the connection test (a packet
travelling from the workstation to the server, eight uncompressed 24-bit frames)."""
import os
import struct
import sys

out = sys.argv[1]
os.makedirs(out, exist_ok=True)

W, H, FRAMES = 64, 24, 8
BACK, BOX, PACKET = (192, 192, 192), (0, 0, 128), (255, 255, 0)


def pixel(n, x, y):
    if (2 <= x < 12 or W - 12 <= x < W - 2) and 4 <= y < H - 4:
        return BOX  # the two machines
    px = 14 + n * (W - 32) // (FRAMES - 1)
    if px <= x < px + 4 and H // 2 - 2 <= y < H // 2 + 2:
        return PACKET
    return BACK


def frame(n):
    row_pad = (4 - (W * 3) % 4) % 4
    rows = []
    for y in range(H - 1, -1, -1):  # bottom-up
        row = b"".join(bytes((b, g, r)) for (r, g, b) in (pixel(n, x, y) for x in range(W)))
        rows.append(row + b"\0" * row_pad)
    return b"".join(rows)


def chunk(tag, data):
    return tag + struct.pack("<I", len(data)) + data + (b"\0" if len(data) % 2 else b"")


def riff_list(kind, data):
    return b"LIST" + struct.pack("<I", len(data) + 4) + kind + data


frames = [frame(n) for n in range(FRAMES)]
size = len(frames[0])
usec_per_frame = 125000
avih = struct.pack("<10I4I", usec_per_frame, size * 8, 0, 0x10, FRAMES, 0, 1, size, W, H, 0, 0, 0, 0)
strh = struct.pack("<4s4sIHHIIIIIIIIhhhh", b"vids", b"DIB ", 0, 0, 0, 0, 1, 8, 0, FRAMES, size,
                   0xFFFFFFFF, 0, 0, 0, W, H)
strf = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, size, 0, 0, 0, 0)
hdrl = riff_list(b"hdrl", chunk(b"avih", avih) + riff_list(b"strl", chunk(b"strh", strh) + chunk(b"strf", strf)))
movi = riff_list(b"movi", b"".join(chunk(b"00db", f) for f in frames))
index, offset = b"", 4
for f in frames:
    index += struct.pack("<4sIII", b"00db", 0x10, offset, len(f))
    offset += 8 + len(f) + len(f) % 2
body = b"AVI " + hdrl + movi + chunk(b"idx1", index)
with open(os.path.join(out, "connect.avi"), "wb") as f:
    f.write(b"RIFF" + struct.pack("<I", len(body)) + body)
