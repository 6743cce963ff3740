#!/usr/bin/env python3
"""Makes the Reredav's media: send.avi, the animation of the sending dialog (an envelope flying
from the workstation to the mail server, eight uncompressed 24-bit frames); splash.bmp, the
start-up picture (a funnel over a narrow bar: data reduced); reredav.ico, the program's icon."""
import os
import struct
import sys

out = sys.argv[1]
os.makedirs(out, exist_ok=True)


def bmp_rows(width, height, pixel_of):
    """24-bit bottom-up rows, each padded to four bytes."""
    pad = b"\0" * ((4 - (width * 3) % 4) % 4)
    return b"".join(b"".join(bytes((b, g, r)) for (r, g, b) in (pixel_of(x, y) for x in range(width))) + pad
                    for y in range(height - 1, -1, -1))


# ---- animation -------------------------------------------------------------------------------
W, H, FRAMES = 96, 32, 8
GREY, NAVY, WHITE, RED = (192, 192, 192), (0, 0, 128), (255, 255, 255), (160, 0, 0)


def anim_pixel(n, x, y):
    if (2 <= x < 16 or W - 16 <= x < W - 2) and 6 <= y < H - 6:
        return NAVY
    ex = 18 + n * (W - 48) // (FRAMES - 1)
    if ex <= x < ex + 12 and H // 2 - 4 <= y < H // 2 + 4:
        dx, dy = x - ex, y - (H // 2 - 4)
        return RED if dy == dx // 2 or dy == (11 - dx) // 2 else WHITE
    return GREY


def chunk(tag, data):
    return tag + struct.pack("<I", len(data)) + data + (b"\0" if len(data) % 2 else b"")


def riff_list(kind, data):
    return b"LIST" + struct.pack("<I", len(data) + 4) + kind + data


frames = [bmp_rows(W, H, lambda x, y, n=n: anim_pixel(n, x, y)) for n in range(FRAMES)]
size = len(frames[0])
avih = struct.pack("<10I4I", 125000, size * 8, 0, 0x10, FRAMES, 0, 1, size, W, H, 0, 0, 0, 0)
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
with open(os.path.join(out, "send.avi"), "wb") as f:
    f.write(b"RIFF" + struct.pack("<I", len(body)) + body)

# ---- splash ----------------------------------------------------------------------------------
SW, SH = 320, 160


def splash_pixel(x, y):
    if y < 32 or x < 6 or x >= SW - 6 or y >= SH - 6:
        return NAVY
    # funnel: wide at the top, narrowing to a spout
    half = max(8, 110 - (y - 40))
    if 40 <= y < 120 and abs(x - SW // 2) < half:
        return (0, 160, 160) if (x // 6 + y // 6) % 2 else (0, 128, 0)
    if 126 <= y < 140 and abs(x - SW // 2) < 40:
        return (255, 200, 0)
    return WHITE


splash = bmp_rows(SW, SH, splash_pixel)
info = struct.pack("<IiiHHIIiiII", 40, SW, SH, 1, 24, 0, len(splash), 2835, 2835, 0, 0)
with open(os.path.join(out, "splash.bmp"), "wb") as f:
    f.write(b"BM" + struct.pack("<IHHI", 14 + len(info) + len(splash), 0, 0, 14 + len(info)) + info + splash)

# ---- icon ------------------------------------------------------------------------------------
IW = IH = 32


def icon_pixel(x, y):
    half = max(3, 14 - (y - 4) // 2)
    if 4 <= y < 24 and abs(x - 16) < half:
        return (0, 128, 0)
    if 24 <= y < 29 and abs(x - 16) < 3:
        return (255, 200, 0)
    return GREY


xor = bmp_rows(IW, IH, icon_pixel)
mask = b"\0" * (4 * IH)  # every pixel opaque
ihdr = struct.pack("<IiiHHIIiiII", 40, IW, IH * 2, 1, 24, 0, len(xor) + len(mask), 0, 0, 0, 0)
image = ihdr + xor + mask
with open(os.path.join(out, "reredav.ico"), "wb") as f:
    f.write(struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", IW, IH, 0, 0, 1, 24, len(image), 22) + image)
