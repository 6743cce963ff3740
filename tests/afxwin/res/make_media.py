#!/usr/bin/env python3
"""Writes the test media the resource script embeds: an 8x8 checker bitmap, a 16x16 icon and a
small uncompressed AVI (four 16x16 frames), all built byte by byte here."""
import struct
import sys

out = sys.argv[1]


def bmp_pixels_24(w, h, color_at):
    row_pad = (4 - (w * 3) % 4) % 4
    rows = []
    for y in range(h - 1, -1, -1):  # bottom-up
        row = b"".join(bytes((b, g, r)) for (r, g, b) in (color_at(x, y) for x in range(w)))
        rows.append(row + b"\0" * row_pad)
    return b"".join(rows)


def checker(x, y):
    return (255, 0, 0) if (x // 4 + y // 4) % 2 == 0 else (0, 0, 255)


# Bitmap: red and blue 4x4 squares, red at the top-left.
pix = bmp_pixels_24(8, 8, checker)
info = struct.pack("<IiiHHIIiiII", 40, 8, 8, 1, 24, 0, len(pix), 2835, 2835, 0, 0)
with open(f"{out}/checker.bmp", "wb") as f:
    f.write(b"BM" + struct.pack("<IHHI", 14 + len(info) + len(pix), 0, 0, 14 + len(info)) + info + pix)

# Icon: 16x16, 24-bit colour plus an all-opaque AND mask.
ipix = bmp_pixels_24(16, 16, lambda x, y: (0, 128, 0))
mask = b"\0" * (4 * 16)
iinfo = struct.pack("<IiiHHIIiiII", 40, 16, 32, 1, 24, 0, len(ipix) + len(mask), 0, 0, 0, 0)
image = iinfo + ipix + mask
with open(f"{out}/test.ico", "wb") as f:
    f.write(struct.pack("<HHH", 0, 1, 1))
    f.write(struct.pack("<BBBBHHII", 16, 16, 0, 0, 1, 24, len(image), 6 + 16))
    f.write(image)


# AVI: RIFF 'AVI ' with one uncompressed 24-bit video stream, frames grow a white bar.
def chunk(tag, data):
    pad = b"\0" if len(data) % 2 else b""
    return tag + struct.pack("<I", len(data)) + data + pad


def lst(kind, data):
    return b"LIST" + struct.pack("<I", len(data) + 4) + kind + data


W = H = 16
frames = []
for n in range(4):
    frames.append(bmp_pixels_24(W, H, lambda x, y, n=n: (255, 255, 255) if x < (n + 1) * 4 else (0, 0, 0)))
frame_size = len(frames[0])
avih = struct.pack("<IIIIIIIIII4I", 100000, frame_size * 10, 0, 0x10, len(frames), 0, 1, frame_size, W, H, 0, 0, 0, 0)
strh = struct.pack("<4s4sIHHIIIIIIIIhhhh", b"vids", b"DIB ", 0, 0, 0, 0, 1, 10, 0, len(frames), frame_size,
                   0xFFFFFFFF, 0, 0, 0, W, H)
strf = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, frame_size, 0, 0, 0, 0)
hdrl = lst(b"hdrl", chunk(b"avih", avih) + lst(b"strl", chunk(b"strh", strh) + chunk(b"strf", strf)))
movi_data = b"".join(chunk(b"00db", fr) for fr in frames)
movi = lst(b"movi", movi_data)
index = b""
offset = 4
for fr in frames:
    index += struct.pack("<4sIII", b"00db", 0x10, offset, len(fr))
    offset += 8 + len(fr) + (len(fr) % 2)
body = b"AVI " + hdrl + movi + chunk(b"idx1", index)
with open(f"{out}/clock.avi", "wb") as f:
    f.write(b"RIFF" + struct.pack("<I", len(body)) + body)
