/*
 * Turns a picture held as 32-bit ARGB pixels into BMP or PNG bytes and writes them to disk without
 * an image library. Save picks the encoder from the file name; the encoder walks the rows and
 * appends to one byte vector, little-endian for BMP and for deflate block lengths, big-endian for
 * the other PNG numbers. The PNG data is stored rather than compressed, so the work there lies in
 * the framing and the two checksums.
 */
#include "qeluidriver/Image.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <unordered_set>

namespace qel::ui {
namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFFu);
    Put16(out, v >> 16);
}
void Put32BE(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The CRC-32 that PNG puts behind each chunk, in its bit-reversed form: the low byte of the
// running value picks the table entry. The table is filled on the first call and kept for later
// ones.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    static std::uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        ready = true;
    }
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// The length counts the body alone, while the CRC covers type and body together, which is why both
// are first joined in one buffer. An empty body is valid: IEND gets length 0 and a CRC over its
// four letters.
void PutChunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& body) {
    Put32BE(out, static_cast<std::uint32_t>(body.size()));
    std::vector<std::uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    Put32BE(out, Crc32(typed.data(), typed.size()));
}

}  // namespace

// Negative sizes become 0 and give an empty image. The pixel count comes from the clamped members
// and is widened before the multiplication.
Image::Image(int width, int height, std::uint32_t fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * height_, fill) {}

void Image::MakeOpaque() {
    for (auto& p : pixels_) p |= 0xFF000000u;
}

// Alpha is masked out, so pixels differing only in opacity count once. Counting ends at the limit:
// a result equal to it means "at least that many".
std::size_t Image::DistinctColours(std::size_t limit) const {
    std::unordered_set<std::uint32_t> seen;
    for (auto p : pixels_) {
        seen.insert(p & 0x00FFFFFFu);
        if (seen.size() >= limit) break;
    }
    return seen.size();
}

std::vector<std::uint8_t> Image::EncodeBmp() const {
    // Four bytes per pixel keep each row a multiple of 4, as BMP demands, without padding. A 3 x 2
    // image has 24 pixel bytes and a file size of 54 + 24 = 78.
    const std::uint32_t imageBytes = static_cast<std::uint32_t>(pixels_.size() * 4);
    std::vector<std::uint8_t> out;
    out.reserve(54 + imageBytes);
    out.push_back('B');
    out.push_back('M');
    Put32(out, 54 + imageBytes);   // file size
    Put32(out, 0);                 // reserved
    Put32(out, 54);                // offset of the pixels
    Put32(out, 40);                // BITMAPINFOHEADER
    Put32(out, static_cast<std::uint32_t>(width_));
    Put32(out, static_cast<std::uint32_t>(height_));  // positive: bottom row first
    Put16(out, 1);                 // planes
    Put16(out, 32);                // bits per pixel
    Put32(out, 0);                 // BI_RGB
    Put32(out, imageBytes);
    Put32(out, 3780);              // 96 dpi in pixels per metre
    Put32(out, 3780);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = height_ - 1; y >= 0; --y) {
        const std::uint32_t* row = Row(y);
        for (int x = 0; x < width_; ++x) Put32(out, row[x]);  // little-endian ARGB is B,G,R,A
    }
    return out;
}

std::vector<std::uint8_t> Image::EncodePng() const {
    std::vector<std::uint8_t> raw;  // filter byte 0 + RGBA per row
    raw.reserve(static_cast<std::size_t>(height_) * (1 + 4 * static_cast<std::size_t>(width_)));
    for (int y = 0; y < height_; ++y) {
        raw.push_back(0);
        const std::uint32_t* row = Row(y);
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t p = row[x];
            raw.push_back(static_cast<std::uint8_t>(p >> 16));
            raw.push_back(static_cast<std::uint8_t>(p >> 8));
            raw.push_back(static_cast<std::uint8_t>(p));
            raw.push_back(static_cast<std::uint8_t>(p >> 24));
        }
    }

    // The two-byte zlib header: deflate, no preset dictionary. Read as one big-endian number it
    // must be a multiple of 31, and 0x7801 = 30721 = 31 * 991.
    std::vector<std::uint8_t> z = {0x78, 0x01};
    // Adler-32 over the uncompressed bytes, filter bytes included. Reducing at each step keeps
    // both sums below 65521, so they fit the 16-bit halves joined below.
    std::uint32_t a = 1, b = 0;
    for (auto byte : raw) {
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    std::size_t pos = 0;
    // A stored block holds at most 65535 bytes, so 70000 bytes become a block of 65535 with flag 0
    // and one of 4465 with flag 1. The test comes last so that empty data still gets its one final
    // block.
    do {
        const std::size_t len = std::min<std::size_t>(65535, raw.size() - pos);
        z.push_back(pos + len == raw.size() ? 1 : 0);  // BFINAL, BTYPE 00
        Put16(z, static_cast<std::uint32_t>(len));
        // The one's complement of the length, which decoders compare with the length itself.
        Put16(z, static_cast<std::uint32_t>(~len & 0xFFFFu));
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + len);
        pos += len;
    } while (pos < raw.size());
    Put32BE(z, (b << 16) | a);

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<std::uint8_t> ihdr;
    Put32BE(ihdr, static_cast<std::uint32_t>(width_));
    Put32BE(ihdr, static_cast<std::uint32_t>(height_));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
    PutChunk(out, "IHDR", ihdr);
    PutChunk(out, "IDAT", z);
    PutChunk(out, "IEND", {});
    return out;
}

bool Image::Save(const std::string& path) const {
    // The last four characters decide, whatever their case: "a.PNG" is written as PNG. Any other
    // ending, or a path shorter than four characters, gives a BMP.
    std::string ext = path.size() >= 4 ? path.substr(path.size() - 4) : std::string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::vector<std::uint8_t> bytes = ext == ".png" ? EncodePng() : EncodeBmp();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing flushes buffered bytes and can fail on a full disk, so its result counts too. It
    // stands first in the expression so that the file is closed even after a short write.
    return std::fclose(f) == 0 && ok;
}

}  // namespace qel::ui
