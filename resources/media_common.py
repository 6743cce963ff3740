"""Writers the programs' media scripts share: 24-bit bottom-up bitmap rows, an uncompressed AVI of
such frames, a BMP file and a one-image icon."""
import os
import struct


def bmp_rows(width, height, pixel_of):
    """24-bit bottom-up rows, each padded to four bytes."""
    pad = b"\0" * ((4 - (width * 3) % 4) % 4)
    return b"".join(b"".join(bytes((b, g, r)) for (r, g, b) in (pixel_of(x, y) for x in range(width))) + pad
                    for y in range(height - 1, -1, -1))


def chunk(tag, data):
    return tag + struct.pack("<I", len(data)) + data + (b"\0" if len(data) % 2 else b"")


def riff_list(kind, data):
    return b"LIST" + struct.pack("<I", len(data) + 4) + kind + data


def write_avi(path, width, height, frames, usec_per_frame=125000):
    """An AVI of uncompressed 24-bit frames (each as bmp_rows gives it) with its index."""
    count, size = len(frames), len(frames[0])
    avih = struct.pack("<10I4I", usec_per_frame, size * 8, 0, 0x10, count, 0, 1, size, width, height, 0, 0, 0, 0)
    strh = struct.pack("<4s4sIHHIIIIIIIIhhhh", b"vids", b"DIB ", 0, 0, 0, 0, 1, 8, 0, count, size,
                       0xFFFFFFFF, 0, 0, 0, width, height)
    strf = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, size, 0, 0, 0, 0)
    hdrl = riff_list(b"hdrl", chunk(b"avih", avih) + riff_list(b"strl", chunk(b"strh", strh) + chunk(b"strf", strf)))
    movi = riff_list(b"movi", b"".join(chunk(b"00db", f) for f in frames))
    index, offset = b"", 4
    for f in frames:
        index += struct.pack("<4sIII", b"00db", 0x10, offset, len(f))
        offset += 8 + len(f) + len(f) % 2
    body = b"AVI " + hdrl + movi + chunk(b"idx1", index)
    with open(path, "wb") as out:
        out.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def write_bmp(path, width, height, pixel_of):
    """A 24-bit BMP file at 72 dots per inch."""
    rows = bmp_rows(width, height, pixel_of)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(b"BM" + struct.pack("<IHHI", 14 + len(info) + len(rows), 0, 0, 14 + len(info)) + info + rows)


def write_ico(path, size, pixel_of):
    """An icon file with one square 24-bit image, every pixel opaque."""
    xor = bmp_rows(size, size, pixel_of)
    mask = b"\0" * (4 * size)
    ihdr = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 24, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = ihdr + xor + mask
    with open(path, "wb") as out:
        out.write(struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", size, size, 0, 0, 1, 24, len(image), 22)
                  + image)
