#!/usr/bin/env python3
"""Makes the Collector's media: connect.avi, the animation of the connection test (a packet
travelling from the workstation to the server, eight uncompressed 24-bit frames); splash.bmp, the
start-up picture (a bar chart under a title band); collector.ico, the program's icon."""
import os
import sys

sys.dont_write_bytecode = True  # leave no cache in the source tree
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from media_common import bmp_rows, write_avi, write_bmp, write_ico  # noqa: E402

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


frames = [bmp_rows(W, H, lambda x, y, n=n: pixel(n, x, y)) for n in range(FRAMES)]
write_avi(os.path.join(out, "connect.avi"), W, H, frames)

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


write_bmp(os.path.join(out, "splash.bmp"), SW, SH, splash_pixel)


def icon_pixel(x, y):
    if 4 <= x < 28 and 6 <= y < 26:
        if 8 <= x < 24 and 10 <= y < 22:
            return (255, 255, 0) if (x + y) % 6 < 3 else (0, 128, 0)
        return (0, 0, 128)
    return (192, 192, 192)


write_ico(os.path.join(out, "collector.ico"), 32, icon_pixel)
