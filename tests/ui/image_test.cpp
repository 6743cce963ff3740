// The screenshot file writers and the blank check, on small pictures with known pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "qeluidriver/Image.h"

using qel::ui::Image;

namespace {

// Checks the picture encoders by taking their bytes apart with small readers written here, so an
// encoder error is not hidden by a matching decoder error. Le32 reads the little-endian BMP header
// fields and pixels, while Be32 reads PNG lengths and checksums, which are big-endian. Sample
// supplies the pixels that the format tests compare against, and the later tests cover block
// splitting, the blank check, opacity and saving to disk.
std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint32_t Be32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (static_cast<std::uint32_t>(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

// Computes the CRC-32 that PNG uses, one bit at a time from the low end. Subtracting the low bit
// from 0u gives a mask of all ones or all zeros, so the polynomial is applied only when that bit
// is set.
std::uint32_t Crc32(const std::uint8_t* p, std::size_t n) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// A 3x2 picture whose every pixel differs.
Image Sample() {
    Image img(3, 2);
    const std::uint32_t px[2][3] = {{0xFFFF0000, 0xFF00FF00, 0xFF0000FF}, {0xFF123456, 0xFFFFFFFF, 0xFF000000}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) img.SetPixel(x, y, px[y][x]);
    return img;
}

TEST(UiImage, BmpIsBottomUp32BitWithExactPixels) {
    const Image img = Sample();
    const std::vector<std::uint8_t> b = img.EncodeBmp();
    // The headers take 14 + 40 bytes and the pixels 24, so 78 in all. Rows of 4-byte pixels need
    // no padding. A wrong size stops the test before the fixed offsets below are read.
    ASSERT_EQ(b.size(), 54u + 3 * 2 * 4);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(Le32(b, 2), b.size());
    EXPECT_EQ(Le32(b, 10), 54u);
    EXPECT_EQ(Le32(b, 14), 40u);
    EXPECT_EQ(Le32(b, 18), 3u);
    EXPECT_EQ(Le32(b, 22), 2u);
    EXPECT_EQ(b[28], 32);
    EXPECT_EQ(Le32(b, 30), 0u);  // BI_RGB
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            // Pixel (0,0) is therefore at 54 + 3 * 4 = 66, and (0,1) at 54.
            const std::size_t at = 54 + (static_cast<std::size_t>(1 - y) * 3 + x) * 4;  // bottom row first
            EXPECT_EQ(Le32(b, at), img.Pixel(x, y)) << x << "," << y;
        }
}

TEST(UiImage, PngChunksCheckAndStoredDataDecodesToThePixels) {
    const Image img = Sample();
    const std::vector<std::uint8_t> b = img.EncodePng();
    const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    ASSERT_GT(b.size(), 8u);
    ASSERT_TRUE(std::equal(sig, sig + 8, b.begin()));

    std::vector<std::uint8_t> idat;
    std::vector<std::string> types;
    // A chunk has 12 bytes besides its data: length, type and CRC, 4 each.
    for (std::size_t at = 8; at + 12 <= b.size();) {
        const std::uint32_t len = Be32(b, at);
        ASSERT_LE(at + 12 + len, b.size());
        types.emplace_back(b.begin() + at + 4, b.begin() + at + 8);
        // The CRC covers the type and the data but not the length field, hence the start at + 4
        // and the size len + 4.
        EXPECT_EQ(Be32(b, at + 8 + len), Crc32(&b[at + 4], len + 4)) << types.back();
        if (types.back() == "IHDR") {
            EXPECT_EQ(Be32(b, at + 8), 3u);
            EXPECT_EQ(Be32(b, at + 12), 2u);
            EXPECT_EQ(b[at + 16], 8);  // bit depth
            EXPECT_EQ(b[at + 17], 6);  // RGBA
        }
        if (types.back() == "IDAT") idat.insert(idat.end(), b.begin() + at + 8, b.begin() + at + 8 + len);
        at += 12 + len;
    }
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));

    // zlib header, one final stored block, Adler-32.
    ASSERT_GE(idat.size(), 2u + 5 + 4);
    // A zlib header is valid only if its two bytes, read as a big-endian number, are a multiple of
    // 31.
    EXPECT_EQ((idat[0] * 256 + idat[1]) % 31, 0);
    EXPECT_EQ(idat[2], 1);
    const std::size_t len = idat[3] | (idat[4] << 8);
    // A stored block repeats its length as a one's complement.
    EXPECT_EQ(len ^ 0xFFFFu, static_cast<std::size_t>(idat[5] | (idat[6] << 8)));
    // Each row is a filter byte and three 4-byte pixels, 13 bytes, so two rows make 26.
    ASSERT_EQ(len, 2u * (1 + 3 * 4));
    const std::uint8_t* raw = &idat[7];
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(raw[y * 13], 0);  // filter none
        for (int x = 0; x < 3; ++x) {
            const std::uint8_t* p = raw + y * 13 + 1 + x * 4;
            // PNG stores red, green, blue, alpha; this reorders them into the 0xAARRGGBB value
            // that Pixel returns.
            const std::uint32_t argb = (static_cast<std::uint32_t>(p[3]) << 24) | (p[0] << 16) | (p[1] << 8) | p[2];
            EXPECT_EQ(argb, img.Pixel(x, y));
        }
    }
    // Adler-32 runs over the uncompressed bytes, filter bytes included, and starts with a = 1.
    std::uint32_t a = 1, s = 0;
    for (std::size_t i = 0; i < len; ++i) {
        a = (a + raw[i]) % 65521;
        s = (s + a) % 65521;
    }
    // The checksum follows the 2-byte zlib header, the 5-byte block header and the data.
    EXPECT_EQ(Be32(idat, 7 + len), (s << 16) | a);
}

TEST(UiImage, LargePngSplitsIntoStoredBlocksOfAtMost65535Bytes) {
    const Image img(200, 100, 0xFF336699);  // 100 * 801 = 80100 raw bytes: two blocks
    const std::vector<std::uint8_t> b = img.EncodePng();
    const std::size_t idat = 8 + 12 + 13;  // after signature and IHDR
    ASSERT_EQ(std::string(b.begin() + idat + 4, b.begin() + idat + 8), "IDAT");
    const std::size_t z = idat + 8;
    EXPECT_EQ(b[z + 2], 0);  // first block not final
    EXPECT_EQ(b[z + 3] | (b[z + 4] << 8), 65535);
    // Skips the zlib header, the first block's 5-byte header and its full data. The second block
    // then holds the remaining 14565 bytes.
    const std::size_t second = z + 2 + 5 + 65535;
    EXPECT_EQ(b[second], 1);
    EXPECT_EQ(b[second + 1] | (b[second + 2] << 8), 80100 - 65535);
}

TEST(UiImage, BlankMeansOneColourAndAlphaIsIgnored) {
    struct Case { const char* what; Image img; bool blank; std::size_t colours; };
    Image twoAlpha(4, 4, 0x00FFFFFF);
    twoAlpha.SetPixel(1, 1, 0xFFFFFFFF);  // same colour, other alpha
    Image dot(4, 4, 0xFFFFFFFF);
    dot.SetPixel(3, 3, 0xFF000000);
    // An empty picture counts as blank with no colours at all, while a single differing pixel is
    // enough to make a picture not blank.
    const Case cases[] = {
        {"empty", Image(), true, 0},
        {"black", Image(8, 8), true, 1},
        {"alpha only", twoAlpha, true, 1},
        {"one dot", dot, false, 2},
        {"sample", Sample(), false, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.img.IsBlank(), c.blank) << c.what;
        EXPECT_EQ(c.img.DistinctColours(), c.colours) << c.what;
    }
}

TEST(UiImage, MakeOpaqueSetsAlphaOnly) {
    Image img(2, 1, 0x00123456);
    img.MakeOpaque();
    EXPECT_EQ(img.Pixel(0, 0), 0xFF123456u);
    EXPECT_EQ(img.Pixel(1, 0), 0xFF123456u);
}

TEST(UiImage, SaveChoosesTheFormatByExtension) {
    const Image img = Sample();
    const char* dir = std::getenv("QEL_BINARY_DIR");
    const std::string base = std::string(dir ? dir : ".") + "/ui_image_test";
    struct Case { const char* ext; std::vector<std::uint8_t> bytes; };
    // The upper-case extension shows that case does not matter, and .out that an unknown extension
    // gives a BMP.
    const Case cases[] = {{".bmp", img.EncodeBmp()}, {".PNG", img.EncodePng()}, {".out", img.EncodeBmp()}};
    for (const Case& c : cases) {
        const std::string path = base + c.ext;
        ASSERT_TRUE(img.Save(path)) << path;
        std::ifstream in(path, std::ios::binary);
        const std::vector<std::uint8_t> got{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(got, c.bytes) << c.ext;
        // Windows does not normally delete a file that is still open, so the stream is closed
        // first.
        in.close();
        std::remove(path.c_str());
    }
    // The directories in this path do not exist, and Save must report that by returning false.
    EXPECT_FALSE(img.Save(base + "/no/such/dir/x.bmp"));
}

}  // namespace
