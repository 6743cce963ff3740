// The masked edit cell's window-free rules on the phone mask (###) ###-#### (positions: 0 "(",
// 1-3 digits, 4 ")", 5 " ", 6-8 digits, 9 "-", 10-13 digits) and on free text: typing in insert and
// overwrite mode, Backspace and Delete shifting across literals, pasting the shown and the typed
// form, the caret keys, and values shown and read back.
#include <gtest/gtest.h>

#include <afx.h>

#include "CGXMaskData.h"
#include "GXMaskEditRules.h"

namespace masked_rules_test {

using namespace GXMaskEditRules;

namespace {

const char kPhone[] = "(###) ###-####";

// A mask object for a cell with that mask, prompt and maximum length, holding a value.
void Make(CGXMaskData& m, const char* pszMask, const char* pszValue, int nMaxLength = 0, const char* pszPrompt = "")
{
    InitMask(m, pszMask, pszPrompt, nMaxLength);
    m.SetInputText(pszValue, -1, FALSE);
}

CString Shown(const CGXMaskData& m)
{
    CString s;
    m.GetDisplayText(s);
    return s;
}

TEST(MaskRules, TypingInInsertAndOverwriteMode)
{
    struct Case {
        const char* pszMask;
        const char* pszValue;
        int nStart, nEnd;
        char ch;
        BOOL bInsert;
        CharResult result;
        const char* pszShown;
        int nCaret;
    };
    const Case cases[] = {
        {kPhone, "", 1, 1, '5', TRUE, charStored, "(5__) ___-____", 2},
        // The caret before the leading literal types into the first input position.
        {kPhone, "", 0, 0, '5', TRUE, charStored, "(5__) ___-____", 2},
        // A letter at a digit position is refused and changes nothing.
        {kPhone, "012", 3, 3, 'x', TRUE, charRefused, "(012) ___-____", 3},
        // Inserting into a full mask changes nothing; overwriting replaces at the caret.
        {kPhone, "0123456789", 2, 2, '9', TRUE, charFull, "(012) 345-6789", 2},
        {kPhone, "0123456789", 2, 2, '9', FALSE, charStored, "(092) 345-6789", 3},
        // At a literal the character goes to the next input position, the caret past it.
        {kPhone, "012", 4, 4, '3', TRUE, charStored, "(012) 3__-____", 7},
        // No input position left after the caret, or none inside the selection: a beep.
        {kPhone, "0123456789", 14, 14, '1', TRUE, charBeep, "(012) 345-6789", 14},
        {kPhone, "0123456789", 4, 6, '7', TRUE, charBeep, "(012) 345-6789", 4},
        // A selection is replaced: its characters go, the rest shifts back across the literals.
        {kPhone, "0123456789", 1, 4, '7', TRUE, charStored, "(734) 567-89__", 2},
        {kPhone, "0123456789", 1, 4, '7', FALSE, charStored, "(734) 567-89__", 2},
        // A blank empties the position.
        {kPhone, "012", 2, 2, ' ', FALSE, charStored, "(0_2) ___-____", 3},
        // Case-converting positions; a mask character in lower case is a literal.
        {"UL", "", 0, 0, 'a', TRUE, charStored, "A_", 1},
        {"UL", "A", 1, 1, 'B', TRUE, charStored, "Ab", 2},
        {"u#", "", 0, 0, '3', TRUE, charStored, "u3", 2},
        // Free text bounded by the maximum length.
        {"", "ab", 2, 2, 'c', TRUE, charStored, "abc", 3},
        {"", "abc", 3, 3, 'd', TRUE, charBeep, "abc", 3}, // no room left behind the text
        {"", "abc", 1, 1, 'd', TRUE, charFull, "abc", 1},
        {"", "abc", 1, 1, 'x', FALSE, charStored, "axc", 2},
    };
    for (const Case& c : cases) {
        CGXMaskData m;
        Make(m, c.pszMask, c.pszValue, *c.pszMask ? 0 : 3);
        int nCaret = -99;
        const CharResult r = TypeChar(m, c.nStart, c.nEnd, CString(c.ch), c.bInsert, nCaret);
        SCOPED_TRACE(testing::Message() << c.pszMask << " [" << c.pszValue << "] " << c.nStart << "-" << c.nEnd
                                        << " '" << c.ch << "'" << (c.bInsert ? " insert" : " overwrite"));
        EXPECT_EQ(r, c.result);
        EXPECT_STREQ(Shown(m), c.pszShown);
        if (r == charStored) {
            EXPECT_EQ(nCaret, c.nCaret);
        }
    }
}

// A typed character that equals the prompt is a character, kept apart from an empty position: it
// reads back in the value and is not closed up by a deletion in front of it. A blank still empties
// a position, and the prompt is checked against the mask like any character.
TEST(MaskRules, ATypedPromptCharacterIsKeptApartFromAnEmptyPosition)
{
    const struct {
        const char* pszMask;
        const char* pszPrompt;
        const char* pszTyped;
        const char* pszValue;
        const char* pszShown;
    } cases[] = {
        {"####", "0", "1000", "1000", "1000"},
        {"####", "0", "1020", "1020", "1020"},
        {"####", "0", "1 2", "1 2", "1020"},
        {"&&&&&", "", "a_b", "a_b", "a_b__"},
        {"&&&&&", "", "a b", "a b", "a_b__"},
        {"####", "", "1_2", "1", "1___"}, // '_' is no digit: refused
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pszMask << " prompt [" << c.pszPrompt << "] typed [" << c.pszTyped << "]");
        CGXMaskData m;
        Make(m, c.pszMask, "", 0, c.pszPrompt);
        int nCaret = 0;
        for (const char* p = c.pszTyped; *p; p++)
            if (TypeChar(m, nCaret, nCaret, CString(*p), FALSE, nCaret) != charStored)
                break;
        CString sValue;
        m.GetInputText(sValue, 0, -1, TRUE);
        EXPECT_STREQ(sValue, c.pszValue);
        EXPECT_STREQ(Shown(m), c.pszShown);
        // The value loaded again holds the same characters.
        CGXMaskData again;
        Make(again, c.pszMask, c.pszValue, 0, c.pszPrompt);
        CString sAgain;
        again.GetInputText(sAgain, 0, -1, TRUE);
        EXPECT_STREQ(sAgain, c.pszValue);
    }
    // Deleting in front of a typed prompt character moves it up as a character.
    CGXMaskData m;
    Make(m, "####", "1000", 0, "0");
    ASSERT_TRUE(DeleteChar(m, 0));
    CString sValue;
    m.GetInputText(sValue, 0, -1, TRUE);
    EXPECT_STREQ(sValue, "000");
}

TEST(MaskRules, BackspaceAndDeleteShiftAcrossLiterals)
{
    struct Case {
        const char* pszValue;
        bool bBackspace;
        int nStart, nEnd;
        BOOL bChanged;
        const char* pszShown;
        int nCaret; // Backspace only
    };
    const Case cases[] = {
        // Backspace behind a literal deletes the digit before the literal.
        {"0123456789", true, 6, 6, TRUE, "(013) 456-789_", 3},
        {"0123456789", true, 2, 2, TRUE, "(123) 456-789_", 1},
        {"012", true, 1, 1, FALSE, "(012) ___-____", 1}, // nothing before the first input position
        {"0123456789", true, 1, 4, TRUE, "(345) 678-9___", 1},
        {"0123456789", false, 1, 1, TRUE, "(123) 456-789_", 0},
        {"0123456789", false, 3, 3, TRUE, "(013) 456-789_", 0},
        {"0123456789", false, 13, 13, TRUE, "(012) 345-678_", 0},
    };
    for (const Case& c : cases) {
        CGXMaskData m;
        Make(m, kPhone, c.pszValue);
        SCOPED_TRACE(testing::Message() << c.pszValue << (c.bBackspace ? " backspace " : " delete ") << c.nStart);
        int nCaret = -99;
        const BOOL bChanged = c.bBackspace ? Backspace(m, c.nStart, c.nEnd, nCaret) : DeleteChar(m, c.nStart);
        EXPECT_EQ(bChanged, c.bChanged);
        EXPECT_STREQ(Shown(m), c.pszShown);
        if (c.bBackspace && bChanged) {
            EXPECT_EQ(nCaret, c.nCaret);
        }
    }
}

TEST(MaskRules, PasteTakesTheShownOrTheTypedFormAndLeavesTheContentWhenNeitherFits)
{
    struct Case {
        const char* pszValue;
        int nStart, nEnd;
        const char* pszText;
        BOOL bInsert, bInputOnly;
        BOOL bOk;
        const char* pszShown;
        const char* pszMask = kPhone;
        int nMaxLength = 0;
    };
    const Case cases[] = {
        {"", 0, 14, "(012) 345-6789", TRUE, FALSE, TRUE, "(012) 345-6789"},
        {"", 0, 14, "0123456789", TRUE, FALSE, TRUE, "(012) 345-6789"},
        // With the caret before the leading literal (what Home and a fresh cell leave) as well.
        {"", 0, 0, "(012) 345-6789", TRUE, FALSE, TRUE, "(012) 345-6789"},
        {"", 1, 1, "0123456789", TRUE, FALSE, TRUE, "(012) 345-6789"},
        // Behind the literals: the shown form is read from the literals on, or from the caret on.
        {"", 1, 1, "(012) 345-6789", TRUE, FALSE, TRUE, "(012) 345-6789"},
        {"012", 6, 6, "345-6789", TRUE, FALSE, TRUE, "(012) 345-6789"},
        {"012", 6, 6, ") 345-6789", TRUE, FALSE, TRUE, "(012) 345-6789"},
        // Over a full cell, all of it selected, both forms replace the content.
        {"9999999999", 0, 14, "(012) 345-6789", TRUE, FALSE, TRUE, "(012) 345-6789"},
        {"9999999999", 0, 14, "0123456789", TRUE, FALSE, TRUE, "(012) 345-6789"},
        // Texts that fit neither form leave the content as it was, selection included.
        {"555", 0, 14, "abc", TRUE, FALSE, FALSE, "(555) ___-____"},
        {"555", 0, 14, "(0x2) 345-6789", TRUE, FALSE, FALSE, "(555) ___-____"},
        {"0123456789", 1, 1, "9", TRUE, FALSE, FALSE, "(012) 345-6789"}, // full, insert mode
        // The mask's own format holds typed characters only.
        {"", 0, 14, "(012) 345-6789", TRUE, TRUE, FALSE, "(___) ___-____"},
        {"", 0, 14, "0123456789", TRUE, TRUE, TRUE, "(012) 345-6789"},
        // Overwrite mode replaces at the caret.
        {"0123456789", 1, 1, "99", FALSE, FALSE, TRUE, "(992) 345-6789"},
        // An empty text deletes the selection.
        {"0123456789", 6, 9, "", TRUE, FALSE, TRUE, "(012) 678-9___"},
        // Over a selection a paste replaces the selection only, in either mode: what follows it
        // moves up behind the pasted text and is never written over.
        {"0123456789", 1, 3, "9", FALSE, FALSE, TRUE, "(923) 456-789_"},
        {"0123456789", 1, 3, "9", TRUE, FALSE, TRUE, "(923) 456-789_"},
        {"0123456789", 6, 9, "77", FALSE, FALSE, TRUE, "(012) 776-789_"},
        {"abcdef", 0, 3, "XY", FALSE, FALSE, TRUE, "XYdef", ""},
        {"abcdef", 0, 3, "XY", TRUE, FALSE, TRUE, "XYdef", ""},
        {"abcdef", 1, 1, "XY", FALSE, FALSE, TRUE, "aXYdef", ""}, // no selection: written over
        // A text longer than the room left goes in whole or not at all, in either form and mode.
        {"012", 6, 6, "34567890", TRUE, FALSE, FALSE, "(012) ___-____"},
        {"012", 6, 6, "34567890", FALSE, FALSE, FALSE, "(012) ___-____"},
        {"012", 6, 6, "3456789", TRUE, FALSE, TRUE, "(012) 345-6789"},
        {"012", 0, 0, "(012) 345-6789 x", TRUE, FALSE, FALSE, "(012) ___-____"},
        {"ab", 2, 2, "cdefgh", TRUE, FALSE, FALSE, "ab", "", 5},
        {"ab", 2, 2, "cdefgh", FALSE, FALSE, FALSE, "ab", "", 5},
        {"ab", 2, 2, "cde", TRUE, FALSE, TRUE, "abcde", "", 5},
    };
    for (const Case& c : cases) {
        CGXMaskData m;
        Make(m, c.pszMask, c.pszValue, c.nMaxLength);
        SCOPED_TRACE(testing::Message() << "[" << c.pszValue << "] " << c.nStart << "-" << c.nEnd << " paste ["
                                        << c.pszText << "]");
        int nCaret = -99;
        EXPECT_EQ(ReplaceSel(m, c.nStart, c.nEnd, c.pszText, c.bInsert, c.bInputOnly, nCaret), c.bOk);
        EXPECT_STREQ(Shown(m), c.pszShown);
        EXPECT_TRUE(m.IsValid());
    }
}

TEST(MaskRules, CaretKeys)
{
    struct Case {
        const char* pszMask;
        const char* pszValue;
        UINT nKey;
        BOOL bShift;
        int nStart, nEnd;
        KeyAction action;
        int nNewStart, nNewEnd;
    };
    const UINT kHome = 0x24, kEnd = 0x23, kLeft = 0x25, kRight = 0x27;
    const Case cases[] = {
        // Home goes to the first input position, not to the leading literal.
        {kPhone, "012", kHome, FALSE, 7, 7, keySelect, 1, 1},
        {kPhone, "012", kHome, TRUE, 7, 7, keySelect, 0, 7},
        // End goes behind the typed text.
        {kPhone, "012", kEnd, FALSE, 1, 1, keySelect, 4, 4},
        {kPhone, "0123", kEnd, FALSE, 1, 1, keySelect, 7, 7},
        {kPhone, "012", kEnd, TRUE, 2, 2, keySelect, 2, 14},
        // Left and Right skip literals; at the ends of the text they go to the grid, also from
        // the first input position behind a leading literal.
        {kPhone, "0123456789", kLeft, FALSE, 6, 6, keySelect, 3, 3},
        {kPhone, "0123456789", kLeft, FALSE, 1, 1, keyGrid, 1, 1},
        {kPhone, "", kLeft, FALSE, 1, 1, keyGrid, 1, 1},
        {"##-##", "12", kLeft, FALSE, 1, 1, keySelect, 0, 0},
        {kPhone, "0123456789", kLeft, FALSE, 0, 0, keyGrid, 0, 0},
        {kPhone, "0123456789", kLeft, FALSE, 6, 9, keySelect, 6, 6},
        {kPhone, "0123456789", kRight, FALSE, 3, 3, keySelect, 6, 6},
        {kPhone, "0123456789", kRight, FALSE, 13, 13, keySelect, 14, 14},
        {kPhone, "0123456789", kRight, FALSE, 14, 14, keyGrid, 14, 14},
        {"", "abc", kLeft, FALSE, 0, 0, keyGrid, 0, 0},
        {"", "abc", kRight, FALSE, 3, 3, keyGrid, 3, 3},
        {"", "abc", kRight, FALSE, 1, 1, keySelect, 2, 2},
        // Shift with an arrow leaves the selection to the window; the grid's keys go to the grid.
        {kPhone, "012", kLeft, TRUE, 3, 3, keyDefault, 3, 3},
        {kPhone, "012", 0x1B, FALSE, 3, 3, keyGrid, 3, 3},
        {kPhone, "012", 0x09, FALSE, 3, 3, keyGrid, 3, 3},
        {kPhone, "012", 0x0D, FALSE, 3, 3, keyGrid, 3, 3},
        {kPhone, "012", 0x74, FALSE, 3, 3, keyGrid, 3, 3}, // F5
        {kPhone, "012", 'A', FALSE, 3, 3, keyDefault, 3, 3},
    };
    for (const Case& c : cases) {
        CGXMaskData m;
        Make(m, c.pszMask, c.pszValue);
        SCOPED_TRACE(testing::Message() << c.pszMask << " [" << c.pszValue << "] key " << c.nKey << " at " << c.nStart
                                        << "-" << c.nEnd);
        int nNewStart = -99, nNewEnd = -99;
        EXPECT_EQ(NavigateKey(m, c.nKey, c.bShift, c.nStart, c.nEnd, nNewStart, nNewEnd), c.action);
        if (c.action == keySelect) {
            EXPECT_EQ(nNewStart, c.nNewStart);
            EXPECT_EQ(nNewEnd, c.nNewEnd);
        }
    }
}

TEST(MaskRules, ValuesShownAndReadBack)
{
    struct Case {
        const char* pszMask;
        const char* pszPrompt;
        int nMaxLength;
        const char* pszValue;
        BOOL bShowEmpty;
        BOOL bOk;
        const char* pszShown;
    };
    const Case shown[] = {
        {kPhone, "", 0, "0123456789", FALSE, TRUE, "(012) 345-6789"},
        {kPhone, "", 0, "01234", FALSE, TRUE, "(012) 34_-____"},
        {kPhone, "*", 0, "01234", FALSE, TRUE, "(012) 34*-****"},
        {kPhone, "", 0, "", FALSE, TRUE, ""},
        {kPhone, "", 0, "", TRUE, TRUE, "(___) ___-____"},
        {"##-##", "", 0, "0123", FALSE, TRUE, "01-23"},
        {"\\##", "", 0, "7", FALSE, TRUE, "#7"},
        {"", "", 0, "free text", FALSE, TRUE, "free text"},
        // A value that does not fit is shown as it is stored, and said not to fit.
        {"####", "", 0, "12ab", FALSE, FALSE, "12ab"},
        {kPhone, "", 0, "01234567890", FALSE, FALSE, "01234567890"},
        {kPhone, "", 0, "(012) 345-6789", FALSE, FALSE, "(012) 345-6789"},
        {"", "", 3, "abcd", FALSE, FALSE, "abcd"},
    };
    for (const Case& c : shown) {
        CGXMaskData m;
        InitMask(m, c.pszMask, c.pszPrompt, c.nMaxLength);
        CString s = "stale";
        SCOPED_TRACE(testing::Message() << c.pszMask << " value [" << c.pszValue << "]");
        EXPECT_EQ(FormatValue(m, c.pszValue, c.bShowEmpty, s), c.bOk);
        EXPECT_STREQ(s, c.pszShown);
    }

    struct Back {
        const char* pszMask;
        int nMaxLength;
        const char* pszText;
        const char* pszValue;
    };
    const Back back[] = {
        {kPhone, 0, "(012) 345-6789", "0123456789"},
        {kPhone, 0, "0123456789", "0123456789"},
        {kPhone, 0, "(012) 34_-____", "01234"},
        {kPhone, 0, "01234", "01234"},
        {"UL", 0, "ab", "Ab"},
        // Free text is cut to the cell's maximum length.
        {"", 3, "abcd", "abc"},
        {"", 0, "abcd", "abcd"},
    };
    for (const Back& b : back) {
        CGXMaskData m;
        InitMask(m, b.pszMask, "", b.nMaxLength);
        CString s = b.pszText;
        SCOPED_TRACE(testing::Message() << b.pszMask << " text [" << b.pszText << "]");
        EXPECT_TRUE(TextToValue(m, s));
        EXPECT_STREQ(s, b.pszValue);
    }
}

TEST(MaskRules, InitMaskKeepsThePreviousPromptForALongOneAndCopiesTypedCharacters)
{
    CGXMaskData m;
    InitMask(m, kPhone, "*", 0);
    InitMask(m, kPhone, "ab", 0); // refused: more than one character
    EXPECT_STREQ(m.GetPromptChar(), "*");
    InitMask(m, kPhone, "", 0);
    EXPECT_STREQ(m.GetPromptChar(), "_");
    EXPECT_STREQ(Shown(m), "(___) ___-____"); // a fresh mask shows its prompts

    m.SetInputText("0123456789", -1, FALSE);
    EXPECT_STREQ(InputTextOf(m, 0, 14), "0123456789");
    EXPECT_STREQ(InputTextOf(m, 2, 8), "1234"); // literals left out
    EXPECT_STREQ(InputTextOf(m, 14, 0), "0123456789"); // a reversed selection
    EXPECT_STREQ(InputTextOf(m, 4, 6), "");
}

} // namespace

}  // namespace masked_rules_test
