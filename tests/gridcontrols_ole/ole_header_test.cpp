// The header in front of an OLE object cell's bytes: what the writer builds the reader reads back,
// and hostile headers (names outside the header, a header longer than the data, no room for the
// trailer) are refused rather than read past their end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GXOleObjectHeader.h"

namespace ole_header_test {

namespace {

std::vector<unsigned char> Object(const std::vector<unsigned char>& header, const std::string& stream)
{
    std::vector<unsigned char> v = header;
    v.insert(v.end(), stream.begin(), stream.end());
    v.insert(v.end(), {0xDE, 0xAD, 0xBE, 0xEF});  // trailer
    return v;
}

void PutWord(std::vector<unsigned char>& v, size_t at, unsigned n)
{
    v[at] = (unsigned char)(n & 0xFF);
    v[at + 1] = (unsigned char)(n >> 8);
}

TEST(OleObjectHeader, WrittenHeaderReadsBackWithItsStream)
{
    const std::vector<unsigned char> h = GXWriteOleObjectHeader("Paint.Picture", "Bitmap Image");
    ASSERT_EQ(h.size(), 16u + 13 + 14);
    EXPECT_EQ(h[0], 0x15);
    EXPECT_EQ(h[1], 0x1C);
    const std::vector<unsigned char> data = Object(h, "OLE1-STREAM");
    GXOleObjectHeader r;
    ASSERT_TRUE(GXReadOleObjectHeader(data.data(), data.size(), r));
    EXPECT_EQ(r.strClassName, "Paint.Picture");
    EXPECT_EQ(r.strFriendlyName, "Bitmap Image");
    EXPECT_EQ(r.nObjectType, GX_OLE_OBJECT_EMBEDDED);
    EXPECT_EQ(std::string(data.begin() + r.nStreamOffset, data.begin() + r.nStreamOffset + r.nStreamLength),
              "OLE1-STREAM");
}

// Long names: the header stays within its 120-byte block; the friendly name is cut, a class name
// that cannot fit gives no header at all.
TEST(OleObjectHeader, NamesNeverOverflowTheBlock)
{
    const std::string longName(300, 'n');
    const std::vector<unsigned char> h = GXWriteOleObjectHeader("Word.Document.8", longName);
    ASSERT_EQ(h.size(), GX_OLE_HEADER_BLOCK);
    const std::vector<unsigned char> data = Object(h, "");
    GXOleObjectHeader r;
    ASSERT_TRUE(GXReadOleObjectHeader(data.data(), data.size(), r));
    EXPECT_EQ(r.strClassName, "Word.Document.8");
    EXPECT_EQ(r.strFriendlyName, std::string(GX_OLE_HEADER_BLOCK - 16 - 16 - 1, 'n'));
    EXPECT_EQ(r.nStreamLength, 0u);

    EXPECT_TRUE(GXWriteOleObjectHeader(std::string(103, 'c'), "x").size() == GX_OLE_HEADER_BLOCK);
    EXPECT_TRUE(GXWriteOleObjectHeader(std::string(104, 'c'), "x").empty());
    EXPECT_TRUE(GXWriteOleObjectHeader("", "x").empty());
}

TEST(OleObjectHeader, HostileHeadersAreRefused)
{
    const std::vector<unsigned char> good = Object(GXWriteOleObjectHeader("Paint.Picture", "Pic"), "abc");
    struct Case {
        const char* what;
        size_t at;      // word to overwrite
        unsigned value;
    };
    const Case cases[] = {
        {"wrong signature", 0, 0x1C16},
        {"header longer than the data", 2, 0xFFFF},
        {"header shorter than its fixed part", 2, 8},
        {"friendly name past the header", 8, 200},
        {"class name past the header", 10, 200},
        {"class name offset inside the fixed part", 14, 4},
        {"friendly-name offset past the header", 12, 0xFFF0},
        {"empty class name", 10, 0},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bad = good;
        PutWord(bad, c.at, c.value);
        GXOleObjectHeader r;
        EXPECT_FALSE(GXReadOleObjectHeader(bad.data(), bad.size(), r)) << c.what;
    }
    GXOleObjectHeader r;
    // Too short for the trailer: the data ends with the class name.
    std::vector<unsigned char> noTrailer = GXWriteOleObjectHeader("Paint.Picture", "Pic");
    EXPECT_FALSE(GXReadOleObjectHeader(noTrailer.data(), noTrailer.size(), r));
    EXPECT_FALSE(GXReadOleObjectHeader(good.data(), 15, r));
    EXPECT_FALSE(GXReadOleObjectHeader(nullptr, 100, r));
    // A class name that is no ProgID (a command line, say) is refused.
    std::vector<unsigned char> cmd = Object(GXWriteOleObjectHeader("cmd /c x", "Pic"), "abc");
    EXPECT_FALSE(GXReadOleObjectHeader(cmd.data(), cmd.size(), r));
}

} // namespace

}  // namespace ole_header_test
