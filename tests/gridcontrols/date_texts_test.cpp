// Every text the program writes of a date, read back by every reader that meets it, under the
// user's locale (the test command runs this again under day-first, year-first and '/' day-first
// user locales): every day of 2023 and 2024 (Python's datetime), at midnight and at 14:30:05.
// Writers: the date class's default text, the number formats' shown texts (a copy of the cell),
// the grid's date feature, the date-time cell's stored and shown texts. Readers: the date class,
// the grid's date feature, the sort key, the number formats 11 and 18 (a typed or pasted text) and
// the date-time cell.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "CGXNumberFormattingImp.h"
#include "CGXOleDateTimeImp.h"
#include "GXDateTimeValue.h"
#include "GXSortOrder.h"
#include "OracleDays.h"
#include "SECDateTimeFormat.h"

namespace date_texts_test {

namespace {

struct Writer {
    const char* name;
    bool showsTime;
    std::function<CString(const COleDateTime&)> write;
};

struct Reader {
    const char* name;
    std::function<bool(const CString&, double&)> read;
};

CString Shown(const COleDateTime& dt, unsigned nFormat) { return CGXNumberFormattingImp::FormatNumber(dt.m_dt, nFormat, 0, ""); }

CString CellShows(const COleDateTime& dt, int nKind)
{
    return GXDateTimeValue::DisplayText(
        SECDateTimeFormat::Parse(GXDateTimeValue::FormatText(nKind, ""), SECDateTimeFormat::LocaleNames()), dt);
}

CString RecordText(const COleDateTime& dt)
{
    CGXOleDateTimeImp imp;
    const GXDateTimeRecord rec = {short(dt.GetYear()), short(dt.GetMonth()),  short(dt.GetDay()),
                                  short(dt.GetHour()), short(dt.GetMinute()), short(dt.GetSecond()), {0, 0}};
    CString s;
    imp.FormatDateTime(s, rec);
    return s;
}

bool FromRecord(const CString& text, double& d)
{
    CGXOleDateTimeImp imp;
    GXDateTimeRecord rec;
    if (!imp.ParseDateTime(rec, text, 3))
        return false;
    const COleDateTime dt(rec.nYear, rec.nMonth, rec.nDay, rec.nHour, rec.nMinute, rec.nSecond);
    d = dt.m_dt;
    return dt.GetStatus() == COleDateTime::valid;
}

bool ReadDate(const CString& text, double& d)
{
    COleDateTime dt;
    if (!dt.ParseDateTime(text, 0, LOCALE_USER_DEFAULT))
        return false;
    d = dt.m_dt;
    return true;
}

bool ReadFormatted(const CString& text, unsigned nFormat, double& d)
{
    CGXNumberFormattingImp imp;
    return imp.ParseFormattedText(text, nFormat, 0, d) != FALSE;
}

bool CellReads(const CString& text, double& d)
{
    COleDateTime dt;
    if (!GXDateTimeValue::ReadCellText(text, GXDateTimeValue::FormatText(GXDateTimeValue::kindDateTime, ""), ",", dt))
        return false;
    d = dt.m_dt;
    return true;
}

// The user's short date filled with a day, the year in full.
std::string InUsersShortDate(const OracleDay& day)
{
    char pattern[128] = "";
    ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, pattern, sizeof pattern);
    std::string out;
    for (const char* p = pattern; *p;) {
        size_t n = 1;
        while (p[n] == *p)
            ++n;
        char buf[16];
        if (*p == 'd' || *p == 'M') {
            std::snprintf(buf, sizeof buf, n >= 2 ? "%02d" : "%d", *p == 'd' ? day.day : day.month);
            out += buf;
        } else if (*p == 'y') {
            out += std::to_string(day.year);
        } else {
            out.append(n, *p);
        }
        p += n;
    }
    return out;
}

} // namespace

TEST(DateTimeTexts, EveryTextWrittenReadsBackAsTheSameValueByEveryReader)
{
    const Writer writers[] = {
        {"COleDateTime::Format", true, [](const COleDateTime& dt) { return dt.Format(); }},
        {"COleDateTime::Format date only", false, [](const COleDateTime& dt) { return dt.Format(VAR_DATEVALUEONLY); }},
        {"format 11 shown", false, [](const COleDateTime& dt) { return Shown(dt, 11); }},
        {"format 18 shown", true, [](const COleDateTime& dt) { return Shown(dt, 18); }},
        {"format 8 shown", false, [](const COleDateTime& dt) { return Shown(dt, 8); }},
        {"COleDateTime::Format user locale", true, [](const COleDateTime& dt) { return dt.Format(0, LOCALE_USER_DEFAULT); }},
        {"format 17 shown", false, [](const COleDateTime& dt) { return Shown(dt, 17); }},
        {"date feature", true, RecordText},
        {"date-time cell stored", true, [](const COleDateTime& dt) { return GXDateTimeValue::StoredText(dt, FALSE); }},
        {"date-time cell shown", true, [](const COleDateTime& dt) { return CellShows(dt, GXDateTimeValue::kindDateTime); }},
        {"short-date cell shown", false, [](const COleDateTime& dt) { return CellShows(dt, GXDateTimeValue::kindShortDate); }},
    };
    const Reader readers[] = {
        {"COleDateTime::ParseDateTime", ReadDate},
        {"date feature", FromRecord},
        {"sort key", [](const CString& t, double& d) { return GXSortDateValue(t, d) != FALSE; }},
        {"format 11", [](const CString& t, double& d) { return ReadFormatted(t, 11, d); }},
        {"format 18", [](const CString& t, double& d) { return ReadFormatted(t, 18, d); }},
        {"date-time cell", CellReads},
    };
    int failures = 0;
    for (const OracleDay& day : kOracleDays) {
        for (const COleDateTime& dt : {COleDateTime(day.year, day.month, day.day, 0, 0, 0),
                                       COleDateTime(day.year, day.month, day.day, 12, 0, 0),
                                       COleDateTime(day.year, day.month, day.day, 14, 30, 5),
                                       COleDateTime(day.year, day.month, day.day, 23, 59, 59)}) {
            ASSERT_EQ(std::floor(dt.m_dt), day.serial);
            for (const Writer& w : writers) {
                const CString text = w.write(dt);
                const double expected = w.showsTime ? dt.m_dt : double(day.serial);
                for (const Reader& r : readers) {
                    double d = -1;
                    const bool ok = r.read(text, d);
                    // A reader of a format that shows no time keeps the old value's (none).
                    EXPECT_TRUE(ok && std::fabs(d - expected) < 0.5 / 86400)
                        << w.name << " wrote \"" << (LPCTSTR)text << "\" for " << day.year << '-' << day.month << '-'
                        << day.day << ", " << r.name << (ok ? " read " + std::to_string(d) : std::string(" refused"))
                        << " for " << expected;
                    failures += !(ok && std::fabs(d - expected) < 0.5 / 86400);
                }
            }
            ASSERT_LT(failures, 10);
        }
    }
}

// Formats 11 and 18 show a date in the user's short date and read a typed one in its order, with
// and without a time, as the other date formats and the date class read it.
TEST(DateTimeTexts, Formats11And18ShowAndReadTheUsersShortDate)
{
    for (const OracleDay& day : kOracleDays) {
        const std::string text = InUsersShortDate(day);
        const COleDateTime midnight(day.year, day.month, day.day, 0, 0, 0);
        EXPECT_EQ(std::string(Shown(midnight, 11)), text);
        EXPECT_EQ(std::string(Shown(midnight, 18)), text);
        const COleDateTime afternoon(day.year, day.month, day.day, 13, 45, 0);
        for (unsigned nFormat : {11u, 18u}) {
            double d = -1;
            EXPECT_TRUE(ReadFormatted(text.c_str(), nFormat, d) && d == midnight.m_dt)
                << nFormat << " \"" << text << "\" read as " << d << " for " << midnight.m_dt;
            EXPECT_TRUE(ReadFormatted((text + " 13:45").c_str(), nFormat, d) && std::fabs(d - afternoon.m_dt) < 1e-9)
                << nFormat << " \"" << text << " 13:45\" read as " << d << " for " << afternoon.m_dt;
        }
        ASSERT_FALSE(HasFailure());
    }
}

} // namespace date_texts_test
