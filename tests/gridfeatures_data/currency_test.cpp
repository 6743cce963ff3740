// Currency amounts to text and back.
#include <gtest/gtest.h>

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
    }
    CGXBCurrencyFormat none;
    none.m_cThousandSeparator = 0;
    EXPECT_EQ(Fmt(none, 1234567.891), "$1234567.89");
}

TEST(CurrencyFormat, ParseTable)
{
    struct Case {
        const char* text;
        BOOL ok;
        double v;
        BOOL neg;
    } cases[] = {
        {"($1,234.50)", TRUE, 1234.5, TRUE}, {"1,234.50-", TRUE, 1234.5, TRUE}, {"($1,234.50", FALSE, 0, TRUE},
        {"$1)", FALSE, 0, FALSE},            {"$.", FALSE, 0, FALSE},          {"12a.5", TRUE, 0.5, FALSE},
        {"", TRUE, 0, FALSE},                {"  -$ 7  ", TRUE, 7, TRUE},      {"$1,2x3", TRUE, 3, FALSE},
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
