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

bool EndsWith(const std::string& s, const char* tail)
{
    const size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

enum Field { fDay, fMonth, fYear };

// Takes one field from the front of the date text and removes what it used.
bool TakeField(std::string& s, Field f, int& value)
{
    if (s.empty())
        return false;
    TrimLeft(s);
    if (!s.empty() && !IsDigit(s[0]))
        s.erase(0, 1); // the separator
    size_t n = 0;
    while (n < s.size() && IsDigit(s[n]))
        n++;
    int v = 0;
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
        // Two digits mean 1930-2029, as the OLE reader takes them, so that a two-digit year
        // this class prints reads back.
        value = n <= 2 ? (v < 30 ? 2000 + v : 1900 + v) : v;
        return true;
    }
    return false;
}

bool IsTimeWord(const std::string& s) { return s == "AM" || s == "PM" || s == "A" || s == "P"; }

// "h.mm", "h.mm.ss", each field one or two digits, then perhaps AM or PM.
bool HasTimeShape(const std::string& text, char sep)
{
    size_t i = 0;
    int fields = 0;
    while (true) {
        size_t n = 0;
        while (i + n < text.size() && IsDigit(text[i + n]))
            n++;
        if (n < 1 || n > 2)
            return false;
        i += n;
        fields++;
        if (fields == 3 || i >= text.size() || text[i] != sep)
            break;
        i++;
    }
    if (fields < 2)
        return false;
    std::string rest = text.substr(i);
    TrimLeft(rest);
    return rest.empty() || IsTimeWord(rest);
}
} // namespace

CGXNoOleDateTimeImp::Settings& PASCAL CGXNoOleDateTimeImp::CachedSettings()
{
    static Settings s = {3, FALSE, '/', 0};
    return s;
}

int PASCAL CGXNoOleDateTimeImp::DaysInMonth(int nMonth, int nYear)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (nMonth < 1 || nMonth > 12)
        return 0;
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

BOOL CGXNoOleDateTimeImp::Parse(LPCTSTR pszText, int nOrder, int& y, int& mo, int& d, int& h, int& mi, int& s, BOOL& bHasDate)
{
    y = mo = d = h = mi = s = 0;
    bHasDate = FALSE;
    BOOL ok = TRUE;
    const std::string text = pszText ? pszText : "";
    // Its own settings, so that the object answers alike whether or not it is the one installed.
    const char sep = GetTimeSeparator(FALSE);
    const size_t posBlank = text.find(' ');
    const size_t posSep = text.find(sep);
    std::string datePart, timePart;
    std::string trimmed = text;
    TrimLeft(trimmed);
    if (sep == '/' || sep == '-' || sep == '.') {
        // The time separator also separates dates: the time follows the blank ("24.12.2026 18.30"),
        // unless the whole text is a time.
        const size_t blank = trimmed.find(' ');
        if (HasTimeShape(trimmed, sep)) {
            timePart = trimmed;
        } else if (blank != std::string::npos) {
            datePart = trimmed.substr(0, blank);
            timePart = trimmed.substr(blank + 1);
        } else {
            datePart = trimmed;
        }
    } else if (posBlank != std::string::npos && posSep != std::string::npos && posSep > posBlank) {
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
        y = 70; // 1 January 1970 until a date says otherwise
        mo = 0;
        d = 1;
        const size_t p = timePart.find(sep);
        const std::string before = timePart.substr(0, p);
        if (EndsWith(timePart, "PM") || EndsWith(timePart, "P")) {
            h = Number(before);
            if (h < INT_MAX - 12)
                h += 12;
            if (h == 24)
                h = 12;
        } else {
            h = Number(before);
            if (EndsWith(timePart, "AM") || EndsWith(timePart, "A")) {
                ok = h <= 12;
                if (h == 12)
                    h = 0;
            }
        }
        ok = ok && h >= 0 && h <= 24;
        if (ok && p != std::string::npos) {
            std::string rest = timePart.substr(p + 1);
            mi = Number(rest.substr(0, 2));
            ok = mi >= 0 && mi <= 59;
            if (ok && rest.size() > 2) {
                rest.erase(0, 3);
                s = Number(rest.substr(0, 2));
                ok = s >= 0 && s <= 59;
            }
        }
        if (h == 24 && (mi != 0 || s != 0))
            ok = FALSE; // 24:00 is the end of the day; there is no 24:12
    }

    if (!datePart.empty()) {
        if (datePart.find_first_not_of("0123456789/-. ") != std::string::npos)
            ok = FALSE;
        if (datePart.size() == 6 && datePart.find_first_not_of("0123456789") == std::string::npos)
            datePart = datePart.substr(0, 2) + "/" + datePart.substr(2, 2) + "/" + datePart.substr(4, 2);
        if (nOrder == 3)
            nOrder = GetDateOrder(FALSE, NULL, NULL);
        if (ok) {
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
            if (dd > DaysInMonth(mm, yy))
                return FALSE;
            d = dd;
            mo = mm;
            y = yy;
            bHasDate = TRUE;
        }
    }
    return ok;
}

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
        tmOut.tm_year = y >= 1900 ? y - 1900 : (y <= 37 ? y + 100 : y);
    } else {
        tmOut.tm_mon = mo; // the preset date: 1 January 1970
        tmOut.tm_year = y;
    }
    return ok;
}

void CGXNoOleDateTimeImp::FormatDateTime(CString& strOut, const GXDateTimeRecord& rec)
{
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
