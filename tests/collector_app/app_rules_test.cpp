// The Collector program's rules that need no window: the stop question, the test clock of the
// capture ticks, and where the Reredav is started from.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "CCaptureClock.h"
#include "CaptureSpan.h"
#include "ReredavLocation.h"

namespace {

// Checks the stop question, the test clock and the program path as plain functions, with no window
// open. Tables pair inputs with expected results, and each row is traced so that a failure names
// its case. The clock tests pass in their own wall time and tick counter and move them by hand, so
// no test waits for real time. S turns a CString into a std::string for comparison and readable
// failure output.
std::string S(const CString& s) { return std::string(static_cast<LPCTSTR>(s)); }

struct SpanCase {
    std::int64_t seconds;
    bool asks;
    const char* span;
};

constexpr std::int64_t kMinute = 60, kHour = 3600, kDay = 86400;

// The rows sit on the edges where the text or the answer changes. Seconds are dropped, not
// rounded: 450 seconds reads "07 minutes". Hours and minutes have two digits, days are unpadded,
// and larger units that are zero are left out. 345599 seconds still asks, while 345600, exactly
// four days, does not.
const SpanCase kSpans[] = {
    {0, true, "00 minutes"},
    {59, true, "00 minutes"},
    {7 * kMinute + 30, true, "07 minutes"},
    {kHour, true, "01 hours, 00 minutes"},
    {23 * kHour + 59 * kMinute, true, "23 hours, 59 minutes"},
    {kDay, true, "1 days, 00 hours, 00 minutes"},
    {3 * kDay + 23 * kHour + 59 * kMinute + 59, true, "3 days, 23 hours, 59 minutes"},
    {4 * kDay, false, "4 days, 00 hours, 00 minutes"},
    {40 * kDay + 5 * kHour, false, "40 days, 05 hours, 00 minutes"},
    // A clock set back while capturing: nothing captured, and the user is asked.
    {-5 * kMinute, true, "00 minutes"},
};

TEST(CollectorStopQuestion, AsksBeforeFourDaysAndNamesTheSpan)
{
    for (const SpanCase& c : kSpans) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(StopNeedsConfirmation(c.seconds), c.asks);
        EXPECT_EQ(S(CapturedSpanText(c.seconds)), c.span);
    }
    EXPECT_EQ(S(StopQuestionText(3 * kDay + 23 * kHour + 12 * kMinute)),
              "Only 3 days, 23 hours, 12 minutes of data captured.\n\nAre you sure you want to stop?");
}

TEST(CollectorTestClock, EnvironmentValueIsAWholeNumberOfMilliseconds)
{
    // Zero stands for no test clock, so unset, empty, signed, padded, suffixed and overflowing
    // texts must all give it. The range is 1 to 3600000, both ends included.
    struct Case {
        const char* text;
        std::uint32_t ms;
    } const cases[] = {
        {nullptr, 0}, {"", 0}, {"1500", 1500}, {"1", 1}, {"3600000", 3600000}, {"3600001", 0},
        {"0", 0}, {"-5", 0}, {" 100", 0}, {"100ms", 0}, {"99999999999999999999", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(unset)");
        EXPECT_EQ(CCaptureClock::ParseMinuteMs(c.text), c.ms);
    }
}

TEST(CollectorTestClock, MovesOneMinutePerStepFromThePresentMinute)
{
    // 1765540020 is a whole multiple of 60, so the clock is expected to start there, with the 37
    // seconds cut off.
    std::time_t wall = 1765540020 + 37;  // 37 s into a minute
    std::uint64_t ticks = 5000;
    // One simulated minute per 1000 ticks. The lambdas capture by reference, so later changes to
    // wall and ticks reach the clock.
    CCaptureClock clock(1000, [&] { return wall; }, [&] { return ticks; });
    ASSERT_TRUE(clock.Simulated());
    EXPECT_EQ(clock.Now(), 1765540020);
    ticks += 999;
    EXPECT_EQ(clock.Now(), 1765540020) << "not yet a minute";
    ticks += 1;
    EXPECT_EQ(clock.Now(), 1765540080);
    wall += 3600;  // the wall clock does not move the test clock
    // 999 + 1 + 14000 = 15000 ticks since the start, hence 15 minutes.
    ticks += 14000;
    EXPECT_EQ(clock.Now(), 1765540020 + 15 * 60);
}

TEST(CollectorTestClock, WithoutAStepItIsTheWallClock)
{
    std::time_t wall = 1765540037;
    // A step of 0 selects the wall clock, whose seconds are kept: 1765540037 stays as it is, and
    // 61 seconds later it reads 1765540098.
    CCaptureClock clock(0, [&] { return wall; }, [] { return std::uint64_t(0); });
    EXPECT_FALSE(clock.Simulated());
    EXPECT_EQ(clock.Now(), 1765540037);
    wall += 61;
    EXPECT_EQ(clock.Now(), 1765540098);
}

TEST(CollectorReredavLocation, RegisteredDirectoryElseWorkingDirectory)
{
    // Exactly one backslash must join directory and program, whether or not the directory ends in
    // one. An empty registered directory falls back to the working directory.
    struct Case {
        const char* registered;
        const char* cwd;
        const char* program;
    } const cases[] = {
        {"C:\\Qel\\Reredav\\", "C:\\Work", "C:\\Qel\\Reredav\\reredav.exe"},
        {"C:\\Qel\\Reredav", "C:\\Work", "C:\\Qel\\Reredav\\reredav.exe"},  // typed without "\"
        {"", "C:\\Work", "C:\\Work\\reredav.exe"},
        {"", "C:\\", "C:\\reredav.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        EXPECT_EQ(S(ReredavProgramPath(c.registered, c.cwd)), c.program);
    }
    EXPECT_STREQ(kReredavProgramKey, "Software\\Qel\\reredav\\Program");
}

} // namespace
