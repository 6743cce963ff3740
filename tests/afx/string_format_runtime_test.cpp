// On Windows, CString::Format against the C runtime's own _snprintf over a grid of conversions,
// flags, widths, precisions and values. Values that need more than 17 significant digits are left
// out: there the old runtime prints zeros where newer ones print exact digits.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstdio>
#include <string>

#include "qelafx/string.h"

namespace {

#ifdef _WIN32
// _vsnprintf returns a negative count when the text does not fit and may then leave it
// unterminated, hence the reserved last byte and the "<overflow>" marker. The result is built from
// the count, not up to the first NUL, because "%c" of 0 puts a NUL inside the text.
std::string Runtime(const char* format, ...)
{
    char buf[1024];
    va_list args;
    va_start(args, format);
    int n = _vsnprintf(buf, sizeof(buf) - 1, format, args);
    va_end(args);
    buf[sizeof(buf) - 1] = '\0';
    return n < 0 ? std::string("<overflow>") : std::string(buf, (size_t)n);
}
#endif

// With 3 widths and 4 precisions these 9 flag sets make 108 formats for each conversion letter,
// tried with each value of the caller's list.
const char* const kFlags[] = {"", "-", "+", " ", "#", "0", "-+", "0#", "+ 0"};
const char* const kWidths[] = {"", "1", "12"};
const char* const kPrecisions[] = {"", ".0", ".1", ".4"};

// Value must be the type the size prefix and conversion letters read from the variable arguments,
// as nothing checks it here. A format comes out as, say, "[%0#12.4I64x]"; the brackets make
// leading and trailing padding visible in a failure.
template <class Value>
void CompareGrid(const char* size, const char* convs, const Value* values, size_t nValues)
{
#ifdef _WIN32
    int mismatches = 0;
    for (const char* flags : kFlags)
        for (const char* width : kWidths)
            for (const char* precision : kPrecisions)
                for (const char* conv = convs; *conv; ++conv)
                    for (size_t i = 0; i < nValues; ++i) {
                        std::string format = std::string("[%") + flags + width + precision + size + *conv + "]";
                        CString ours;
                        ours.Format(format.c_str(), values[i]);
                        std::string theirs = Runtime(format.c_str(), values[i]);
                        std::string mine((LPCTSTR)ours, (size_t)ours.GetLength());
                        // Mismatches are all counted but only the first 40 are printed, so one
                        // broken flag cannot flood the log.
                        if (theirs != mine && ++mismatches <= 40)
                            ADD_FAILURE() << format << " of value #" << i << ": runtime " << theirs << ", ours " << mine;
                    }
    EXPECT_EQ(0, mismatches);
#else
    (void)size;
    (void)convs;
    (void)values;
    (void)nValues;
    GTEST_SKIP() << "the reference runtime is the Windows one";
#endif
}

TEST(FormatAgainstRuntime, Integers)
{
    const int values[] = {0, 1, -1, 42, 255, -32768, INT_MIN, INT_MAX};
    // An int suits all three sizes: a short is promoted to int when passed, and long has 32 bits
    // on Windows. With "h" only the low 16 bits count, so INT_MAX prints as -1 under "%hd".
    CompareGrid("", "diuxXoc", values, sizeof(values) / sizeof(values[0]));
    CompareGrid("h", "diuxXo", values, sizeof(values) / sizeof(values[0]));
    CompareGrid("l", "diuxXo", values, sizeof(values) / sizeof(values[0]));
}

TEST(FormatAgainstRuntime, SixtyFourBitIntegers)
{
    const long long values[] = {0, -1, 1LL << 40, LLONG_MIN, LLONG_MAX};
    CompareGrid("I64", "diuxXo", values, sizeof(values) / sizeof(values[0]));
}

TEST(FormatAgainstRuntime, Floats)
{
    const double values[] = {0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.05, 123.456, 1e-5, 9.9999e-5, 99999.95,
                             1e10, -1e15, 1.0 / 3.0, 2.0 / 3.0, DBL_MIN, 1e300, 6.02214076e23};
    CompareGrid("", "eEgG", values, sizeof(values) / sizeof(values[0]));
    // "%f" writes out the whole integer part, so 1e300 would take 301 digits and 6.02214076e23
    // would take 24, beyond the 17 compared here; both are left out of this list.
    const double fixedValues[] = {0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.05, 0.0005, 123.456, 99999.95,
                                  1e10, -1e15, 1.0 / 3.0, 2.0 / 3.0, 1e-20};
    CompareGrid("", "f", fixedValues, sizeof(fixedValues) / sizeof(fixedValues[0]));
}

TEST(FormatAgainstRuntime, Strings)
{
    // "hello world" has 11 characters: width 12 pads it by one and precision .4 cuts it to "hell".
    // NULL goes through the same widths and cuts.
    const char* const values[] = {"", "a", "hello world", NULL};
    CompareGrid("", "s", values, sizeof(values) / sizeof(values[0]));
}

} // namespace
