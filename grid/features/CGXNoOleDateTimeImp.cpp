/*
 * Turns date and time text in the user's locale into calendar fields and prints such fields back.
 * Both parsers go through Parse, which splits the text into a date and a time part for ReadDate
 * and ReadTime; they differ in how they store the fields. Parsing and FormatDateTime draw on one
 * process-wide settings cache filled on first use, so a changed locale takes effect only after a
 * reload such as UpdateSettings does. The free query functions at the end ask the installed
 * feature object and answer with defaults when there is none.
 */
#include "CGXNoOleDateTimeImp.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CGXFeatureGlobals.h"
#include "CGXOleDateTimeImp.h"
#include "GXLocale.h"

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void TrimLeft(std::string& s)
{
    size_t i = s.find_first_not_of(' ');
    // A text of blanks only has no first non-blank, so all of it is erased.
    s.erase(0, i == std::string::npos ? s.size() : i);
}

// Leading decimal number of a text as atoi reads it, clamped instead of overflowing.
int Number(const std::string& s)
{
    long v = std::strtol(s.c_str(), NULL, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return (int)v;
}

enum Field { fDay, fMonth, fYear };

// Takes one field from the front of the date text and removes what it used.
bool TakeField(std::string& s, Field f, int& value)
{
    if (s.empty())
        return false;
    TrimLeft(s);
    // At most one separator is dropped: in "24//12" the second slash stays in front, no digits are
    // counted and the field fails.
    if (!s.empty() && !IsDigit(s[0]))
        s.erase(0, 1); // the separator
    size_t n = 0;
    while (n < s.size() && IsDigit(s[n]))
        n++;
    int v = 0;
    // Nine digits always fit a 32-bit int; a longer run becomes INT_MAX below instead of
    // overflowing.
    for (size_t i = 0; i < n && i < 9; i++)
        v = v * 10 + (s[i] - '0');
    if (n > 9)
        v = INT_MAX;
    s.erase(0, n);
    switch (f) {
    case fDay:
        value = v;
        return n >= 1 && n <= 2 && v >= 1 && v <= 31;
    case fMonth:
        value = v;
        return n >= 1 && n <= 2 && v >= 1 && v <= 12;
    case fYear:
        if (n < 1 || n > 4)
            return false;
        // Two digits mean 1930-2029, as everywhere, so that a two-digit year this class prints
        // reads back.
        value = n <= 2 ? AfxTwoDigitYear(v) : v;
        return true;
    }
    return false;
}

bool IsTimeWord(std::string s)
{
    for (char& c : s)
        c = (char)std::toupper((unsigned char)c);
    return s == "AM" || s == "PM" || s == "A" || s == "P";
}

// A time: one to three fields of one or two digits apart by the separator (hours, minutes,
// seconds), then perhaps blanks and an AM/PM word; nothing else. nFields and the word as found.
bool ReadTimeShape(const std::string& text, char sep, int fields[3], int& nFields, std::string& word)
{
    size_t i = 0;
    nFields = 0;
    while (true) {
        size_t n = 0;
        while (i + n < text.size() && IsDigit(text[i + n]))
            n++;
        if (n < 1 || n > 2)
            return false;
        fields[nFields++] = Number(text.substr(i, n));
        i += n;
        // Stopping at the third field keeps the writes inside fields. A separator with no digit
        // after it, as in "18:", goes round again and fails the digit count.
        if (nFields == 3 || i >= text.size() || text[i] != sep)
            break;
        i++;
    }
    word = text.substr(i);
    TrimLeft(word);
    return word.empty() || IsTimeWord(word);
}

// The time part: hours 0-24 (24 only at the full hour, 1-12 with AM or PM), minutes, seconds.
bool ReadTime(const std::string& text, char sep, int& h, int& mi, int& s)
{
    int fields[3] = {0, 0, 0};
    int n = 0;
    std::string word;
    if (!ReadTimeShape(text, sep, fields, n, word))
        return false;
    h = fields[0];
    mi = fields[1];
    s = fields[2];
    if (!word.empty()) {
        if (h < 1 || h > 12)
            return false;
        // 12 stands for hour 0 of its half: 12 AM gives 12 % 12 + 0 = 0, 12 PM gives 12 and 6 PM
        // gives 18.
        h = h % 12 + (std::toupper((unsigned char)word[0]) == 'P' ? 12 : 0);
    }
    if (h > 24 || mi > 59 || s > 59)
        return false;
    return h < 24 || (mi == 0 && s == 0); // 24:00 is the end of the day; there is no 24:12
}
} // namespace

CGXNoOleDateTimeImp::Settings& PASCAL CGXNoOleDateTimeImp::CachedSettings()
{
    // One object serves all instances. The 3 and the 0 make the first query read the locale; FALSE
    // and '/' stay in force if the locale yields no date pattern.
    static Settings s = {3, FALSE, '/', 0};
    return s;
}

int PASCAL CGXNoOleDateTimeImp::DaysInMonth(int nMonth, int nYear)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (nMonth < 1 || nMonth > 12)
        return 0;
    // 1900 is divisible by 100 but not by 400 and has 28 days in February; 2000 is divisible by
    // 400 and has 29.
    const bool leap = (nYear % 4 == 0 && nYear % 100 != 0) || nYear % 400 == 0;
    return kDays[nMonth - 1] + (nMonth == 2 && leap ? 1 : 0);
}

void CGXNoOleDateTimeImp::UpdateSettings()
{
    GetDateOrder(TRUE, NULL, NULL);
    GetTimeSeparator(TRUE);
}

int CGXNoOleDateTimeImp::GetDateOrder(BOOL bReload, BOOL* pbFourDigitYear, char* pcDateSep)
{
    Settings& st = CachedSettings();
    if (st.nDateOrder == 3 || bReload) {
        char buf[129] = {0};
        if (GXLocale::GetInfo(LOCALE_SSHORTDATE, buf, 128) <= 0)
            buf[0] = 0;
        buf[128] = 0;
        // Month first stands when the locale gives no pattern or one that begins with another
        // letter.
        st.nDateOrder = 1;
        if (buf[0] != 0) {
            for (char* p = buf; *p; p++)
                *p = (char)std::toupper((unsigned char)*p);
            if (buf[0] == 'M')
                st.nDateOrder = 1;
            else if (buf[0] == 'D')
                st.nDateOrder = 0;
            else if (buf[0] == 'Y')
                st.nDateOrder = 2;
            st.bFourDigitYear = std::strstr(buf, "YYYY") != NULL;
            // The separator is whatever follows the leading letters: "dd.MM.yyyy" gives '.', and
            // its first letter has already set the order to 0.
            const char* p = buf;
            while (*p && std::isalpha((unsigned char)*p) && *p != ' ')
                p++;
            st.cDateSep = *p;
        }
    }
    if (pbFourDigitYear)
        *pbFourDigitYear = st.bFourDigitYear;
    if (pcDateSep)
        *pcDateSep = st.cDateSep;
    return st.nDateOrder;
}

char CGXNoOleDateTimeImp::GetTimeSeparator(BOOL bReload)
{
    Settings& st = CachedSettings();
    if (st.cTimeSep == 0 || bReload) {
        char buf[129] = {0};
        if (GXLocale::GetInfo(LOCALE_STIME, buf, 128) <= 0)
            buf[0] = 0;
        st.cTimeSep = buf[0] != 0 ? buf[0] : ':';
    }
    return st.cTimeSep;
}

BOOL CGXNoOleDateTimeImp::ReadDate(std::string datePart, int nOrder, int& y, int& mo, int& d)
{
    if (datePart.find_first_not_of("0123456789/-. ") != std::string::npos)
        return FALSE;
    // Six digits without separators are three pairs: "241226" becomes "24/12/26", which the field
    // loop can take apart.
    if (datePart.size() == 6 && datePart.find_first_not_of("0123456789") == std::string::npos)
        datePart = datePart.substr(0, 2) + "/" + datePart.substr(2, 2) + "/" + datePart.substr(4, 2);
    if (nOrder == 3)
        nOrder = GetDateOrder(FALSE, NULL, NULL);
    static const Field kOrders[3][3] = {{fDay, fMonth, fYear}, {fMonth, fDay, fYear}, {fYear, fMonth, fDay}};
    if (nOrder < 0 || nOrder > 2)
        return FALSE;
    int dd = 0, mm = 0, yy = 0;
    for (Field f : kOrders[nOrder]) {
        int v = 0;
        if (!TakeField(datePart, f, v))
            return FALSE;
        (f == fDay ? dd : f == fMonth ? mm : yy) = v;
    }
    TrimLeft(datePart);
    // TakeField allows day 31 in any month, so 31 April is refused only here, where month and year
    // are known too. The caller's values are written after this check and stay as they were on
    // failure.
    if (!datePart.empty() || dd > DaysInMonth(mm, yy))
        return FALSE;
    d = dd;
    mo = mm;
    y = yy;
    return TRUE;
}

// Chooses which part of the text is date and which is time, then reads each in full. Either part
// may be missing, but not both. bHasDate becomes TRUE only when a date was read, and callers need
// it to interpret the month and year.
BOOL CGXNoOleDateTimeImp::Parse(LPCTSTR pszText, int nOrder, int& y, int& mo, int& d, int& h, int& mi, int& s, BOOL& bHasDate)
{
    y = mo = d = h = mi = s = 0;
    bHasDate = FALSE;
    const std::string text = pszText ? pszText : "";
    // Its own settings, so that the object answers alike whether or not it is the one installed.
    const char sep = GetTimeSeparator(FALSE);
    const size_t posBlank = text.find(' ');
    const size_t posSep = text.find(sep);
    std::string datePart, timePart;
    std::string trimmed = text;
    TrimLeft(trimmed);
    if (sep == '/' || sep == '-' || sep == '.') {
        // The time separator also separates dates: the time follows the blank ("24.12.2026 18.30").
        // A text without one is a time in a time's shape, except that three fields without AM or
        // PM are a date where the locale's dates have two-digit years apart by the time's separator
        // and they read as one ("05.03.24" in dd.MM.yy).
        const size_t blank = trimmed.find(' ');
        int fields[3], n = 0, dy, dm, dd;
        std::string word;
        char dateSep = 0;
        BOOL fourDigitYear = FALSE;
        GetDateOrder(FALSE, &fourDigitYear, &dateSep);
        // With '.' as separator, "18.30" has two fields in a time's shape and is a time.
        // "24.12.2026" has no such shape because of its four-digit field, and a lone "18" has too
        // few fields, so both go on as dates.
        const bool timeShape = ReadTimeShape(trimmed, sep, fields, n, word) && n >= 2;
        const bool dateShape =
            n == 3 && word.empty() && !fourDigitYear && dateSep == sep && ReadDate(trimmed, nOrder, dy, dm, dd);
        if (timeShape && !dateShape) {
            timePart = trimmed;
        } else if (blank != std::string::npos) {
            datePart = trimmed.substr(0, blank);
            timePart = trimmed.substr(blank + 1);
        } else {
            datePart = trimmed;
        }
    } else if (posBlank != std::string::npos && posSep != std::string::npos && posSep > posBlank) {
        // A blank before the first separator parts date from time, as in "12/24/2026 18:30". In
        // "6:30 PM" the blank comes later, so the whole text is a time.
        datePart = text.substr(0, posBlank);
        timePart = text.substr(posBlank + 1);
    } else if (posSep != std::string::npos) {
        timePart = text;
    } else {
        datePart = text;
    }
    TrimLeft(datePart);
    TrimLeft(timePart);
    if (datePart.empty() && timePart.empty())
        return FALSE; // nothing is no date

    if (!timePart.empty()) {
        // The preset month is 0, while ReadDate counts months from 1. The time part is handled
        // first so that a date read afterwards overwrites the preset.
        y = 70; // 1 January 1970 until a date says otherwise
        mo = 0;
        d = 1;
        if (!ReadTime(timePart, sep, h, mi, s))
            return FALSE;
    }
    if (!datePart.empty()) {
        if (!ReadDate(datePart, nOrder, y, mo, d))
            return FALSE;
        bHasDate = TRUE;
    }
    return TRUE;
}

// Fills the record whatever the result, so a caller must check the return value before using it. A
// time alone, such as "18:30", leaves year 70, month 0 and day 1; FormatDateTime takes month 0 as
// no date and prints just the time.
BOOL CGXNoOleDateTimeImp::ParseDateTime(GXDateTimeRecord& rec, LPCTSTR pszText, int nOrder)
{
    std::memset(&rec, 0, sizeof(rec));
    int y, mo, d, h, mi, s;
    BOOL bHasDate;
    BOOL ok = Parse(pszText, nOrder, y, mo, d, h, mi, s, bHasDate);
    rec.nYear = (short)y;
    rec.nMonth = (short)mo;
    rec.nDay = (short)d;
    rec.nHour = (short)h;
    rec.nMinute = (short)mi;
    rec.nSecond = (short)s;
    return ok;
}

BOOL CGXNoOleDateTimeImp::ParseDateTimeTm(struct tm& tmOut, LPCTSTR pszText, int nOrder)
{
    std::memset(&tmOut, 0, sizeof(tmOut));
    int y, mo, d, h, mi, s;
    BOOL bHasDate;
    BOOL ok = Parse(pszText, nOrder, y, mo, d, h, mi, s, bHasDate);
    tmOut.tm_hour = h;
    tmOut.tm_min = mi;
    tmOut.tm_sec = s;
    tmOut.tm_mday = d;
    if (bHasDate) {
        tmOut.tm_mon = mo - 1;
        // ReadDate has already widened two-digit years, so 24/12/26 arrives as 2026 and is stored
        // as 126.
        tmOut.tm_year = y >= 1900 ? y - 1900 : (y <= 37 ? y + 100 : y);
    } else {
        tmOut.tm_mon = mo; // the preset date: 1 January 1970
        tmOut.tm_year = y;
    }
    return ok;
}

void CGXNoOleDateTimeImp::FormatDateTime(CString& strOut, const GXDateTimeRecord& rec)
{
    // Midnight counts as no time: a date at 00:00:00 prints as the date alone, and a record with
    // neither month nor time gives an empty string.
    const bool hasTime = rec.nHour != 0 || rec.nMinute != 0 || rec.nSecond != 0;
    const bool hasDate = rec.nMonth > 0;
    BOOL four = FALSE;
    char c = '/';
    const int order = GetDateOrder(FALSE, &four, &c);
    const char ts = GetTimeSeparator(FALSE);
    char date[64] = "", time[64] = "";
    if (hasDate) {
        const int y = rec.nYear, m = rec.nMonth, d = rec.nDay, y2 = rec.nYear % 100;
        switch (order) {
        case 0:
            std::snprintf(date, sizeof(date), four ? "%02d%c%02d%c%04d" : "%02d%c%02d%c%02d", d, c, m, c, four ? y : y2);
            break;
        case 2:
            std::snprintf(date, sizeof(date), four ? "%04d%c%02d%c%02d" : "%02d%c%02d%c%02d", four ? y : y2, c, m, c, d);
            break;
        default:
            std::snprintf(date, sizeof(date), four ? "%02d%c%02d%c%04d" : "%02d%c%02d%c%02d", m, c, d, c, four ? y : y2);
            break;
        }
    }
    if (hasTime)
        std::snprintf(time, sizeof(time), "%02d%c%02d%c%02d", rec.nHour, ts, rec.nMinute, ts, rec.nSecond);
    if (hasDate && hasTime)
        strOut = CString(date) + " " + time;
    else if (hasDate)
        strOut = date;
    else
        strOut = time;
}

void CGXNoOleDateTimeImp::FormatTime(CString& strOut, const CTime& time) { CGXOleDateTimeImp::FormatCTime(strOut, time); }

void AFXAPI GXInstallNoOleDateTime() { GXInstallFeature<CGXNoOleDateTimeImp>(&GXGetFeatureData()->m_pDateTimeImp); }

void AFXAPI GXUpdateDateTimeSettings()
{
    if (CGXAbstractDateTimeImp* p = GXGetFeatureData()->m_pDateTimeImp)
        p->UpdateSettings();
}

// Without an installed feature the answer is 3, the mark for an order not read, and the two output
// values are left untouched.
int AFXAPI GXGetDateOrder(BOOL bReload, BOOL* pbFourDigitYear, char* pcDateSep)
{
    if (CGXAbstractDateTimeImp* p = GXGetFeatureData()->m_pDateTimeImp)
        return p->GetDateOrder(bReload, pbFourDigitYear, pcDateSep);
    return 3;
}

char AFXAPI GXGetTimeSeparator(BOOL bReload)
{
    if (CGXAbstractDateTimeImp* p = GXGetFeatureData()->m_pDateTimeImp)
        return p->GetTimeSeparator(bReload);
    return ':';
}
