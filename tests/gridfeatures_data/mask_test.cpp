// Input masks: parsing, typed and displayed text, shifting edits, caret rules, double-byte counts.
#include <gtest/gtest.h>

#include <string>

#include "CGXMaskData.h"
#include "GXDoubleByte.h"

namespace mask_test {

namespace {

// Fourteen positions: literals at 0, 4, 5 and 9, inputs at 1..3, 6..8 and 10..13. The positions
// expected in the tests below count on this layout.
const char* const kPhone = "(###) ###-####";

std::string Display(const CGXMaskData& m)
{
    CString s;
    m.GetDisplayText(s);
    return std::string(s);
}

// Reads from position 0 to the end. Without bTrim, unfilled inputs come back as blanks, so the
// length shows how many inputs the mask has.
std::string Input(const CGXMaskData& m, BOOL bTrim = FALSE)
{
    CString s;
    m.GetInputText(s, 0, -1, bTrim);
    return std::string(s);
}

TEST(MaskData, ParsesPositionsAndEscapes)
{
    CGXMaskData m;
    m.SetMask(kPhone);
    EXPECT_EQ(m.m_astrMask.GetSize(), 14);
    int nInputs = 0;
    for (int i = 0; i < 14; i++)
        nInputs += !m.IsLiteral(i);
    EXPECT_EQ(nInputs, 10);
    // The mask text is \##\\aLu. A backslash makes the next character a literal, so the eight
    // characters give six positions.
    m.SetMask("\\##\\\\aLu");
    ASSERT_EQ(m.m_astrMask.GetSize(), 6);
    EXPECT_TRUE(m.IsLiteral(0));
    EXPECT_EQ(std::string(m.m_astrMask.GetAt(0)), "#");
    EXPECT_FALSE(m.IsLiteral(1));
    EXPECT_TRUE(m.IsLiteral(2));
    EXPECT_TRUE(m.IsLiteral(3)); // "a" is a literal
    EXPECT_FALSE(m.IsLiteral(4)); // "L"
    EXPECT_TRUE(m.IsLiteral(5));  // "u"
    m.ResetData();
    EXPECT_TRUE(m.IsValid());
    m.SetMask("");
    EXPECT_TRUE(m.HasNoMask());
    EXPECT_FALSE(m.IsLiteral(0));
}

TEST(MaskData, InputAndDisplayTexts)
{
    CGXMaskData m;
    m.SetMask(kPhone);
    // Start -1 replaces the whole text, and the result is the position after the last character
    // placed, not the number of characters taken: ten digits end at 14.
    EXPECT_EQ(m.SetInputText("0123456789", -1, FALSE), 14);
    EXPECT_EQ(Display(m), "(012) 345-6789");
    EXPECT_EQ(Input(m), "0123456789");
    m.SetInputText("01234", -1, FALSE);
    EXPECT_EQ(Display(m), "(012) 34_-____");
    EXPECT_EQ(Input(m, TRUE), "01234");
    EXPECT_EQ(Input(m), "01234     ");
    // A refused character ends the text silently.
    EXPECT_EQ(m.SetInputText("12x4", -1, FALSE), 3);
    // The 1 and 2 fill positions 1 and 2, and the x ends the text there, so the result is 3 and
    // the 4 after it is never placed.
    EXPECT_EQ(Display(m), "(12_) ___-____");
    // Display text is stricter than input text: a wrong character at an input or a wrong literal
    // refuses the whole text with -1.
    EXPECT_EQ(m.SetDisplayText("(0x2) 345-6789", -1, FALSE), -1);
    EXPECT_EQ(m.SetDisplayText("[012] 345-6789", -1, FALSE), -1);
    EXPECT_EQ(m.SetDisplayText("(012) 345-6789", -1, FALSE), 14);
    EXPECT_EQ(Display(m), "(012) 345-6789");
    // A blank stores the prompt and reads back as a blank.
    EXPECT_EQ(m.SetInputText(" ", 1, FALSE), 2);
    EXPECT_EQ(Display(m), "(_12) 345-6789");
    EXPECT_EQ(Input(m), " 123456789");
    EXPECT_TRUE(m.IsValid());
    // Writes past the setters, which would have refused the x, to show that IsValid checks the
    // stored characters themselves.
    m.m_astrData.SetAt(2, "x");
    EXPECT_FALSE(m.IsValid());
    EXPECT_EQ(m.SetInputText("1", 99, FALSE), -1);
}

TEST(MaskData, CaseConversionAndFreeText)
{
    CGXMaskData m;
    m.SetMask("UL");
    EXPECT_EQ(m.SetInputText("ab", -1, FALSE), 2);
    EXPECT_EQ(Display(m), "Ab");
    EXPECT_EQ(m.SetInputText("1", -1, FALSE), 0);
    CGXMaskData free;
    free.SetMaxLength(3);
    EXPECT_EQ(free.SetDisplayText("abcd", -1, FALSE), 3);
    EXPECT_EQ(Display(free), "abc");
    int nNew;
    // All three positions are taken, so an insert is refused rather than pushing the last
    // character out.
    EXPECT_FALSE(free.InsertChar(0, "z", &nNew));
    // The end comes first and is exclusive, then the start: (2, 1) removes only the character at
    // position 1.
    free.DeleteRange(2, 1);
    EXPECT_EQ(Display(free), "ac");
    EXPECT_TRUE(free.InsertChar(1, "z", &nNew));
    EXPECT_EQ(nNew, 2);
    EXPECT_EQ(Display(free), "azc");
}

TEST(MaskData, ShiftingEdits)
{
    CGXMaskData m;
    m.SetMask(kPhone);
    m.SetInputText("0123456789", -1, FALSE);
    int nNew = 5;
    EXPECT_FALSE(m.InsertChar(1, "9", &nNew)); // full
    EXPECT_EQ(nNew, -1);
    EXPECT_EQ(Display(m), "(012) 345-6789");
    // Removes the 3 at position 6. The digits after it close up across the dash, while the
    // literals stay in place and the last input becomes empty.
    m.DeleteRange(7, 6);
    EXPECT_EQ(Display(m), "(012) 456-789_");
    m.DeleteRange(5, 4); // a literal start whose next input lies past the end
    EXPECT_EQ(Display(m), "(012) 456-789_");
    // The 7 pushes 1, 2 and the later digits right across the literals until the empty last input
    // takes up the shift, so nothing is lost.
    EXPECT_TRUE(m.InsertChar(2, "7", &nNew));
    EXPECT_EQ(nNew, 3);
    EXPECT_EQ(Display(m), "(071) 245-6789");
    m.SetInputText("12", -1, FALSE);
    EXPECT_TRUE(m.InsertChar(1, "9", &nNew));
    EXPECT_EQ(Display(m), "(912) ___-____");
    // With TRUE the text is inserted instead of typed over: 3 and 4 go in front of 9, 1 and 2.
    EXPECT_EQ(m.SetInputText("34", 1, TRUE), 3);
    EXPECT_EQ(Display(m), "(349) 12_-____");
}

TEST(MaskData, CaretAndNeighbourPositions)
{
    CGXMaskData m;
    m.SetMask(kPhone);
    m.ResetData();
    EXPECT_EQ(m.NextInputPos(-1), 1);
    EXPECT_EQ(m.NextInputPos(3), 6);
    EXPECT_EQ(m.NextInputPos(13), -1);
    EXPECT_EQ(m.PrevInputPos(6), 3);
    EXPECT_EQ(m.PrevInputPos(1), -1);
    EXPECT_EQ(m.PrevInputPos(0), -1);
    EXPECT_EQ(m.ClampCaretPos(9), 1); // nothing typed: the first input position
    m.SetInputText("0123", -1, FALSE);
    // The four digits fill 1..3 and 6, so the caret may go no further than 7.
    EXPECT_EQ(m.ClampCaretPos(12), 7); // just after the typed text
    EXPECT_EQ(m.ClampCaretPos(2), 2);
    m.SetInputText("0123456789", -1, FALSE);
    EXPECT_EQ(m.ClampCaretPos(14), 14);
}

TEST(MaskData, PromptRules)
{
    CGXMaskData m;
    m.SetMask("##");
    m.ResetData();
    EXPECT_FALSE(m.SetPromptChar("ab"));
    EXPECT_TRUE(m.SetPromptChar("*"));
    // A new prompt also replaces the old one in positions that are still empty.
    EXPECT_EQ(Display(m), "**");
    EXPECT_TRUE(m.SetPromptChar(""));
    EXPECT_EQ(Display(m), "__");
    EXPECT_EQ(m.PosToByteOffset(2), 2);
}

TEST(MaskData, DoubleByteCharactersAreOnePosition)
{
    // In code page 932 the byte 0x82 leads a two-byte character. This setting and the double-byte
    // switch outlive the mask object, so both are put back before the test ends.
    GXSetLeadByteCodePage(932);
    CGXMaskData::SetDoubleByteSystem(TRUE);
    CGXMaskData m;
    // A double-byte literal, then two any-character positions.
    m.SetMask("\x82\xa0&&");
    ASSERT_EQ(m.m_astrMask.GetSize(), 3);
    EXPECT_TRUE(m.IsLiteral(0));
    EXPECT_EQ(m.SetInputText("x\x82\xa2", -1, FALSE), 3);
    // The literal takes two bytes and the x one, so position 2 starts at byte 3; the two-byte
    // character there ends at 5.
    EXPECT_EQ(m.PosToByteOffset(2), 3);
    EXPECT_EQ(m.PosToByteOffset(3), 5);
    EXPECT_EQ(m.ByteOffsetToPos(3), 2);
    EXPECT_EQ(m.ByteOffsetToPos(5), 3);
    EXPECT_TRUE(m.SetPromptChar("\x82\xa0"));
    EXPECT_FALSE(m.SetPromptChar("ab"));
    CGXMaskData::SetDoubleByteSystem(FALSE);
    GXSetLeadByteCodePage(0);
    EXPECT_EQ(m.PosToByteOffset(3), 3);
}

} // namespace

}  // namespace mask_test
