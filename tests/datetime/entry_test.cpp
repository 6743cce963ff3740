// A value typed field by field: stepping and setting unset fields, weekday and day wraps, the
// AM/PM rules for an unset hour, and completion once every shown field is set.
#include "DateTimeText.h"
#include "SECDateTimeEntry.h"

#include <gtest/gtest.h>

#include <string>

namespace entry_test {

namespace {

// The expected defaults come from these parts: an unset minute steps from 40 to 41, an unset day
// becomes 12, and an unset weekday becomes 7, since Saturday is 7 when Sunday counts as 1.
// Changing the date or time here means recomputing those cases.
const COleDateTime kNow(2026, 12, 12, 16, 40, 30); // a Saturday afternoon

// Puts a short year into the reference's own century, with no sliding window: 99 against 2026
// gives 2026 / 100 * 100 + 99 = 2099, not 1999. The cases expecting 2005 and 2099 rest on this.
int CenturyOfReference(int two, int reference) { return reference / 100 * 100 + two; }

} // namespace

TEST(SECDateTimeEntryTest, ActionsOnTheRecord) {
    struct Step {
        // Actions are the gadget notification codes: 1 and 2 step up and down, 3 and 4 do so with
        // an amount in data, 6 tests a value, 7 sets it and 9 asks for the maximum. For the
        // weekday and the month name, data is a zero-based index, so 3 is stored as weekday 4.
        int field, action, data;
    };
    // The amount in data is not taken at face value by every field: a minute at 10 asked to go
    // down 9 lands on 8, a month at 12 asked to go up 5 lands on 1, while a year at 2000 goes up
    // the full 5.
    struct Case {
        const char* what;
        std::vector<Step> steps;
        // Result of the last step only; what the earlier steps return is overwritten and not
        // checked.
        BOOL lastOk;
        // The record field to inspect, which need not match the field acted on: AM/PM steps show
        // up in Hour and month names in Month.
        UINT bit;
        int value; // the record field after the steps, -1 when still unset
    } cases[] = {
        {"unset minute steps from now", {{SECDT_MINUTE, 1, 0}}, TRUE, SECDateTimeEntry::Minute, 41},
        {"minute 59 wraps", {{SECDT_MINUTE, 7, 59}, {SECDT_MINUTE, 1, 0}}, TRUE, SECDateTimeEntry::Minute, 0},
        {"minute step by data at most 2", {{SECDT_MINUTE, 7, 10}, {SECDT_MINUTE, 4, 9}}, TRUE, SECDateTimeEntry::Minute, 8},
        {"minute 60 refused", {{SECDT_MINUTE, 7, 60}}, FALSE, SECDateTimeEntry::Minute, -1},
        {"a test does not store", {{SECDT_MINUTE, 6, 30}}, TRUE, SECDateTimeEntry::Minute, -1},
        {"unset day takes today instead of stepping", {{SECDT_DAY, 1, 0}}, TRUE, SECDateTimeEntry::Day, 12},
        {"day wraps within 1-31", {{SECDT_DAY, 7, 31}, {SECDT_DAY, 3, 2}}, TRUE, SECDateTimeEntry::Day, 2},
        {"day below 1 wraps to 31", {{SECDT_DAY, 7, 1}, {SECDT_DAY, 2, 0}}, TRUE, SECDateTimeEntry::Day, 31},
        {"day test stores", {{SECDT_DAY, 6, 30}}, TRUE, SECDateTimeEntry::Day, 30},
        {"day 31 kept without a month", {{SECDT_DAY, 9, 0}}, TRUE, SECDateTimeEntry::Day, 31},
        {"unset weekday takes today", {{SECDT_DAYOFWEEK, 2, 0}}, TRUE, SECDateTimeEntry::DayOfWeek, 7},
        {"weekday wraps within 1-7", {{SECDT_DAYOFWEEK, 7, 6}, {SECDT_DAYOFWEEK, 1, 0}}, TRUE, SECDateTimeEntry::DayOfWeek, 1},
        {"weekday index", {{SECDT_DAYOFWEEK, 7, 3}}, TRUE, SECDateTimeEntry::DayOfWeek, 4},
        {"month name index", {{SECDT_MONTHNAME, 7, 11}}, TRUE, SECDateTimeEntry::Month, 12},
        {"month 12 wraps to 1", {{SECDT_MONTH, 7, 12}, {SECDT_MONTH, 3, 5}}, TRUE, SECDateTimeEntry::Month, 1},
        {"two-digit year", {{SECDT_YEAR2, 7, 5}}, TRUE, SECDateTimeEntry::Year, 2005},
        {"four-digit field, small year", {{SECDT_YEAR4, 7, 99}}, TRUE, SECDateTimeEntry::Year, 2099},
        {"year up by data", {{SECDT_YEAR4, 7, 2000}, {SECDT_YEAR4, 3, 5}}, TRUE, SECDateTimeEntry::Year, 2005},
        {"year stops at 9999", {{SECDT_YEAR4, 7, 9998}, {SECDT_YEAR4, 3, 5}}, TRUE, SECDateTimeEntry::Year, 9999},
        {"AM/PM toggle on unset hour", {{SECDT_AMPM, 1, 0}}, TRUE, SECDateTimeEntry::Hour, 0},
        {"afternoon on unset hour", {{SECDT_AMPM, 7, 1}}, TRUE, SECDateTimeEntry::Hour, 12},
        {"afternoon maximum on unset hour", {{SECDT_AMPM, 9, 0}}, TRUE, SECDateTimeEntry::Hour, 23},
        {"afternoon keeps the hour", {{SECDT_HOUR24, 7, 3}, {SECDT_AMPM, 7, 1}}, TRUE, SECDateTimeEntry::Hour, 15},
        {"12-hour field after PM", {{SECDT_AMPM, 7, 1}, {SECDT_HOUR12, 7, 3}}, TRUE, SECDateTimeEntry::Hour, 15},
        {"12 in the morning is 0", {{SECDT_HOUR12, 7, 12}}, TRUE, SECDateTimeEntry::Hour, 0},
        {"unknown field", {{4096, 1, 0}}, FALSE, SECDateTimeEntry::Hour, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new record for each case, so that no field set by one case counts as set in the next.
        SECDateTimeEntry e;
        e.Begin(0x7F);
        BOOL ok = FALSE;
        for (const Step& s : c.steps)
            ok = e.Apply(s.field, s.action, s.data, kNow, CenturyOfReference);
        EXPECT_EQ(ok, c.lastOk);
        // Get is asked only for a field that is set; -1 stands for unset because no case expects
        // it as a real value.
        EXPECT_EQ(e.IsSet(c.bit) ? e.Get(c.bit) : -1, c.value);
    }
}

TEST(SECDateTimeEntryTest, CompletesWhenEveryShownFieldButTheWeekdayIsSet) {
    // The -1 entries add no bit to the mask, but they do count towards the length of 7 passed to
    // ShownFor.
    const int codes[] = {SECDT_DAYOFWEEK, -1, SECDT_MONTH, -1, SECDT_DAY, -1, SECDT_YEAR4};
    SECDateTimeEntry e;
    e.Begin(SECDateTimeEntry::ShownFor(codes, 7));
    EXPECT_EQ(e.GetShown(), UINT(SECDateTimeEntry::DayOfWeek | SECDateTimeEntry::Month | SECDateTimeEntry::Day |
                                 SECDateTimeEntry::Year));
    EXPECT_EQ(Text(e.Complete(kNow)), "invalid");
    e.Apply(SECDT_MONTH, 7, 2, kNow, CenturyOfReference);
    e.Apply(SECDT_DAY, 7, 30, kNow, CenturyOfReference);
    e.Apply(SECDT_YEAR4, 7, 2024, kNow, CenturyOfReference);
    EXPECT_EQ(Text(e.Complete(kNow)), "invalid"); // 30 February does not exist
    // Setting the day again replaces the refused 30, while month and year keep their values, so a
    // failed completion loses nothing already entered.
    e.Apply(SECDT_DAY, 7, 29, kNow, CenturyOfReference);
    EXPECT_EQ(Text(e.Complete(kNow)), "2024-02-29 00:00:00"); // time not shown: midnight
    BOOL blank = FALSE;
    // The blank flag is an output: it starts FALSE and must come back TRUE for the weekday, which
    // stayed unset even though the date is complete.
    e.ShownValue(SECDT_DAYOFWEEK, blank);
    EXPECT_TRUE(blank);
    // The month is stored as 2 but shown as a zero-based name index, hence 1. The same call must
    // also clear the flag left TRUE by the weekday.
    EXPECT_EQ(e.ShownValue(SECDT_MONTHNAME, blank), 1);
    EXPECT_FALSE(blank);
}

TEST(SECDateTimeEntryTest, TimeOnlyEntryTakesTodaysDate) {
    const int codes[] = {SECDT_HOUR12, -1, SECDT_MINUTE, -1, SECDT_AMPM};
    SECDateTimeEntry e;
    e.Begin(SECDateTimeEntry::ShownFor(codes, 5));
    e.Apply(SECDT_HOUR12, 7, 9, kNow, CenturyOfReference);
    // The hour alone is not enough, as minute and AM/PM are shown and still unset.
    EXPECT_EQ(Text(e.Complete(kNow)), "invalid");
    e.Apply(SECDT_MINUTE, 7, 5, kNow, CenturyOfReference);
    e.Apply(SECDT_AMPM, 7, 1, kNow, CenturyOfReference);
    // Choosing PM after the hour moves 9 to 9 + 12 = 21. The seconds are not shown and become 00
    // rather than the 30 in kNow, while the date is taken from kNow.
    EXPECT_EQ(Text(e.Complete(kNow)), "2026-12-12 21:05:00");
    BOOL blank = TRUE;
    EXPECT_EQ(e.ShownValue(SECDT_HOUR12, blank), 9);
    EXPECT_EQ(e.ShownValue(SECDT_AMPM, blank), 1);
    EXPECT_TRUE(e.IsPM());
}

}  // namespace entry_test
