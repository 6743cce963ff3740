#!/usr/bin/env python3
"""Makes the Collector's media: connect.avi, the animation of the connection test (a packet
travelling from the workstation to the server, eight uncompressed 24-bit frames); splash.bmp, the
start-up picture (a bar chart under a title band); collector.ico, the program's icon."""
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


def bmp_rows(width, height, pixel_of):
    """24-bit bottom-up rows, each padded to four bytes."""
    pad = b"\0" * ((4 - (width * 3) % 4) % 4)
    return b"".join(b"".join(bytes((b, g, r)) for (r, g, b) in (pixel_of(x, y) for x in range(width))) + pad
                    for y in range(height - 1, -1, -1))


SW, SH = 320, 160
BARS = [0.35, 0.55, 0.45, 0.8, 0.6, 0.9, 0.7]


def splash_pixel(x, y):
    if y < 36:
        return (0, 0, 128) if not (12 <= y < 24 and 16 <= x < SW - 16 and (x // 8) % 2) else (255, 255, 0)
    if x < 8 or x >= SW - 8 or y >= SH - 8:
        return (0, 0, 128)
    slot = (x - 24) // 40
    if 0 <= slot < len(BARS) and (x - 24) % 40 < 28:
        top = SH - 16 - int(BARS[slot] * (SH - 60))
        if top <= y < SH - 16:
            return (0, 128, 0) if slot % 2 else (0, 160, 160)
    return (255, 255, 255)


splash = bmp_rows(SW, SH, splash_pixel)
info = struct.pack("<IiiHHIIiiII", 40, SW, SH, 1, 24, 0, len(splash), 2835, 2835, 0, 0)
with open(os.path.join(out, "splash.bmp"), "wb") as f:
    f.write(b"BM" + struct.pack("<IHHI", 14 + len(info) + len(splash), 0, 0, 14 + len(info)) + info + splash)


def icon_pixel(x, y):
    if 4 <= x < 28 and 6 <= y < 26:
        if 8 <= x < 24 and 10 <= y < 22:
            return (255, 255, 0) if (x + y) % 6 < 3 else (0, 128, 0)
        return (0, 0, 128)
    return (192, 192, 192)


IW = IH = 32
xor = bmp_rows(IW, IH, icon_pixel)
mask = b"\0" * (4 * IH)  # every pixel opaque
ihdr = struct.pack("<IiiHHIIiiII", 40, IW, IH * 2, 1, 24, 0, len(xor) + len(mask), 0, 0, 0, 0)
image = ihdr + xor + mask
with open(os.path.join(out, "collector.ico"), "wb") as f:
    f.write(struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", IW, IH, 0, 0, 1, 24, len(image), 22) + image)
