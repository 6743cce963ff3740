// The date-time cell without a window (both trees): the grid's field and range rules, how texts
// become dates and stored values, what a value shows, the locked-field mask of the "Non editable
// fields" list, the Delete key on read-only and changeable cells, and a replacement's text.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "CGXControlFactory.h"
#include "CGXData.h"
#include "CGXDateTimeCtrl.h"
#include "CGXGridCore.h"
#include "CGXGridExcelLikeFillImp.h"
#include "CGXGridParam.h"
#include "CGXStyle.h"
#include "GXDateTimeValue.h"
#include "GXGridEngine.h"
#include "OracleDays.h"
#include "SECDateTimeFields.h"

namespace datetime_values_test {

namespace {

SECDateTimeFields GridFields()
{
    SECDateTimeFields f;
    f.SetRules(GXDateTimeValue::FieldRules());
    f.SetBounds(COleDateTime(DATE(GXDateTimeValue::kMinSerial)), COleDateTime(DATE(GXDateTimeValue::kMaxSerial)),
                SECDateTimeFields::NoBounds);
    return f;
}

std::string Text(const COleDateTime& dt)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", dt.GetYear(), dt.GetMonth(), dt.GetDay(),
                  dt.GetHour(), dt.GetMinute(), dt.GetSecond());
    return buf;
}

const double kSecond = 1.0 / 86400.0;

// The distance outside a bound is counted in whole seconds, rounded: a value a few tenths of a
// second beyond still counts as inside, a whole second beyond never does, however the day fraction
// rounds in floating point.
TEST(DateTimeRange, WholeSecondsOutsideTheBoundsAreRefused)
{
    SECDateTimeFields f = GridFields();
    const COleDateTime lo(2000, 1, 1, 0, 0, 0), hi(2000, 12, 31, 23, 59, 59);
    f.SetBounds(lo, hi, SECDateTimeFields::DateTimeBounds);
    const struct {
        double value;
        bool inside;
    } cases[] = {
        {double(DATE(hi)), true},
        {double(DATE(hi)) + 0.4 * kSecond, true},
        {double(DATE(hi)) + 0.9 * kSecond, false},
        {double(DATE(hi)) + 1 * kSecond, false},
        {double(DATE(hi)) + 61 * kSecond, false},
        {double(DATE(lo)) - 0.3 * kSecond, true},
        {double(DATE(lo)) - 1 * kSecond, false},
        {double(DATE(lo)) + 0.5, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(f.InRange(COleDateTime(DATE(c.value))), c.inside) << Text(COleDateTime(DATE(c.value)));
    // Every second just past the maximum over a day's worth of seconds: never inside.
    for (int s = 0; s < 86400; s += 997) {
        const COleDateTime bound(DATE(36526.0 + s * kSecond));
        f.SetBounds(lo, bound, SECDateTimeFields::DateTimeBounds);
        ASSERT_FALSE(f.InRange(COleDateTime(DATE(double(DATE(bound)) + kSecond)))) << s;
        ASSERT_TRUE(f.InRange(bound)) << s;
    }
}

// Field changes as the grid's control makes them: a month step keeps the day where it can and
// lowers it to the month's last day, a day set past the month's end is refused; steps by a count are capped per field; a change beyond a bound
// is clamped only where the coarser fields agree with the bound.
TEST(DateTimeFields, StepsFollowTheGridRules)
{
    const struct {
        const char* what;
        COleDateTime start;
        int field, action, data;
        bool accepted;
        COleDateTime expected;
    } cases[] = {
        {"31 Jan + month (leap year)", COleDateTime(2000, 1, 31, 8, 0, 0), SECDT_MONTH, 1, 0, true,
         COleDateTime(2000, 2, 29, 8, 0, 0)},
        {"31 Jan + month", COleDateTime(2001, 1, 31, 8, 0, 0), SECDT_MONTHNAME, 1, 0, true,
         COleDateTime(2001, 2, 28, 8, 0, 0)},
        {"31 Mar - month", COleDateTime(2001, 3, 31, 0, 0, 0), SECDT_MONTH, 2, 0, true,
         COleDateTime(2001, 2, 28, 0, 0, 0)},
        {"month by 5 steps once", COleDateTime(2001, 5, 1, 0, 0, 0), SECDT_MONTH, 3, 5, true,
         COleDateTime(2001, 6, 1, 0, 0, 0)},
        {"minute by 5 steps 2", COleDateTime(2001, 5, 1, 0, 58, 0), SECDT_MINUTE, 3, 5, true,
         COleDateTime(2001, 5, 1, 0, 0, 0)},
        {"year by 5 steps 5", COleDateTime(2001, 5, 1, 0, 0, 0), SECDT_YEAR4, 3, 5, true,
         COleDateTime(2006, 5, 1, 0, 0, 0)},
        {"29 Feb + year", COleDateTime(2000, 2, 29, 0, 0, 0), SECDT_YEAR4, 1, 0, true,
         COleDateTime(2001, 2, 28, 0, 0, 0)},
        {"day 31 up wraps to 1", COleDateTime(2001, 1, 31, 0, 0, 0), SECDT_DAY, 1, 0, true,
         COleDateTime(2001, 1, 1, 0, 0, 0)},
        {"day 1 down goes to the last", COleDateTime(2001, 4, 1, 0, 0, 0), SECDT_DAY, 2, 0, true,
         COleDateTime(2001, 4, 30, 0, 0, 0)},
        {"12-hour 12 while PM is noon", COleDateTime(2001, 4, 1, 15, 0, 0), SECDT_HOUR12, 7, 12, true,
         COleDateTime(2001, 4, 1, 12, 0, 0)},
        {"12-hour 12 while AM is midnight", COleDateTime(2001, 4, 1, 3, 0, 0), SECDT_HOUR12, 7, 12, true,
         COleDateTime(2001, 4, 1, 0, 0, 0)},
        // The 12-hour field steps through the whole day; Home and End give its first and last hour.
        {"12-hour 11 up is noon", COleDateTime(2001, 4, 1, 11, 0, 0), SECDT_HOUR12, 1, 0, true,
         COleDateTime(2001, 4, 1, 12, 0, 0)},
        {"12-hour midnight down is 23", COleDateTime(2001, 4, 1, 0, 0, 0), SECDT_HOUR12, 2, 0, true,
         COleDateTime(2001, 4, 1, 23, 0, 0)},
        {"12-hour 23 by 2 wraps at 24", COleDateTime(2001, 4, 1, 23, 0, 0), SECDT_HOUR12, 3, 2, true,
         COleDateTime(2001, 4, 1, 1, 0, 0)},
        {"12-hour Home", COleDateTime(2001, 4, 1, 15, 0, 0), SECDT_HOUR12, 8, 0, true,
         COleDateTime(2001, 4, 1, 0, 0, 0)},
        {"12-hour End", COleDateTime(2001, 4, 1, 3, 0, 0), SECDT_HOUR12, 9, 0, true,
         COleDateTime(2001, 4, 1, 23, 0, 0)},
        // A day past the month's end is no day of it (the window holds a typed one for the month
        // typed after it), never lowered to the month's last day.
        {"31 April refused", COleDateTime(2001, 4, 1, 0, 0, 0), SECDT_DAY, 7, 31, false, COleDateTime()},
        {"31 February refused", COleDateTime(2001, 2, 3, 0, 0, 0), SECDT_DAY, 7, 31, false, COleDateTime()},
        {"30 February of a leap year refused", COleDateTime(2000, 2, 3, 0, 0, 0), SECDT_DAY, 7, 30, false,
         COleDateTime()},
        {"day 32 refused", COleDateTime(2001, 4, 1, 0, 0, 0), SECDT_DAY, 7, 32, false, COleDateTime()},
        {"day 0 refused", COleDateTime(2001, 4, 1, 0, 0, 0), SECDT_DAY, 7, 0, false, COleDateTime()},
    };
    for (const auto& c : cases) {
        SECDateTimeFields f = GridFields();
        f.SetDateTime(c.start);
        EXPECT_EQ(f.ApplyField(c.field, c.action, c.data) != FALSE, c.accepted) << c.what;
        if (c.accepted)
            EXPECT_EQ(Text(f.GetDateTime()), Text(c.expected)) << c.what;
        else
            EXPECT_EQ(Text(f.GetDateTime()), Text(c.start)) << c.what;
    }
}

TEST(DateTimeFields, ChangesBeyondABoundClampOnlyWhereTheCoarserFieldsAgree)
{
    const COleDateTime lo(2000, 1, 1, 0, 0, 0), hi(2000, 12, 31, 0, 0, 0);
    const struct {
        const char* what;
        COleDateTime start;
        int field, action;
        bool accepted;
        COleDateTime expected;
    } cases[] = {
        {"year up leaves the range", COleDateTime(2000, 6, 15, 0, 0, 0), SECDT_YEAR4, 1, false, COleDateTime()},
        {"End on the year", COleDateTime(2000, 6, 15, 0, 0, 0), SECDT_YEAR4, 9, true, COleDateTime(2000, 6, 15, 0, 0, 0)},
        {"Home on the year", COleDateTime(2000, 6, 15, 0, 0, 0), SECDT_YEAR4, 8, true, COleDateTime(2000, 6, 15, 0, 0, 0)},
        {"month up past December", COleDateTime(2000, 12, 15, 0, 0, 0), SECDT_MONTH, 1, true,
         COleDateTime(2000, 1, 15, 0, 0, 0)},
        {"day up past the maximum wraps", COleDateTime(2000, 12, 31, 0, 0, 0), SECDT_DAY, 1, true,
         COleDateTime(2000, 12, 1, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        SECDateTimeFields f = GridFields();
        f.SetBounds(lo, hi, SECDateTimeFields::DateBounds);
        f.SetDateTime(c.start);
        EXPECT_EQ(f.ApplyField(c.field, c.action, 0) != FALSE, c.accepted) << c.what;
        EXPECT_EQ(Text(f.GetDateTime()), Text(c.accepted ? c.expected : c.start)) << c.what;
    }
    // With time bounds an hour step past the maximum is moved onto it (the coarser fields agree).
    SECDateTimeFields f = GridFields();
    f.SetBounds(COleDateTime(1899, 12, 30, 8, 0, 0), COleDateTime(1899, 12, 30, 17, 30, 0), SECDateTimeFields::TimeBounds);
    f.SetDateTime(COleDateTime(2001, 5, 1, 17, 10, 0));
    EXPECT_TRUE(f.ApplyField(SECDT_MINUTE, 3, 2)); // 17:12
    f.SetDateTime(COleDateTime(2001, 5, 1, 17, 29, 0));
    EXPECT_TRUE(f.ApplyField(SECDT_MINUTE, 4, 2)); // 17:27
    EXPECT_TRUE(f.ApplyField(SECDT_MINUTE, 9, 0)); // End: 17:59 clamps to 17:30
    EXPECT_EQ(Text(f.GetDateTime()), "2001-05-01 17:30:00");
    EXPECT_TRUE(f.ApplyField(SECDT_HOUR24, 9, 0)); // End: 23:30 clamps to 17:30
    EXPECT_EQ(Text(f.GetDateTime()), "2001-05-01 17:30:00");
}

// Texts as dates: a number is the serial day number, and 0 (midnight of 1899-12-30) is a value
// like any other; a text that is neither gives none.
TEST(DateTimeText, TextsBecomeDates)
{
    const struct {
        const char* text;
        BOOL numberOnly;
        bool ok;
        const char* expected;
    } cases[] = {
        {"37225.5", FALSE, true, "2001-11-30 12:00:00"},
        {"0", FALSE, true, "1899-12-30 00:00:00"},
        {"0", TRUE, true, "1899-12-30 00:00:00"},
        {"00:00", FALSE, true, "1899-12-30 00:00:00"},
        {"-1", TRUE, true, "1899-12-29 00:00:00"},
        {"11/30/2001", TRUE, false, ""},
        {"abc", FALSE, false, ""},
        {"12abc", TRUE, false, ""},
        {"", FALSE, false, ""},
        {"3000000", TRUE, false, ""},
    };
    for (const auto& c : cases) {
        COleDateTime dt;
        EXPECT_EQ(GXDateTimeValue::TextToDate(c.text, c.numberOnly, dt) != FALSE, c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(Text(dt), c.expected) << c.text;
        }
    }
}

// A changed copy of a value's own text (a replacement across fields) keeps what the format does
// not show: the time of day, the year, a two-digit year's century; a new two-digit year is one of
// 1930-2029.
TEST(DateTimeText, AChangedCopyKeepsWhatItDoesNotShow)
{
    const struct {
        const char* format;
        double base;
        const char* text;
        const char* expected;
    } cases[] = {
        {"dd.MM.yyyy", 45293.5, "05.01.2024", "2024-01-05 12:00:00"},
        {"dd.MM.yy", 9206.25, "16.03.25", "1925-03-16 06:00:00"},
        {"dd.MM.yy", 9206, "16.03.26", "2026-03-16 00:00:00"},
        {"d.M", 43832, "29.2", "2020-02-29 00:00:00"},
        {"HH:mm", 45293.5, "13:15", "2024-01-02 13:15:00"},
        {"d MMMM yyyy", -657434.75, "2 January 100", "0100-01-02 18:00:00"},
    };
    for (const auto& c : cases) {
        COleDateTime dt;
        const COleDateTime base{DATE(c.base)};
        ASSERT_TRUE(GXDateTimeValue::ReadCellText(c.text, c.format, ",", dt, &base)) << c.format << " " << c.text;
        EXPECT_EQ(Text(dt), c.expected) << c.format << " " << c.text;
    }
}

TEST(DateTimeText, LockedFieldsFromTheCheckList)
{
    // Item i of the list is bit 2^i; the window's mask counts year = 1 .. second = 32.
    const struct {
        long choices;
        UINT mask;
    } cases[] = {{0, 0}, {1, 63}, {2, 1}, {4, 2}, {8, 4}, {16, 8}, {32, 16}, {64, 32}, {2 | 64, 1 | 32}, {1 | 4, 63}};
    for (const auto& c : cases)
        EXPECT_EQ(GXDateTimeValue::LockMaskFromChoices(c.choices), c.mask) << c.choices;
}

TEST(DateTimeText, SplitIntoPieces)
{
    std::vector<CString> pieces;
    ASSERT_TRUE(GXDateTimeValue::SplitFieldTexts("15 March,,  2001\r\nx", ",", pieces));
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_STREQ(pieces[0], "15");
    EXPECT_STREQ(pieces[1], "March");
    EXPECT_STREQ(pieces[2], "2001");
    EXPECT_STREQ(pieces[3], "x");
    EXPECT_FALSE(GXDateTimeValue::SplitFieldTexts(" ,\r\n", ",", pieces));
}

// A window-less grid with date-time cells in row 1.
class DateTimeGrid : public CGXGridCore {
public:
    DateTimeGrid()
    {
        static bool started = false;
        if (!started) {
            GXStartGridEngine();
            started = true;
        }
        InitGridCore();
        GetData()->SetRowCount(5);
        GetData()->SetColCount(5);
    }
    ROWCOL GetRowCount() override { return GetData()->GetRowCount(); }
    ROWCOL GetColCount() override { return GetData()->GetColCount(); }

    CGXDateTimeCtrl* Use(ROWCOL nCol, const char* pszFormat, const char* pszValue = "", UINT nID = 52544)
    {
        CGXStyle style;
        style.SetControl(nID).SetValue(pszValue);
        style.SetUserAttribute(CGXDateTimeCtrl::idFormatType, "3");
        style.SetUserAttribute(CGXDateTimeCtrl::idCustomFormat, pszFormat);
        SetStyleRangeBasic(CGXRange(1, nCol), &style);
        CGXControl* p = GetRegisteredControl(nID);
        return p != nullptr && p->IsKindOf(RUNTIME_CLASS(CGXDateTimeCtrl)) ? static_cast<CGXDateTimeCtrl*>(p) : nullptr;
    }
    CString Shown(ROWCOL nCol)
    {
        CGXStyle* pStyle = CreateStyle();
        ComposeStyleRowCol(1, nCol, pStyle);
        CString s;
        GetRegisteredControl(pStyle->GetControl())->GetControlText(s, 1, nCol, NULL, *pStyle);
        RecycleStyle(pStyle);
        return s;
    }
    CString Stored(ROWCOL nCol, const char* pszText)
    {
        CString s = pszText;
        CGXStyle* pStyle = CreateStyle();
        ComposeStyleRowCol(1, nCol, pStyle);
        const BOOL ok = GetRegisteredControl(pStyle->GetControl())->TextToValue(s, 1, nCol, pStyle);
        RecycleStyle(pStyle);
        return ok ? s : CString("(none)");
    }
};

TEST(DateTimeCell, FactoryMakesBothIds)
{
    DateTimeGrid grid;
    for (UINT nID : {52543u, 52544u}) {
        CGXDateTimeCtrl* p = grid.Use(1, "d", "", nID);
        ASSERT_NE(p, nullptr) << nID;
        EXPECT_STREQ(p->GetRuntimeClass()->m_lpszClassName, "CGXDateTimeCtrl");
    }
}

// What a stored value shows in the cell's format, midnight and the zero date included.
TEST(DateTimeCell, StoredValuesShowInTheCellsFormat)
{
    DateTimeGrid grid;
    const struct {
        const char* format;
        const char* value;
        const char* shown;
        bool bWhole; // the format shows all of the value
    } cases[] = {
        {"yyyy-MM-dd HH:mm", "37225.5", "2001-11-30 12:00", true},
        {"d.M.yy", "37225.5", "30.11.01", false},
        {"HH:mm", "0", "00:00", true},
        {"HH:mm", "0.5", "12:00", true},
        {"H:mm", "0.75", "18:00", true},
        {"HH:mm:ss", "0.75", "18:00:00", true},
        {"h 'o clock' tt", "0.5", "12 o clock PM", true},
        {"h:mm \"x", "0.25", "6:00 x", true}, // an open quote takes the rest
        {"h:mm tt", "0.75", "6:00 PM", true},
        {"dd MMMM yyyy", "36526", "01 January 2000", true},
        {"dddd", "36526", "Saturday", false},
        {"HH:mm", "no date", "", false},
    };
    for (const auto& c : cases) {
        grid.Use(1, c.format, c.value);
        EXPECT_STREQ(grid.Shown(1), c.shown) << c.format << " " << c.value;
        // What the cell copies, pasted into a cell of the same format, shows the same; where the
        // format shows the whole value, it is the same value.
        grid.Use(2, c.format, "");
        EXPECT_TRUE(grid.SetControlTextRowCol(1, 2, grid.Shown(1), GX_UPDATENOW)) << c.format << " " << c.value;
        EXPECT_STREQ(grid.Shown(2), c.shown) << c.format << " " << c.value;
        if (c.bWhole)
            EXPECT_STREQ(grid.GetValueRowCol(1, 2), c.value) << c.format;
    }
}

// Cells compare by the serial number of their date, whichever way the value was written; a
// text that is no date compares as it is.
TEST(DateTimeCell, ComparableValueIsTheSerialNumber)
{
    DateTimeGrid grid;
    const struct {
        const char* value;
        const char* comparable;
    } cases[] = {
        {"37225.5", "37225.500000"},
        {"2001-11-30 12:00:00", "37225.500000"},
        {"no date", "no date"},
        {"", ""},
    };
    for (const auto& c : cases) {
        CGXDateTimeCtrl* p = grid.Use(1, "yyyy-MM-dd", c.value);
        ASSERT_NE(p, nullptr);
        CGXStyle style;
        style.SetValue(c.value);
        CString s;
        EXPECT_TRUE(p->GetComparableValue(1, 1, style, s));
        EXPECT_STREQ(s, c.comparable) << c.value;
    }
}

// Texts that reach the cell from outside are stored as serial numbers: a date text directly, loose
// pieces by filling the format's fields in order (numbers as well as names), and a number that the
// format's fields do not take as the serial number it is.
TEST(DateTimeCell, TextsAreStoredAsSerialNumbers)
{
    DateTimeGrid grid;
    const struct {
        const char* format;
        const char* text;
        const char* stored;
    } cases[] = {
        {"d M yyyy", "15 3 2001", "36965"},
        {"HH mm ss", "23 59 58", "0.9999768518519"},
        {"HH:mm", "00:00", "0"},
        {"d MMMM yyyy", "15, mar, 2001", "36965"},
        {"d MMMM yyyy", " ", ""},
        {"d MMMM yyyy", "x y", "(none)"},
        {"d M yyyy", "37225.5", "37225.5"}, // what a date cell copies
        {"HH:mm", "12", "0.5"},              // the format reads it: the hour, not a serial day
        {"HH mm ss", "12 0 30", "0.5003472222222"},
        {"HH:mm", "37225.5", "37225.5"},     // no hour: a serial number
        // A number with a fraction is a serial day, as the time cells store it: noon, not hour 0.
        {"HH:mm", "0.5", "0.5"},
        {"H:mm", "0.75", "0.75"},
        {"HH:mm:ss", "0.25", "0.25"},
        {"H:mm", "23.5", "23.5"},
        {"h:mm tt", "0.5", "0.5"},
        {"HH:mm", "-0.5", "-0.5"},
        // A number the format's fields take is theirs, a fraction too: the hour and minute of
        // "H.mm", the day and month of "d.M" (what such cells show and copy).
        {"H.mm", "12.30", "0.5208333333333"},
        {"HH.mm", "00.05", "0.003472222222222"},
        {"H.mm", "0.5", "0.003472222222222"},
        // A two-digit year is one of 1930-2029, whatever the day or the value before.
        {"d.M.yy", "13.3.99", "36232"},
        {"d.M.yy", "5.3.99", "36224"},
        {"d.M.yy", "1.1.29", "47119"},
        {"d.M.yy", "1.1.30", "10959"},
        {"dd MMM yy", "05 May 24", "45417"},
        {"dd-MMM-yy", "01-Jan-70", "25569"},
        // The cell's own text first, whatever a general reading of it would give.
        {"d.M.yyyy", "2.1.2024", "45293"},
        {"dd/MM/yyyy", "02/01/2024", "45293"},
        // A four-digit year written into a two-digit year's place is the year written, in the
        // format's own order of day and month.
        {"d.M.yy", "5.3.2024", "45356"},
        {"dd/MM/yy", "02/01/2024", "45293"},
        {"yy-MM-dd", "1999-03-05", "36224"},
        {"dd MMM yy", "05 Mar 2024", "45356"},
        // Numbers a field would not hold as given are refused, never rolled over or cut.
        {"d M yyyy", "31 2 2001", "(none)"},
        {"HH mm", "12 75", "(none)"},
        {"HH mm ss", "12.5 0 0", "(none)"},
        // A text with more pieces than the format has fields is no text of the format.
        {"yyyy-MM-dd", "2001-11-30 12:00:00", "37225.5"},
    };
    for (const auto& c : cases) {
        grid.Use(1, c.format);
        EXPECT_STREQ(grid.Stored(1, c.text), c.stored) << c.format << " / " << c.text;
    }
}

// The formats of the oracle tests: the kinds with the user's short date (short date, short date and
// time: the test command runs their tests again under other user locales), and the long date and
// custom formats of every order, separator and year width.
struct OracleFormat {
    int kind;
    const char* custom;
};
const OracleFormat kShortDateFormats[] = {{GXDateTimeValue::kindShortDate, ""}, {GXDateTimeValue::kindDateTime, ""}};
const OracleFormat kOtherFormats[] = {
    {GXDateTimeValue::kindLongDate, ""},
    {3, "d.M.yyyy"},      {3, "dd.MM.yyyy"},   {3, "dd/MM/yyyy"},   {3, "d/M/yyyy"},
    {3, "d.M.yy"},        {3, "yy-MM-dd"},     {3, "yyyy-MM-dd"},   {3, "M/d/yyyy"},
    {3, "d MMMM yyyy"},   {3, "dd MMM yyyy"},  {3, "MMMM d, yyyy"}, {3, "d. M. yyyy"},
    {3, "ddd d.M.yyyy"},  {3, "dd.MM.yyyy HH:mm"}, {3, "d.M"},
};

// Cell (1, 1) of a kind and custom format; its format text.
CString UseFormat(DateTimeGrid& grid, int nKind, const char* pszCustom)
{
    CGXStyle style;
    style.SetControl(52544);
    CString sKind;
    sKind.Format("%d", nKind);
    style.SetUserAttribute(CGXDateTimeCtrl::idFormatType, sKind);
    style.SetUserAttribute(CGXDateTimeCtrl::idCustomFormat, pszCustom);
    grid.SetStyleRangeBasic(CGXRange(1, 1), &style);
    return GXDateTimeValue::FormatText(nKind, pszCustom);
}

// Texts set as cell (1, 1)'s text against the fields they must store; counts those that did not
// store them or do not show again as given, and keeps the first few.
struct ReadBack {
    int nWrong = 0;
    std::string examples;
    void Check(DateTimeGrid& grid, const std::string& text, const SECDateParts& want)
    {
        const BOOL bSet = grid.SetControlTextRowCol(1, 1, text.c_str(), GX_UPDATENOW);
        COleDateTime stored;
        const bool ok = bSet && GXDateTimeValue::TextToDate(grid.GetValueRowCol(1, 1), TRUE, stored) &&
                        SECDateTimeFields::Parts(stored) == want && grid.Shown(1) == CString(text.c_str());
        Note(ok, text + "' stored " + std::string(grid.GetValueRowCol(1, 1)) + " shown '" + std::string(grid.Shown(1)));
    }
    void Note(bool ok, const std::string& what)
    {
        if (!ok && nWrong++ < 3)
            examples += " '" + what + "';";
    }
};

// Every day of a common and a leap year (Python's datetime the oracle), days up to 12 included, in
// every format the cell offers: the cell's text of the day, set as the cell's text (a paste from
// outside, a text set by program, a replacement), stores that day, and the cell shows that text.
template <size_t N>
void EveryDayReadsBack(const OracleFormat (&formats)[N])
{
    const size_t nDays = sizeof kOracleDays / sizeof kOracleDays[0];
    ASSERT_EQ(nDays, 731u);
    for (size_t i = 0; i < nDays; i++)
        ASSERT_EQ(kOracleDays[i].serial, kOracleDays[0].serial + long(i));
    DateTimeGrid grid;
    const int nThisYear = COleDateTime::GetCurrentTime().GetYear();
    const bool bLeap = (nThisYear % 4 == 0 && nThisYear % 100 != 0) || nThisYear % 400 == 0;
    for (const OracleFormat& f : formats) {
        const CString sFormat = UseFormat(grid, f.kind, f.custom);
        const BOOL bYear = sFormat.Find('y') >= 0;
        ReadBack check;
        for (const OracleDay& day : kOracleDays) {
            const std::string text = OracleText(sFormat, day.year, day.month, day.day, OracleWeekday(day.serial));
            // Without a year an empty cell takes this year's day (over a value, the value's year):
            // 29 February of a common year is refused.
            if (!bYear)
                grid.SetValueRange(CGXRange(1, 1), "");
            if (!bYear && day.month == 2 && day.day == 29 && !bLeap)
                check.Note(!grid.SetControlTextRowCol(1, 1, text.c_str(), GX_UPDATENOW), text + "' taken");
            else
                check.Check(grid, text, SECDateParts{bYear ? day.year : nThisYear, day.month, day.day, 0, 0, 0});
        }
        EXPECT_EQ(check.nWrong, 0) << (LPCTSTR)sFormat << ":" << check.examples;
    }
}

TEST(DateTimeCell, EveryDayReadsBackInTheUsersShortDate) { EveryDayReadsBack(kShortDateFormats); }
TEST(DateTimeCell, EveryDayReadsBackInEveryOtherFormat) { EveryDayReadsBack(kOtherFormats); }

// Every minute of a day (seconds too where the format shows them) in every time format: the
// cell's text of the time, set as the cell's text, stores that time of day (no date) and shows so.
// "" is the locale's time format.
void EveryMinuteReadsBack(std::initializer_list<const char*> formats)
{
    DateTimeGrid grid;
    for (const char* pszFormat : formats) {
        const CString sFormat = UseFormat(grid, *pszFormat != 0 ? 3 : 0, pszFormat);
        const BOOL bSeconds = sFormat.Find('s') >= 0;
        ReadBack check;
        for (int nMinute = 0; nMinute < 24 * 60; nMinute++) {
            const int h = nMinute / 60, mi = nMinute % 60, s = bSeconds ? (nMinute * 7) % 60 : 0;
            check.Check(grid, OracleText(sFormat, 1899, 12, 30, 6, h, mi, s), SECDateParts{1899, 12, 30, h, mi, s});
        }
        EXPECT_EQ(check.nWrong, 0) << (LPCTSTR)sFormat << ":" << check.examples;
    }
}

TEST(DateTimeCell, EveryMinuteReadsBackInTheUsersTimeFormat) { EveryMinuteReadsBack({""}); }
TEST(DateTimeCell, EveryMinuteReadsBackInEveryOtherTimeFormat)
{
    EveryMinuteReadsBack({"H.mm", "HH.mm", "H:mm", "HH:mm", "h:mm tt", "HH:mm:ss", "h.mm.ss tt", "HH mm ss"});
}

// The first and the last day are whole: a value at any time of them is stored, reads back and
// shows (the year field shows no leading zero).
TEST(DateTimeCell, TheFirstAndTheLastDayAreWhole)
{
    DateTimeGrid grid;
    grid.Use(1, "dd.MM.yyyy HH:mm:ss");
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"31.12.9999 23:59:59", "31.12.9999 23:59:59"},
        {"01.01.0100 23:59:59", "01.01.100 23:59:59"},
        {"01.01.0100 00:00:00", "01.01.100 00:00:00"},
        {"31.12.9999 00:00:00", "31.12.9999 00:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(grid.SetControlTextRowCol(1, 1, c.text, GX_UPDATENOW)) << c.text;
        EXPECT_STREQ(grid.Shown(1), c.shown) << (LPCTSTR)grid.GetValueRowCol(1, 1);
    }
}

// A cell that stores its value as a date text (not a serial number) reads back the value it
// stored, years outside 1930-2029 and days up to 12 included.
TEST(DateTimeCell, AStoredDateTextReadsBackAsTheSameValue)
{
    DateTimeGrid grid;
    const char* const texts[] = {"5.3.2024 14:30", "12.1.2023 09:05", "29.2.2024 23:59", "1.2.2030 12:00",
                                 "2.1.0100 01:00", "11.12.1929 00:00", "31.12.9999 23:59"};
    CGXDateTimeCtrl* pControl = grid.Use(1, "d.M.yyyy HH:mm");
    ASSERT_NE(pControl, nullptr);
    pControl->m_bValueAsNumber = FALSE;
    for (const char* text : texts) {
        const CString sStored = grid.Stored(1, text);
        grid.Use(1, "d.M.yyyy HH:mm", sStored);
        const CString sShown = grid.Shown(1);
        CString sExpected = text;
        sExpected.Replace(".0100", ".100"); // the year shows no leading zero
        EXPECT_STREQ(sShown, sExpected) << "stored as " << (LPCTSTR)sStored;
    }
    pControl->m_bValueAsNumber = TRUE;
}

// A date or time pasted or set over a cell is read over the cell's value: the fields its format
// does not show keep it, as typing does; a copied serial number replaces it whole, and an empty
// cell starts from no value.
TEST(DateTimeCell, ATextPastedOverAValueKeepsWhatItsFormatDoesNotShow)
{
    const double k0600 = 0.25, k1345 = 13.75 / 24;
    const struct {
        const char* format;
        const char* value; // before
        const char* text;
        double stored;
    } cases[] = {
        {"HH:mm", "45000.25", "13:45", 45000 + k1345},        // 2023-03-15 kept
        {"HH:mm", "45000.25", "1:45 PM", 45000 + k1345},      // a time alone in another shape too
        {"d.M", "45000.25", "5.3", 44990 + k0600},            // 2023 and 06:00 kept
        {"M/d/yyyy", "45000.25", "3/5/2024", 45356 + k0600},  // 06:00 kept
        {"d.M.yyyy HH:mm", "45000.25", "5.3.2024 13:45", 45356 + k1345},
        {"d.M.yyyy", "45000.25", "2024-03-05", 45356 + k0600}, // another shape: 06:00 kept
        {"HH:mm", "45000.25", "45356.5", 45356.5},            // a copied serial is the whole value
        {"HH:mm", "", "13:45", k1345},                        // no value: the base date
        {"MMM yyyy", "45351.25", "Mar 2023", 45014 + k0600},  // 29 February 2024: the 29th kept
        {"M/yyyy", "45351.25", "3/2023", 45014 + k0600},
    };
    // Every way a text reaches a cell not being edited: set, pasted into one cell, pasted as a block
    // over two cells of the format, replaced, and filled from an edit cell holding the text.
    const char* const ways[] = {"set", "pasted", "pasted block", "replaced", "filled"};
    for (const char* way : ways) {
        const std::string sWay = way;
        for (const auto& c : cases) {
            SCOPED_TRACE(sWay + " " + c.text + " into " + c.format + " over " + c.value);
            DateTimeGrid grid;
            CGXDateTimeCtrl* pControl = grid.Use(1, c.format, c.value);
            ASSERT_NE(pControl, nullptr);
            grid.Use(2, c.format, c.value);
            if (sWay == "set") {
                EXPECT_TRUE(grid.SetControlTextRowCol(1, 1, c.text, GX_UPDATENOW));
            } else if (sWay == "pasted" || sWay == "pasted block") {
                ASSERT_TRUE(grid.SetCurrentCell(1, 1));
                const CString sBlock = sWay == "pasted" ? CString(c.text) : CString(c.text) + "\t" + c.text;
                EXPECT_TRUE(grid.PasteTextFromBuffer(sBlock));
            } else if (sWay == "replaced") {
                ASSERT_TRUE(grid.SetCurrentCell(1, 1));
                ASSERT_FALSE(pControl->IsActive());
                pControl->ReplaceSel(c.text);
            } else {
                CGXStyle source;
                source.SetControl(GX_IDS_CTRL_EDIT).SetValue(c.text);
                grid.SetStyleRangeBasic(CGXRange(1, 3), &source, gxCopy);
                grid.InstallExcelLikeFill();
                grid.InstallTextDataExchange();
                grid.GetParam()->m_wFillMode = 1;
                grid.m_pExcelLikeFillImp->FillRange(&grid, CGXRange(1, 3), CGXRange(1, 1, 1, 2));
            }
            for (ROWCOL nCol = 1; nCol <= (sWay == "set" || sWay == "pasted" || sWay == "replaced" ? 1u : 2u); nCol++) {
                const CString sStored = grid.GetValueRowCol(1, nCol);
                EXPECT_NEAR(std::atof(sStored), c.stored, 0.5 / 86400) << "column " << nCol << ": " << (LPCTSTR)sStored;
            }
        }
    }
}

// Delete on a cell that is not being edited empties it, but never a read-only cell.
TEST(DateTimeCell, DeleteKeepsReadOnlyCells)
{
    for (BOOL bReadOnly : {FALSE, TRUE}) {
        DateTimeGrid grid;
        CGXDateTimeCtrl* p = grid.Use(2, "d.M.yyyy", "37225.5");
        ASSERT_NE(p, nullptr);
        if (bReadOnly) {
            CGXStyle ro;
            ro.SetReadOnly(TRUE);
            grid.SetStyleRangeBasic(CGXRange(1, 2), &ro, gxOverride);
        }
        ASSERT_TRUE(grid.SetCurrentCell(1, 2));
        grid.ProcessKeys(nullptr, 0x100 /* WM_KEYDOWN */, 0x2E /* VK_DELETE */, 1, 0);
        EXPECT_STREQ(grid.GetValueRowCol(1, 2), bReadOnly ? "37225.5" : "") << bReadOnly;
    }
}

// A replacement for a cell that is not being edited goes through the cell's text conversion: a
// date or pieces of one become the value, a text that is no date leaves the value as it was (it
// never becomes the cell's text), an empty one empties the cell, a read-only cell keeps its value.
TEST(DateTimeCell, ReplacementsKeepTheCellADate)
{
    const struct {
        const char* text;
        BOOL bReadOnly;
        const char* stored;
    } cases[] = {
        {"15 3 2001", FALSE, "36965.5"}, // the time of day the format does not show kept
        {"36965", FALSE, "36965"},
        {"soon", FALSE, "37225.5"},
        {"", FALSE, ""},
        {"15 3 2001", TRUE, "37225.5"},
    };
    for (const auto& c : cases) {
        DateTimeGrid grid;
        CGXDateTimeCtrl* p = grid.Use(2, "d M yyyy", "37225.5");
        ASSERT_NE(p, nullptr);
        if (c.bReadOnly) {
            CGXStyle ro;
            ro.SetReadOnly(TRUE);
            grid.SetStyleRangeBasic(CGXRange(1, 2), &ro, gxOverride);
        }
        ASSERT_TRUE(grid.SetCurrentCell(1, 2));
        ASSERT_FALSE(p->IsActive());
        p->ReplaceSel(c.text);
        EXPECT_STREQ(grid.GetValueRowCol(1, 2), c.stored) << "'" << c.text << "' read-only " << c.bReadOnly;
    }
}

} // namespace

}  // namespace datetime_values_test
