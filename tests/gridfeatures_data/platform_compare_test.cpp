// The Windows tree against the platform's own functions: currency and number texts, text-to-number
// conversion and text order as the sort uses them.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <string>
#include <vector>

#include "../gridfeatures/FeatureFixture.h"
#include "CGXBCurrencyFormat.h"
#include "CGXNumberFormattingImp.h"
#include "GXLocale.h"
#include "GXSortOrder.h"

namespace platform_compare_test {

namespace {

using gridtest::FeatureTest;

// Rounding that adds an integer digit (999.995) is left out: Wine then leaves the new group
// unseparated ("$1000.00") where Windows writes "$1,000.00".
const char* const kAmounts[] = {"0", "0.5", "7", "12.345", "0.995", "1234.5", "1234567.891", "0.004", "100000"};

// Returns a marker on failure, so a call the platform rejects shows up as a mismatch instead of
// passing as an empty text.
std::string Platform(const char* pszValue, CURRENCYFMTA& fmt)
{
    char buf[128] = {0};
    if (::GetCurrencyFormatA(LOCALE_USER_DEFAULT, 0, pszValue, &fmt, buf, sizeof buf) == 0)
        return "<failed>";
    return buf;
}

TEST(PlatformCompare, CurrencyTextsMatchGetCurrencyFormatForEveryOrder)
{
    // CURRENCYFMTA holds non-const string pointers, hence writable arrays rather than literals.
    char dec[] = ".", sep[] = ",", sym[] = "$";
    for (int lead = 0; lead < 2; lead++)
        for (UINT pos = 0; pos < 4; pos++)
            for (UINT neg = 0; neg < 16; neg++) {
                // The structure takes the negative order before the positive one, the reverse of
                // the loops. Digits, grouping, separators and symbol are set only here, so the
                // comparison also checks that a new CGXBCurrencyFormat starts out with two digits,
                // groups of three, ".", "," and "$".
                CURRENCYFMTA fmt = {2, (UINT)lead, 3, dec, sep, neg, pos, sym};
                CGXBCurrencyFormat f;
                f.m_iPositivePattern = (int)pos;
                f.m_iNegativePattern = (int)neg;
                f.m_bLeadingZero = lead;
                for (const char* a : kAmounts) {
                    CString ours;
                    f.FormatValue(std::atof(a), ours, FALSE);
                    EXPECT_EQ(std::string(ours), Platform(a, fmt)) << a << " pos " << pos;
                    // Only an exact zero is skipped. 0.004 also shows as zero at two digits but is
                    // still compared with its sign.
                    if (std::atof(a) == 0)
                        continue; // the platform drops the sign of zero
                    // Our side takes the magnitude and a separate negative flag, while the
                    // platform reads the sign from the text.
                    f.FormatValue(std::atof(a), ours, TRUE);
                    EXPECT_EQ(std::string(ours), Platform((std::string("-") + a).c_str(), fmt)) << a << " neg " << neg;
                }
            }
}

TEST(PlatformCompare, CurrencyDigitsAndGroupingMatch)
{
    char dec[] = ",", sep[] = ".", sym[] = "EUR";
    for (UINT digits : {0u, 1u, 3u})
        for (UINT group : {0u, 2u, 3u}) {
            CURRENCYFMTA fmt = {digits, 1, group, dec, sep, 8, 3, sym};
            CGXBCurrencyFormat f;
            f.m_iFractionalDigits = (int)digits;
            // In this notation a closing ";0" repeats the group before it, as the platform does
            // with the plain number 3; a group of 0 gives "0;0", no grouping.
            f.m_strGrouping.Format("%u;0", group);
            f.m_cDecimalSeparator = ',';
            f.m_cThousandSeparator = '.';
            f.m_strCurrencySymbol = "EUR";
            f.m_iPositivePattern = 3;
            f.m_iNegativePattern = 8;
            for (const char* a : kAmounts) {
                CString ours;
                f.FormatValue(std::atof(a), ours, FALSE);
                EXPECT_EQ(std::string(ours), Platform(a, fmt)) << a << " digits " << digits << " group " << group;
            }
        }
}

TEST_F(FeatureTest, NumberFormat28MatchesGetNumberFormat)
{
    for (const char* a : {"1234.5", "-1234.5", "0", "0.125", "98765432.1", "-0.5"}) {
        char buf[128] = {0};
        // With no format structure the platform takes digits, separators and negative form from
        // the user's locale, so the two places asked for below match only where the locale also
        // uses two.
        ASSERT_GT(::GetNumberFormatA(LOCALE_USER_DEFAULT, 0, a, NULL, buf, sizeof buf), 0) << a;
        CString ours = CGXNumberFormattingImp::FormatNumber(std::atof(a), 28, 2, a);
        // Blanks at the end of our text are not part of the comparison.
        ours.TrimRight();
        EXPECT_EQ(std::string(ours), std::string(buf)) << a;
    }
}

TEST(PlatformCompare, SortConversionsAgreeWithVarR8FromStr)
{
    // The list mixes numbers with near misses such as a lone sign, an exponent without digits and
    // misplaced separators, since the sort must also agree on what is not a number.
    for (const char* t : {"10", "-3", "1,000", " 12 ", "1e3", "1.5e-2", "-", "e", "1e", "1-2", ",5", "1,2,3", ".5", "5."}) {
        double ours = 0;
        const BOOL bOurs = GXSortNumberValue(t, ours);
        WCHAR wide[64];
        ::MultiByteToWideChar(CP_ACP, 0, t, -1, wide, 64);
        double theirs = 0;
        const BOOL bTheirs = SUCCEEDED(::VarR8FromStr(wide, LOCALE_USER_DEFAULT, 0, &theirs));
        EXPECT_EQ(bOurs, bTheirs) << t;
        // Values are compared only if both sides accept the text; after a refusal there is no
        // converted value to compare.
        if (bOurs && bTheirs)
            EXPECT_DOUBLE_EQ(ours, theirs) << t;
    }
}

TEST(PlatformCompare, TextOrderAgreesWithCompareString)
{
    const char* const texts[] = {"apple", "Apple", "banana", "a-b", "ab", "Zebra", "zebra", "10", "9", ""};
    for (const char* a : texts)
        for (const char* b : texts)
            for (BOOL bCase : {FALSE, TRUE}) {
                // CompareString returns 1, 2 or 3 for less, equal or greater, so taking off 2
                // gives -1, 0 or 1, and CompareText must return exactly these values. A failed
                // call returns 0 and would give -2, which shows as a mismatch.
                const int r = ::CompareStringA(LOCALE_USER_DEFAULT, bCase ? 0 : NORM_IGNORECASE, a, -1, b, -1) - 2;
                EXPECT_EQ(GXLocale::CompareText(a, b, bCase), r) << a << " " << b;
            }
    // The sort's text key keeps equal texts in their order.
    CGXSortInfoArray keys;
    CGXSortInfo k = {1, CGXSortInfo::text, 0, 0, 0, 0};
    keys.Add(k);
    // Ignoring case, A and a tie, as do b and B. Each pair must keep its input order, so the
    // result lists the item indexes 1, 2, 0, 3.
    std::vector<std::vector<CString>> items = {{"b"}, {"A"}, {"a"}, {"B"}};
    CDWordArray order;
    GXComputeSortOrder(keys, items, order);
    ASSERT_EQ(order.GetSize(), 4);
    EXPECT_EQ(order.GetAt(0), 1u);
    EXPECT_EQ(order.GetAt(1), 2u);
    EXPECT_EQ(order.GetAt(2), 0u);
    EXPECT_EQ(order.GetAt(3), 3u);
}

} // namespace

}  // namespace platform_compare_test
