// Bitmap images: padding, file layout, round trips checked by ImageMagick, files ImageMagick writes,
// and a table of malformed files that must be refused without touching the loaded image.
#include "SECDib.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace dib_test {

using varnex::foundation::SECDib;
using varnex::foundation::SECImage;

namespace {

// Channels in the order red, green, blue, whereas the bitmap stores blue first; PixelAt does the
// swap. Equality is exact, without tolerance.
struct Rgb {
    BYTE r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// One scratch folder per run, removed with everything in it when the test program ends.
struct ScratchDir {
    std::string path;
    ScratchDir() {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/qel-dib-XXXXXX";
        const char* made = mkdtemp(tmpl);
        // An empty path records that no folder could be made; TempDir then falls back to /tmp and
        // the destructor removes nothing.
        path = made ? made : "";
    }
    ~ScratchDir() {
        // The error_code form of remove_all reports trouble here instead of throwing out of a
        // destructor.
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

std::string TempDir() {
    // Created on the first call and destroyed at program exit. All tests share this one folder, so
    // their file names have to differ.
    static ScratchDir dir;
    return dir.path.empty() ? std::string("/tmp") : dir.path;
}

// Runs a shell command and returns its output with stderr merged in, which matters because
// ImageMagick's compare prints its metric there. If the command cannot be started, the text is
// empty and status is left untouched; callers therefore preset it to -1.
std::string RunOutput(const std::string& cmd, int* status = nullptr) {
    std::string out;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p)
        return out;
    char buf[256];
    while (fgets(buf, sizeof buf, p))
        out += buf;
    // This is the raw wait status, not the exit code itself; 0 means that the command ended
    // normally with code 0.
    int rc = pclose(p);
    if (status)
        *status = rc;
    return out;
}

// Reads a pixel straight from the padded bits, independently of the image class's own drawing.
// Rows are stored bottom-up, so y = 0 is the last row in memory.
Rgb PixelAt(const SECImage& img, LONG x, LONG y) { // y counted from the top
    DWORD stride = SECImage::PaddedRowBytes(img.m_nBitsPerPixel, img.m_nWidth);
    const BYTE* row = img.m_bits.data() + size_t(img.m_nHeight - 1 - y) * stride;
    if (img.m_nBitsPerPixel == 24)
        return Rgb{row[3 * x + 2], row[3 * x + 1], row[3 * x]};
    if (img.m_nBitsPerPixel == 32)
        return Rgb{row[4 * x + 2], row[4 * x + 1], row[4 * x]};
    if (img.m_nBitsPerPixel == 16) { // 5-5-5, each field widened as x * 255 / 31
        // The low byte comes first. Widening maps 0 to 0 and 31 to 255, rounding down between
        // them: 16 gives 131.
        unsigned v = row[2 * x] | row[2 * x + 1] << 8;
        auto widen = [](unsigned f) { return BYTE(f * 255 / 31); };
        return Rgb{widen(v >> 10 & 31), widen(v >> 5 & 31), widen(v & 31)};
    }
    // Packed pixels start at the high end of the byte. At 1 bit, x = 10 is bit 5 of the second
    // byte; at 4 bits, an even x is the upper half.
    unsigned index = 0;
    switch (img.m_nBitsPerPixel) {
    case 1: index = (row[x / 8] >> (7 - x % 8)) & 1; break;
    case 4: index = (row[x / 2] >> (x % 2 ? 0 : 4)) & 15; break;
    case 8: index = row[x]; break;
    }
    // A colour table entry is four bytes: blue, green, red and one that is not used here.
    const BYTE* q = img.ColourTable() + 4 * index;
    return Rgb{q[2], q[1], q[0]};
}

// Writes a pixel in the same layout PixelAt reads. For depths up to 8, v is a palette index; for
// 24 bits it is 0xRRGGBB. A 16- or 32-bit image is left unchanged.
void SetIndex(SECImage& img, LONG x, LONG y, unsigned v) {
    DWORD stride = SECImage::PaddedRowBytes(img.m_nBitsPerPixel, img.m_nWidth);
    BYTE* row = img.m_bits.data() + size_t(img.m_nHeight - 1 - y) * stride;
    switch (img.m_nBitsPerPixel) {
    // The neighbouring pixels in the byte are masked and kept, so pixels can be set in any order.
    case 1: row[x / 8] = BYTE((row[x / 8] & ~(0x80 >> (x % 8))) | ((v & 1) << (7 - x % 8))); break;
    case 4: row[x / 2] = BYTE(x % 2 ? (row[x / 2] & 0xF0) | (v & 15) : (row[x / 2] & 0x0F) | (v & 15) << 4); break;
    case 8: row[x] = BYTE(v); break;
    case 24:
        row[3 * x] = BYTE(v);
        row[3 * x + 1] = BYTE(v >> 8);
        row[3 * x + 2] = BYTE(v >> 16);
        break;
    }
}

// A pattern that differs from pixel to pixel and row to row, with a colour table of distinct entries.
void FillPattern(SECImage& img) {
    // This count is 0 for true colour, which skips the table and makes the pixel loop below use
    // full colour values instead of indexes.
    UINT colours = SECImage::ColourCountFor(img.m_nBitsPerPixel);
    for (UINT i = 0; i < colours; ++i) {
        BYTE* q = img.ColourTable() + 4 * i;
        // Multiplying by the odd number 37 gives a different blue for all 256 possible entries, so
        // a wrong index shows up as a wrong colour.
        q[0] = BYTE(i * 37 + 11);
        q[1] = BYTE(i * 91 + 3);
        q[2] = BYTE(255 - i * 13);
    }
    for (LONG y = 0; y < img.m_nHeight; ++y)
        for (LONG x = 0; x < img.m_nWidth; ++x)
            SetIndex(img, x, y, colours ? (x * 3 + y * 5) % colours : unsigned(x * 0x1F3A7 + y * 0x5C1D3 + 0x102030));
}

// Writes the pixels as a binary PPM, which has no padding, palette or row reversal. ImageMagick
// can then judge a bitmap against a picture that did not go through the bitmap writer.
std::string WritePpm(const SECImage& img, const std::string& name) {
    std::string path = TempDir() + "/" + name;
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << img.m_nWidth << " " << img.m_nHeight << "\n255\n";
    for (LONG y = 0; y < img.m_nHeight; ++y)
        for (LONG x = 0; x < img.m_nWidth; ++x) {
            Rgb c = PixelAt(img, x, y);
            out.put(char(c.r)).put(char(c.g)).put(char(c.b));
        }
    return path;
}

// A file that cannot be opened gives an empty vector, so callers check the size before indexing.
std::vector<BYTE> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The bytes are taken by value because CMemFile works on a writable buffer that it does not own;
// the copy lives until the load has finished. An empty input is passed as a null buffer of length
// 0.
BOOL LoadBytes(SECImage& img, std::vector<BYTE> bytes) {
    CMemFile file(bytes.empty() ? nullptr : bytes.data(), UINT(bytes.size()));
    return img.LoadImage(&file);
}

// Compares colours rather than stored indexes, so images with different depths or table orders can
// still be equal. The size checks come first because they keep the pixel reads within both images.
// A failed ASSERT leaves just this helper; the calling test goes on.
void ExpectSamePixels(const SECImage& a, const SECImage& b) {
    ASSERT_EQ(a.m_nWidth, b.m_nWidth);
    ASSERT_EQ(a.m_nHeight, b.m_nHeight);
    for (LONG y = 0; y < a.m_nHeight; ++y)
        for (LONG x = 0; x < a.m_nWidth; ++x)
            ASSERT_TRUE(PixelAt(a, x, y) == PixelAt(b, x, y)) << "pixel " << x << "," << y;
}

} // namespace

TEST(SECDibTest, RowsOfOneBitWidthTenPadToFourBytesAndBack) {
    SECDib img;
    ASSERT_TRUE(img.CreateBlank(10, 3, 1));
    FillPattern(img);
    std::vector<BYTE> padded = img.m_bits;
    // Ten pixels of 1 bit need 2 bytes, padded to 4, so three rows take 12 bytes padded and 6
    // packed.
    ASSERT_EQ(padded.size(), 12u);
    img.UnpadBits();
    EXPECT_EQ(img.m_bits.size(), 6u);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(img.m_bits[2 * r], padded[4 * r]);
        EXPECT_EQ(img.m_bits[2 * r + 1], padded[4 * r + 1]);
    }
    img.UnpadBits(); // already packed: nothing happens
    EXPECT_EQ(img.m_bits.size(), 6u);
    img.PadBits();
    // Comparing the whole buffer covers the padding bytes as well as the pixels.
    EXPECT_EQ(img.m_bits, padded);
}

TEST(SECDibTest, TrueColourHasNoTableAndNoPalette) {
    SECDib img;
    ASSERT_TRUE(img.CreateBlank(5, 2, 24));
    EXPECT_EQ(img.m_header.size(), 40u);
    // Having no palette to build counts as success, not as a failure.
    EXPECT_TRUE(img.CreatePalette());
    EXPECT_TRUE(img.PaletteEntries().empty());
}

TEST(SECDibTest, PaletteEntriesTakeRedGreenBlueFromTheTable) {
    SECDib img;
    ASSERT_TRUE(img.CreateBlank(4, 4, 4));
    // Entry 3 is given different values for blue, green and red, so swapped channels cannot pass
    // unnoticed.
    BYTE* q = img.ColourTable() + 4 * 3;
    q[0] = 1, q[1] = 2, q[2] = 3;
    auto entries = img.PaletteEntries();
    ASSERT_EQ(entries.size(), 16u);
    EXPECT_EQ(entries[3].red, 3);
    EXPECT_EQ(entries[3].green, 2);
    EXPECT_EQ(entries[3].blue, 1);
}

// Every depth with odd widths: the file layout, our reader, and ImageMagick's view of the pixels.
TEST(SECDibTest, FilesWeWriteRoundTripAndMatchImageMagick) {
    const WORD depths[] = {1, 4, 8, 24};
    // The widths exercise the padding differently: 33 pixels of 1 bit need 5 bytes and pad to 8,
    // while 13 pixels of 4 bits need 7 and pad to 8.
    const LONG widths[] = {1, 3, 13, 33};
    for (WORD bpp : depths)
        for (LONG w : widths) {
            SCOPED_TRACE("bpp " + std::to_string(bpp) + " width " + std::to_string(w));
            SECDib img;
            ASSERT_TRUE(img.CreateBlank(w, 5, bpp));
            FillPattern(img);
            std::string name = "rt_" + std::to_string(bpp) + "_" + std::to_string(w);
            std::string bmp = TempDir() + "/" + name + ".bmp";
            ASSERT_TRUE(img.SaveImage(bmp.c_str()));
            std::vector<BYTE> bytes = ReadAll(bmp);
            UINT colours = SECImage::ColourCountFor(bpp);
            // File header, info header and full colour table: 54 bytes for 24 bits, 62 for 1 bit
            // and 1078 for 8 bits.
            size_t offBits = 14 + 40 + 4 * colours;
            size_t expected = offBits + 5 * SECImage::PaddedRowBytes(bpp, w);
            ASSERT_EQ(bytes.size(), expected);
            // Two bytes are enough to read the offset, since the largest one here is 1078.
            EXPECT_EQ(bytes[10] | bytes[11] << 8, int(offBits));
            EXPECT_EQ(bytes[14], 40);

            SECDib back;
            ASSERT_TRUE(back.LoadImage(bmp.c_str()));
            EXPECT_EQ(back.m_nBitsPerPixel, bpp);
            EXPECT_EQ(back.m_bits, img.m_bits);
            // The bits alone do not prove the picture: this also compares the colours looked up
            // through the loaded table.
            ExpectSamePixels(img, back);

            std::string id = RunOutput("/usr/bin/identify -format '%m %w %h' '" + bmp + "'");
            EXPECT_EQ(id, "BMP3 " + std::to_string(w) + " 5"); // BMP3: the 40-byte header form
            std::string ppm = WritePpm(img, name + ".ppm");
            int status = -1;
            // AE counts the pixels that differ, and null: discards the difference image, so a
            // matching pair prints just "0".
            std::string ae = RunOutput("/usr/bin/compare -metric AE '" + bmp + "' '" + ppm + "' null:", &status);
            EXPECT_EQ(ae, "0") << ae;
        }
}

// Files ImageMagick writes, in the old 40-byte form and with version 5 headers, load pixel-equal.
TEST(SECDibTest, FilesImageMagickWritesLoad) {
    struct Case {
        const char* name;
        WORD sourceBpp;
        // Ends with the output format and its colon, because the command puts the file path
        // directly behind it: "BMP3:" forces the 40-byte header.
        const char* options;
        WORD expectBpp; // 0: any
        DWORD expectHeader;
    };
    const Case cases[] = {
        {"v3_true", 24, "-type TrueColor BMP3:", 24, 40},
        {"v5_true", 24, "-type TrueColor BMP:", 24, 124},
        {"v3_palette", 8, "-type Palette BMP3:", 0, 40},
        {"v5_palette", 8, "-type Palette BMP:", 0, 124},
        {"v3_bilevel", 1, "-type Bilevel BMP3:", 1, 40},
        {"v5_16", 4, "-type Palette BMP:", 0, 124},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SECDib src;
        ASSERT_TRUE(src.CreateBlank(11, 7, c.sourceBpp));
        FillPattern(src);
        if (c.sourceBpp == 1) { // black and white, as bilevel output keeps them
            BYTE* t = src.ColourTable();
            // Entry 0 becomes black and entry 1 white, with the fourth byte of both left at 0.
            for (int i = 0; i < 4; ++i)
                t[i] = 0, t[4 + i] = i < 3 ? 255 : 0;
        }
        // The source is handed over as a PPM so that a fault in our own bitmap writer cannot hide
        // one in the reader.
        std::string ppm = WritePpm(src, std::string(c.name) + ".ppm");
        std::string bmp = TempDir() + "/" + c.name + ".bmp";
        int status = -1;
        std::string out = RunOutput("/usr/bin/convert '" + ppm + "' " + c.options + "'" + bmp + "'", &status);
        ASSERT_EQ(status, 0) << out;
        std::vector<BYTE> bytes = ReadAll(bmp);
        ASSERT_GT(bytes.size(), 18u);
        // Confirms that ImageMagick really wrote the header form this case is about; otherwise the
        // load below would prove nothing about it.
        EXPECT_EQ(DWORD(bytes[14] | bytes[15] << 8), c.expectHeader);
        SECDib img;
        ASSERT_TRUE(img.LoadImage(bmp.c_str()));
        // ImageMagick may choose its own depth for palette output, so 0 leaves the depth
        // unchecked.
        if (c.expectBpp) {
            EXPECT_EQ(img.m_nBitsPerPixel, c.expectBpp);
        }
        EXPECT_EQ(img.HeaderField32(16), 0u); // run-length input is kept decoded
        // Whatever header came in, the image holds a 40-byte one followed by a full table: a
        // 124-byte header is cut down, and a short table is extended to the depth's full count.
        EXPECT_EQ(img.m_header.size(), 40u + 4 * SECImage::ColourCountFor(img.m_nBitsPerPixel));
        EXPECT_EQ(img.HeaderField32(0), 40u);
        ExpectSamePixels(src, img);
        // What we write back from it is a 40-byte-header file ImageMagick sees as the same picture.
        std::string again = TempDir() + "/" + c.name + "_again.bmp";
        ASSERT_TRUE(img.SaveImage(again.c_str()));
        EXPECT_EQ(ReadAll(again)[14], 40);
        EXPECT_EQ(RunOutput("/usr/bin/compare -metric AE '" + again + "' '" + ppm + "' null:"), "0");
    }
}

TEST(SECDibTest, TopDownRowsAreTurnedBottomUp) {
    SECDib img;
    ASSERT_TRUE(img.CreateBlank(7, 4, 8));
    FillPattern(img);
    std::vector<BYTE> bytes = SECDib::FileBytes(img);
    // With 8 bits the pixel data starts at 1078, which fits into the two low bytes of the offset
    // field.
    size_t off = bytes[10] | bytes[11] << 8;
    DWORD stride = SECImage::PaddedRowBytes(8, 7);
    std::vector<BYTE> flipped(bytes.begin(), bytes.begin() + off);
    // Copies the rows last to first, each with its padding: 7 pixels occupy 8 bytes.
    for (int r = 3; r >= 0; --r)
        flipped.insert(flipped.end(), bytes.begin() + off + r * stride, bytes.begin() + off + (r + 1) * stride);
    LONG negative = -4;
    // The height is the four-byte field at 22, that is, 14 bytes of file header plus 8. In it -4
    // becomes FC FF FF FF, and the sign is what declares the rows top-down.
    for (int i = 0; i < 4; ++i)
        flipped[22 + i] = BYTE(DWORD(negative) >> (8 * i));
    SECDib back;
    ASSERT_TRUE(LoadBytes(back, flipped));
    EXPECT_EQ(back.m_nHeight, 4);
    // The stored header must turn positive along with the member; otherwise saving would mark
    // bottom-up rows as top-down.
    EXPECT_EQ(LONG(back.HeaderField32(8)), 4);
    ExpectSamePixels(img, back);
}

TEST(SECDibTest, ColourTableSizedByColoursUsed) {
    // An 8-bit file whose table holds 3 entries; the bits follow at once.
    SECDib img;
    ASSERT_TRUE(img.CreateBlank(3, 2, 8));
    for (int i = 0; i < 6; ++i)
        SetIndex(img, i % 3, i / 3, i % 3);
    const BYTE table[3][4] = {{10, 20, 30, 0}, {40, 50, 60, 0}, {70, 80, 90, 0}};
    std::vector<BYTE> full = SECDib::FileBytes(img);
    // Keeps just the two headers, 14 + 40 bytes; the short table and the bits are appended after
    // them.
    std::vector<BYTE> bytes(full.begin(), full.begin() + 54);
    for (auto& e : table)
        bytes.insert(bytes.end(), e, e + 4);
    // Skips the full table of 256 entries, 1024 bytes, and takes the pixel rows behind it.
    bytes.insert(bytes.end(), full.begin() + 54 + 1024, full.end());
    // The bits now start at 54 + 12 = 66, right after the three entries.
    bytes[10] = BYTE(54 + 12), bytes[11] = 0;
    // Offset 32 in the info header is the number of colours used; left at 0 it would mean the full
    // 256.
    bytes[14 + 32] = 3;
    SECDib back;
    ASSERT_TRUE(LoadBytes(back, bytes));
    EXPECT_EQ(back.m_header.size(), 40u + 1024u);
    Rgb c = PixelAt(back, 2, 0);
    // Pixel 2,0 has index 2, whose entry 70, 80, 90 is stored blue first and so reads as red 90,
    // green 80, blue 70.
    EXPECT_TRUE((c == Rgb{90, 80, 70}));
    EXPECT_EQ(back.PaletteEntries().size(), 256u);
}

// Each malformed file is refused and the image keeps what it held.
TEST(SECDibTest, MalformedFilesAreRefusedAndTheImageKept) {
    // The base for all mutations: 9 pixels pad to 12 bytes, so three rows make 36 bytes of bits
    // behind 1078 bytes of headers and table, 1114 in all.
    SECDib valid;
    ASSERT_TRUE(valid.CreateBlank(9, 3, 8));
    FillPattern(valid);
    const std::vector<BYTE> good = SECDib::FileBytes(valid);
    auto put32 = [](std::vector<BYTE>& b, size_t at, DWORD v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = BYTE(v >> (8 * i));
    };
    auto put16 = [](std::vector<BYTE>& b, size_t at, WORD v) {
        b[at] = BYTE(v);
        b[at + 1] = BYTE(v >> 8);
    };
    struct Case {
        const char* name;
        std::function<void(std::vector<BYTE>&)> mutate;
    };
    // Positions count from the start of the file: 10 bits offset, 14 header size, 18 width, 22
    // height, 26 planes, 28 bit count, 30 compression, 46 colours used. Some cases fail by a small
    // margin: a height of 4 needs 48 bytes where 36 exist, and moving the bits offset by 4 leaves
    // 32.
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"file header only", [](auto& b) { b.resize(14); }},
        {"cut inside the info header", [](auto& b) { b.resize(30); }},
        {"cut inside the colour table", [](auto& b) { b.resize(14 + 40 + 100); }},
        {"cut inside the bits", [](auto& b) { b.resize(b.size() - 1); }},
        {"type word", [&](auto& b) { put16(b, 0, 0x4142); }},
        {"header size 12", [&](auto& b) { put32(b, 14, 12); }},
        {"header size 64", [&](auto& b) { put32(b, 14, 64); }},
        {"header size beyond the file", [&](auto& b) { put32(b, 14, 124), b.resize(100); }},
        {"width 0", [&](auto& b) { put32(b, 18, 0); }},
        {"negative width", [&](auto& b) { put32(b, 18, DWORD(-9)); }},
        {"huge width", [&](auto& b) { put32(b, 18, 0x7FFFFFFF); }},
        {"height 0", [&](auto& b) { put32(b, 22, 0); }},
        {"most negative height", [&](auto& b) { put32(b, 22, 0x80000000u); }},
        {"more rows than data", [&](auto& b) { put32(b, 22, 4); }},
        {"planes 2", [&](auto& b) { put16(b, 26, 2); }},
        {"bit count 2", [&](auto& b) { put16(b, 28, 2); }},
        {"bit count 0", [&](auto& b) { put16(b, 28, 0); }},
        {"bit count 32 without data", [&](auto& b) { put16(b, 28, 32); }},
        {"run-length data without an end mark", [&](auto& b) { put32(b, 30, 1); }},
        {"run-length 4 on an 8-bit image", [&](auto& b) { put32(b, 30, 2); }},
        {"jpeg compression", [&](auto& b) { put32(b, 30, 4); }},
        {"bit fields", [&](auto& b) { put32(b, 30, 3); }},
        {"more colours used than the depth allows", [&](auto& b) { put32(b, 46, 257); }},
        {"bits offset inside the table", [&](auto& b) { put32(b, 10, 54 + 100); }},
        {"bits offset inside the header", [&](auto& b) { put32(b, 10, 20); }},
        {"bits offset beyond the file", [&](auto& b) { put32(b, 10, 0xFFFFFFF0u); }},
        {"bits offset leaves too few bytes", [&](auto& b) { put32(b, 10, 54 + 1024 + 4); }},
        {"true colour with a table beyond the file",
         [&](auto& b) { put16(b, 28, 24), put32(b, 18, 3), put32(b, 46, 0x40000000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each mutation starts from an untouched copy, so a case breaks just what its name says.
        std::vector<BYTE> bytes = good;
        c.mutate(bytes);
        SECDib img;
        // The image is filled first because a refused load has to leave size, bits and header as
        // they were, and an empty image could not show that.
        ASSERT_TRUE(img.CopyImage(valid));
        EXPECT_FALSE(LoadBytes(img, bytes));
        EXPECT_EQ(img.m_nWidth, 9);
        EXPECT_EQ(img.m_nHeight, 3);
        EXPECT_EQ(img.m_nBitsPerPixel, 8);
        EXPECT_EQ(img.m_bits, valid.m_bits);
        EXPECT_EQ(img.m_header, valid.m_header);
        std::vector<BYTE> header, bits;
        // The parser must refuse on its own too, since it can be called without going through
        // LoadImage.
        EXPECT_FALSE(SECDib::ParseFile(bytes.data(), bytes.size(), header, bits));
    }
    SECDib img;
    // Shows that the refusals come from the mutations and not from the base file.
    EXPECT_TRUE(LoadBytes(img, good)); // the unchanged file loads
}

TEST(SECDibTest, LoadingByNameThatIsMissingThrowsFileException) {
    SECDib img;
    std::string missing = TempDir() + "/missing.bmp";
    bool threw = false;
    try {
        img.LoadImage(missing.c_str());
    } catch (CFileException* e) {
        threw = true;
        // MFC throws this exception by pointer, so the handler has to delete it.
        e->Delete();
    }
    EXPECT_TRUE(threw);
    // A failed open must not leave an entry in the list of open files.
    EXPECT_TRUE(img.m_openFiles.IsEmpty());
}

TEST(SECDibTest, ArchiveRoundTripAndRefusal) {
    SECDib img;
    ASSERT_TRUE(img.CreateBlank(13, 4, 4));
    FillPattern(img);
    CMemFile file;
    {
        // The block matters: the archive buffers its output, and its destructor flushes it into
        // the file before the length is read below.
        CArchive ar(&file, CArchive::store);
        img.Serialize(ar);
    }
    EXPECT_EQ(file.GetLength(), SECDib::FileBytes(img).size());
    // Storing left the position at the end, so without this the load would find no data.
    file.SeekToBegin();
    SECDib back;
    {
        CArchive ar(&file, CArchive::load);
        back.Serialize(ar);
    }
    EXPECT_EQ(back.m_bits, img.m_bits);
    EXPECT_EQ(back.m_header, img.m_header);

    std::vector<BYTE> bad = SECDib::FileBytes(img);
    // Byte 28 is the low byte of the bit count. Unlike LoadImage, which returns FALSE, Serialize
    // reports refused data with an exception.
    bad[28] = 3; // bit count 3
    CMemFile badFile(bad.data(), UINT(bad.size()));
    bool threw = false;
    try {
        CArchive ar(&badFile, CArchive::load);
        back.Serialize(ar);
    } catch (CArchiveException* e) {
        threw = true;
        e->Delete();
    }
    EXPECT_TRUE(threw);
}

// Run-length streams, decoded or refused.
TEST(SECDibTest, RunLengthStreams) {
    struct Case {
        const char* name;
        WORD bpp;
        // Starts at the bottom row. A pair is a count and a value; a leading 0 introduces an end
        // of line (0), an end of image (1), a move right and up (2) or that many literal pixels (3
        // and more), padded to an even number of bytes. So 4, 7 fills the bottom row with 7, and
        // 0, 0 moves to the row above.
        std::vector<BYTE> stream;
        bool ok;
        std::vector<unsigned> indices; // 4 x 2, top row first
    };
    const Case cases[] = {
        {"8: runs and end of line", 8, {4, 7, 0, 0, 2, 1, 2, 2, 0, 1}, true, {1, 1, 2, 2, 7, 7, 7, 7}},
        {"8: absolute run padded to a word", 8, {0, 3, 5, 6, 9, 0, 1, 8, 0, 0, 0, 1}, true, {0, 0, 0, 0, 5, 6, 9, 8}},
        {"8: delta skips pixels", 8, {0, 2, 2, 1, 2, 3, 0, 1}, true, {0, 0, 3, 3, 0, 0, 0, 0}},
        {"8: run past the width is clipped", 8, {9, 4, 0, 1}, true, {0, 0, 0, 0, 4, 4, 4, 4}},
        {"4: nibbles alternate", 4, {4, 0x5A, 0, 0, 0, 3, 0x12, 0x30, 0, 1}, true, {1, 2, 3, 0, 5, 10, 5, 10}},
        {"8: no end mark", 8, {4, 7}, false, {}},
        {"8: absolute run past the data", 8, {0, 9, 1, 2}, false, {}},
        {"8: delta cut short", 8, {0, 2, 1}, false, {}},
        {"8: delta far below the image", 8, {0, 2, 0, 200, 0, 1}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SECDib img;
        ASSERT_TRUE(img.CreateBlank(4, 2, c.bpp));
        for (UINT i = 0; i < SECImage::ColourCountFor(c.bpp); ++i)
            img.ColourTable()[4 * i] = BYTE(i); // blue carries the index
        std::vector<BYTE> bytes = SECDib::FileBytes(img);
        size_t off = bytes[10] | bytes[11] << 8;
        // Drops the plain bits and keeps headers and table, so that the stream takes their place
        // at the same offset.
        bytes.resize(off);
        bytes.insert(bytes.end(), c.stream.begin(), c.stream.end());
        // The compression field: 1 is run-length with 8 bits and 2 with 4 bits, so it has to match
        // the depth.
        bytes[30] = c.bpp == 8 ? 1 : 2;
        SECDib back;
        // An assertion, because reading pixels from an image that was wrongly refused would leave
        // its bounds.
        ASSERT_EQ(LoadBytes(back, bytes), c.ok ? TRUE : FALSE);
        if (!c.ok)
            continue;
        for (LONG y = 0; y < 2; ++y)
            for (LONG x = 0; x < 4; ++x)
                EXPECT_EQ(PixelAt(back, x, y).b, c.indices[size_t(y * 4 + x)]) << x << "," << y;
    }
}

// A line whose runs never end used to grow the column counter until it wrapped negative, and the
// decoder then wrote far before the pixel buffer; such a file is refused once its runs pass the row.
TEST(SECDibTest, RunsFarPastTheRowAreRefused) {
    struct Case {
        const char* name;
        size_t pairs; // runs of 255 pixels, without an end of line
        bool ok;
    };
    // A run of 255 over a row of 4 is clipped, while a second one brings the column to 510 and is
    // refused. The last count gives 8421506 * 255 = 2147484030, just above the largest signed
    // 32-bit value, 2147483647.
    const Case cases[] = {
        {"one run over a short row is clipped", 1, true},
        {"two runs past the row", 2, false},
        {"runs enough to wrap a 32-bit column", 8421506, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SECDib img;
        ASSERT_TRUE(img.CreateBlank(4, 2, 8));
        std::vector<BYTE> bytes = SECDib::FileBytes(img);
        size_t off = bytes[10] | bytes[11] << 8;
        bytes.resize(off);
        bytes.reserve(off + 2 * c.pairs + 2);
        for (size_t i = 0; i < c.pairs; ++i) {
            bytes.push_back(255);
            bytes.push_back(7);
        }
        // The stream is properly ended, so a missing end mark cannot be the reason for a refusal.
        bytes.push_back(0);
        bytes.push_back(1);
        bytes[30] = 1; // run-length, 8 bits
        // The largest case is about 16.8 million bytes; staying below the size limit ensures that
        // the runs themselves cause the refusal.
        ASSERT_LT(bytes.size(), size_t(SECDib::kMaxFileBytes));
        SECDib back;
        // Differs from the file in size and depth, so the width tells whether the old image was
        // kept: 3 for kept, 4 for replaced.
        ASSERT_TRUE(back.CreateBlank(3, 3, 24));
        EXPECT_EQ(LoadBytes(back, bytes), c.ok ? TRUE : FALSE);
        if (c.ok)
            EXPECT_EQ(PixelAt(back, 3, 1).b, 0u); // the colour table is all zero: any index reads 0
        else
            EXPECT_EQ(back.m_nWidth, 3); // the image held before stays
    }
}

// 16- and 32-bit files without compression (the 5-5-5 and the 8-8-8 layouts) load pixel for pixel;
// ImageMagick reads the same picture from the file as the test means to write.
TEST(SECDibTest, SixteenAndThirtyTwoBitFilesLoad) {
    const LONG w = 5, h = 3;
    // The values are multiples of 8 and at most 224, so they fit a byte and lose nothing when cut
    // to five bits.
    auto colour = [](LONG x, LONG y) { return Rgb{BYTE(x * 8 * 7), BYTE(y * 8 * 11), BYTE((x + y) * 8 * 3)}; };
    for (WORD bpp : {WORD(16), WORD(32)}) {
        SCOPED_TRACE("bpp " + std::to_string(bpp));
        SECDib model; // only its header layout is borrowed
        ASSERT_TRUE(model.CreateBlank(w, h, 24));
        std::vector<BYTE> bytes = SECDib::FileBytes(model);
        // A 24-bit file has no colour table, so its bits offset is already 54 and fits both
        // depths.
        bytes.resize(54);
        bytes[28] = BYTE(bpp);
        DWORD stride = SECImage::PaddedRowBytes(bpp, w);
        for (LONG r = h - 1; r >= 0; --r) { // bottom-up: the file starts with the last row
            std::vector<BYTE> row(stride, 0);
            for (LONG x = 0; x < w; ++x) {
                Rgb c = colour(x, r);
                if (bpp == 32) {
                    row[4 * x] = c.b, row[4 * x + 1] = c.g, row[4 * x + 2] = c.r;
                } else {
                    // Red sits in the top field. Pixel 1,1 with red 56, green 88 and blue 48
                    // becomes 7, 11 and 6, which pack to 0x1D66.
                    unsigned v = (c.r >> 3) << 10 | (c.g >> 3) << 5 | c.b >> 3;
                    row[2 * x] = BYTE(v), row[2 * x + 1] = BYTE(v >> 8);
                }
            }
            bytes.insert(bytes.end(), row.begin(), row.end());
        }
        // The file size at byte 2 and the image size at byte 34 still describe the 24-bit model.
        // Both are rewritten, since the saved file is compared with these bytes in full later on.
        DWORD total = DWORD(bytes.size());
        for (int i = 0; i < 4; ++i)
            bytes[2 + i] = BYTE(total >> (8 * i)), bytes[34 + i] = BYTE((total - 54) >> (8 * i));
        std::string bmp = TempDir() + "/depth" + std::to_string(bpp) + ".bmp";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before it is loaded.
        std::ofstream(bmp, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

        SECDib back;
        ASSERT_TRUE(back.LoadImage(bmp.c_str()));
        EXPECT_EQ(back.m_nBitsPerPixel, bpp);
        EXPECT_EQ(back.m_header.size(), 40u);
        for (LONG y = 0; y < h; ++y)
            for (LONG x = 0; x < w; ++x) {
                Rgb want = colour(x, y), got = PixelAt(back, x, y);
                // The expected value goes through the same widening as PixelAt: 56 is stored as 7
                // and comes back as 57.
                if (bpp == 16) // five bits a field hold the test's multiples of 8 exactly
                    want = Rgb{BYTE((want.r >> 3) * 255 / 31), BYTE((want.g >> 3) * 255 / 31), BYTE((want.b >> 3) * 255 / 31)};
                EXPECT_TRUE(got == want) << x << "," << y;
            }
        std::string ppm = WritePpm(back, "depth" + std::to_string(bpp) + ".ppm");
        std::string again = TempDir() + "/depth" + std::to_string(bpp) + "_again.bmp";
        ASSERT_TRUE(back.SaveImage(again.c_str()));
        // Saving keeps the depth and both size fields, so the file comes back byte for byte.
        EXPECT_EQ(ReadAll(again), bytes);
        // Widening five bits to eight may round either way: within one step is the same picture.
        EXPECT_EQ(RunOutput("/usr/bin/compare -fuzz 1% -metric AE '" + bmp + "' '" + ppm + "' null:"), "0");
    }
}

namespace {
// A step of 7 repeats no value within 256 bytes, so in the 100 bytes or fewer used here a lost,
// doubled or shifted byte shows up.
std::vector<BYTE> Sequence(size_t n) {
    std::vector<BYTE> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = BYTE(i * 7 + 3);
    return v;
}
} // namespace

TEST(SECDibTest, CachedReadsGiveTheStreamsBytesInOrder) {
    std::vector<BYTE> data = Sequence(100);
    struct Case {
        // A size of 0 means no cache at all; 100 holds the whole stream and 4096 is more than it
        // can fill.
        DWORD cache;
        BOOL prefill;
    } cases[] = {{0, FALSE}, {1, FALSE}, {7, TRUE}, {16, FALSE}, {16, TRUE}, {100, TRUE}, {4096, TRUE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cache) + (c.prefill ? " prefilled" : ""));
        CMemFile file(data.data(), UINT(data.size()));
        SECDib image;
        // Has to be set before InitCache, because prefilling already reads from this stream.
        image.m_pFile = &file;
        ASSERT_TRUE(image.InitCache(c.cache, c.prefill));
        EXPECT_EQ(image.GetCacheSize(), c.cache);
        // Counts the bytes still to be delivered, cached ones included, so prefilling makes no
        // difference to it.
        EXPECT_EQ(image.CacheRemaining(), 100u);
        // Reads smaller than, equal to and larger than the block, then past the end.
        std::vector<BYTE> got;
        // The first five reads take 62 bytes; the last asks for 60 and gets the remaining 38. The
        // returned count, not the requested one, decides how much is kept.
        for (UINT n : {3u, 1u, 16u, 40u, 2u, 60u}) {
            BYTE buf[64] = {};
            UINT read = image.CacheRead(buf, n);
            got.insert(got.end(), buf, buf + read);
        }
        EXPECT_EQ(got, data);
        EXPECT_EQ(image.CacheRemaining(), 0u);
        BYTE more[4];
        EXPECT_EQ(image.CacheRead(more, 4), 0u);
        // Detaches the stream, which belongs to this loop and not to the image.
        image.m_pFile = nullptr;
    }
}

TEST(SECDibTest, FlushGivesUnreadBytesBackToTheStream) {
    std::vector<BYTE> data = Sequence(50);
    CMemFile file(data.data(), UINT(data.size()));
    SECDib image;
    image.m_pFile = &file;
    ASSERT_TRUE(image.InitCache(16, TRUE));
    // Prefilling has already moved the stream by one block, although nothing has been handed out
    // yet.
    EXPECT_EQ(file.GetPosition(), 16u);
    BYTE buf[3];
    ASSERT_EQ(image.CacheRead(buf, 3), 3u);
    image.FlushCache();
    // Of the 16 cached bytes 13 were unread, so the stream goes back from 16 to 3 and the next
    // direct read continues where the cached one stopped.
    EXPECT_EQ(file.GetPosition(), 3u);
    BYTE next = 0;
    ASSERT_EQ(file.Read(&next, 1), 1u);
    EXPECT_EQ(next, data[3]);
    image.m_pFile = nullptr;
}

TEST(SECDibTest, LoadingThroughACacheLosesNothing) {
    SECDib source;
    ASSERT_TRUE(source.CreateBlank(13, 5, 8));
    FillPattern(source);
    std::vector<BYTE> bytes = SECDib::FileBytes(source);
    // No cache, a block smaller than a header, one that ends inside the colour table and one
    // larger than the whole file of 1158 bytes.
    for (DWORD cache : {0u, 5u, 64u, 100000u}) {
        for (BOOL prefill : {FALSE, TRUE}) {
            SCOPED_TRACE(std::to_string(cache) + (prefill ? " prefilled" : ""));
            CMemFile file(bytes.data(), UINT(bytes.size()));
            SECDib image;
            image.m_pFile = &file;
            ASSERT_TRUE(image.InitCache(cache, prefill)); // a prefilled first block must not be lost
            ASSERT_TRUE(image.LoadImage(&file));
            EXPECT_EQ(image.m_nWidth, 13);
            EXPECT_EQ(image.m_nHeight, 5);
            EXPECT_EQ(image.m_bits, source.m_bits);
            // Writing the image again must give the original file, which covers header and colour
            // table besides the bits.
            EXPECT_EQ(SECDib::FileBytes(image), bytes);
        }
    }
}

}  // namespace dib_test
