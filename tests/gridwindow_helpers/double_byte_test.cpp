// Typed bytes to characters: a lead byte of a double-byte code page waits for its trail byte.
#include <gtest/gtest.h>

#include "GXDoubleByte.h"

namespace double_byte_test {

namespace {

struct CodePage {
    explicit CodePage(UINT n) : old(GXGetLeadByteCodePage()) { GXSetLeadByteCodePage(n); }
    ~CodePage() { GXSetLeadByteCodePage(old); }
    UINT old;
};

TEST(DoubleByte, LeadBytesOfShiftJis)
{
    CodePage cp(932);
    struct Case { BYTE b; BOOL lead; } cases[] = {
        {0x41, FALSE}, {0x80, FALSE}, {0x81, TRUE}, {0x9F, TRUE}, {0xA0, FALSE},
        {0xDF, FALSE}, {0xE0, TRUE}, {0xFC, TRUE}, {0xFD, FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GXIsLeadByte(c.b), c.lead) << (int)c.b;
}

TEST(DoubleByte, CharToString)
{
    CodePage cp(932);
    BOOL bPending = FALSE;
    BYTE nLead = 0;
    CString str = "stale";
    // A single-byte character is itself and FALSE.
    EXPECT_FALSE(GXCharToString('A', str, bPending, nLead));
    EXPECT_STREQ((LPCTSTR)str, "A");
    EXPECT_FALSE(bPending);
    // A half-width katakana byte (0xB1) is single-byte in Shift JIS.
    EXPECT_FALSE(GXCharToString(0xB1, str, bPending, nLead));
    EXPECT_STREQ((LPCTSTR)str, "\xB1");
    // A lead byte is held with an empty text, its trail byte completes one character.
    EXPECT_TRUE(GXCharToString(0x82, str, bPending, nLead));
    EXPECT_TRUE(bPending);
    EXPECT_EQ(nLead, 0x82);
    EXPECT_TRUE(str.IsEmpty());
    EXPECT_TRUE(GXCharToString(0xA0, str, bPending, nLead));
    EXPECT_FALSE(bPending);
    EXPECT_STREQ((LPCTSTR)str, "\x82\xA0");
    // A trail byte that is itself a lead-byte value still only completes the pending character.
    EXPECT_TRUE(GXCharToString(0x88, str, bPending, nLead));
    EXPECT_TRUE(GXCharToString(0x9F, str, bPending, nLead));
    EXPECT_STREQ((LPCTSTR)str, "\x88\x9F");
    EXPECT_FALSE(bPending);
}

TEST(DoubleByte, SingleByteCodePageHoldsNothing)
{
    CodePage cp(1252);
    BOOL bPending = FALSE;
    BYTE nLead = 0;
    CString str;
    for (UINT c : {0x41u, 0x82u, 0xE0u, 0xFCu}) {
        EXPECT_FALSE(GXCharToString(c, str, bPending, nLead)) << c;
        EXPECT_EQ(str.GetLength(), 1);
        EXPECT_EQ((BYTE)str[0], (BYTE)c);
        EXPECT_FALSE(bPending);
    }
}

} // namespace

}  // namespace double_byte_test
