// The conversions the capture threads apply to returned texts, case by case.
#include <gtest/gtest.h>

#include <string>

#include "CaptureFields.h"

namespace capture_fields_test {

namespace {

// A field is read as hexadecimal with surrounding blanks dropped, so "00ff" gives 15 * 16 + 15 =
// 255 and " 01 " gives "1". Text that does not convert comes back unchanged: the "-1" of a value
// not returned, an empty text, letters that are no hex digits, and the nine digits of "123456789".
TEST(CaptureFields, ByteFieldsBecomeTheirValue)
{
    struct Case {
        const char* text;
        const char* value;
    } cases[] = {
        {"0003", "3"},   {"000A", "10"}, {"00ff", "255"}, {"FE", "254"}, {"FF", "255"},
        {" 01 ", "1"},   {"-1", "-1"},   {"", ""},        {"XY", "XY"},  {"123456789", "123456789"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(c.value), std::string(HexFieldToDecimal(c.text))) << c.text;
}

// "-1" and blank text both mean that no value came, with or without blanks around them. "0" is a
// real value and has to stay collected.
TEST(CaptureFields, ValuesNotReturned)
{
    struct Case {
        const char* text;
        bool collected;
    } cases[] = {
        {"45000", true}, {"0", true}, {"-1", false}, {" -1 ", false}, {"", false}, {"  ", false},
    };
    // The quotes in the message keep the empty and the blank case apart when one fails.
    for (const Case& c : cases)
        EXPECT_EQ(c.collected, Collected(c.text)) << "'" << c.text << "'";
}

// Two empty names are equal as text and still do not match, so hosts without a name are not taken
// for one another. "-1" gets no such exception and matches itself.
TEST(CaptureFields, HostNamesCompareWithoutCaseAndBlanks)
{
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"c31db", "C31DB", true}, {" c31db ", "c31db", true}, {"c31db", "c31app", false},
        {"", "", false},          {"-1", "-1", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.same, SameHost(c.a, c.b)) << c.a << " / " << c.b;
}

TEST(CaptureFields, DatesAndTimesOfTheSystem)
{
    // The expected value is built in the machine's own time zone, with -1 leaving daylight saving
    // to the C runtime, so the test holds in any zone.
    const std::int64_t noon = CTime(2026, 12, 12, 12, 5, 0, -1).GetTime();
    struct Case {
        const char* date;
        const char* time;
        std::int64_t value;
    } cases[] = {
        {"20261212", "120500", noon}, {"-1", "120500", -1},       {"20261212", "-1", -1},
        {"2026121", "120500", -1},    {"20261312", "120500", -1}, {"20261212", "250000", -1},
        {"", "", -1},
    };
    // A missing part, a date of seven digits, month 13 or hour 25 each give -1 for the whole,
    // never a time made from the half that was good.
    for (const Case& c : cases)
        EXPECT_EQ(c.value, LocalTimeOf(c.date, c.time)) << c.date << " " << c.time;
    EXPECT_EQ("20261212", std::string(DateText(noon)));
    EXPECT_EQ("120500", std::string(TimeText(noon)));
}

TEST(CaptureFields, ADayTheMonthDoesNotHaveIsRefused)
{
    // Taken as it came, 31 February became 3 March: the analysis time would be days off.
    struct Case {
        const char* date;
        bool accepted;
    } cases[] = {
        {"20260231", false}, {"20260229", false}, {"20240229", true},  {"20000229", true},
        {"20260431", false}, {"20260931", false}, {"20260430", true},  {"20260131", true},
        {"20261231", true},  {"20260228", true},  {"20260100", false}, {"20260132", false},
    };
    // 29 February passes in 2024 and in 2000, a century year divisible by 400, but not in 2026.
    // Formatting the accepted time back also catches a date that was moved to another day.
    for (const Case& c : cases) {
        const std::int64_t t = LocalTimeOf(c.date, "120000");
        EXPECT_EQ(c.accepted, t != -1) << c.date;
        if (c.accepted && t != -1) {
            EXPECT_EQ(std::string(c.date), std::string(DateText(t)));
        }
    }
}

// Two names can lead to one kind, as "DB2" and "YEK" do. A trailing blank is ignored but case
// counts: "ora" ends up as Other, like an unknown or empty name.
TEST(CaptureFields, DatabaseSystemsByEitherName)
{
    struct Case {
        const char* name;
        DbKind kind;
    } cases[] = {
        {"ORA", DbKind::Oracle}, {"DB2", DbKind::Db2}, {"YEK", DbKind::Db2}, {"DB4", DbKind::Db4},
        {"QXJ", DbKind::Db4},    {"ORA ", DbKind::Oracle}, {"ADA", DbKind::Other},
        {"", DbKind::Other},     {"ora", DbKind::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.kind, DatabaseKindOf(c.name)) << c.name;
}

}  // namespace

}  // namespace capture_fields_test
