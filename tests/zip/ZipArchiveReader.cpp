/*
 * Turns the bytes of a zip archive into plain structs that tests can check. The end record is
 * taken from the last 22 bytes, its offset and count lead to the central directory, and each
 * central entry leads to a local header and the compressed bytes behind it. Signatures and sizes
 * are stored without being judged, so callers must compare them; the error text reports reads that
 * would leave the buffer.
 */
#include "ZipArchiveReader.h"

#include <fstream>
#include <iterator>

namespace {

// Little-endian reader over the caller's buffer, which it references and must not outlive. A
// failed read leaves pos where it was and clears ok for good, so a run of reads needs one check at
// the end.
struct Cursor {
    const std::vector<unsigned char>& b;
    std::size_t pos;
    bool ok = true;
    std::uint32_t Get(int width) {
        if (pos + width > b.size()) {
            ok = false;
            return 0;
        }
        std::uint32_t v = 0;
        // Lowest byte first: 50 4b 03 04 gives 0x04034b50.
        for (int k = 0; k < width; ++k) v |= std::uint32_t(b[pos + k]) << (8 * k);
        pos += width;
        return v;
    }
    std::string Text(std::size_t n) {
        if (pos + n > b.size()) {
            ok = false;
            return {};
        }
        std::string s(b.begin() + pos, b.begin() + pos + n);
        pos += n;
        return s;
    }
};

} // namespace

std::vector<unsigned char> ReadWholeFile(const std::string& path) {
    // A file that cannot be opened gives an empty vector, which ReadZipArchive then reports as too
    // short.
    std::ifstream f(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(f), {});
}

ZipArchive ReadZipArchive(const std::vector<unsigned char>& bytes) {
    ZipArchive a;
    a.fileSize = bytes.size();
    if (bytes.size() < 22) {
        a.error = "shorter than an end record";
        return a;
    }
    // 22 bytes is an end record without a comment; a trailing comment would move the record away
    // from this spot.
    Cursor end{bytes, bytes.size() - 22};
    a.endSignature = end.Get(4);
    a.disk = end.Get(2);
    a.centralDisk = end.Get(2);
    a.entriesOnDisk = end.Get(2);
    a.entries = end.Get(2);
    a.centralSize = end.Get(4);
    a.centralOffset = end.Get(4);
    a.commentLength = end.Get(2);
    Cursor c{bytes, a.centralOffset};
    for (unsigned i = 0; i < a.entries && c.ok; ++i) {
        ZipMember m;
        m.centralSignature = c.Get(4);
        m.madeBy = c.Get(2);
        m.cVersionNeeded = c.Get(2);
        m.cFlags = c.Get(2);
        m.cMethod = c.Get(2);
        m.cTime = c.Get(2);
        m.cDate = c.Get(2);
        m.cCrc = c.Get(4);
        m.cCompressedSize = c.Get(4);
        m.cUncompressedSize = c.Get(4);
        unsigned nameLength = c.Get(2);
        m.extraLength = c.Get(2);
        m.commentLength = c.Get(2);
        m.disk = c.Get(2);
        m.internalAttributes = c.Get(2);
        m.externalAttributes = c.Get(4);
        m.localOffset = c.Get(4);
        m.cName = c.Text(nameLength);
        Cursor l{bytes, m.localOffset};
        m.localSignature = l.Get(4);
        m.versionNeeded = l.Get(2);
        m.flags = l.Get(2);
        m.method = l.Get(2);
        m.time = l.Get(2);
        m.date = l.Get(2);
        m.crc = l.Get(4);
        m.compressedSize = l.Get(4);
        m.uncompressedSize = l.Get(4);
        unsigned localNameLength = l.Get(2);
        unsigned localExtra = l.Get(2);
        m.name = l.Text(localNameLength);
        l.Text(localExtra);
        // Must come before the slice below, whose iterators would otherwise pass the end of the
        // buffer.
        if (l.pos + m.compressedSize > bytes.size()) {
            a.error = "member data runs past the end";
            return a;
        }
        m.data.assign(bytes.begin() + l.pos, bytes.begin() + l.pos + m.compressedSize);
        if (!l.ok) a.error = "cut local header";
        a.members.push_back(std::move(m));
    }
    if (!c.ok) a.error = "cut central directory";
    return a;
}
