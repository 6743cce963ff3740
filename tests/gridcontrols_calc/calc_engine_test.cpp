// The calculator's arithmetic without a window: key sequences against what the display shows,
// the digit limits of a narrow display, the error state and what ends it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "GXCalcEngine.h"

namespace calc_engine_test {

namespace {

int CodeOf(char ch)
{
    switch (ch) {
    case '*': return GXCalcEngine::opMultiply;
    case '+': return GXCalcEngine::opAdd;
    case '-': return GXCalcEngine::opSubtract;
    case '/': return GXCalcEngine::opDivide;
    case '%': return GXCalcEngine::opPercent;
    case '=': return GXCalcEngine::opEquals;
    case 'C': return GXCalcEngine::opClearAll;
    case 'E': return GXCalcEngine::opClearEntry;
    case '<': return GXCalcEngine::opDeleteLast;
    case '.': case ',': return GXCalcEngine::opDecimal;
    default: return ch - '0' + GXCalcEngine::opDigit0;
    }
}

// Presses the keys; the shown text, or "Error" in the error state. nBeeps counts refusals heard.
std::string Press(GXCalcEngine& calc, const char* keys, int* pBeeps = nullptr)
{
    int nBeeps = 0;
    for (const char* p = keys; *p; p++) {
        calc.Dispatch(CodeOf(*p));
        nBeeps += calc.TakeBeep() ? 1 : 0;
    }
    if (pBeeps != nullptr)
        *pBeeps = nBeeps;
    return calc.IsError() ? "Error" : std::string((LPCTSTR)calc.GetShownText());
}

TEST(CalcEngine, KeySequencesShowTheirResults)
{
    struct Case {
        const char* keys;
        const char* shown;
    };
    const Case cases[] = {
        {"2+3=", "5."},
        {"", "0."},
        {"0", "0."},            // a zero on an empty display stays empty
        {"00012", "12."},
        {"1.5.5", "1.55"},      // a second separator is ignored
        {".5", "0.5"},
        {"200*10%", "20."},     // percent of the accumulator under a multiplication
        {"200+10%", "0."},      // and nothing under an addition
        {"50/4%", "2."},        // under a division it is a share too: 4 * 50 / 100
        {"7-10=", "-3."},
        {"6*7=", "42."},
        {"1/4=", "0.25"},
        {"2+3+", "5."},         // a pending operator is applied by the next one
        {"2+3+4=", "9."},
        {"9/3=*2=", "6."},      // a result goes on as the left operand
        {"12<", "1."},          // delete the last character
        {"1<", "0."},
        {"5+3=<", "8."},        // a result is no entry: nothing to delete
        {"12E3=", "3."},        // clear entry keeps the accumulator and the operator
        {"12+5E7=", "19."},
        {"12+5C", "0."},
        {"0.1+0.2=", "0.3"},
        {"1/3=", "0.333333333333333"}, // 15 fraction digits after the 0: 16 digits below 1
        {"2/3=", "0.666666666666667"},
        {"10/3=", "3.33333333333333"}, // 15 digits in all from 1 upwards
        {"1234567890123*1=", "1234567890123."},
        {"1/0=", "Error"},
        {"1/0=5", "Error"},
        {"1/0=C", "0."},
        {"1/0=E", "0."},        // clear entry ends the error like clear all
        {"1/0=E4+1=", "5."},
    };
    for (const Case& c : cases) {
        GXCalcEngine calc;
        EXPECT_EQ(Press(calc, c.keys), c.shown) << c.keys;
    }
}

TEST(CalcEngine, ResultsBeyondTheDisplayAreErrorsNotNumbers)
{
    // Integer parts past 13 digits, in either sign, and results that are not finite at all.
    const char* overflowing[] = {"9999999999999*10=", "9999999999999+1=", "0-9999999999999-1=",
                                 "1234567*1234567*1234567="};
    for (const char* keys : overflowing) {
        GXCalcEngine calc;
        EXPECT_EQ(Press(calc, keys), "Error") << keys;
        EXPECT_TRUE(calc.GetDisplayText().IsEmpty()) << keys;
    }
    const double values[] = {1e300, -1e300, std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(), 1e13};
    for (double d : values) {
        GXCalcEngine calc;
        calc.SetValue(d);
        EXPECT_TRUE(calc.IsError()) << d;
    }
    GXCalcEngine calc;
    calc.SetValue(-9999999999999.0);
    EXPECT_FALSE(calc.IsError());
    EXPECT_EQ(std::string((LPCTSTR)calc.GetDisplayText()), "-9999999999999");
}

TEST(CalcEngine, ErrorStateRefusesWithABeepUntilCleared)
{
    GXCalcEngine calc;
    int nBeeps = 0;
    Press(calc, "8/0=", &nBeeps);
    EXPECT_EQ(nBeeps, 0);
    for (int code : {GXCalcEngine::opDigit0 + 4, (int)GXCalcEngine::opAdd, (int)GXCalcEngine::opDecimal,
                     (int)GXCalcEngine::opDeleteLast, (int)GXCalcEngine::opEquals}) {
        EXPECT_FALSE(calc.Dispatch(code)) << code;
        EXPECT_TRUE(calc.TakeBeep()) << code;
        EXPECT_TRUE(calc.IsError()) << code;
    }
    EXPECT_FALSE(calc.Dispatch(42)); // unknown codes are no operation and no beep
    EXPECT_FALSE(calc.TakeBeep());
    EXPECT_TRUE(calc.Dispatch(GXCalcEngine::opClearAll));
    EXPECT_FALSE(calc.IsError());
    EXPECT_EQ(calc.GetPendingOperator(), GXCalcEngine::opNone);
}

TEST(CalcEngine, EntriesStopAtTheDigitLimitsWithABeep)
{
    struct Case {
        int nCapacity;
        const char* keys;
        const char* shown;
        int nBeeps;
    };
    const Case cases[] = {
        {40, "12345678901234", "1234567890123.", 1},   // 13 integer digits at most
        {40, "1234567890123.45", "1234567890123.45", 0},
        {40, "1234567890123.456", "1234567890123.45", 1}, // 15 digits in all
        {40, "0.1234567890123456", "0.123456789012345", 1}, // below 1: the leading 0 and 15 more
        {6, "1234567", "123456.", 1},                  // a narrow display
        {6, "0.123456", "0.12345", 1},
        {6, "1/3=", "0.33333", 0},                     // results are cut to the display
        {6, "200/3=", "66.6667", 0},
        {6, "999999*9=", "Error", 0},                  // 7 integer digits do not fit 6
    };
    for (const Case& c : cases) {
        GXCalcEngine calc;
        calc.SetCapacity(c.nCapacity);
        int nBeeps = 0;
        EXPECT_EQ(Press(calc, c.keys, &nBeeps), c.shown) << c.keys << " in " << c.nCapacity;
        EXPECT_EQ(nBeeps, c.nBeeps) << c.keys << " in " << c.nCapacity;
    }
}

TEST(CalcEngine, LocaleSeparatorIsTypedShownAndRead)
{
    GXCalcEngine calc(',');
    EXPECT_EQ(Press(calc, "1,5*2="), "3,");
    EXPECT_EQ(Press(calc, "C7,25+0,5="), "7,75");
    EXPECT_DOUBLE_EQ(calc.GetAccumulator(), 7.75);
    calc.SetValue(-12.5);
    EXPECT_EQ(std::string((LPCTSTR)calc.GetDisplayText()), "-12,5");
    EXPECT_TRUE(calc.IsNewEntry());
    EXPECT_EQ(Press(calc, "*2="), "-25,");
}

} // namespace

}  // namespace calc_engine_test
