// CString::Format must give the Windows runtime's bytes on every build.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>

#include "qelafx/string.h"

namespace {

// The formatting is kept as a callable because the rows differ in the number and types of their
// arguments; it runs inside the test, not while the tables are built.
struct FormatCase {
    const char* expected;
    std::function<CString()> make;
};

const double kInf = std::numeric_limits<double>::infinity();
// The sign bit alone tells this value from a plain quiet NaN in the tables: one prints as
// "-1.#IND", the other as "1.#QNAN".
const double kIndefinite = -std::numeric_limits<double>::quiet_NaN(); // what 0/0 gives on x86

// The lambda captures nothing, so a row's arguments must be literals or namespace-scope constants
// such as kInf.
#define FMT(expected, ...) \
    FormatCase { expected, [] { CString s; s.Format(__VA_ARGS__); return s; } }

// GoogleTest finds this by argument lookup when it prints a parameter; without it a failure would
// show the struct's raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << '"' << c.expected << '"';
}

class FormatTable : public ::testing::TestWithParam<FormatCase> {};

// The temporary CString lives until the comparison is over, so its pointer stays valid. The
// comparison ends at the first NUL; anything after one would go unnoticed.
TEST_P(FormatTable, GivesRuntimeBytes)
{
    EXPECT_STREQ(GetParam().expected, (LPCTSTR)GetParam().make());
}

// Zero with precision 0 has no digits at all, so "%.0d" prints nothing and "%04.0d" is four
// padding zeros. In "%07.5d" the precision first makes 00042, then the flag fills to seven. A
// negative "*" width means left alignment. The "%Iu" row expects a 64-bit build, since that size
// follows the pointer's.
const FormatCase kIntegerCases[] = {
    FMT("42", "%d", 42),
    FMT("-42", "%i", -42),
    FMT("-2147483648", "%d", INT_MIN),
    FMT("4294967295", "%u", 0xFFFFFFFFu),
    FMT("ff FF", "%x %X", 255, 255),
    FMT("17", "%o", 15),
    FMT("017 0x1f 0X1F", "%#o %#x %#X", 15, 31, 31),
    FMT("0 0", "%#x %#o", 0, 0),
    FMT("+5 +0 -5", "%+d %+d %+d", 5, 0, -5),
    FMT(" 5 -5", "% d % d", 5, -5),
    FMT("+5", "%+ d", 5),
    FMT("   42|42   |00042", "%5d|%-5d|%05d", 42, 42, 42),
    FMT("-0042", "%05d", -42),
    FMT("0000042", "%07.5d", 42), // the runtime keeps the '0' flag with a precision
    FMT("0000|[]", "%04.0d|[%.0c]", 0, (int)'x'),
    FMT("00042", "%.5d", 42),
    FMT("|     |", "|%5.0d|", 0),
    FMT("||", "|%.0d|", 0),
    FMT("   42|42   ", "%*d|%*d", 5, 42, -5, 42),
    FMT("00042", "%.*d", 5, 42),
    FMT("42", "%.*d", -3, 42), // negative precision counts as none
    FMT("-1 65535", "%hd %hu", 0xFFFF, 0xFFFF),
    FMT("-1 4294967295", "%ld %lu", -1, -1),
    FMT("-1 4294967295", "%I32d %I32u", -1, -1),
    FMT("-9223372036854775808", "%I64d", (long long)INT64_MIN),
    FMT("18446744073709551615", "%I64u", (unsigned long long)UINT64_MAX),
    FMT("123456789012", "%lld", 123456789012LL),
    FMT("FFFFFFFFFFFFFFFF", "%I64X", (unsigned long long)UINT64_MAX),
    FMT("-1", "%Id", (intptr_t)-1),
    FMT("18446744073709551615", "%Iu", (uintptr_t)-1),
};
INSTANTIATE_TEST_SUITE_P(Integers, FormatTable, ::testing::ValuesIn(kIntegerCases));

// Wide arguments are UTF-16 literals, matching the 16-bit characters of Windows. A null string is
// replaced by "(null)" before the precision applies, so "%.3s" leaves "(nu". Pointers print as 16
// uppercase hex digits without a prefix, again for a 64-bit build.
const FormatCase kTextCases[] = {
    FMT("abc", "abc"),
    FMT("100%", "100%%"),
    FMT("[x]", "[%c]", 'x'),
    FMT("[  x][x  ]", "[%3c][%-3c]", 'x', 'x'),
    FMT("hello world", "%s %s", "hello", "world"),
    FMT("(null)", "%s", (const char*)NULL),
    FMT("(nu", "%.3s", (const char*)NULL),
    FMT("  abc|abc  |ab", "%5s|%-5s|%.2s", "abc", "abc", "abc"),
    FMT("   ab", "%*.*s", 5, 2, "abcdef"),
    FMT("wide", "%ls", u"wide"),
    FMT("wide", "%S", u"wide"),
    FMT("W", "%lc", (int)u'W'),
    FMT("y", "%y"), // unknown conversions print their character
    FMT("0000000000000000", "%p", (void*)NULL),
    FMT("00000000DEADBEEF", "%p", (void*)(uintptr_t)0xDEADBEEF),
    FMT("  00000000000000FF", "%18p", (void*)(uintptr_t)0xFF),
};
INSTANTIATE_TEST_SUITE_P(Text, FormatTable, ::testing::ValuesIn(kTextCases));

const FormatCase kFloatCases[] = {
    FMT("3.141593", "%f", 3.14159265358979),
    FMT("3.14", "%.2f", 3.14159265358979),
    FMT("3", "%.0f", 3.14159265358979),
    FMT("3.", "%#.0f", 3.14159265358979),
    FMT("0.000000", "%f", 0.0),
    FMT("-0.000000", "%f", -0.0),
    FMT("-1.500000", "%f", -1.5),
    FMT("0.13", "%.2f", 0.125),  // half away from zero on the digit string
    FMT("3", "%.0f", 2.5),
    FMT("1.000", "%.3f", 0.9996),
    FMT("0.001", "%.3f", 0.0006),
    FMT("0.000", "%.3f", 0.0004),
    FMT("100.00", "%.2f", 99.999),
    FMT("  1.50|1.50  |001.50|+1.50", "%6.2f|%-6.2f|%06.2f|%+.2f", 1.5, 1.5, 1.5, 1.5),
    FMT("-01.50", "%06.2f", -1.5),
    FMT("1.000000e+000", "%e", 1.0),
    FMT("1.234568E+003", "%E", 1234.5678),
    FMT("1.500000e-010", "%e", 1.5e-10),
    FMT("0.000000e+000", "%e", 0.0),
    FMT("1e+000", "%.0e", 1.0),
    FMT("1.000000e+300", "%e", 1e300),
    FMT("4.940656e-324", "%e", 4.9406564584124654e-324),
    FMT("1.797693e+308", "%e", DBL_MAX),
    FMT("1e+006", "%g", 1e6),
    FMT("100000", "%g", 1e5),
    FMT("0.0001", "%g", 1e-4),
    FMT("1e-005", "%g", 1e-5),
    FMT("1.23457e+008", "%g", 123456789.0),
    FMT("3.14159", "%g", 3.14159265358979),
    FMT("0.5", "%g", 0.5),
    FMT("0", "%g", 0.0),
    FMT("1.00000", "%#g", 1.0),
    FMT("1E+010", "%G", 1e10),
    FMT("1e+001", "%.1g", 9.5), // rounding to one digit moves it to the next decade
    FMT("2.5", "%.3g", 2.5),
    // 17 significant digits, then zeros.
    FMT("0.10000000000000001000", "%.20f", 0.1),
    FMT("0.30000000000000004", "%.17f", 0.1 + 0.2),
    FMT("123456789012345680000.000000", "%f", 123456789012345678901.0),
    FMT("9007199254740992.000000", "%f", 9007199254740992.0),
    FMT("1.#INF00", "%f", std::numeric_limits<double>::infinity()),
    FMT("-1.#INF00", "%f", -std::numeric_limits<double>::infinity()),
    FMT("1.#INF00e+000", "%e", std::numeric_limits<double>::infinity()),
    FMT("1.#INF", "%g", std::numeric_limits<double>::infinity()),
    FMT("1.#QNAN0", "%f", std::numeric_limits<double>::quiet_NaN()),
    // The runtime cuts and "rounds" the text of non-finite values like digits.
    FMT("1|1.$|1.#J|1.#IO|1.#INF|1.#INF000", "%.0f|%.1f|%.2f|%.3f|%.4f|%.7f", kInf, kInf, kInf, kInf, kInf, kInf),
    FMT("1.#Je+000|1e+000|1|1.#J", "%.2e|%.0e|%.1g|%.3g", kInf, kInf, kInf, kInf),
    FMT("-1.#IND00|-1.#J|1.#R", "%f|%.2f|%.2f", kIndefinite, kIndefinite, std::numeric_limits<double>::quiet_NaN()),
    FMT("      1.#J|1.#INF00  |+1.#INF00| 1.#INF00|-01.$", "%10.2f|%-10f|%+f|% f|%05.1f", kInf, kInf, kInf, kInf, -kInf),
};
INSTANTIATE_TEST_SUITE_P(Floats, FormatTable, ::testing::ValuesIn(kFloatCases));

TEST(Format, LongOutputAndEmbeddedPercentAtEnd)
{
    CString s;
    // Width 500 gives 499 zeros and the 7 at index 499; the doubled percent adds the 501st
    // character. A lone percent at the end prints nothing.
    s.Format("%0500d%%", 7);
    ASSERT_EQ(501, s.GetLength());
    EXPECT_EQ('7', s[499]);
    EXPECT_EQ('%', s[500]);
    s.Format("tail %");
    EXPECT_STREQ("tail ", (LPCTSTR)s);
}

TEST(Format, FormatCanUseItsOwnTextAsArgument)
{
    CString s("abc");
    // The argument points into the string being assigned, so Format must finish reading it before
    // it overwrites or frees that buffer.
    s.Format("<%s>", (LPCTSTR)s);
    EXPECT_STREQ("<abc>", (LPCTSTR)s);
}

BOOL AFXAPI TestLoader(UINT nID, CString& rString)
{
    if (nID == 7) {
        rString = "Value %d of %s";
        return TRUE;
    }
    return FALSE;
}

TEST(Format, ResourceFormatAndLoadString)
{
    // The loader is a setting shared by all strings, so the previous one is put back at the end.
    // The last check relies on that previous loader not knowing id 7.
    AFX_LOADSTRING_PROC previous = AfxSetLoadStringProc(TestLoader);
    CString s;
    s.Format(7u, 3, "three");
    EXPECT_STREQ("Value 3 of three", (LPCTSTR)s);
    // Starts non-empty to show that a failed load clears the string rather than keeping its old
    // text.
    CString missing("x");
    EXPECT_FALSE(missing.LoadString(8));
    EXPECT_TRUE(missing.IsEmpty());
    // A pointer whose value is only a small number is taken as a resource id and loaded, not read
    // as an address.
    CString fromId((LPCSTR)(uintptr_t)7);
    EXPECT_STREQ("Value %d of %s", (LPCTSTR)fromId);
    AfxSetLoadStringProc(previous);
    CString none;
    EXPECT_FALSE(none.LoadString(7));
}

} // namespace
