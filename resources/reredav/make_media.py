#!/usr/bin/env python3
"""Makes the Reredav's media: send.avi, the animation of the sending dialog (an envelope flying
from the workstation to the mail server, eight uncompressed 24-bit frames); splash.bmp, the
start-up picture (a funnel over a narrow bar: data reduced); reredav.ico, the program's icon."""
import os
import sys

sys.dont_write_bytecode = True  # leave no cache in the source tree
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from media_common import bmp_rows, write_avi, write_bmp, write_ico  # noqa: E402

out = sys.argv[1]
os.makedirs(out, exist_ok=True)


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


frames = [bmp_rows(W, H, lambda x, y, n=n: anim_pixel(n, x, y)) for n in range(FRAMES)]
write_avi(os.path.join(out, "send.avi"), W, H, frames)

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


write_bmp(os.path.join(out, "splash.bmp"), SW, SH, splash_pixel)

# ---- icon ------------------------------------------------------------------------------------
IW = IH = 32


def icon_pixel(x, y):
    half = max(3, 14 - (y - 4) // 2)
    if 4 <= y < 24 and abs(x - 16) < half:
        return (0, 128, 0)
    if 24 <= y < 29 and abs(x - 16) < 3:
        return (255, 200, 0)
    return GREY


write_ico(os.path.join(out, "reredav.ico"), IW, icon_pixel)
