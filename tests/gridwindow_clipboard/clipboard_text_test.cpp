// The text and styles clipboard forms without a window: escapes, the token walk and the block size
// of pasted text, the styles block's checks, and the direct-copy marker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CGXStyle.h"
#include "GXClipboardStyles.h"
#include "GXClipboardText.h"
#include "GXGridEngine.h"

namespace clipboard_text_test {

namespace {

std::string Encode(const char* s, BOOL bEscape)
{
    CString out;
    GXAppendClipboardCell(out, s, std::strlen(s), bEscape);
    return std::string(out);
}

std::string Unescape(const std::string& s, BOOL bEscape)
{
    return std::string(GXUnescapeClipboardToken(s.data(), s.size(), bEscape));
}

struct EscapeCase {
    const char* text;
    const char* plain;   // written without escaping
    const char* escaped; // written with it
};

TEST(ClipboardText, CellTextsAreWrittenWithTheirEscapes)
{
    const EscapeCase cases[] = {
        {"a\tb", "a\\tb", "a\\tb"},
        {"one\r\ntwo", "one two", "one\\r\\ntwo"},
        {"x\ry\nz", "x y z", "x\\ry\\nz"},
        {"C:\\new", "C:\\new", "C:\\\\new"}, // a literal backslash and n stays two characters
        {"\\t", "\\t", "\\\\t"},
    };
    for (const EscapeCase& c : cases) {
        EXPECT_EQ(Encode(c.text, FALSE), c.plain) << c.text;
        EXPECT_EQ(Encode(c.text, TRUE), c.escaped) << c.text;
        // With escaping, every text comes back exactly.
        EXPECT_EQ(Unescape(Encode(c.text, TRUE), TRUE), c.text) << c.text;
    }
    // Without the flag a pasted token is taken as it is; a backslash before anything else stays.
    EXPECT_EQ(Unescape("a\\tb", FALSE), "a\\tb");
    EXPECT_EQ(Unescape("a\\xb\\", TRUE), "a\\xb\\");
}

// The cells of a pasted text: rows of fields.
std::vector<std::vector<std::string>> Cells(const std::string& text, const char* seps = "")
{
    std::vector<std::vector<std::string>> rows(1);
    GXClipboardTextReader reader(text.data(), text.size(), seps);
    GXClipboardTextReader::Token t;
    while (reader.Next(t)) {
        rows.back().push_back(text.substr(t.nStart, t.nLength));
        if (t.end == GXClipboardTextReader::LineBreak)
            rows.emplace_back();
    }
    if (rows.back().empty())
        rows.pop_back();
    return rows;
}

using Rows = std::vector<std::vector<std::string>>;

TEST(ClipboardText, PastedTextIsCutIntoRowsAndFields)
{
    EXPECT_EQ(Cells("a\tb\r\nc\td\r\n"), (Rows{{"a", "b"}, {"c", "d"}})); // the final break adds no row
    EXPECT_EQ(Cells("a\rb\nc"), (Rows{{"a"}, {"b"}, {"c"}}));
    EXPECT_EQ(Cells("\tx\t\t"), (Rows{{"", "x", "", ""}}));                // empty fields stay
    EXPECT_EQ(Cells("a;b,c", ";,"), (Rows{{"a", "b", "c"}}));
    EXPECT_EQ(Cells(std::string("a\tb\0c\td", 7)), (Rows{{"a", "b"}}));  // NUL ends the text
    EXPECT_EQ(Cells(""), Rows{});
    // Blank lines at the end make no rows; inside the text they do.
    EXPECT_EQ(Cells("a\tb\r\nc\td\r\n\r\n"), (Rows{{"a", "b"}, {"c", "d"}}));
    EXPECT_EQ(Cells("a\r\n\n\r\r\n"), (Rows{{"a"}}));
    EXPECT_EQ(Cells("\r\n"), Rows{});
    EXPECT_EQ(Cells(std::string("a\r\n\r\n\0b", 7)), (Rows{{"a"}}));
    EXPECT_EQ(Cells("a\r\n\r\nb\r\n\r\n"), (Rows{{"a"}, {""}, {"b"}}));
    // A reader never looks past the buffer: the text has no terminator here.
    const char unterminated[] = {'a', '\t', 'b'};
    GXClipboardTextReader reader(unterminated, sizeof unterminated, "");
    GXClipboardTextReader::Token t;
    ASSERT_TRUE(reader.Next(t));
    ASSERT_TRUE(reader.Next(t));
    EXPECT_EQ(t.nLength, 1u);
    EXPECT_FALSE(reader.Next(t));
}

TEST(ClipboardText, DimensionCountsRowsAndTheWidestLine)
{
    struct Case {
        std::string text;
        DWORD rows, cols;
    } cases[] = {
        {"a", 1, 1}, {"a\tb\r\n", 1, 2}, {"a\tb\r\nc", 2, 2}, {"a\r\n\r\nb\tc\td", 3, 3}, {"", 0, 1},
        {"a\tb\r\nc\td\r\n\r\n", 2, 2}, {"a\r\n\r\n\r\n", 1, 1}, {"\r\n", 0, 1},
    };
    for (const Case& c : cases) {
        DWORD r = 0, k = 0;
        GXCalcClipboardTextDimension(c.text.data(), c.text.size(), "", r, k);
        EXPECT_EQ(r, c.rows) << c.text;
        EXPECT_EQ(k, c.cols) << c.text;
    }
}

// An archive image written by a callback.
template <class F>
std::vector<BYTE> Archived(F write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes(file.GetLength());
    file.SeekToBegin();
    file.Read(bytes.data(), (UINT)bytes.size());
    return bytes;
}

BOOL ReadBack(std::vector<BYTE> bytes, DWORD& rows, DWORD& cols, CObArray& styles)
{
    CMemFile file(bytes.data(), (UINT)bytes.size());
    CArchive ar(&file, CArchive::load);
    const BOOL bOk = GXReadClipboardStyles(ar, rows, cols, styles);
    ar.Abort();
    return bOk;
}

TEST(ClipboardStyles, ABlockRoundTripsAndAnythingElseIsRefused)
{
    GXStartGridEngine(); // styles get their archive form
    CObArray styles;
    CGXStyle a;
    a.SetValue("first").SetTextColor(0xF6000008); // the system's window text colour
    styles.Add(&a);
    styles.Add(nullptr);
    const std::vector<BYTE> good = Archived([&](CArchive& ar) { GXWriteClipboardStyles(ar, 1, 2, styles); });
    DWORD rows = 0, cols = 0;
    CObArray read;
    ASSERT_TRUE(ReadBack(good, rows, cols, read));
    EXPECT_EQ(rows, 1u);
    EXPECT_EQ(cols, 2u);
    ASSERT_EQ(read.GetSize(), 2);
    ASSERT_NE(read[0], nullptr);
    EXPECT_STREQ(static_cast<CGXStyle*>(read[0])->GetValue(), "first");
    EXPECT_EQ(static_cast<CGXStyle*>(read[0])->GetTextColor(), 0xF6000008u); // still the system's colour
    EXPECT_EQ(read[1], nullptr);
    GXFreeClipboardStyles(read);

    // Sizes that do not match the array, or beyond the limits.
    for (DWORD r : {2u, 0u, 32768u}) {
        const std::vector<BYTE> bad = Archived([&](CArchive& ar) { GXWriteClipboardStyles(ar, r, 2, styles); });
        EXPECT_FALSE(ReadBack(bad, rows, cols, read)) << r;
        EXPECT_EQ(read.GetSize(), 0);
    }
    // An object that is not a style (here an array inside the array).
    CObArray inner;
    CObArray withArray;
    withArray.Add(&inner);
    const std::vector<BYTE> wrongClass = Archived([&](CArchive& ar) { GXWriteClipboardStyles(ar, 1, 1, withArray); });
    EXPECT_FALSE(ReadBack(wrongClass, rows, cols, read));
    // The same style named twice would be owned twice.
    CObArray twice;
    twice.Add(&a);
    twice.Add(&a);
    const std::vector<BYTE> dup = Archived([&](CArchive& ar) { GXWriteClipboardStyles(ar, 1, 2, twice); });
    EXPECT_FALSE(ReadBack(dup, rows, cols, read));
    EXPECT_EQ(read.GetSize(), 0);
    // Every cut of a good block is refused without a leak.
    for (size_t n = 0; n < good.size(); n++)
        EXPECT_FALSE(ReadBack(std::vector<BYTE>(good.begin(), good.begin() + n), rows, cols, read)) << n;
}

TEST(ClipboardStyles, TheDirectCopyMarkerNamesPointerAndProcess)
{
    int param = 0, other = 0;
    unsigned char marker[GXDirectCopyMarker::nSize];
    GXDirectCopyMarker::Encode(&param, 42, marker);
    EXPECT_TRUE(GXDirectCopyMarker::Matches(marker, sizeof marker, &param, 42));
    EXPECT_FALSE(GXDirectCopyMarker::Matches(marker, sizeof marker, &other, 42));
    EXPECT_FALSE(GXDirectCopyMarker::Matches(marker, sizeof marker, &param, 43)); // another process
    // An old four-byte block holding only the low half of the address does not match.
    EXPECT_FALSE(GXDirectCopyMarker::Matches(marker, 4, &param, 42));
    // Every byte of the address counts (on 64 bits the high half too).
    for (int i = 0; i < GXDirectCopyMarker::nSize; i++) {
        unsigned char changed[GXDirectCopyMarker::nSize];
        std::memcpy(changed, marker, sizeof changed);
        changed[i] ^= 0x01;
        EXPECT_FALSE(GXDirectCopyMarker::Matches(changed, sizeof changed, &param, 42)) << i;
    }
}

} // namespace

}  // namespace clipboard_text_test
