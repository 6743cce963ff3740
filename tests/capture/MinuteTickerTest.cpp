// The capture clock: which events a minute sets, and one tick per local minute however the
// 400 ms timer falls, driven by a test clock over simulated hours.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "CCaptureClock.h"
#include "CMinuteTicker.h"
#include "TestZones.h"

namespace minute_ticker_test {

namespace {

TEST(MinuteTicker, EventsOfAMinute)
{
    const struct { int minute; std::vector<int> events; } cases[] = {
        {0, {4, 6, 7, 8}},  {5, {4, 6, 8}},  {7, {4, 5, 8}},  {15, {4, 6, 7, 8}},
        {30, {4, 6, 7, 8}}, {45, {4, 6, 7, 8}}, {59, {4, 5, 8}}, {10, {4, 6, 8}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.events, CMinuteTicker::EventsForMinute(c.minute)) << "minute " << c.minute;
}

struct Driven {
    std::time_t now = 0;
    std::vector<int> events;
    CMinuteTicker ticker{[this](int e) { events.push_back(e); }, [this] { return now; }};
};

const std::time_t kHour = 1765522800;  // a whole hour in every time zone with whole-hour offsets

TEST(MinuteTicker, SecondZeroSeenSeveralTimesTicksOnce)
{
    Driven d;
    d.now = kHour + 59;  // the first firing only learns the minute
    d.ticker.Poll();
    for (std::time_t t : {kHour + 60, kHour + 60, kHour + 60, kHour + 61})
        d.now = t, d.ticker.Poll();
    EXPECT_EQ((std::vector<int>{4, 5, 8}), d.events);
}

TEST(MinuteTicker, AMissedSecondZeroStillTicks)
{
    Driven d;
    d.now = kHour + 119;
    d.ticker.Poll();
    d.now = kHour + 121;  // the timer was late across second 0
    d.ticker.Poll();
    EXPECT_EQ((std::vector<int>{4, 5, 8}), d.events);
    d.events.clear();
    d.now = kHour + 10 * 60 + 30;  // several minutes lost: one tick for the minute now
    d.ticker.Poll();
    EXPECT_EQ((std::vector<int>{4, 6, 8}), d.events);
}

// The clock set back (daylight saving ends, a correction) repeats minutes already seen: each
// new minute after the step still ticks, at its own second 0, not once the clock has caught up.
TEST(MinuteTicker, TicksGoOnWhenTheClockGoesBack)
{
    for (std::time_t back : {3600, 900, 61, 2}) {
        SCOPED_TRACE(testing::Message() << "set back " << back << " s");
        Driven d;
        std::time_t t = kHour + 10 * 60 + 30;
        d.now = t;
        d.ticker.Poll();
        d.now = t + 60;  // 10:11:30, one tick
        d.ticker.Poll();
        t = t + 60 - back;
        std::vector<std::time_t> minuteTicks;
        // Three minutes after the step, at timer pace.
        for (std::time_t s = 0; s <= 180; ++s) {
            d.events.clear();
            d.now = t + s;
            d.ticker.Poll();
            if (!d.events.empty() && d.events.front() == CMinuteTicker::kMinute)
                minuteTicks.push_back(d.now);
        }
        // Every second 0 in those three minutes ticked (the step itself may tick too).
        int zeros = 0;
        for (std::time_t s = 1; s <= 180; ++s) {
            if ((t + s) % 60 != 0)
                continue;
            ++zeros;
            EXPECT_NE(std::find(minuteTicks.begin(), minuteTicks.end(), t + s), minuteTicks.end())
                << "no tick at " << (t + s - kHour) << " s past the hour";
        }
        EXPECT_EQ(zeros, 3);
    }
}

// The clock set back a few seconds just after a mark crosses that mark's minute again: the mark
// fired once (one buffer read, one statistics read), the minute itself ticks as any other.
TEST(MinuteTicker, AMarkCrossedAgainAfterTheClockWentBackFiresOnce)
{
    const struct { int minute; std::time_t back; std::vector<int> again; } cases[] = {
        {15, 10, {4, 5, 8}},  // quarter hour: no second statistics read, no second buffer read
        {0, 10, {4, 5, 8}},   // the hour
        {45, 3, {4, 5, 8}},
        {10, 10, {4, 5, 8}},  // five-minute mark: no second buffer read
        {15, 59, {4, 5, 8}},
        {7, 10, {4, 5, 8}},   // an ordinary minute ticks again as before
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "minute " << c.minute << ", set back " << c.back << " s");
        Driven d;
        const std::time_t mark = kHour + 3600 + c.minute * 60;  // second 0 of that minute
        d.now = mark - 30;
        d.ticker.Poll();
        d.now = mark + 2;
        d.ticker.Poll();
        EXPECT_EQ(CMinuteTicker::EventsForMinute(c.minute), d.events);
        d.events.clear();
        // Set back to before the mark, then the timer at its pace across it once more.
        std::vector<int> across;
        for (std::time_t t = mark + 2 - c.back; t <= mark + 30; ++t) {
            d.now = t;
            d.ticker.Poll();
            if (t == mark - 1)
                d.events.clear();  // what the step back itself ticked
        }
        EXPECT_EQ(c.again, d.events);
        // The next marks fire as ever.
        d.events.clear();
        d.now = mark + 15 * 60;
        d.ticker.Poll();
        EXPECT_EQ(CMinuteTicker::EventsForMinute((c.minute + 15) % 60), d.events);
    }
}

TEST(MinuteTicker, ThreeSimulatedHoursAtTimerPace)
{
    Driven d;
    std::map<int, int> counts;
    // 400 ms firings over three hours, in whole seconds as the clock gives them.
    for (long long ms = 0; ms <= 3LL * 3600 * 1000; ms += 400) {
        d.now = kHour + 1 + static_cast<std::time_t>(ms / 1000);
        d.ticker.Poll();
    }
    for (int e : d.events)
        ++counts[e];
    EXPECT_EQ(180, counts[4]);
    EXPECT_EQ(144, counts[5]);
    EXPECT_EQ(36, counts[6]);
    EXPECT_EQ(12, counts[7]);
    EXPECT_EQ(180, counts[8]);
}

// Over both daylight-saving changes of a zone, in a half-hour zone, and over clocks that change by
// half an hour or sit a quarter hour off the hour: one tick per minute that passes, its marks
// those of the minute the wall clock shows. Every zone here is offset from UTC by whole quarter
// hours, so a minute's marks are those of its UTC minute: the oracle. Driven as
// the main window drives it, by the capture clock under its 400 ms timer: the test clock (a
// simulated minute per second) and the wall clock.
TEST(MinuteTicker, MarksOverDaylightSavingChangesAndHalfHourZones)
{
    const struct {
        const char* zone;
        std::int64_t change;  // a UTC instant the span is centred on
    } spans[] = {
        {"Europe/Berlin", captest::CivilSeconds(2026, 3, 29, 1, 0)},
        {"Europe/Berlin", captest::CivilSeconds(2026, 10, 25, 1, 0)},
        {"America/New_York", captest::CivilSeconds(2026, 3, 8, 7, 0)},
        {"America/New_York", captest::CivilSeconds(2026, 11, 1, 6, 0)},
        {"Asia/Kolkata", captest::CivilSeconds(2026, 3, 29, 1, 0)},
        {"UTC", captest::CivilSeconds(2026, 10, 25, 1, 0)},
        {"Australia/Lord_Howe", captest::CivilSeconds(2026, 4, 4, 15, 0)},
        {"Australia/Lord_Howe", captest::CivilSeconds(2026, 10, 3, 15, 30)},
        {"Pacific/Chatham", captest::CivilSeconds(2026, 4, 4, 14, 0)},
        {"Pacific/Chatham", captest::CivilSeconds(2026, 9, 26, 14, 0)},
    };
    // Clocks that change by half an hour, and one a quarter hour off the hour.
    std::vector<captest::TestZone> zones = captest::TestZones();
    TIME_ZONE_INFORMATION lordHowe = {};
    lordHowe.Bias = -630;
    lordHowe.StandardDate = {0, 4, 0, 1, 2, 0, 0, 0};
    lordHowe.DaylightDate = {0, 10, 0, 1, 2, 0, 0, 0};
    lordHowe.DaylightBias = -30;
    TIME_ZONE_INFORMATION chatham = {};
    chatham.Bias = -765;
    chatham.StandardDate = {0, 4, 0, 1, 3, 45, 0, 0};
    chatham.DaylightDate = {0, 9, 0, 5, 2, 45, 0, 0};
    chatham.DaylightBias = -60;
    zones.push_back({"Australia/Lord_Howe", lordHowe});
    zones.push_back({"Pacific/Chatham", chatham});
    for (const auto& span : spans) {
        for (const captest::TestZone& zone : zones) {
            if (std::string(zone.name) != span.zone)
                continue;
            captest::ZoneScope scope(zone.tzi);
            for (const bool simulated : {true, false}) {
                SCOPED_TRACE(std::string(zone.name) + (simulated ? ", test clock" : ", wall clock") + " around " +
                             std::to_string(span.change));
                // Two hours before the change to two after, starting 17 s into a minute.
                const std::time_t first = static_cast<std::time_t>(span.change - 2 * 3600 + 17);
                std::uint64_t ms = 0;
                std::time_t wall = first;
                CCaptureClock clock(simulated ? 1000 : 0, [&] { return wall; }, [&] { return ms; });
                std::vector<int> events;
                CMinuteTicker ticker([&](int e) { events.push_back(e); }, [&] { return clock.Now(); });
                for (; clock.Now() < first + 4 * 3600; ms += 400) {
                    wall = first + static_cast<std::time_t>(ms / 1000);
                    ticker.Poll();
                }
                std::vector<int> expected;
                for (std::time_t minute = first - first % 60 + 60; minute < first + 4 * 3600; minute += 60)
                    for (int e : CMinuteTicker::EventsForMinute(static_cast<int>(minute / 60 % 60)))
                        expected.push_back(e);
                EXPECT_EQ(expected, events);
            }
        }
    }
}

}  // namespace

}  // namespace minute_ticker_test
