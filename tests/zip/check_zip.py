"""Reads a zip archive with Python's zipfile (an outside reader of our headers) and slices each
member's compressed data out by its local header.

    check_zip.py ARCHIVE OUTDIR
prints one line per member: "index name compress_type CRC(hex) compress_size file_size offset
local_time central_time" (the times as YYYYMMDDhhmmss from the MS-DOS fields of the local
header and, through zipfile, of the central directory), and writes OUTDIR/<index>.raw with the
member's compressed bytes.
"""
import os
import struct
import sys
import zipfile


def main():
    archive, outdir = sys.argv[1], sys.argv[2]
    with zipfile.ZipFile(archive) as z:
        infos = z.infolist()
    with open(archive, 'rb') as f:
        data = f.read()
    for i, info in enumerate(infos):
        off = info.header_offset
        sig, _, _, method, dostime, dosdate, _, csize, _, nlen, xlen = struct.unpack('<IHHHHHIIIHH', data[off:off + 30])
        if sig != 0x04034B50 or method != info.compress_type:
            print(f'bad local header for {info.filename}')
            return 1
        start = off + 30 + nlen + xlen
        with open(os.path.join(outdir, f'{i}.raw'), 'wb') as out:
            out.write(data[start:start + info.compress_size])
        local = (1980 + (dosdate >> 9), (dosdate >> 5) & 15, dosdate & 31,
                 dostime >> 11, (dostime >> 5) & 63, (dostime & 31) * 2)
        stamp = lambda t: '%04d%02d%02d%02d%02d%02d' % t
        print(i, info.filename, info.compress_type, f'{info.CRC:08x}', info.compress_size, info.file_size, off,
              stamp(local), stamp(info.date_time))
    return 0


if __name__ == '__main__':
    sys.exit(main())
