// Currency amounts to text and back.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CGXBCurrencyFormat.h"

namespace currency_test {

namespace {

std::string Fmt(const CGXBCurrencyFormat& f, double v, BOOL neg = FALSE)
{
    CString s;
    f.FormatValue(v, s, neg);
    return std::string(s);
}

TEST(CurrencyFormat, FormatTable)
{
    struct Case {
        double v;
        BOOL neg;
        int pos, negRow, width;
        char fill;
        BOOL fillFirst, keep, lead;
        int digits;
        const char* grouping;
        const char* expect;
    } cases[] = {
        {1234.5, FALSE, 0, 0, -1, ' ', FALSE, FALSE, TRUE, 2, "3;0", "$1,234.50"},
        {1234.5, TRUE, 0, 0, -1, ' ', FALSE, FALSE, TRUE, 2, "3;0", "($1,234.50)"},
        {1234.5, TRUE, 0, 8, -1, ' ', FALSE, FALSE, TRUE, 2, "3;0", "-1,234.50 $"},
        {0.5, FALSE, 0, 0, -1, ' ', FALSE, FALSE, FALSE, 2, "3;0", "$.50"},
        {0.5, FALSE, 0, 0, -1, ' ', FALSE, FALSE, TRUE, 2, "3;0", "$0.50"},
        {12, FALSE, 0, 0, 5, '0', TRUE, FALSE, TRUE, 2, "3;0", "$00,012.00"},
        {12, FALSE, 0, 0, 5, '0', FALSE, FALSE, TRUE, 2, "3;0", "$00012.00"},
        {12345.67, FALSE, 0, 0, 3, ' ', FALSE, FALSE, TRUE, 2, "3;0", "$123.67"},
        {12345.67, FALSE, 0, 0, 3, ' ', FALSE, TRUE, TRUE, 2, "3;0", "$345.67"},
        {1234567, FALSE, 3, 0, -1, ' ', FALSE, FALSE, TRUE, 0, "0;0", "1234567 $"},
        {1234567, FALSE, 1, 0, -1, ' ', FALSE, FALSE, TRUE, 0, "x", "1234567$"},
        {1234567, FALSE, 2, 0, -1, ' ', FALSE, FALSE, TRUE, 1, "2;0", "$ 1,23,45,67.0"},
        // Rows outside their tables count as row 0; digits are taken within 0..9; a negative width
        // other than -1 means no fixed width.
        {1234.5, FALSE, 4, 0, -7, ' ', FALSE, FALSE, TRUE, -3, "3;0", "$1,235"},
        {1.5, TRUE, 0, 99, -1, ' ', FALSE, FALSE, TRUE, 40, "3;0", "($1.500000000)"},
        // A negative magnitude carries its sign.
        {-2, FALSE, 0, 1, -1, ' ', FALSE, FALSE, TRUE, 2, "3;0", "-$2.00"},
        // Without a fraction the leading zero is the whole number: it stays.
        {0, FALSE, 0, 0, -1, ' ', FALSE, FALSE, FALSE, 0, "3;0", "$0"},
        {0.4, TRUE, 0, 0, -1, ' ', FALSE, FALSE, FALSE, 0, "3;0", "($0)"},
        {0, FALSE, 0, 0, -1, ' ', FALSE, FALSE, FALSE, 2, "3;0", "$.00"},
    };
    for (const Case& c : cases) {
        CGXBCurrencyFormat f;
        f.m_iPositivePattern = c.pos;
        f.m_iNegativePattern = c.negRow;
        f.m_iIntegerWidth = c.width;
        f.m_cFillCharacter = c.fill;
        f.m_bFillBeforeGrouping = c.fillFirst;
        f.m_bKeepIntegerOverflow = c.keep;
        f.m_bLeadingZero = c.lead;
        f.m_iFractionalDigits = c.digits;
        f.m_strGrouping = c.grouping;
        EXPECT_EQ(Fmt(f, c.v, c.neg), c.expect) << c.expect;
        // What is shown reads back (undo and the edit window read it).
        double d = -1;
        BOOL bNegative = FALSE;
        EXPECT_TRUE(f.ParseValue(c.expect, d, bNegative)) << c.expect;
    }
    CGXBCurrencyFormat none;
    none.m_cThousandSeparator = 0;
    EXPECT_EQ(Fmt(none, 1234567.891), "$1234567.89");
}

// A text is an amount only when all of it reads as one in the format; anything else is refused,
// never read as the last number in it.
TEST(CurrencyFormat, ParseTable)
{
    struct Case {
        const char* text;
        BOOL ok;
        double v;
        BOOL neg;
    } cases[] = {
        {"($1,234.50)", TRUE, 1234.5, TRUE}, {"1,234.50-", TRUE, 1234.5, TRUE}, {"", TRUE, 0, FALSE},
        {"  -$ 7  ", TRUE, 7, TRUE},         {"$-5", TRUE, 5, TRUE},           {"1234.5", TRUE, 1234.5, FALSE},
        {"12.", TRUE, 12, FALSE},            {".5", TRUE, 0.5, FALSE},         {"7 $", TRUE, 7, FALSE},
        {"1,234", TRUE, 1234, FALSE},        {"($1,234.50", FALSE, 0, FALSE},  {"$1)", FALSE, 0, FALSE},
        {"$.", FALSE, 0, FALSE},             {"12a.5", FALSE, 0, FALSE},       {"$1,2x3", FALSE, 0, FALSE},
        {"12 345.67", FALSE, 0, FALSE},      {"1 234,50", FALSE, 0, FALSE},    {"Total 2 of 500", FALSE, 0, FALSE},
        {"5-3", FALSE, 0, FALSE},            {"1.2.3", FALSE, 0, FALSE},       {"1e5", FALSE, 0, FALSE},
        {"$$5", FALSE, 0, FALSE},            {"--5", FALSE, 0, FALSE},         {"-($5)", FALSE, 0, FALSE},
        {")5(", FALSE, 0, FALSE},            {"5 EUR", FALSE, 0, FALSE},       {"abc", FALSE, 0, FALSE},
    };
    CGXBCurrencyFormat f;
    for (const Case& c : cases) {
        double v = -1;
        BOOL neg = 2;
        EXPECT_EQ(f.ParseValue(c.text, v, neg), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.v) << c.text;
            EXPECT_EQ(neg, c.neg) << c.text;
        }
    }
}

// Whatever a format shows, it reads back: every sign pattern, a symbol of several letters, swapped
// separators, fill before and after grouping.
TEST(CurrencyFormat, EveryShownAmountReadsBack)
{
    struct Variant {
        const char* name;
        const char* symbol;
        char thousands, decimal, fill;
        int width;
        BOOL fillFirst;
    } variants[] = {
        {"plain", "$", ',', '.', ' ', -1, FALSE},   {"euro", "EUR", '.', ',', ' ', -1, FALSE},
        {"no symbol", "", ',', '.', ' ', -1, FALSE}, {"star fill", "$", ',', '.', '*', 7, FALSE},
        {"grouped fill", "kr", ',', '.', '*', 7, TRUE}, {"zero fill", "$", ',', '.', '0', 6, TRUE},
    };
    for (const Variant& var : variants)
        for (int row = 0; row < CGXBCurrencyFormat::nNegativePatterns; row++)
            for (double v : {0.0, 0.5, 12.0, 1234.5, 98765.25}) {
                CGXBCurrencyFormat f;
                f.m_strCurrencySymbol = var.symbol;
                f.m_cThousandSeparator = var.thousands;
                f.m_cDecimalSeparator = var.decimal;
                f.m_cFillCharacter = var.fill;
                f.m_iIntegerWidth = var.width;
                f.m_bFillBeforeGrouping = var.fillFirst;
                f.m_iNegativePattern = row;
                f.m_iPositivePattern = row % CGXBCurrencyFormat::nPositivePatterns;
                for (BOOL bNeg : {FALSE, TRUE}) {
                    const std::string shown = Fmt(f, v, bNeg);
                    double back = -1;
                    BOOL neg = 2;
                    ASSERT_TRUE(f.ParseValue(shown.c_str(), back, neg)) << var.name << " row " << row << ": " << shown;
                    EXPECT_DOUBLE_EQ(back, v) << var.name << ": " << shown;
                    EXPECT_EQ(neg, bNeg) << var.name << ": " << shown;
                }
            }
}

TEST(CurrencyFormat, FindNumberAndSeparators)
{
    CGXBCurrencyFormat f;
    int a, b;
    EXPECT_TRUE(f.FindNumber(" 1,234.56 ", a, b));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 8);
    EXPECT_TRUE(f.FindNumber("1.2.3", a, b));
    EXPECT_EQ(a, 2);
    EXPECT_FALSE(f.FindNumber("$ -", a, b));
    EXPECT_EQ(a, -1);
    CGXBCurrencyFormat eu;
    eu.m_cDecimalSeparator = ',';
    eu.m_cThousandSeparator = '.';
    EXPECT_TRUE(eu.FindNumber("1.234,56", a, b));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 7);
    EXPECT_EQ(eu.FindDecimalSeparator("1.234,56"), 5);
    EXPECT_EQ(eu.FindDecimalSeparator("1.234,56", '.'), 1);
    EXPECT_FALSE(f.SetFillCharacter('5'));
    EXPECT_TRUE(f.SetFillCharacter('0'));
    COLORREF c = 7;
    EXPECT_FALSE(f.GetNegativeColor(c));
    f.SetNegativeColor(RGB(255, 0, 0));
    EXPECT_TRUE(f.GetNegativeColor(c));
    EXPECT_EQ(c, RGB(255, 0, 0));
    CGXBCurrencyFormat g(f);
    EXPECT_TRUE(g == f);
    g.m_strCurrencySymbol = "EUR";
    EXPECT_TRUE(g.IsNotEqual(f));
}

// A fill that would read back as a sign or a digit is refused; the format stays as it was.
TEST(CurrencyFormat, FillCharactersThatWouldReadBackAsPartOfTheAmountAreRefused)
{
    for (char c : std::string("-()123456789 0*#_x")) {
        SCOPED_TRACE(std::string(1, c));
        CGXBCurrencyFormat f;
        const TCHAR before = f.m_cFillCharacter;
        const bool bRefused = std::string("-()123456789").find(c) != std::string::npos;
        EXPECT_EQ(f.SetFillCharacter(c) == FALSE, bRefused);
        EXPECT_EQ(f.m_cFillCharacter, bRefused ? before : c);
    }
}

// A format is readable when every amount it shows reads back as that amount: one that shows an
// amount the reading takes for another (a digit as or in the symbol glued to the number, a digit
// as fill) is not, nor one whose text does not read at all.
TEST(CurrencyFormat, AFormatIsReadableWhenWhatItShowsReadsBackAsTheSameAmount)
{
    struct Case {
        const char* what;
        std::function<void(CGXBCurrencyFormat&)> set;
        bool bReadable;
    } cases[] = {
        {"the default", [](CGXBCurrencyFormat&) {}, true},
        {"a symbol of letters", [](CGXBCurrencyFormat& f) { f.m_strCurrencySymbol = "EUR"; }, true},
        {"a digit as the symbol", [](CGXBCurrencyFormat& f) { f.m_strCurrencySymbol = "1"; }, false},
        {"a symbol ending in a digit", [](CGXBCurrencyFormat& f) { f.m_strCurrencySymbol = "US1"; }, false},
        {"a fill digit", [](CGXBCurrencyFormat& f) { f.m_cFillCharacter = '7', f.m_iIntegerWidth = 5; }, false},
        {"no integer digit and no fraction", [](CGXBCurrencyFormat& f) { f.m_iIntegerWidth = 0, f.m_iFractionalDigits = 0; },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGXBCurrencyFormat f;
        c.set(f);
        EXPECT_EQ(f.IsReadable() != FALSE, c.bReadable);
    }
}

TEST(CurrencyFormat, LocaleStartHasNoFixedIntegerWidth)
{
    CGXBCurrencyFormat f(TRUE);
    EXPECT_EQ(f.m_iIntegerWidth, -1);
    CString s;
    f.FormatValue(1234.5, s, FALSE);
    // Whatever the locale's symbols, all four integer digits are shown.
    EXPECT_NE(std::string(s).find("234"), std::string::npos) << (LPCTSTR)s;
    EXPECT_NE(std::string(s).find('1'), std::string::npos) << (LPCTSTR)s;
}

} // namespace

}  // namespace currency_test
