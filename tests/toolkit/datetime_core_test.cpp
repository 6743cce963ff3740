// Date-time control logic without a window: format parsing, field actions, bounds and fix modes.
#include "DateTimeText.h"
#include "SECDateTimeFields.h"
#include "SECDateTimeFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace datetime_core_test {

namespace {

// Flattens a parsed format into one line so that a whole gadget list can be compared as a string.
// Static text is quoted, N is a numeric field with its range, and L is a list shown by its first
// and last item. The number after the letter is the field code, ",0" marks zero padding and "(ro)"
// a field that cannot be selected.
std::string Describe(const std::vector<SECDateTimeGadgetSpec>& gadgets) {
    std::string out;
    for (const auto& g : gadgets) {
        if (!out.empty())
            out += " ";
        switch (g.kind) {
        case SECDateTimeGadgetSpec::Static: out += "'" + std::string((LPCTSTR)g.text) + "'"; break;
        case SECDateTimeGadgetSpec::Numeric:
            out += "N" + std::to_string(g.code) + "[" + std::to_string(g.minimum) + "-" + std::to_string(g.maximum) +
                   (g.padded ? ",0" : "") + "]";
            break;
        case SECDateTimeGadgetSpec::List:
            // front() and back() need a list with at least one item; a list gadget with no items
            // must not reach this line.
            out += "L" + std::to_string(g.code) + "{" + std::string((LPCTSTR)g.items.front()) + ".." +
                   std::string((LPCTSTR)g.items.back()) + "}";
            break;
        }
        // Static text is left out because the mark is meant for fields that could otherwise be
        // edited.
        if (!g.selectable && g.kind != SECDateTimeGadgetSpec::Static)
            out += "(ro)";
    }
    return out;
}

COleDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return COleDateTime(y, mo, d, h, mi, s); }

} // namespace

// The letter count picks the form: "M" gives a plain number, "MM" a padded one, "MMM" a short name
// and "MMMM" the full name. Quoted text becomes a static without its quotes, and an unclosed quote
// runs to the end of the format. "gg" yields no gadget, but the space after it is kept.
TEST(SECDateTimeFormatTest, Parsing) {
    struct Case {
        const char* format;
        UINT readOnly;
        const char* gadgets;
    } cases[] = {
        {"M/d/yyyy", 0, "N128[1-12] '/' N32[1-31] '/' N1024[0-9999]"},
        {"hh:mm tt", 0, "N1[1-12,0] ':' N4[0-59,0] ' ' L16{AM..PM}"},
        {"H:m:s t", 0, "N2[0-23] ':' N4[0-59] ':' N8[0-59] ' ' L16{A..P}"},
        {"dddd, MMMM dd, yy", 0, "L64{Sunday..Saturday} ', ' L256{January..December} ' ' N32[1-31,0] ', ' N512[0-99,0]"},
        {"ddd MMM yyy", 0, "L64{Sun..Sat} ' ' L256{Jan..Dec} ' ' N1024[0-9999]"},
        {"'at' h", 0, "'at' ' ' N1[1-12]"},
        {"\"day\"d", 0, "'day' N32[1-31]"},
        {"gg yyyy", 0, "' ' N1024[0-9999]"},
        {"'open", 0, "'open'"},
        {"MM.dd.yyyy HH", SECDateTimeFormat::RoYear | SECDateTimeFormat::RoHour,
         "N128[1-12,0] '.' N32[1-31,0] '.' N1024[0-9999](ro) ' ' N2[0-23,0](ro)"},
        {"", 0, ""},
    };
    // Default-constructed names supply the English day, month and AM/PM texts that the table
    // expects.
    SECDateTimeNames names;
    for (const Case& c : cases)
        EXPECT_EQ(Describe(SECDateTimeFormat::Parse(c.format, names, c.readOnly)), c.gadgets) << c.format;
}

// The table passes actions as numbers: 1 and 2 step up and down by one, 3 and 4 step by data, 6
// tests a value without applying it, 7 sets it and 9 goes to the maximum. Steps wrap inside their
// own field and do not carry: minute 58 up by 5 is cut to 2 and lands on 0 with the hour
// unchanged.
TEST(SECDateTimeFieldsTest, FieldActions) {
    struct Case {
        const char* what;
        COleDateTime start;
        // What data means depends on the field: a month number starts at 1, while month names and
        // weekdays are indexes from 0. So 11 as a month name is December, and weekday 6 moves
        // Wednesday 5 January 2000 to Saturday the 8th.
        int field, action, data;
        BOOL ok;
        const char* after;
    } cases[] = {
        {"minute 59 wraps without the hour", At(2000, 1, 1, 10, 59), SECDT_MINUTE, 1, 0, TRUE, "2000-01-01 10:00:00"},
        {"minute 0 down wraps", At(2000, 1, 1, 10, 0), SECDT_MINUTE, 2, 0, TRUE, "2000-01-01 10:59:00"},
        {"minute up by data at most 2", At(2000, 1, 1, 10, 58), SECDT_MINUTE, 3, 5, TRUE, "2000-01-01 10:00:00"},
        {"second set out of range", At(2000, 1, 1, 10, 0, 5), SECDT_SECOND, 7, 60, FALSE, "2000-01-01 10:00:05"},
        {"second test does not apply", At(2000, 1, 1, 10, 0, 5), SECDT_SECOND, 6, 30, TRUE, "2000-01-01 10:00:05"},
        {"24-hour wraps", At(2000, 1, 1, 23), SECDT_HOUR24, 1, 0, TRUE, "2000-01-01 00:00:00"},
        {"12-hour stays in the afternoon", At(2000, 1, 1, 23), SECDT_HOUR12, 1, 0, TRUE, "2000-01-01 12:00:00"},
        {"12-hour set 12 in the morning", At(2000, 1, 1, 9), SECDT_HOUR12, 7, 12, TRUE, "2000-01-01 00:00:00"},
        {"AM/PM toggles", At(2000, 1, 1, 9), SECDT_AMPM, 1, 0, TRUE, "2000-01-01 21:00:00"},
        {"AM/PM set morning", At(2000, 1, 1, 15), SECDT_AMPM, 7, 0, TRUE, "2000-01-01 03:00:00"},
        {"month 12 wraps to 1", At(2000, 12, 15), SECDT_MONTH, 1, 0, TRUE, "2000-01-15 00:00:00"},
        {"month step ignores data", At(2000, 5, 15), SECDT_MONTH, 3, 2, TRUE, "2000-06-15 00:00:00"},
        {"31 Jan up a month lowers the day", At(2001, 1, 31), SECDT_MONTH, 1, 0, TRUE, "2001-02-28 00:00:00"},
        {"31 Mar down in a leap year", At(2000, 3, 31), SECDT_MONTH, 2, 0, TRUE, "2000-02-29 00:00:00"},
        {"month name passes an index", At(2000, 1, 10), SECDT_MONTHNAME, 7, 11, TRUE, "2000-12-10 00:00:00"},
        {"month 13 refused", At(2000, 1, 10), SECDT_MONTH, 7, 13, FALSE, "2000-01-10 00:00:00"},
        {"29 Feb 2000 up a year", At(2000, 2, 29), SECDT_YEAR4, 1, 0, TRUE, "2001-02-28 00:00:00"},
        {"29 Feb 2000 down a year", At(2000, 2, 29), SECDT_YEAR4, 2, 0, TRUE, "1999-02-28 00:00:00"},
        {"year stops at 9999", At(9998, 6, 1), SECDT_YEAR4, 3, 5, TRUE, "9999-06-01 00:00:00"},
        {"year stops at 100", At(101, 6, 1), SECDT_YEAR4, 4, 5, TRUE, "0100-06-01 00:00:00"},
        {"two-digit year takes the century", At(1987, 6, 1), SECDT_YEAR2, 7, 5, TRUE, "1905-06-01 00:00:00"},
        {"day past the month's end gives 1", At(2000, 4, 30), SECDT_DAY, 1, 0, TRUE, "2000-04-01 00:00:00"},
        {"day below 1 gives the last", At(2001, 2, 1), SECDT_DAY, 2, 0, TRUE, "2001-02-28 00:00:00"},
        {"day 31 in April refused", At(2000, 4, 10), SECDT_DAY, 7, 31, FALSE, "2000-04-10 00:00:00"},
        {"day maximum is the month's last", At(2000, 2, 10), SECDT_DAY, 9, 0, TRUE, "2000-02-29 00:00:00"},
        {"weekday moves within the week", At(2000, 1, 5), SECDT_DAYOFWEEK, 7, 6, TRUE, "2000-01-08 00:00:00"},
        {"weekday backwards", At(2000, 1, 5), SECDT_DAYOFWEEK, 7, 0, TRUE, "2000-01-02 00:00:00"},
        {"weekday maximum is Saturday", At(2000, 1, 5), SECDT_DAYOFWEEK, 9, 0, TRUE, "2000-01-08 00:00:00"},
        {"unknown field", At(2000, 1, 5), 4096, 1, 0, FALSE, "2000-01-05 00:00:00"},
    };
    for (const Case& c : cases) {
        // A fresh object for each case keeps one action's state from reaching the next.
        SECDateTimeFields f;
        f.SetDateTime(c.start);
        EXPECT_EQ(f.ApplyField(c.field, c.action, c.data), c.ok) << c.what;
        // Compared for refused actions as well, where the value must still be the starting one.
        EXPECT_EQ(Text(f.GetDateTime()), c.after) << c.what;
    }
}

TEST(SECDateTimeFieldsTest, MonthAndYearStepsFromLeapDay) {
    // Twelve month steps from 29 February 2000 end on 29 February... of 2000 again; a year step does not.
    SECDateTimeFields f;
    f.SetDateTime(At(2000, 2, 29));
    // The month wraps from December to January without touching the year, and the day stays 29
    // because February 2000 has that many days.
    const char* months[] = {"2000-03-29", "2000-04-29", "2000-05-29", "2000-06-29", "2000-07-29", "2000-08-29",
                            "2000-09-29", "2000-10-29", "2000-11-29", "2000-12-29", "2000-01-29", "2000-02-29"};
    for (const char* m : months) {
        ASSERT_TRUE(f.ApplyField(SECDT_MONTH, SECDateTimeFields::StepUp, 0));
        // The first ten characters of the text are the date part.
        EXPECT_EQ(Text(f.GetDateTime()).substr(0, 10), m);
    }
    ASSERT_TRUE(f.ApplyField(SECDT_YEAR4, SECDateTimeFields::StepUp, 0));
    EXPECT_EQ(Text(f.GetDateTime()), "2001-02-28 00:00:00");
    ASSERT_TRUE(f.ApplyField(SECDT_YEAR4, SECDateTimeFields::StepDown, 0));
    // Stepping back does not restore the 29th: the day was lowered to 28 in 2001, and nothing
    // remembers the earlier one.
    EXPECT_EQ(Text(f.GetDateTime()), "2000-02-28 00:00:00");
}

// Mode chooses what is compared with the bounds: 0 nothing, 1 the time, 2 the date, 3 both. A fix
// of 0 merely reports, -1 takes over the whole bound, and a field number takes the bound from that
// field downwards, provided the larger fields already agree. Thus month fix 5 turns 2000-12-31
// 23:00 into 2000-11-20 17:45:10, but is refused for a date in 2001.
TEST(SECDateTimeFieldsTest, BoundsAndFixModes) {
    struct Case {
        const char* what;
        int mode;
        COleDateTime value;
        int fix;
        BOOL ok;
        const char* after;
    } cases[] = {
        {"inside", 3, At(2000, 6, 1), 0, TRUE, "2000-06-01 00:00:00"},
        {"below, no fix", 3, At(1999, 6, 1), 0, FALSE, "1999-06-01 00:00:00"},
        {"below, whole", 3, At(1999, 6, 1), -1, TRUE, "2000-01-15 08:30:00"},
        {"above, month fix in the same year", 3, At(2000, 12, 31, 23), 5, TRUE, "2000-11-20 17:45:10"},
        {"above, month fix in another year", 3, At(2001, 12, 31), 5, FALSE, "2001-12-31 00:00:00"},
        {"below, day fix in the same month", 3, At(2000, 1, 3), 4, TRUE, "2000-01-15 08:30:00"},
        {"below, day fix in another month", 3, At(1999, 12, 3), 4, FALSE, "1999-12-03 00:00:00"},
        {"time bounds: hour fix", 1, At(2050, 3, 3, 7, 0), 3, TRUE, "2050-03-03 08:30:00"},
        {"time bounds: date ignored", 1, At(1990, 3, 3, 12, 0), 0, TRUE, "1990-03-03 12:00:00"},
        {"date bounds: time ignored", 2, At(2000, 1, 15, 1, 0), 0, TRUE, "2000-01-15 01:00:00"},
        {"date bounds: whole keeps the time", 2, At(2000, 12, 1, 9, 9, 9), -1, TRUE, "2000-11-20 09:09:09"},
        {"no bounds", 0, At(1066, 10, 14), 0, TRUE, "1066-10-14 00:00:00"},
        {"year below 100", 0, COleDateTime(-700000.0), 0, FALSE, "invalid"},
    };
    for (const Case& c : cases) {
        SECDateTimeFields f;
        // The same two bounds serve all modes; in time mode just 08:30:00 to 17:45:10 counts, and
        // in date mode 15 January to 20 November 2000.
        f.SetBounds(At(2000, 1, 15, 8, 30), At(2000, 11, 20, 17, 45, 10), c.mode);
        // A copy, because ValidateDateTime writes the corrected value back into its argument.
        COleDateTime v = c.value;
        EXPECT_EQ(f.ValidateDateTime(v, c.fix), c.ok) << c.what;
        // A value before the year 100 is checked by its refusal alone, not by its text.
        if (v.GetStatus() == COleDateTime::valid && v.GetYear() >= 100) {
            EXPECT_EQ(Text(v), c.after) << c.what;
        }
    }
}

TEST(SECDateTimeFieldsTest, StepsRespectBounds) {
    SECDateTimeFields f;
    f.SetBounds(At(2000, 1, 1), At(2000, 12, 31, 23, 59, 59), SECDateTimeFields::DateTimeBounds);
    f.SetDateTime(At(2000, 12, 31, 12));
    // A year up would give 2001-12-31, beyond the upper bound, so the step is refused and the
    // value stays as it was.
    EXPECT_FALSE(f.ApplyField(SECDT_YEAR4, SECDateTimeFields::StepUp, 0));
    EXPECT_EQ(Text(f.GetDateTime()), "2000-12-31 12:00:00");
    EXPECT_TRUE(f.ApplyField(SECDT_MONTH, SECDateTimeFields::StepUp, 0)); // wraps to January, inside
    EXPECT_EQ(Text(f.GetDateTime()), "2000-01-31 12:00:00");
}

// The number a field displays, not the stored part: hour 0 shows as 12 and hour 13 as 1 on the
// 12-hour clock. Month names and weekdays count from 0, so March is 2 and Sunday is 0, and a
// two-digit year of 2007 is 7.
TEST(SECDateTimeFieldsTest, ShownValues) {
    struct Case {
        COleDateTime v;
        int field, shown;
    } cases[] = {
        {At(2000, 1, 1, 0), SECDT_HOUR12, 12},  {At(2000, 1, 1, 13), SECDT_HOUR12, 1},
        {At(2000, 1, 1, 11), SECDT_AMPM, 0},    {At(2000, 1, 1, 12), SECDT_AMPM, 1},
        {At(2000, 3, 1), SECDT_MONTHNAME, 2},   {At(2000, 1, 2), SECDT_DAYOFWEEK, 0},
        {At(2007, 1, 1), SECDT_YEAR2, 7},       {At(2007, 1, 1), SECDT_YEAR4, 2007},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SECDateTimeFields::ShownValue(c.field, c.v), c.shown) << c.field;
}

// Typing is one state bit of its own: starting and ending it leaves the changed bits alone.
TEST(SECDateTimeFieldsTest, TypingFlagIsOneBit) {
    SECDateTimeFields f;
    f.SetState(SECDateTimeFields::TimeChanged | SECDateTimeFields::DateChanged);
    f.OnTypingNotify(1);
    // The two changed bits make 3 and the typing bit adds 4; ending the typing takes the 4 away
    // again.
    EXPECT_EQ(f.GetState(), 7u);
    f.OnTypingNotify(0);
    EXPECT_EQ(f.GetState(), 3u);
    f.SetState(0);
    f.OnTypingNotify(1);
    EXPECT_EQ(f.GetState(), UINT(SECDateTimeFields::Typing));
}

}  // namespace datetime_core_test
