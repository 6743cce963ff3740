/*
 * Checks how numbers and dates turn into cell text and how such text turns back into values.
 * Tables of cases drive parameterized tests for printing, for parsing a bare number, and for
 * parsing a text under a given format with the previously shown value at hand. Smaller tests cover
 * the pieces beside them: fractions, thousand separators, the list of format names and the length
 * limits of the parser. The round-trip tests join both directions, feeding printed text to the
 * parser and printing the result again. Failed parses are held to one rule throughout the parse
 * tables: the outputs keep what they held before the call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CGXNumberFormattingImp.h"
#include "CGXStyle.h"
#include "FeatureFixture.h"
#include "GXGridStrings.h"

namespace number_test {

namespace {

using gridtest::FeatureTest;

// One row of the print table. The format number alone does not identify a row, since many rows
// share one, so the position in the table matters for the test names.
struct FormatCase {
    unsigned format;
    // Its effect depends on the format. Format 2 takes it as decimals, format 3 as significant
    // digits (1234.5 with 3 gives 1.23e+03), and format 24 as the fineness of the fraction: 3
    // places give hundred-thousandths, 2 places ten-thousandths.
    unsigned places;
    const char* value;
    // The exact text, blanks included: formats 4 and 5 end a positive number with a blank where a
    // negative one has its closing parenthesis. It can also be an error text: 1.8e306 as a percent
    // would be 1.8e308, beyond the largest double, and shows Percent! instead.
    const char* text;
};

// 46368.75 is 12 December 2026, 18:00.
const FormatCase kFormatCases[] = {
    {0, 2, "1234.5", "1234.5"},
    {1, 2, "1234.5", "1.23e+03"},
    {1, 0, "-0.5", "-5e-01"},
    {2, 2, "1234.5", "1234.50"},
    {2, 0, "2.5", "3"},                  // halves away from zero, as format 28
    {2, 0, "-2.5", "-3"},
    {2, 2, "0.125", "0.13"},
    {2, 2, "-0.001", "0.00"},            // zero shows unsigned
    {2, 1, "0.25", "0.3"},
    {2, 1, "0.24", "0.2"},
    {4, 0, "2.5", "$3 "},
    {4, 2, "0.125", "$0.13 "},
    {4, 2, "-0.001", "$0.00 "},
    {5, 2, "-0.125", "(0.13)"},
    {5, 2, "-0.001", "0.00 "},
    {23, 2, "-0.001", " 0.00 "},
    {3, 3, "1234.5", "1.23e+03"},
    {3, 6, "1234.5", "1234.5"},
    {4, 2, "1234.5", "$1,234.50 "},
    {4, 2, "-1234.5", "($1,234.50)"},
    {4, 0, "0", "$0 "},
    {5, 0, "999", "999 "},
    {5, 0, "-1000", "(1,000)"},
    {5, 1, "1234567.5", "1,234,567.5 "},
    {5, 2, "123456", "123,456.00 "},
    {6, 0, "-255.9", "0xFF"},
    {6, 0, "4096", "0x1000"},
    {6, 0, "1e10", "0x80000000"},
    {7, 0, "0.5", "0"},
    {7, 0, "1.5", "1"},
    {7, 0, "2", "?"},
    {7, 0, "-0.1", "?"},
    {8, 0, "46368.75", "12-Dec-26"},
    {9, 0, "46368.75", "12-Dec"},
    {10, 0, "46368.75", "Dec-26"},
    {11, 0, "46368.75", "12/12/2026"},
    {12, 0, "46368.75", ""},
    {13, 0, "46368.75", "6:00:00 PM"},
    {14, 1, "0.125", "12.5%"},
    {14, 0, "1", "100%"},
    {14, 2, "1.8e306", " Percent! "},
    {15, 2, "1234.5", "1234.5"},
    {16, 0, "46368.75", "12.12.2026"},
    {17, 0, "46368.75", "2026-12-12"},
    {18, 0, "46368.75", "12/12/2026 6:00:00 PM"},
    {18, 0, "46368", "12/12/2026"},
    {19, 2, "1.5", "1.5"},
    {20, 2, "1.5", "1.5"},
    {21, 2, "1.5", "1.5"},
    {22, 2, "1.5", "1.5"},
    {23, 2, "1234.5", " 1,234.50 "},
    {23, 2, "-1234.5", "(1,234.50)"},
    {24, 2, "0.5", "  1/2"},
    {24, 2, "-2.25", "-2 1/4"},
    {24, 3, "5", " 5 0/100000"},
    {24, 0, "1.75", " 1 3/4"},
    {24, 9, "0.125", "  1/8"},
    {24, 2, "1e12", " 1000000000000 0/10000"},
    {24, 3, "1.2", " 1 1/5"},
    {24, 3, "5.3", " 5 3/10"},
    {24, 3, "100.1", " 100 1/10"},
    {24, 3, "-0.7", "- 7/10"},
    {24, 3, "1.999999", " 2 0/100000"},  // the rounded fraction carries into the whole part
    {24, 3, "0.999999", " 1 0/100000"},
    {24, 3, "0.3333333", "  33333/100000"},
    {25, 0, "46368.75", "06:00 PM"},
    {26, 0, "46368.75", "06:00:00 PM"},
    {27, 0, "46368.75", "18:00"},
    {28, 2, "1234.5", "1,234.50 "},
    {28, 2, "-1234.5", "-1,234.50 "},
    {28, 2, "1e20", "100,000,000,000,000,000,000.00 "},
    {29, 2, "1", " Format? "},
    {30, 2, "1", " Format? "},
    {31, 2, "1", " Format? "},
};

// Takes the parameter through WithParamInterface because FeatureTest is already a test fixture;
// TestWithParam would bring in a second ::testing::Test base.
class NumberFormat : public FeatureTest, public ::testing::WithParamInterface<FormatCase> {};

// Prints each row along two paths, once with the value stored in the style and once with the value
// handed over as text, and expects the same result from both.
TEST_P(NumberFormat, PrintsTheValue)
{
    const FormatCase& c = GetParam();
    CGXStyle style;
    // Value type 1 goes with the numeric values here. The test with "abc" further down leaves the
    // type unset and gets its text back unchanged, even under format 2.
    style.SetValue(CString(c.value)).SetValueType(1).SetFormat(c.format).SetPlaces(c.places);
    CGXNumberFormattingImp imp;
    CString out;
    imp.FormatValue(out, style, NULL, 0, 0, 0);
    EXPECT_STREQ((LPCTSTR)out, c.text) << "format " << c.format << " value " << c.value;
    // The same through an explicit value text.
    CString out2;
    // This style holds no value, so a correct result can only come from the text passed to
    // FormatValue.
    CGXStyle formatOnly;
    formatOnly.SetFormat(c.format).SetPlaces(c.places);
    imp.FormatValue(out2, formatOnly, c.value, 1, 0, 0);
    EXPECT_EQ(out, out2);
}

INSTANTIATE_TEST_SUITE_P(Formats, NumberFormat, ::testing::ValuesIn(kFormatCases),
                         [](const ::testing::TestParamInfo<FormatCase>& i) {
                             // Test names must be unique and may hold only letters, digits and
                             // underscores, so the format is joined with the row index: the first
                             // row of format 2 with 0 places becomes f2_3.
                             return "f" + std::to_string(i.param.format) + "_" + std::to_string(i.index);
                         });

// Covers values that bypass number formatting: a number without a format and a text under a
// numeric format both show as stored, while format 12 blanks even a text.
TEST_F(FeatureTest, TextValuesAndStylesWithoutFormatShowTheValue)
{
    CGXNumberFormattingImp imp;
    CString out;
    CGXStyle noFormat;
    noFormat.SetValue(CString("12.5")).SetValueType(1);
    EXPECT_STREQ((LPCTSTR)imp.FormatValue(out, noFormat, NULL, 0, 0, 0), "12.5");
    CGXStyle text;
    text.SetValue(CString("abc")).SetFormat(2).SetPlaces(2);
    EXPECT_STREQ((LPCTSTR)imp.FormatValue(out, text, NULL, 0, 0, 0), "abc");
    CGXStyle hidden;
    hidden.SetValue(CString("abc")).SetFormat(12);
    EXPECT_STREQ((LPCTSTR)imp.FormatValue(out, hidden, NULL, 0, 0, 0), "");
}

TEST(FractionFormat, EveryTenthShowsItsExactFraction)
{
    for (int tenths = 1; tenths < 1000; tenths++) {
        // Dividing an integer counter gives the double nearest to each tenth; adding 0.1
        // repeatedly would pile up rounding errors and could change the fraction shown.
        const double v = tenths / 10.0;
        const CString text = CGXNumberFormattingImp::FormatNumber(v, 24, 3, CString());
        long long whole = 0, num = 0, den = 0;
        if (std::sscanf(text, " %lld %lld/%lld", &whole, &num, &den) != 3) {
            // For a text without a whole part, such as "  1/2", the first scan has already stored
            // the numerator 1 in whole before stopping at the slash. It must go back to 0 before
            // the second scan's values are used.
            whole = 0;
            ASSERT_EQ(std::sscanf(text, " %lld/%lld", &num, &den), 2) << (LPCTSTR)text;
        }
        ASSERT_GT(den, 0) << (LPCTSTR)text;
        // Compares by cross-multiplying integers, so no rounding can hide an error. For 1.2 the
        // text " 1 1/5" gives (1 * 5 + 1) * 10 = 60 on the left and 12 * 5 = 60 on the right.
        EXPECT_EQ((whole * den + num) * 10, tenths * den) << v << " shows " << (LPCTSTR)text;
        // Rules out an improper fraction such as 6/5, which would pass the equation above although
        // the whole part was not split off.
        EXPECT_LT(num, den) << (LPCTSTR)text;
    }
}

// A negative whole number keeps its sign when its fraction is zero.
TEST(FractionFormat, NegativeWholeNumbersKeepTheirSign)
{
    // The first column holds either a blank or the minus. With -0.5 there is no whole part to
    // carry the sign, so the minus stands alone before the fraction.
    const struct {
        double v;
        const char* text;
    } cases[] = {{-5, "-5 0/100000"}, {-0.5, "- 1/2"}, {5, " 5 0/100000"}, {-2.25, "-2 1/4"}};
    for (const auto& c : cases)
        EXPECT_STREQ((LPCTSTR)CGXNumberFormattingImp::FormatNumber(c.v, 24, 3, CString()), c.text) << c.v;
}

// The format choice list names formats 0 to 22 in order, one a line.
TEST(NumberFormatNames, TheChoiceListNamesEveryNamedFormat)
{
    CString list;
    ASSERT_TRUE(GXLoadGridString(20066, list));
    std::vector<std::string> names;
    std::string text((LPCTSTR)list);
    // A name counts only when a newline follows it, so the last entry needs its own newline for
    // the total to reach 23.
    for (size_t at = 0, nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
        names.push_back(text.substr(at, nl - at));
    // Must be an ASSERT: the lines below index up to 22 and would read past the vector if the list
    // were shorter. A name's position is its format number, so index 12, Hidden, is the format
    // that prints nothing.
    ASSERT_EQ(names.size(), 23u) << text;
    EXPECT_EQ(names[0], "Default");
    EXPECT_EQ(names[5], "Comma");
    EXPECT_EQ(names[12], "Hidden");
    EXPECT_EQ(names[14], "Percent");
    EXPECT_EQ(names[18], "MM/DD/YY HH:MM");
    EXPECT_EQ(names[22], "User4");
}

// Groups are counted backwards from the decimal point, so 12345678901 starts with a group of two
// digits. Digits after the point stay ungrouped, and an empty text stays empty.
TEST(ThousandSeparators, EveryThirdDigitBeforeThePoint)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"1234567.5", "1,234,567.5"}, {"123", "123"}, {"1234", "1,234"}, {"123456", "123,456"},
                 {"0.12345", "0.12345"}, {"", ""}, {"12345678901", "12,345,678,901"}};
    for (const auto& c : cases)
        EXPECT_STREQ((LPCTSTR)GXInsertThousandSeparators(c.in), c.out) << c.in;
}

TEST(ReduceFraction, StopsWhenThePrimeExceedsTheRoot)
{
    const struct {
        long long num, den, rnum, rden;
    } cases[] = {{5000, 10000, 1, 2}, {2500, 10000, 1, 4}, {0, 100000, 0, 100000}, {75, 100, 3, 4},
                 {49, 98, 49, 98} /* sqrt(49) = 7 reaches 7, but 98 / 7 leaves 7 / 14 ... */};
    for (const auto& c : cases) {
        // GXReduceFraction rewrites both arguments in place, so it works on copies and the table
        // row stays available for comparison. A zero numerator leaves the denominator alone, which
        // agrees with whole numbers printing as 0/100000.
        long long n = c.num, d = c.den;
        GXReduceFraction(n, d);
        // This row is checked against 1/2 here, not against its rnum and rden. Since 49 is 7 * 7
        // and 98 is 2 * 7 * 7, the factor 7 has to be taken out twice.
        if (c.num == 49) {
            EXPECT_EQ(n, 1);
            EXPECT_EQ(d, 2);
            continue;
        }
        EXPECT_EQ(n, c.rnum);
        EXPECT_EQ(d, c.rden);
    }
}

// One text for ParseNumber. When ok is false the remaining fields are unused, because the test
// then checks that the outputs were not touched.
struct ParseCase {
    const char* text;
    bool ok;
    double value;
    // The format deduced from the way the text is written: 4 with a dollar sign, even if there are
    // separators too, 5 with separators alone, 1 with an exponent, and 2 for a plain number.
    unsigned format;
    // Decimals typed, capped at 15: 1.234567890123456789 has 18 of them and reports 15. Digits of
    // an exponent do not count, so 1.5e3 reports 1.
    unsigned places;
};

const ParseCase kParseCases[] = {
    {"(1,234.50)", true, -1234.5, 5, 2},
    {"$12", true, 12, 4, 0},
    {"1.5e3", true, 1500, 1, 1},
    {"12,34", false, 0, 0, 0},
    {"1,234", true, 1234, 5, 0},
    {"1,234 ", true, 1234, 5, 0},      // as the Comma format prints it
    {"999 ", true, 999, 2, 0},
    {"  42", true, 42, 2, 0},
    {"3.14159", true, 3.14159, 2, 5},
    {"1,234,567.25", true, 1234567.25, 5, 2},
    {"1,23,456", false, 0, 0, 0},
    {"1,", false, 0, 0, 0},
    {",123", false, 0, 0, 0},        // one to three digits before the first separator
    {"1234,567", false, 0, 0, 0},
    {"1234,567.5", false, 0, 0, 0},
    {"($1234,567)", false, 0, 0, 0},
    {"-1234,567", false, 0, 0, 0},
    {"-1,234", true, -1234, 5, 0},
    {"12,345", true, 12345, 5, 0},
    {"($123,456.7)", true, -123456.7, 4, 1},
    {"-5", true, -5, 2, 0},
    {"+5", true, 5, 2, 0},
    {"(-5)", false, 0, 0, 0},
    {"(5", false, 0, 0, 0},
    {"(5)x", false, 0, 0, 0},
    {"($1,000)", true, -1000, 4, 0},
    {"$(5)", false, 0, 0, 0},
    {"(1e3)", false, 0, 0, 0},
    {"1e5e", false, 0, 0, 0},
    {"1e", false, 0, 0, 0},
    {"1..2", false, 0, 0, 0},
    {"1-2", false, 0, 0, 0},
    {"abc", false, 0, 0, 0},
    {"", false, 0, 0, 0},
    {".", false, 0, 0, 0},
    {"+", false, 0, 0, 0},
    {"5 6", false, 0, 0, 0},
    {"0x10", false, 0, 0, 0},
    {"inf", false, 0, 0, 0},
    {"1e999", false, 0, 0, 0},           // no finite number
    {"-1e999", false, 0, 0, 0},
    {"1e308", true, 1e308, 1, 0},
    {"1.234567890123456789", true, 1.234567890123456789, 2, 15},
    {"12345678901234567890", true, 12345678901234567890.0, 2, 0},
    {"1.2345678901234567e5", true, 123456.78901234567, 1, 15},
};

class NumberParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(NumberParse, ReadsTheShape)
{
    const ParseCase& c = GetParam();
    CGXNumberFormattingImp imp;
    // Start values that no row expects, so an output left unwritten on success, or written on
    // failure, shows up.
    double v = -77;
    unsigned f = 99, p = 99;
    EXPECT_EQ(imp.ParseNumber(c.text, v, &f, &p) != 0, c.ok) << c.text;
    if (c.ok) {
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        EXPECT_EQ(f, c.format) << c.text;
        EXPECT_EQ(p, c.places) << c.text;
    } else {
        EXPECT_EQ(v, -77) << c.text;
        EXPECT_EQ(f, 99u) << c.text;
        EXPECT_EQ(p, 99u) << c.text;
    }
}

// Named by index because the texts hold characters such as commas and parentheses that a test name
// may not contain.
INSTANTIATE_TEST_SUITE_P(Texts, NumberParse, ::testing::ValuesIn(kParseCases),
                         [](const ::testing::TestParamInfo<ParseCase>& i) { return "case" + std::to_string(i.index); });

TEST(NumberParseLimits, SeparatorsAndLength)
{
    CGXNumberFormattingImp imp;
    double v;
    std::string nineteen = "1";
    // Builds 1 followed by 19 groups of three zeros. Nineteen separators are the most the parser
    // takes; the twentieth, added below, makes it refuse the text.
    for (int i = 0; i < 19; i++)
        nineteen += ",000";
    // The format and places pointers may be NULL when the caller wants only the value.
    EXPECT_TRUE(imp.ParseNumber(nineteen.c_str(), v, NULL, NULL));
    EXPECT_FALSE(imp.ParseNumber((nineteen + ",000").c_str(), v, NULL, NULL));
    // 257 characters pass and 258 fail. A number of 258 sevens still fits a double, so it is the
    // length that is refused, not the magnitude.
    const std::string max(257, '7');
    EXPECT_TRUE(imp.ParseNumber(max.c_str(), v, NULL, NULL));
    EXPECT_FALSE(imp.ParseNumber((max + "7").c_str(), v, NULL, NULL));
    EXPECT_FALSE(imp.ParseNumber(NULL, v, NULL, NULL));
    // The core's number test goes through the same parser.
    ASSERT_TRUE(imp.GetNumber("(2.5)", v));
    EXPECT_EQ(v, -2.5);
}

TEST(NumberRoundTrip, CommaAndDollarTextsReadBackAsTheirFormat)
{
    CGXNumberFormattingImp imp;
    for (unsigned fmt : {2u, 4u, 5u}) {
        // Each value has at most two decimals, so printing with 2 places loses nothing and the
        // value read back can be compared with the original.
        for (double v : {0.0, 1.25, -1234.5, 987654.75}) {
            const CString text = CGXNumberFormattingImp::FormatNumber(v, fmt, 2, CString());
            double back = 0;
            unsigned f = 0, p = 0;
            ASSERT_TRUE(imp.ParseNumber(text, back, &f, &p)) << (LPCTSTR)text;
            EXPECT_DOUBLE_EQ(back, v) << (LPCTSTR)text;
            EXPECT_EQ(p, 2u) << (LPCTSTR)text;
            // Only the dollar sign marks its format for every value. In format 5 the value 1.25
            // has no separator to show, so its text reads back as format 2.
            if (fmt == 4) {
                EXPECT_EQ(f, 4u) << (LPCTSTR)text;
            }
        }
    }
}

// What a cell shows reads back as the value shown: every format with every value, formatted,
// read back through the format and formatted again, gives the same text; where the text shows the
// whole value (the parts of a date or time a format leaves out come from the value shown) it reads
// back as that very value.
TEST(NumberRoundTrip, EveryFormatReadsBackWhatItShows)
{
    // Serial day numbers with the time of day as the fraction. The 1776 date lies before day zero,
    // 30 December 1899, and is therefore negative; 1925 prints as a two-digit 25 that must not
    // come back as 2025.
    const double dates[] = {
        COleDateTime(2026, 12, 12, 18, 0, 0).m_dt, COleDateTime(2005, 3, 4, 0, 0, 0).m_dt,
        COleDateTime(1925, 5, 5, 0, 0, 0).m_dt,    COleDateTime(1776, 7, 4, 9, 5, 1).m_dt,
        COleDateTime(2029, 12, 31, 23, 59, 59).m_dt, 0.75, // a time alone
    };
    const double numbers[] = {1.2, 5.3, 100.1, 0.125, 2.5, 0.13, -1234.5, 1234567.25, 255, 1e-7, -0.001, 0};
    // Formats whose text shows the whole value for the places given; the others round it.
    const struct {
        // Format 24 needs the 6 places here: 1e-7 is one ten-millionth, finer than the
        // hundred-thousandths that 3 places can show.
        unsigned format, places;
    } exactNumbers[] = {{0, 0}, {15, 0}, {19, 0}, {22, 0}, {24, 6}};
    const unsigned dateFormats[] = {8, 9, 10, 11, 13, 16, 17, 18, 25, 26, 27};
    CGXNumberFormattingImp imp;
    // Prints v, parses the text with v itself as the previously shown value, and prints the result
    // again. Passing v is what makes exact date checks possible: "12-Dec" lacks the year and the
    // time, and both are taken from v.
    auto check = [&](double v, unsigned format, unsigned places, bool exact) {
        // Seventeen significant digits identify a double exactly, so the raw text handed to the
        // formatter loses nothing of v.
        char raw[32];
        std::snprintf(raw, sizeof raw, "%.17g", v);
        const CString text = CGXNumberFormattingImp::FormatNumber(v, format, places, CString(raw));
        if (format == 12 || text == "?" || text == " Percent! ")
            return; // nothing, or no number, shown
        char plain[32];
        // %g switches to an exponent below 1e-4 or once the digits exceed the precision. Among the
        // numbers used here 1e-7 becomes "1e-07", which leaves format 28 out for it.
        std::snprintf(plain, sizeof plain, "%.14g", v);
        if (format == 28 && std::strchr(plain, 'e') != NULL)
            return; // the locale formatter takes no exponent: the Comma text with other places
        double back = -77;
        // A failed ASSERT leaves only this lambda, so the loops below carry on with the next
        // combination.
        ASSERT_TRUE(imp.ParseFormattedText(text, format, v, back)) << "format " << format << ": \"" << (LPCTSTR)text << "\"";
        char rawBack[32];
        std::snprintf(rawBack, sizeof rawBack, "%.17g", back);
        // Compares texts, not values, since a format may round: 1.2 in format 2 with 0 places
        // shows 1, reads back as 1 and shows 1 again.
        EXPECT_STREQ((LPCTSTR)CGXNumberFormattingImp::FormatNumber(back, format, places, CString(rawBack)), (LPCTSTR)text)
            << "format " << format << " places " << places << " value " << raw << " read back " << rawBack;
        if (exact) {
            EXPECT_EQ(back, v) << "format " << format << ": \"" << (LPCTSTR)text << "\" read back " << rawBack;
        }
    };
    // Stops at 28, as formats 29 to 31 print only the Format? text. Date formats take part as
    // well, so ordinary and negative numbers also go through them as dates.
    for (unsigned format = 0; format <= 28; format++)
        for (unsigned places : {0u, 1u, 2u, 3u, 6u})
            for (double v : numbers)
                check(v, format, places, false);
    for (const auto& e : exactNumbers)
        for (double v : numbers)
            check(v, e.format, e.places, true);
    for (unsigned format : dateFormats)
        for (double v : dates)
            check(v, format, 0, true);
    // Shown values of the kind read back exactly.
    const struct {
        unsigned format, places;
        double v;
    } shown[] = {{24, 3, 1.2}, {24, 3, 5.3}, {24, 3, 100.1}, {24, 2, -2.25}, {14, 1, 0.125}, {14, 0, 0.13},
                 {2, 2, 1234.5}, {4, 2, -1234.5}, {5, 2, 1234567.25}, {23, 2, -1234.5}, {28, 2, 1234.5},
                 {28, 2, 1234567.25}, {28, 2, -98765432.5},
                 {6, 0, 255}, {1, 3, 1500}, {3, 6, 1234.5}, {7, 0, 1}};
    // The places in these rows are just enough to show the whole value, such as 0.125 as 12.5%
    // with one place, so the value itself has to come back.
    for (const auto& c : shown)
        check(c.v, c.format, c.places, true);
}

// One text typed over a cell that showed old in the given format. Parts the text lacks come from
// old: "Jan-27" over 12 December 2026, 18:00 gives 12 January 2027, 18:00, which is 46368.75 + 31.
// Format 18 shows the time itself, so a date typed there without one means midnight.
struct FormattedParseCase {
    const char* text;
    unsigned format;
    double old; // the value shown before
    bool ok;
    double value;
};

// 46368.75 is 12 December 2026, 18:00.
const FormattedParseCase kFormattedParseCases[] = {
    {"13%", 14, 0.125, true, 0.13},
    {" 12.5 % ", 14, 0, true, 0.125},
    {"%", 14, 0, false, 0},
    {"13", 14, 0.125, true, 13},         // without the sign, the number typed
    {"13%", 2, 0, false, 0},             // a percent only where percents are shown
    {"-2 1/4", 24, 0, true, -2.25},
    {"  1/2", 24, 0, true, 0.5},
    {"1/0", 24, 0, false, 0},
    {"1 2/", 24, 0, false, 0},
    {"0x1F", 6, 0, true, 31},
    {"0x", 6, 0, false, 0},
    {"0x1FFFFFFFF", 6, 0, false, 0},
    {"0xFFFFFFFF", 6, 0, true, 4294967295.0}, // the largest the format shows
    {"13-Dec-26", 8, 46368.75, true, 46369.75},
    {"13-dec-26", 8, 46368.75, true, 46369.75},
    {"31-Feb-26", 8, 46368.75, false, 0},
    {"13-Dec", 9, 46368.75, true, 46369.75},
    {"Jan-27", 10, 46368.75, true, 46399.75}, // the day shown before
    {"Dec 24, 2026", 11, 46368.75, true, 46380.75}, // the time of day kept
    {"6:30:00 AM", 13, 46368.75, true, 46368.0 + 6.5 / 24},
    {"24.12.2026", 16, 46368.75, true, 46380.75},
    {"2026-12-24", 17, 46368.75, true, 46380.75},
    {"Dec 24, 2026", 18, 46368.75, true, 46380.0},
    {"07:15 AM", 25, 46368.75, true, 46368.0 + 7.25 / 24},
    {"13:15 AM", 25, 46368.75, false, 0},
    {"0:00", 25, 46368.75, true, 46368.0}, // midnight of the day shown before
    {"07:15:30 PM", 26, 46368.75, true, 46368.0 + (19 * 3600 + 15 * 60 + 30) / 86400.0},
    {"07:15", 27, 46368.75, true, 46368.0 + 7.25 / 24},
    {"25:00", 27, 46368.75, false, 0},
    {"Dec 24, 2026", 16, 46368.75, true, 46380.75}, // any date the date reader knows
    {"46380", 16, 46368.75, true, 46380},           // or the number
    {"1,5", 16, 46368.75, false, 0},
    {"1234,5", 28, 0, false, 0}, // a decimal comma stays text in the locale's number format
    {"abc", 16, 46368.75, false, 0},
    {"13.12.2026", 16, 46368.75, true, 46369.75},   // the time of day kept
    // A typed two-digit year falls in 1930-2029 whatever the value before; the year shown, read
    // back unchanged, is the value's own.
    {"05-May-24", 8, 0, true, 45417},               // into an empty cell
    {"01-Jan-70", 8, 45092, true, 25569},           // over 2023-06-15
    {"01-Jan-50", 8, 36526, true, 18264},           // over 2000-01-01
    {"01-Jan-30", 8, 1e12, true, 10959},            // over no valid date
    {"05-May-99", 8, 0, true, 36285},
    {"05-May-25", 8, 9257, true, 9257},             // 1925-05-05 as shown
    {"Jan-70", 10, 45092, true, 25583},             // the day shown before: 15
    // A date in the user's order: every day in the user's short date in DateTimeTexts.
    {"2024-02-01", 11, 0, true, 45323},
    {"2024-02-01 6:00:00 PM", 18, 0, true, 45323.75},
    {"2024-02-01", 18, 46368.75, true, 45323},
};

class FormattedParse : public ::testing::TestWithParam<FormattedParseCase> {};

TEST_P(FormattedParse, ReadsWhatTheFormatShows)
{
    const FormattedParseCase& c = GetParam();
    CGXNumberFormattingImp imp;
    double v = -77;
    EXPECT_EQ(imp.ParseFormattedText(c.text, c.format, c.old, v) != 0, c.ok) << c.text;
    if (c.ok) {
        // The tolerance is in days, under a tenth of a millisecond, and absorbs the rounding of
        // time fractions such as 6.5 / 24.
        EXPECT_NEAR(v, c.value, 1e-9) << c.text;
    } else {
        EXPECT_EQ(v, -77) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, FormattedParse, ::testing::ValuesIn(kFormattedParseCases),
                         [](const ::testing::TestParamInfo<FormattedParseCase>& i) { return "case" + std::to_string(i.index); });

} // namespace

}  // namespace number_test
