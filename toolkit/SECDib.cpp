#include "SECDib.h"

#include <cstring>

namespace varnex {
namespace foundation {

IMPLEMENT_DYNCREATE(SECDib, SECImage)

namespace {
constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
constexpr WORD kTypeBM = 0x4D42;
constexpr LONG kMaxDimension = 32767;

DWORD Get32(const BYTE* p) { return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24; }
WORD Get16(const BYTE* p) { return WORD(p[0] | p[1] << 8); }
void Put32(std::vector<BYTE>& out, DWORD v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(BYTE(v >> (8 * i)));
}
void Put16(std::vector<BYTE>& out, WORD v) {
    out.push_back(BYTE(v));
    out.push_back(BYTE(v >> 8));
}
void Set32(BYTE* p, DWORD v) {
    for (int i = 0; i < 4; ++i)
        p[i] = BYTE(v >> (8 * i));
}
constexpr DWORD kRle8 = 1, kRle4 = 2;

// How far a line's runs may go past the row before the file counts as damaged: one run's worth,
// since some encoders round the last run of a row up.
constexpr LONG kRunOverhang = 255;

// Decodes run-length rows into padded bottom-up rows. Pixels outside the image are dropped, pixels
// never set stay 0; input that ends early, runs past the end of the data or puts a line's pixels
// far past the row (the column counter would otherwise grow without bound) is refused.
BOOL DecodeRunLength(const BYTE* src, size_t size, WORD bitCount, LONG width, LONG height, DWORD rowBytes,
                     std::vector<BYTE>& bits) {
    LONG x = 0, y = 0;
    size_t i = 0;
    auto put = [&](BYTE index) {
        if (x < width && y < height) {
            BYTE* row = bits.data() + size_t(y) * rowBytes;
            if (bitCount == 8)
                row[x] = index;
            else
                row[x / 2] = BYTE(x % 2 ? (row[x / 2] & 0xF0) | (index & 15) : (row[x / 2] & 0x0F) | (index & 15) << 4);
        }
        ++x;
    };
    while (i + 2 <= size) {
        BYTE count = src[i], value = src[i + 1];
        i += 2;
        if (count) {
            LONG end = x + count;
            for (int k = 0; x < end && x < width; ++k)
                put(bitCount == 8 ? value : BYTE(k % 2 ? value & 15 : value >> 4));
            x = end;
            if (x > width + kRunOverhang)
                return FALSE;
            continue;
        }
        switch (value) {
        case 0: // end of line
            x = 0;
            ++y;
            break;
        case 1: // end of bitmap
            return TRUE;
        case 2: // delta
            if (i + 2 > size)
                return FALSE;
            x += src[i];
            y += src[i + 1];
            i += 2;
            if (x > width + kRunOverhang)
                return FALSE;
            break;
        default: { // absolute run, padded to a word
            size_t bytes = bitCount == 8 ? value : (size_t(value) + 1) / 2;
            if (i + bytes > size)
                return FALSE;
            LONG end = x + value;
            for (int k = 0; x < end && x < width; ++k)
                put(bitCount == 8 ? src[i + k] : BYTE(k % 2 ? src[i + k / 2] & 15 : src[i + k / 2] >> 4));
            x = end;
            i += bytes + (bytes & 1);
            if (x > width + kRunOverhang)
                return FALSE;
            break;
        }
        }
        if (y > height)
            return FALSE;
    }
    return FALSE; // no end-of-bitmap mark
}
} // namespace

BOOL SECDib::ParseFile(const BYTE* data, size_t size, std::vector<BYTE>& header, std::vector<BYTE>& bits) {
    if (!data || size < kFileHeaderSize + kInfoHeaderSize || size > kMaxFileBytes)
        return FALSE;
    if (Get16(data) != kTypeBM)
        return FALSE;
    DWORD offBits = Get32(data + 10);
    const BYTE* info = data + kFileHeaderSize;
    DWORD infoSize = Get32(info);
    if (infoSize != 40 && infoSize != 108 && infoSize != 124)
        return FALSE;
    if (kFileHeaderSize + size_t(infoSize) > size)
        return FALSE;
    LONG width = LONG(Get32(info + 4));
    LONG rawHeight = LONG(Get32(info + 8));
    WORD planes = Get16(info + 12);
    WORD bitCount = Get16(info + 14);
    DWORD compression = Get32(info + 16);
    DWORD clrUsed = Get32(info + 32);
    if (planes != 1)
        return FALSE;
    if (!(bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32))
        return FALSE;
    // Run-length files (as ImageMagick writes palette images) are decoded; bit fields and the
    // rest are refused. 16 and 32 bits without compression are the default 5-5-5 and 8-8-8 layouts,
    // which every consumer of the header reads as they stand.
    bool rle = (compression == kRle8 && bitCount == 8) || (compression == kRle4 && bitCount == 4);
    if (compression != 0 && !rle)
        return FALSE;
    if (rle && rawHeight < 0)
        return FALSE;
    if (width <= 0 || width > kMaxDimension || rawHeight == 0 || rawHeight < -kMaxDimension ||
        rawHeight > kMaxDimension)
        return FALSE;
    bool topDown = rawHeight < 0;
    LONG height = topDown ? -rawHeight : rawHeight;

    UINT colours = ColourCountFor(bitCount);
    if (colours && clrUsed > colours)
        return FALSE;
    // Up to 8 bits the table holds biClrUsed entries (all when 0). Above 8 bits a file may carry an
    // optional table of biClrUsed entries; it is skipped and not kept.
    uint64_t tableEntries = colours ? (clrUsed ? clrUsed : colours) : clrUsed;
    uint64_t tableEnd = kFileHeaderSize + uint64_t(infoSize) + 4 * tableEntries;
    if (tableEnd > size || offBits < tableEnd || offBits > size)
        return FALSE;

    DWORD rowBytes = PaddedRowBytes(bitCount, width);
    uint64_t imageBytes = uint64_t(rowBytes) * uint64_t(height);
    if (!rle && imageBytes > size - offBits)
        return FALSE;
    // A run-length pair yields at most 255 pixels: far larger claims are not worth the memory.
    if (rle && (imageBytes > kMaxFileBytes || imageBytes > 512 * uint64_t(size - offBits)))
        return FALSE;

    header.assign(kInfoHeaderSize + 4 * size_t(colours), 0);
    std::memcpy(header.data(), info, kInfoHeaderSize);
    Set32(header.data(), kInfoHeaderSize);
    Set32(header.data() + 8, DWORD(height));
    Set32(header.data() + 20, DWORD(imageBytes));
    if (!colours) {
        Set32(header.data() + 32, 0);
        Set32(header.data() + 36, 0);
    }
    if (colours) {
        size_t usedEntries = size_t(clrUsed ? clrUsed : colours);
        std::memcpy(header.data() + kInfoHeaderSize, data + kFileHeaderSize + infoSize, 4 * usedEntries);
    }

    Set32(header.data() + 16, 0);
    bits.assign(size_t(imageBytes), 0);
    if (rle)
        return DecodeRunLength(data + offBits, size - offBits, bitCount, width, height, rowBytes, bits);
    const BYTE* src = data + offBits;
    for (LONG r = 0; r < height; ++r) {
        LONG target = topDown ? height - 1 - r : r;
        std::memcpy(bits.data() + size_t(target) * rowBytes, src + size_t(r) * rowBytes, rowBytes);
    }
    return TRUE;
}

std::vector<BYTE> SECDib::FileBytes(const SECImage& image) {
    UINT colours = ColourCountFor(image.m_nBitsPerPixel);
    DWORD rowBytes = PaddedRowBytes(image.m_nBitsPerPixel, image.m_nWidth);
    DWORD imageBytes = rowBytes * DWORD(image.m_nHeight);
    DWORD offBits = DWORD(kFileHeaderSize + kInfoHeaderSize + 4 * colours);
    std::vector<BYTE> out;
    out.reserve(offBits + imageBytes);
    Put16(out, kTypeBM);
    Put32(out, offBits + imageBytes);
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, offBits);
    // Always a 40-byte header, whatever the image was read from.
    Put32(out, DWORD(kInfoHeaderSize));
    Put32(out, DWORD(image.m_nWidth));
    Put32(out, DWORD(image.m_nHeight));
    Put16(out, 1);
    Put16(out, image.m_nBitsPerPixel);
    Put32(out, 0);
    Put32(out, imageBytes);
    Put32(out, image.HeaderField32(24));
    Put32(out, image.HeaderField32(28));
    Put32(out, colours ? image.HeaderField32(32) : 0);
    Put32(out, colours ? image.HeaderField32(36) : 0);
    const BYTE* table = image.ColourTable();
    size_t haveTable = image.m_header.size() > kInfoHeaderSize ? image.m_header.size() - kInfoHeaderSize : 0;
    for (size_t i = 0; i < 4 * size_t(colours); ++i)
        out.push_back(i < haveTable ? table[i] : 0);
    for (DWORD i = 0; i < imageBytes; ++i)
        out.push_back(i < image.m_bits.size() ? image.m_bits[i] : 0);
    return out;
}

BOOL SECDib::WriteBody() {
    if (!m_pFile || m_nWidth <= 0 || m_nHeight <= 0 || m_header.size() < kInfoHeaderSize)
        return FALSE;
    PadBits();
    std::vector<BYTE> bytes = FileBytes(*this);
    m_pFile->Write(bytes.data(), UINT(bytes.size()));
    return TRUE;
}

BOOL SECDib::SECLoadDib() {
    if (!m_pFile)
        return FALSE;
    DWORD remaining = CacheRemaining();
    if (remaining > kMaxFileBytes)
        return FALSE;
    std::vector<BYTE> bytes(remaining);
    if (!bytes.empty() && CacheRead(bytes.data(), UINT(bytes.size())) != bytes.size())
        return FALSE;
    std::vector<BYTE> header, bits;
    if (!ParseFile(bytes.data(), bytes.size(), header, bits))
        return FALSE;
    m_header.swap(header);
    m_bits.swap(bits);
    m_bRowsPadded = TRUE;
    m_nWidth = LONG(HeaderField32(4));
    m_nHeight = LONG(HeaderField32(8));
    m_nBitsPerPixel = HeaderField16(14);
    m_nColourCount = ColourCountFor(m_nBitsPerPixel);
    return TRUE;
}

} // namespace foundation
} // namespace varnex
