// The currency edit's editing rules without a window. States are written as text with the caret
// as '|' and a selection as [ ], e.g. "$1[2.3]4": each case types keys into such a state and
// compares the state that follows, so the caret's place is checked with every edit.
#include <gtest/gtest.h>

#include <string>

#include "GXCurrencyEditModel.h"

namespace currency_edit_model_test {

namespace {

// Builds the model's state from a marked text (the text must be the format's rendering).
void Load(GXCurrencyEditModel& m, const std::string& marked)
{
    std::string text;
    int nCaret = -1, nSelStart = -1, nSelEnd = -1;
    for (char ch : marked) {
        if (ch == '|')
            nCaret = (int)text.size();
        else if (ch == '[')
            nSelStart = (int)text.size();
        else if (ch == ']')
            nSelEnd = (int)text.size();
        else
            text += ch;
    }
    ASSERT_TRUE(m.SetText(text.c_str())) << marked;
    ASSERT_EQ(std::string((LPCTSTR)m.GetText()), text) << "not the format's rendering: " << marked;
    if (nSelStart >= 0)
        ASSERT_TRUE(m.SetSel(nSelStart, nSelEnd));
    else
        m.MoveCaret(nCaret >= 0 ? nCaret : (int)text.size(), FALSE);
}

std::string Show(const GXCurrencyEditModel& m)
{
    std::string s((LPCTSTR)m.GetText());
    if (m.HasSelection()) {
        int a = 0, b = 0;
        m.GetSelRange(a, b);
        s.insert((size_t)b, "]");
        s.insert((size_t)a, "[");
        return s;
    }
    s.insert((size_t)m.GetCaret(), "|");
    return s;
}

// Keys: digits and '-', '.' and ',' are typed; K the keypad's decimal key, D Delete, B Backspace,
// O overwrite mode, S fraction shift-in, U undo, F Space (the sign flips), A select all and N select
// nothing (as the window does when it takes the focus and when it loses it).
void Keys(GXCurrencyEditModel& m, const char* keys)
{
    for (const char* p = keys; *p; p++) {
        switch (*p) {
        case 'D': m.DeleteChar(); break;
        case 'B': m.Backspace(); break;
        case 'O': m.ToggleOverwrite(); break;
        case 'S': m.m_bFractionShiftIn = TRUE; break;
        case 'U': m.Undo(); break;
        case 'A': m.SetSel(0, -1); break;
        case 'N': m.SetSel(-1, 0); break;
        case 'F': m.FlipSign(); break;
        case 'K': m.TypeDecimalKey(); break;
        default: m.TypeChar(*p); break;
        }
    }
}

struct EditCase {
    const char* before;
    const char* keys;
    const char* after;
};

void RunCases(const EditCase* cases, size_t n, const CGXBCurrencyFormat& format)
{
    for (size_t i = 0; i < n; i++) {
        GXCurrencyEditModel m;
        m.SetFormat(format);
        Load(m, cases[i].before);
        Keys(m, cases[i].keys);
        EXPECT_EQ(Show(m), cases[i].after) << cases[i].before << " + " << cases[i].keys;
    }
}

TEST(CurrencyEditModel, KeysEditTheFormattedAmountAndKeepTheCaretByDigits)
{
    const EditCase cases[] = {
        // Typing into the fraction overwrites it and keeps its length.
        {"$0.|00", "5", "$0.5|0"},
        {"$0.|00", "57", "$0.57|"},
        {"$0.|00", "578", "$0.57|"},
        {"$12|.34", "9", "$129|.34"},
        {"$0|.00", "5", "$5|.00"},          // the leading zero goes, the caret stays at the separator
        {"$1,23|4.50", "9", "$12,39|4.50"},   // regrouped, the caret still before the 4
        {"|$12.34", "5", "$125|.34"},         // outside the number the caret first goes to the separator
        {"$12.34|", "9", "$12.34|"},          // behind the fraction nothing enters...
        {"$12.34|", "S9", "$12.49|"},         // ...unless it shifts in from the right
        {"$12.34|", "S987", "$12.87|"},
        // Delete: integer digits go, fraction digits become 0, separators are skipped.
        {"$12.|34", "D", "$12.|04"},
        {"$12.|34", "DD", "$12.|04"},
        {"$1,|234.50", "D", "$1|34.50"},
        {"$1|,234.50", "D", "$1|34.50"},
        {"$12.34|", "D", "$12.34|"},
        {"$5|.00", "D", "$5.|00"},            // the separator is skipped: its fraction digit is already 0
        {"|$5.00", "D", "$0|.00"},            // an amount of zero puts the caret at the separator
        {"($12.3|4)", "D", "($12.3|0)"},
        // Backspace.
        {"|$12.34", "B", "|$12.34"},
        {"$|12.34", "B", "$|12.34"},
        {"$1,234|.50", "B", "$123|.50"},
        // In the fraction the caret steps back onto the digit made 0, so the digit typed next
        // replaces it ("1.25", Backspace, 7 is 1.27; it stayed behind the fraction, where nothing
        // can be typed, and 1.20 was stored).
        {"$12.34|", "B", "$12.3|0"},
        {"$1.25|", "B7", "$1.27|"},
        {"$12.3|0", "BB45", "$145|.00"},   // over the separator: the integer digit before it
        {"$0.5|0", "B7", "$0.7|0"},        // an amount of 0 keeps the caret in the fraction
        {"$0.|50", "D7", "$0.7|0"},
        {"$12.|34", "B", "$1|.34"},           // over the separator: the integer digit before it
        {"$5|.00", "B", "$0|.00"},
        // The sign and the separator.
        {"$12.|34", "-", "($12.|34)"},
        {"$12.|34", "--", "$12.|34"},
        {"[$12.34]", "-", "[($12.34)]"},      // everything selected: negative, and stays so
        {"[$12.34]", "--", "[($12.34)]"},
        {"$[12.34]", "-", "($12.34|)"},       // the number alone selected: the sign flips
        {"|$12.34", ".", "$12.|34"},
        {"$[12].34", ".", "$12.|34"},
        // A selection is replaced.
        {"[$12.34]", "7", "$7|.00"},
        {"$1[2.3]4", "7", "$17|4.00"},
        {"$1[2.3]4", "D", "$1|4.00"},
        {"$1[2.3]4", "B", "$1|4.00"},
        {"[$12.34]", "D", "$0|.00"},
        // Overwrite mode steps over separators and replaces the digit under the caret.
        {"$1|,234.50", "O9", "$1,9|34.50"},
        {"$12|.34", "O9", "$12.9|4"},
        {"$1|2.34", "O9", "$19|.34"},
        {"$12|.34", "O99", "$12.99|"},
        // Undo toggles between two states.
        {"$0.|00", "5U", "$0.|00"},
        {"$0.|00", "5UU", "$0.5|0"},
        {"$12.34", "U", "$12.34|"},           // nothing to undo
    };
    RunCases(cases, sizeof(cases) / sizeof(cases[0]), CGXBCurrencyFormat());
}

// A minus or the decimal separator typed over the whole amount (as the first key on a cell is)
// starts the new amount: the digits after a minus build a negative one, a separator starts 0 with
// the caret in its fraction. More digits than a double keeps are refused.
TEST(CurrencyEditModel, ASignOrSeparatorTypedFirstStartsTheNewAmount)
{
    const EditCase cases[] = {
        {"[$12.34]", "-12", "($12|.00)"},
        {"[$0.00]", "-12", "($12|.00)"},
        {"[$12.34]", "--1", "($1|.00)"},       // still all selected and negative
        {"[$12.34]", "-NA12", "($12|.00)"},    // the window lost the focus and took it back
        {"[$12.34]", "FF", "[$12.34]"},        // Space flips also what is all selected...
        {"[$12.34]", "F1", "$1|.00"},          // ...and digits typed over it replace the amount
        {"[$12.34]", ".5", "$0.5|0"},
        {"[$12.34]", "-.5", "($0.5|0)"},
        {"[($12.34)]", "7", "$7|.00"},         // a digit alone replaces the sign too
        {"$[12.34]", "-1", "($12.34|)"},       // the number alone selected: the sign flips, no more
        {"$1[2].34", ".5", "$12.5|4"},         // a part selected: the caret goes behind the separator
        {"$9,999,999,999,999|.00", "9", "$9,999,999,999,999|.00"},
        {"[$12.34]", "9999999999999999", "$9,999,999,999,999|.00"},
        {"$9,999,999,999,99|9.00", "D9", "$9,999,999,999,999|.00"}, // room again after a deletion
        // An amount of more digits than typing takes (set by program) can still be cut down.
        {"$10,000,000,000,000,000|.00", "B", "$1,000,000,000,000,000|.00"},
        {"$10,000,000,000,000,000|.00", "BB", "$100,000,000,000,000|.00"},
        {"$12,345,678,901,234.5|6", "B", "$12,345,678,901,234.|06"},
    };
    RunCases(cases, sizeof(cases) / sizeof(cases[0]), CGXBCurrencyFormat());
}

// A format whose amounts would not read back is refused: the edit keeps its format and its text.
TEST(CurrencyEditModel, AFormatThatDoesNotReadBackIsRefused)
{
    GXCurrencyEditModel m;
    Load(m, "$12.3|4");
    CGXBCurrencyFormat digitSymbol;
    digitSymbol.m_strCurrencySymbol = "1";
    ASSERT_FALSE(digitSymbol.IsReadable());
    EXPECT_FALSE(m.SetFormat(digitSymbol));
    EXPECT_EQ(std::string((LPCTSTR)m.GetFormat().m_strCurrencySymbol), "$");
    EXPECT_EQ(Show(m), "$12.3|4");
    CGXBCurrencyFormat euro;
    euro.m_strCurrencySymbol = "EUR";
    EXPECT_TRUE(m.SetFormat(euro));
    EXPECT_EQ(std::string((LPCTSTR)m.GetText()), "EUR12.34");
}

TEST(CurrencyEditModel, OtherFormatsKeepTheirShape)
{
    CGXBCurrencyFormat euro;
    euro.m_strCurrencySymbol = "EUR";
    euro.m_iPositivePattern = 3;   // 1 $
    euro.m_iNegativePattern = 8;   // -1 $
    euro.m_cThousandSeparator = '.';
    euro.m_cDecimalSeparator = ',';
    const EditCase euroCases[] = {
        {"1.23|4,50 EUR", "9", "12.39|4,50 EUR"},
        {"0,|00 EUR", "5", "0,5|0 EUR"},
        {"12,|34 EUR", "-", "-12,|34 EUR"},
        {"12,34 EUR|", "9", "129|,34 EUR"},   // outside the number: typed before the separator
        {"|12,34 EUR", ",", "12,|34 EUR"},
    };
    RunCases(euroCases, sizeof(euroCases) / sizeof(euroCases[0]), euro);

    // In a decimal-comma amount the keypad's decimal key is the comma, and a '.' (the other habit's
    // separator, here the grouping) is refused with a beep: taken as nothing, "12.5" was 125.
    const struct {
        const char* before;
        const char* keys;
        const char* after;
        BOOL bBeep;
    } separatorCases[] = {
        {"[0,00 EUR]", "12K5", "12,5|0 EUR", FALSE},
        {"[0,00 EUR]", "12,5", "12,5|0 EUR", FALSE},
        {"[0,00 EUR]", "12.5", "125|,00 EUR", TRUE},
        {"12|,34 EUR", "K7", "12,7|4 EUR", FALSE},
    };
    for (const auto& c : separatorCases) {
        GXCurrencyEditModel m;
        m.SetFormat(euro);
        Load(m, c.before);
        BOOL bBeep = FALSE;
        for (const char* k = c.keys; *k; k++) {
            Keys(m, std::string(1, *k).c_str());
            bBeep = m.TakeBeep() || bBeep;
        }
        EXPECT_EQ(Show(m), c.after) << c.before << " + " << c.keys;
        EXPECT_EQ(bBeep, c.bBeep) << c.before << " + " << c.keys;
    }

    CGXBCurrencyFormat filled;
    filled.m_iIntegerWidth = 5;
    filled.SetFillCharacter('0');
    const EditCase filledCases[] = {
        {"$00012|.00", "3", "$00123|.00"},   // the fill zeros are no place to count from
        {"$00012|.00", "B", "$00001|.00"},
        {"$0001|2.00", "D", "$00001|.00"},
    };
    RunCases(filledCases, sizeof(filledCases) / sizeof(filledCases[0]), filled);

    CGXBCurrencyFormat whole;
    whole.m_iFractionalDigits = 0;
    const EditCase wholeCases[] = {
        {"$12|", "3", "$123|"},
        {"$1|2", "D", "$1|"},
        {"$5|", "B", "$0|"},
        {"$1,234|", ".", "$1,234|"},
        // Digits typed behind the separator of an amount without fraction are dropped ("12.5"
        // stored 125, "1500.00" 150000).
        {"[$7]", "12.5", "$12|"},
        {"[$7]", "1500.00", "$1,500|"},
        {"[$7]", ".5", "$0|"},
        {"$12|", ".5B3", "$13|"},         // Backspace leaves the place behind the separator
    };
    RunCases(wholeCases, sizeof(wholeCases) / sizeof(wholeCases[0]), whole);

    CGXBCurrencyFormat narrow;
    narrow.m_iIntegerWidth = 3;
    const EditCase narrowCases[] = {
        {"$123|.00", "4", "$123|.00"},   // the width keeps the leading digits: typing on adds nothing
        {"$ 12|.00", "4", "$124|.00"},  // the blank fill gives way to the digit
    };
    RunCases(narrowCases, sizeof(narrowCases) / sizeof(narrowCases[0]), narrow);
}

TEST(CurrencyEditModel, EmptyTextAndReadOnlyEditNothingOrStartAnAmount)
{
    GXCurrencyEditModel m;
    EXPECT_TRUE(m.GetText().IsEmpty());
    EXPECT_TRUE(m.TypeChar('7'));
    EXPECT_EQ(Show(m), "$7|.00");
    // A separator into no amount starts one in its fraction.
    GXCurrencyEditModel sep;
    EXPECT_TRUE(sep.TypeChar('.'));
    EXPECT_TRUE(sep.TypeChar('5'));
    EXPECT_EQ(Show(sep), "$0.5|0");
    // A text that is no amount stays until an amount is typed over it.
    GXCurrencyEditModel unread;
    unread.SetUnreadText("12abc");
    unread.SetSel(0, -1);
    EXPECT_FALSE(unread.ToggleSign());
    unread.MoveCaret(2, FALSE);
    EXPECT_FALSE(unread.DeleteChar());
    EXPECT_FALSE(unread.Backspace());
    EXPECT_EQ(Show(unread), "12|abc");
    EXPECT_FALSE(unread.IsAmount());
    EXPECT_TRUE(unread.TypeChar('4'));
    EXPECT_EQ(Show(unread), "$4|.00");
    EXPECT_TRUE(unread.IsAmount());
    // Undo brings the text that is no amount back as such (leaving stores it, not the 4 typed over
    // it), and redo the amount.
    EXPECT_TRUE(unread.Undo());
    EXPECT_EQ(std::string((LPCTSTR)unread.GetText()), "12abc");
    EXPECT_FALSE(unread.IsAmount());
    EXPECT_TRUE(unread.Undo());
    EXPECT_EQ(std::string((LPCTSTR)unread.GetText()), "$4.00");
    EXPECT_TRUE(unread.IsAmount());

    // An empty value shows 0: a 0 typed over it is a change, and undo makes it empty again.
    GXCurrencyEditModel empty;
    empty.SetEmpty();
    empty.SetSel(0, -1);
    EXPECT_TRUE(empty.TypeChar('0'));
    EXPECT_FALSE(empty.IsEmpty());
    EXPECT_EQ(Show(empty), "$0|.00");
    EXPECT_TRUE(empty.Undo());
    EXPECT_TRUE(empty.IsEmpty());
    // Deleting nothing from nothing leaves it empty: Backspace or Delete, over the whole text, at
    // its start or at its end.
    for (BOOL bDelete : {FALSE, TRUE})
        for (int nCaret : {-1, 0, 5}) {
            SCOPED_TRACE(::testing::Message() << (bDelete ? "Delete" : "Backspace") << " at " << nCaret);
            GXCurrencyEditModel emptyAgain;
            emptyAgain.SetEmpty();
            if (nCaret < 0)
                emptyAgain.SetSel(0, -1);
            else
                emptyAgain.MoveCaret(nCaret, FALSE);
            EXPECT_FALSE(bDelete ? emptyAgain.DeleteChar() : emptyAgain.Backspace());
            EXPECT_TRUE(emptyAgain.IsEmpty());
        }

    GXCurrencyEditModel ro;
    Load(ro, "$1[2.3]4");
    ro.m_bReadOnly = TRUE;
    EXPECT_FALSE(ro.TypeChar('5'));
    EXPECT_FALSE(ro.DeleteChar());
    EXPECT_FALSE(ro.Backspace());
    EXPECT_FALSE(ro.ToggleSign());
    EXPECT_FALSE(ro.Paste("99"));
    EXPECT_FALSE(ro.Clear());
    EXPECT_EQ(Show(ro), "$1[2.3]4");
}

// An amount read from a text (a calculator result, a paste over the whole amount, a text set) is
// the amount shown, rounded to the fraction digits from the text's own digits: the calculator
// opened again starts with it. It kept the digits the cell did not show (a result 1.25 in a cell
// without fraction digits showed 1, and the calculator reopened on 1.25, so + 0.25 gave 2).
TEST(CurrencyEditModel, AnAmountReadFromATextIsTheAmountShown)
{
    const struct {
        int nFraction;
        char way; // R a calculator result or replacement, P a paste over the whole amount, S a text set
        const char* text;
        double value;
        const char* shown;
    } cases[] = {
        {0, 'R', "1.25", 1.0, "$1"},           {0, 'R', "-2.5", -3.0, "($3)"},
        {1, 'R', "7.55", 7.6, "$7.6"},         {2, 'R', "0.333333333333333", 0.33, "$0.33"},
        {2, 'P', "1.239", 1.24, "$1.24"},      {2, 'P', "1.2349999999999999", 1.23, "$1.23"},
        {3, 'P', "-$1,234.56789", -1234.568, "($1,234.568)"},
        {2, 'S', "2.675", 2.68, "$2.68"},      {4, 'S', "0.00005", 0.0001, "$0.0001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.way << " \"" << c.text << "\" with " << c.nFraction << " digits");
        GXCurrencyEditModel m;
        CGXBCurrencyFormat f;
        f.m_iFractionalDigits = c.nFraction;
        m.SetFormat(f);
        m.SetValue(5.0);
        m.SetSel(0, -1);
        EXPECT_TRUE(c.way == 'R' ? m.ReplaceText(c.text) : c.way == 'P' ? m.Paste(c.text) : m.SetText(c.text));
        EXPECT_EQ(std::string((LPCTSTR)m.GetText()), c.shown);
        EXPECT_EQ(m.GetValue(), c.value);
    }
}

// A text that is an amount of its own (a decimal separator, a sign or the symbol in it) is the
// amount pasted wherever the caret is; bare digits go in at the caret. The separator was dropped
// and the fraction's digits joined the whole number: an amount cut and pasted back was a hundred
// times as much.
TEST(CurrencyEditModel, PasteTakesDigitsUnlessTheTextIsAnAmountOrTheWholeNumberIsSelected)
{
    struct Case {
        const char* before;
        const char* clip;
        const char* after;
    };
    const Case cases[] = {
        {"$1,[23]4.50", "ab1.2x5", "$11,25|4.50"}, // only the digits 1, 2 and 5 go in
        {"$12.|34", "x9y", "$12.9|4"},
        {"[$1.00]", "($2,000.5)", "($2,000|.50)"}, // over the whole number the text is parsed
        {"$[1.00]", "-7", "($7|.00)"},
        {"[$1.00]", "no amount", "[$1.00]"},     // and refused when it is no amount
        {"[$1.00]", "1,5", "[$1.00]"},           // or its grouping is not the format's
        {"[$1.00]", "12,34,5", "[$1.00]"},
        {"[$1.00]", "12,345", "$12,345|.00"},
        {"$12.|34", "", "$12.|34"},
        {"$0|.00", "$3,185.12", "$3,185|.12"},   // cut and pasted back
        {"$0|.00", "($3,185.12)", "($3,185|.12)"},
        {"$5|.00", "1,234.56", "$1,234|.56"},
        {"$12.|34", "0.5", "$0|.50"},
        {"$1,[234].50", "9.99", "$9|.99"},
        {"$0|.00", "-7", "($7|.00)"},
        {"$5|.00", "1,234", "$51,234|.00"},       // bare digits, grouped or not, go in at the caret
        {"$5|.00", "1,5.5", "$5,155|.00"},        // no amount: its digits
    };
    for (const Case& c : cases) {
        GXCurrencyEditModel m;
        Load(m, c.before);
        m.Paste(c.clip);
        EXPECT_EQ(Show(m), c.after) << c.before << " + " << c.clip;
    }
}

TEST(CurrencyEditModel, SelectionEndsAndCaretMoves)
{
    GXCurrencyEditModel m;
    Load(m, "$1,234.50|");
    ASSERT_TRUE(m.SetSel(0, -1));
    int a = 0, b = 0;
    m.GetSel(a, b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 9);
    EXPECT_EQ(m.GetCaret(), 9);
    EXPECT_EQ(std::string((LPCTSTR)m.GetSelectedText()), "$1,234.50");
    EXPECT_FALSE(m.SetSel(2, 10)); // past the end: refused, nothing changes
    EXPECT_FALSE(m.SetSel(-2, 3));
    m.GetSel(a, b);
    EXPECT_EQ(b, 9);
    EXPECT_TRUE(m.SetSel(-1, 0));
    EXPECT_FALSE(m.HasSelection());
    EXPECT_TRUE(m.SetSel(5, 2)); // backwards: caret at the end given
    EXPECT_EQ(m.GetCaret(), 2);
    EXPECT_EQ(std::string((LPCTSTR)m.GetSelectedText()), ",23");

    m.MoveCaret(4, FALSE);
    m.MoveCaret(6, TRUE);
    m.MoveCaret(7, TRUE);
    EXPECT_EQ(Show(m), "$1,2[34.]50");
    m.MoveCaret(3, TRUE); // back over the anchor
    EXPECT_EQ(Show(m), "$1,[2]34.50");
    m.MoveCaret(99, FALSE);
    EXPECT_EQ(Show(m), "$1,234.50|");
}

TEST(CurrencyEditModel, ContextMenuGreysWhatCannotBeDone)
{
    struct Case {
        const char* state; // "" for the window's empty text
        BOOL bReadOnly;
        const char* clip;  // NULL: no text on the clipboard
        GXCurrencyMenuState expected;
    };
    const Case cases[] = {
        {"", TRUE, "12", {FALSE, FALSE, FALSE, FALSE, FALSE, FALSE}},
        {"", FALSE, NULL, {FALSE, FALSE, FALSE, FALSE, FALSE, FALSE}},
        {"", FALSE, "12", {FALSE, FALSE, FALSE, TRUE, FALSE, FALSE}},
        {"$12.|34", FALSE, "abc", {FALSE, FALSE, FALSE, FALSE, FALSE, TRUE}}, // no amount to paste
        {"$[12].34", FALSE, "$5.00", {FALSE, TRUE, TRUE, TRUE, TRUE, TRUE}},
        {"$[12].34", TRUE, "$5.00", {FALSE, FALSE, TRUE, FALSE, FALSE, TRUE}},
    };
    for (const Case& c : cases) {
        GXCurrencyEditModel m;
        if (c.state[0] != 0)
            Load(m, c.state);
        m.m_bReadOnly = c.bReadOnly;
        const GXCurrencyMenuState st = m.GetMenuState(c.clip);
        EXPECT_EQ(st.bUndo, c.expected.bUndo) << c.state;
        EXPECT_EQ(st.bCut, c.expected.bCut) << c.state;
        EXPECT_EQ(st.bCopy, c.expected.bCopy) << c.state;
        EXPECT_EQ(st.bPaste, c.expected.bPaste) << c.state << " clip " << (c.clip ? c.clip : "none");
        EXPECT_EQ(st.bDelete, c.expected.bDelete) << c.state;
        EXPECT_EQ(st.bSelectAll, c.expected.bSelectAll) << c.state;
    }
    GXCurrencyEditModel m;
    Load(m, "$0.|00");
    m.TypeChar('5');
    EXPECT_TRUE(m.GetMenuState(NULL).bUndo);
    m.m_bReadOnly = TRUE;
    EXPECT_FALSE(m.GetMenuState(NULL).bUndo);
}

} // namespace

}  // namespace currency_edit_model_test
