#include "qelafx/time.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "qeltz/timezonerules.h"
#include "timeconvert.h"

using qel::TimeZoneRules;
using namespace qelafx;

namespace {

constexpr double kMinDate = -657434.0; // 0100-01-01
constexpr double kMaxDate = 2958465.0; // 9999-12-31
const LPCTSTR kInvalidText = "Invalid DateTime";

int64_t BaseDays() { return TimeZoneRules::DaysFromCivil(1899, 12, 30); }

// Every time of the first and the last day is in range (the fraction of a day before 1899-12-30
// counts backwards, so 0100-01-01 12:00 is -657434.5); times rounding up into 10000-01-01 are not.
bool InRange(double dt) {
    return !std::isnan(dt) && dt > kMinDate - 1.0 && dt < kMaxDate + 1.0 - 0.5 / 86400.0;
}

// Calendar fields of a DATE, the time of day rounded to whole seconds.
bool FieldsFromDate(double dt, struct tm& t) {
    if (!InRange(dt))
        return false;
    double whole = std::trunc(dt);
    long long seconds = std::llround(std::fabs(dt - whole) * 86400.0);
    long long day = static_cast<long long>(whole);
    if (seconds >= 86400) { // rounded up into the next day
        seconds -= 86400;
        day += 1;
    }
    FieldsFromSeconds((day + BaseDays()) * 86400 + seconds, t);
    return true;
}

bool DateFromFields(int year, int month, int day, int hour, int minute, int second, double& dt) {
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > TimeZoneRules::DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59)
        return false;
    double days = static_cast<double>(TimeZoneRules::DaysFromCivil(year, month, day) - BaseDays());
    double time = (hour * 3600 + minute * 60 + second) / 86400.0;
    dt = days + (days >= 0 ? time : -time); // before 1899-12-30 the fraction counts backwards
    return true;
}

// DATE to a number that grows steadily with time (and back): they differ before 1899-12-30.
double Linear(double dt) {
    if (dt >= 0)
        return dt;
    double day = std::ceil(dt);
    return day - (dt - day);
}

double FromLinear(double x) {
    if (x >= 0)
        return x;
    double day = std::floor(x);
    return day + (day - x);
}

} // namespace

COleDateTime PASCAL COleDateTime::GetCurrentTime() { return COleDateTime(::time(nullptr)); }

COleDateTime::COleDateTime(time_t timeSrc) { *this = timeSrc; }
COleDateTime::COleDateTime(const SYSTEMTIME& systimeSrc) { *this = systimeSrc; }
COleDateTime::COleDateTime(const FILETIME& filetimeSrc) { *this = filetimeSrc; }
COleDateTime::COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) {
    SetDateTime(nYear, nMonth, nDay, nHour, nMin, nSec);
}

const COleDateTime& COleDateTime::operator=(DATE dtSrc) {
    m_dt = dtSrc;
    m_status = valid;
    CheckRange();
    return *this;
}

const COleDateTime& COleDateTime::operator=(time_t timeSrc) {
    struct tm t;
    LocalFields(timeSrc, t);
    SetDateTime(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return *this;
}

const COleDateTime& COleDateTime::operator=(const SYSTEMTIME& st) {
    SetDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
    return *this;
}

// A FILETIME is UTC; the value shows it as local time.
const COleDateTime& COleDateTime::operator=(const FILETIME& ft) {
    int64_t ticks = static_cast<int64_t>((uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
    struct tm t;
    LocalFields(ticks / 10000000 - kSecondsFrom1601To1970, t);
    SetDateTime(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return *this;
}

BOOL COleDateTime::CheckRange() {
    if (!InRange(m_dt))
        m_status = invalid;
    return m_status == valid;
}

int COleDateTime::SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) {
    double dt;
    if (DateFromFields(nYear, nMonth, nDay, nHour, nMin, nSec, dt)) {
        m_dt = dt;
        m_status = valid;
        return 0;
    }
    m_dt = 0;
    m_status = invalid;
    return 1;
}

#define QEL_OLE_FIELD(name, expression)                                                            \
    int COleDateTime::name() const {                                                               \
        struct tm t;                                                                               \
        if (m_status != valid || !FieldsFromDate(m_dt, t))                                         \
            return -1;                                                                             \
        return expression;                                                                         \
    }
QEL_OLE_FIELD(GetYear, t.tm_year + 1900)
QEL_OLE_FIELD(GetMonth, t.tm_mon + 1)
QEL_OLE_FIELD(GetDay, t.tm_mday)
QEL_OLE_FIELD(GetHour, t.tm_hour)
QEL_OLE_FIELD(GetMinute, t.tm_min)
QEL_OLE_FIELD(GetSecond, t.tm_sec)
QEL_OLE_FIELD(GetDayOfWeek, t.tm_wday + 1)
QEL_OLE_FIELD(GetDayOfYear, t.tm_yday + 1)
#undef QEL_OLE_FIELD

bool COleDateTime::operator==(const COleDateTime& date) const {
    return m_status == date.m_status && m_dt == date.m_dt;
}

bool COleDateTime::operator<(const COleDateTime& date) const { return Linear(m_dt) < Linear(date.m_dt); }

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& dateSpan) const {
    COleDateTime result;
    if (m_status == null || dateSpan.m_status == COleDateTimeSpan::null) {
        result.m_status = null;
    } else if (m_status == invalid || dateSpan.m_status == COleDateTimeSpan::invalid) {
        result.m_status = invalid;
    } else {
        result.m_dt = FromLinear(Linear(m_dt) + dateSpan.m_span);
        result.CheckRange();
    }
    return result;
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& dateSpan) const {
    COleDateTimeSpan negated = -dateSpan;
    return *this + negated;
}

const COleDateTime& COleDateTime::operator+=(const COleDateTimeSpan& dateSpan) { return *this = *this + dateSpan; }
const COleDateTime& COleDateTime::operator-=(const COleDateTimeSpan& dateSpan) { return *this = *this - dateSpan; }

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& date) const {
    COleDateTimeSpan span;
    if (m_status == null || date.m_status == null)
        span.m_status = COleDateTimeSpan::null;
    else if (m_status == invalid || date.m_status == invalid)
        span.m_status = COleDateTimeSpan::invalid;
    else
        span.m_span = Linear(m_dt) - Linear(date.m_dt);
    return span;
}

CString COleDateTime::Format(LPCTSTR lpszFormat) const {
    struct tm t;
    if (m_status == null)
        return CString();
    if (m_status != valid || !FieldsFromDate(m_dt, t))
        return CString(kInvalidText);
    return AfxFormatTime(lpszFormat, t);
}

// ---- parsing --------------------------------------------------------------------------------

namespace {

struct Token {
    enum Kind { Number, Word, Separator } kind;
    long value = 0;
    int digits = 0;
    std::string text; // lower-case word, or the separator character
    bool blankBefore = false;
};

bool Tokenize(const char* text, std::vector<Token>& tokens) {
    bool blank = false;
    for (const char* p = text; *p;) {
        unsigned char c = static_cast<unsigned char>(*p);
        const size_t count = tokens.size();
        if (std::isspace(c)) {
            ++p;
            blank = true;
            continue;
        } else if (std::isdigit(c)) {
            Token t{Token::Number};
            while (std::isdigit(static_cast<unsigned char>(*p))) {
                if (t.digits < 9)
                    t.value = t.value * 10 + (*p - '0');
                ++t.digits;
                ++p;
            }
            tokens.push_back(t);
        } else if (std::isalpha(c)) {
            Token t{Token::Word};
            while (std::isalpha(static_cast<unsigned char>(*p)))
                t.text += static_cast<char>(std::tolower(static_cast<unsigned char>(*p++)));
            tokens.push_back(t);
        } else if (std::strchr("/-.,:", c)) {
            Token t{Token::Separator};
            t.text = std::string(1, static_cast<char>(c));
            tokens.push_back(t);
            ++p;
        } else {
            return false;
        }
        if (tokens.size() > count)
            tokens.back().blankBefore = blank;
        blank = false;
    }
    return true;
}

const char* const kMonthNames[] = {"january", "february", "march", "april", "may", "june", "july",
                                   "august", "september", "october", "november", "december"};
const char* const kDayNames[] = {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};

// The full name or its first three letters ("sept" too).
bool NameMatches(const std::string& word, const char* name) {
    return word == name || (word.size() >= 3 && std::strncmp(name, word.c_str(), word.size()) == 0 &&
                            (word.size() == 3 || word == "sept"));
}

int MonthFromWord(const std::string& word) {
    for (int i = 0; i < 12; ++i)
        if (NameMatches(word, kMonthNames[i]))
            return i + 1;
    return 0;
}

bool IsDayName(const std::string& word) {
    for (const char* name : kDayNames)
        if (NameMatches(word, name))
            return true;
    return false;
}

int FullYear(const Token& t) { return t.digits <= 2 ? AfxTwoDigitYear(t.value) : static_cast<int>(t.value); }

enum Field { kDay, kMonth, kYear };

// The order of day, month and year in the locale's short date pattern ("dd.MM.yyyy"), the
// separator after its first field and whether years show four digits; month-day-year with '/'
// when the locale gives none.
struct ShortDate {
    Field order[3] = {kMonth, kDay, kYear};
    char separator = '/';
    bool fourDigitYear = true;
};

ShortDate LocaleShortDate(LCID lcid) {
    ShortDate result;
    char pattern[128] = "";
    if (::GetLocaleInfoA(lcid, LOCALE_SSHORTDATE, pattern, sizeof pattern) <= 0)
        return result;
    Field found[3];
    int n = 0;
    bool quoted = false;
    char separator = 0;
    for (const char* p = pattern; *p && n < 3; ++p) {
        if (*p == '\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        Field f;
        if (*p == 'd')
            f = kDay;
        else if (*p == 'M')
            f = kMonth;
        else if (*p == 'y')
            f = kYear;
        else {
            if (n == 1 && !separator && *p != ' ')
                separator = *p;
            continue;
        }
        if (n == 0 || found[n - 1] != f)
            found[n++] = f;
    }
    if (n == 3 && found[0] != found[1] && found[1] != found[2] && found[0] != found[2]) {
        for (int i = 0; i < 3; ++i)
            result.order[i] = found[i];
        result.separator = separator ? separator : '/';
        result.fourDigitYear = std::strstr(pattern, "yyy") != nullptr;
    }
    return result;
}

// The locale's time separator when it is another of the separators a date text may hold ("14.30"
// where times are written H.mm); 0 for ':' or one the reader does not know.
char LocaleTimeSeparator(LCID lcid) {
    char text[16] = "";
    if (::GetLocaleInfoA(lcid, LOCALE_STIME, text, sizeof text) <= 0 || text[1] != 0 || text[0] == ':' ||
        !std::strchr("/-.,", text[0]))
        return 0;
    return text[0];
}

bool IsAmPmWord(const Token& t) {
    return t.kind == Token::Word && (t.text == "am" || t.text == "pm" || t.text == "a" || t.text == "p");
}

// Three numbers of two digits at most that the locale would write as its date with two-digit
// years, apart by its time separator, and that make a day ("05.03.24" in dd.MM.yy with '.' times).
bool IsLocaleShortDate(const Token* numbers, char separator, LCID lcid) {
    const ShortDate locale = LocaleShortDate(lcid);
    if (locale.fourDigitYear || locale.separator != separator)
        return false;
    int fields[3] = {};
    for (int i = 0; i < 3; ++i)
        fields[locale.order[i]] = static_cast<int>(locale.order[i] == kYear ? AfxTwoDigitYear(numbers[i].value) : numbers[i].value);
    return fields[kMonth] >= 1 && fields[kMonth] <= 12 && fields[kDay] >= 1 &&
           fields[kDay] <= TimeZoneRules::DaysInMonth(fields[kYear], fields[kMonth]);
}

// A time written with the locale's own separator from tokens[i] on: hours of one or two digits,
// minutes and seconds of two ("14.30", "9.05.30", "2.30 PM"). Three numbers without AM or PM and
// without a date before them are a date where the locale's short date reads them as one, or where
// more text follows them ("05.03.24 14.30"), as the grid's reader without OLE decides, or where
// the caller asks for a date only ("01.01.05" as a short date's sample). Two numbers of another
// shape stay a decimal number ("3.5"), and so do two alone where the locale's decimal separator is
// the same ("3.14"). The index of the time's last number, or 0 when there is none.
size_t LocaleTimeEnd(const std::vector<Token>& tokens, size_t i, char separator, bool dateSeen, bool dateOnly,
                     LCID lcid) {
    if (!separator || tokens[i].digits > 2 || (i > 0 && !tokens[i].blankBefore && tokens[i - 1].kind != Token::Word))
        return 0;
    size_t end = i;
    while (end + 2 < tokens.size() && tokens[end + 1].kind == Token::Separator && tokens[end + 1].text[0] == separator &&
           !tokens[end + 1].blankBefore && tokens[end + 2].kind == Token::Number && !tokens[end + 2].blankBefore)
        end += 2;
    const size_t fields = (end - i) / 2 + 1;
    if (fields < 2 || fields > 3)
        return 0;
    for (size_t k = i + 2; k <= end; k += 2)
        if (tokens[k].digits != 2)
            return 0;
    const bool ampm = end + 1 < tokens.size() && IsAmPmWord(tokens[end + 1]);
    char decimal[8] = "";
    if (fields == 2 && !ampm && !dateSeen && ::GetLocaleInfoA(lcid, LOCALE_SDECIMAL, decimal, sizeof decimal) > 0 &&
        decimal[0] == separator)
        return 0;
    if (fields == 3 && !ampm && !dateSeen) {
        const Token numbers[3] = {tokens[i], tokens[i + 2], tokens[i + 4]};
        if (end + 1 < tokens.size() || dateOnly || IsLocaleShortDate(numbers, separator, lcid))
            return 0;
    }
    return end;
}

bool IsYearLike(const Token& t) { return t.digits >= 3 || t.value > 31; }

bool ParseText(const char* text, DWORD flags, LCID lcid, int& year, int& month, int& day, int& hour, int& minute,
               int& second) {
    std::vector<Token> tokens;
    if (!text || !Tokenize(text, tokens) || tokens.empty())
        return false;
    std::vector<Token> dateNumbers;
    std::vector<char> separatorBefore; // of each date number: the separator just before it, or 0
    int monthByName = 0;
    bool haveTime = false;
    int ampm = 0; // 1 AM, 2 PM
    hour = minute = second = 0;
    const char timeSeparator = LocaleTimeSeparator(lcid);
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind == Token::Number && !haveTime) {
            if (size_t end = LocaleTimeEnd(tokens, i, timeSeparator, !dateNumbers.empty() || monthByName,
                                           (flags & VAR_DATEVALUEONLY) != 0, lcid)) {
                haveTime = true;
                hour = static_cast<int>(t.value);
                minute = static_cast<int>(tokens[i + 2].value);
                second = end > i + 2 ? static_cast<int>(tokens[i + 4].value) : 0;
                i = end;
                continue;
            }
        }
        if (t.kind == Token::Number) {
            bool colonFollows = i + 2 < tokens.size() && tokens[i + 1].text == ":" && tokens[i + 2].kind == Token::Number;
            bool ampmFollows = i + 1 < tokens.size() && tokens[i + 1].kind == Token::Word &&
                               (tokens[i + 1].text == "am" || tokens[i + 1].text == "pm" ||
                                tokens[i + 1].text == "a" || tokens[i + 1].text == "p");
            if ((colonFollows || ampmFollows) && !haveTime) {
                haveTime = true;
                if (t.digits > 2)
                    return false;
                hour = static_cast<int>(t.value);
                if (colonFollows) {
                    if (tokens[i + 2].digits > 2)
                        return false;
                    minute = static_cast<int>(tokens[i + 2].value);
                    i += 2;
                    if (i + 2 < tokens.size() && tokens[i + 1].text == ":" && tokens[i + 2].kind == Token::Number) {
                        if (tokens[i + 2].digits > 2)
                            return false;
                        second = static_cast<int>(tokens[i + 2].value);
                        i += 2;
                    }
                }
                continue;
            }
            if (colonFollows)
                return false; // a second time of day
            dateNumbers.push_back(t);
            separatorBefore.push_back(i > 0 && tokens[i - 1].kind == Token::Separator ? tokens[i - 1].text[0] : 0);
        } else if (t.kind == Token::Word) {
            if (t.text == "am" || t.text == "a" || t.text == "pm" || t.text == "p") {
                if (!haveTime || ampm)
                    return false;
                ampm = t.text[0] == 'a' ? 1 : 2;
            } else if (int m = MonthFromWord(t.text)) {
                if (monthByName)
                    return false;
                monthByName = m;
            } else if (!IsDayName(t.text)) {
                return false;
            }
        }
    }
    if (ampm) {
        if (hour < 1 || hour > 12)
            return false;
        hour = hour % 12 + (ampm == 2 ? 12 : 0);
    }

    struct tm now;
    LocalFields(::time(nullptr), now);
    const int thisYear = now.tm_year + 1900;
    const size_t n = dateNumbers.size();
    if (monthByName) {
        month = monthByName;
        if (n == 1) {
            if (IsYearLike(dateNumbers[0])) {
                year = FullYear(dateNumbers[0]);
                day = 1;
            } else {
                day = static_cast<int>(dateNumbers[0].value);
                year = thisYear;
            }
        } else if (n == 2) {
            const Token& a = dateNumbers[0];
            const Token& b = dateNumbers[1];
            if (IsYearLike(a)) {
                year = FullYear(a);
                day = static_cast<int>(b.value);
            } else {
                day = static_cast<int>(a.value);
                year = FullYear(b);
            }
        } else {
            return false;
        }
    } else if (n == 0) {
        if (!haveTime)
            return false;
        year = 1899, month = 12, day = 30;
    } else if (n == 2) {
        // Two numbers apart by a comma, a point or a blank are a decimal number ("1,5", "3.14"),
        // not a month and a day.
        if (separatorBefore[1] != '/' && separatorBefore[1] != '-')
            return false;
        const Token& a = dateNumbers[0];
        const Token& b = dateNumbers[1];
        if (a.digits >= 3) {
            year = FullYear(a), month = static_cast<int>(b.value), day = 1;
        } else if (IsYearLike(b)) {
            month = static_cast<int>(a.value), year = FullYear(b), day = 1;
        } else {
            // A day and a month, in the order the locale writes them.
            const ShortDate locale = LocaleShortDate(lcid);
            bool dayFirst = locale.order[0] == kDay || (locale.order[0] == kYear && locale.order[1] == kDay);
            month = static_cast<int>((dayFirst ? b : a).value);
            day = static_cast<int>((dayFirst ? a : b).value);
            year = thisYear;
        }
    } else if (n == 3) {
        static const Field kYearFirst[3] = {kYear, kMonth, kDay};
        static const Field kMonthFirst[3] = {kMonth, kDay, kYear};
        const ShortDate locale = LocaleShortDate(lcid);
        const Field* order = locale.order;
        if (IsYearLike(dateNumbers[0]))
            order = kYearFirst;
        else if (locale.order[0] == kYear && IsYearLike(dateNumbers[2]))
            order = kMonthFirst; // not the locale's shape; as Format writes dates
        else if (separatorBefore[1] == '/' && separatorBefore[2] == '/' && locale.separator != '/')
            order = kMonthFirst; // as Format writes dates
        int fields[3] = {};
        for (int i = 0; i < 3; ++i) {
            const Token& t = dateNumbers[i];
            if (t.digits > (order[i] == kYear ? 4 : 2))
                return false;
            fields[order[i]] = order[i] == kYear ? FullYear(t) : static_cast<int>(t.value);
        }
        day = fields[kDay], month = fields[kMonth], year = fields[kYear];
    } else {
        return false;
    }
    if (flags & VAR_TIMEVALUEONLY)
        year = 1899, month = 12, day = 30;
    if (flags & VAR_DATEVALUEONLY)
        hour = minute = second = 0;
    return true;
}

} // namespace

int AFXAPI AfxTwoDigitYear(int nTwoDigits) { return nTwoDigits < 30 ? 2000 + nTwoDigits : 1900 + nTwoDigits; }

BOOL COleDateTime::ParseDateTime(LPCTSTR lpszDate, DWORD dwFlags, LCID lcid) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ParseText(lpszDate, dwFlags, lcid, year, month, day, hour, minute, second) ||
        SetDateTime(year, month, day, hour, minute, second) != 0) {
        m_dt = 0;
        m_status = invalid;
        return FALSE;
    }
    return TRUE;
}

namespace {

// A locale's date or time picture ("dd/MM/yyyy", "h:mm:ss tt") filled with the fields of t. Years
// are written in full whatever the picture asks, so that no text loses its century; names and
// AM/PM are the English ones the reader knows.
std::string FillPicture(const char* picture, const struct tm& t) {
    auto name = [](const char* lower, size_t letters) {
        std::string s(lower, std::min(letters, std::strlen(lower)));
        s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
        return s;
    };
    auto number = [](int value, size_t letters) {
        char text[16];
        std::snprintf(text, sizeof text, "%0*d", static_cast<int>(letters), value);
        return std::string(text);
    };
    std::string out;
    for (const char* p = picture; *p;) {
        const char c = *p;
        if (c == '\'') { // quoted text, a doubled quote standing for one
            for (++p; *p; ++p) {
                if (*p == '\'' && p[1] != '\'')
                    break;
                if (*p == '\'')
                    ++p;
                out += *p;
            }
            if (*p)
                ++p;
            continue;
        }
        size_t n = 1;
        while (p[n] == c)
            ++n;
        p += n;
        switch (c) {
        case 'd':
            out += n <= 2 ? number(t.tm_mday, n) : name(kDayNames[t.tm_wday], n == 3 ? 3 : 16);
            break;
        case 'M':
            out += n <= 2 ? number(t.tm_mon + 1, n) : name(kMonthNames[t.tm_mon], n == 3 ? 3 : 16);
            break;
        case 'y':
            out += number(t.tm_year + 1900, 1); // "100", as the system writes year 100
            break;
        case 'h':
            out += number(t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12, n);
            break;
        case 'H':
            out += number(t.tm_hour, n);
            break;
        case 'm':
            out += number(t.tm_min, n);
            break;
        case 's':
            out += number(t.tm_sec, n);
            break;
        case 't':
            out += std::string(t.tm_hour < 12 ? "AM" : "PM", n == 1 ? 1 : 2);
            break;
        case 'g': // the era: none in the Gregorian calendar
            break;
        default:
            out.append(n, c);
            break;
        }
    }
    return out;
}

std::string LocalePicture(LCID lcid, LCTYPE type, const char* fallback) {
    char text[128] = "";
    return ::GetLocaleInfoA(lcid, type, text, sizeof text) > 0 && text[0] ? text : fallback;
}

} // namespace

CString COleDateTime::Format(DWORD dwFlags, LCID lcid) const {
    struct tm t;
    if (m_status == null)
        return CString();
    if (m_status != valid || !FieldsFromDate(m_dt, t))
        return CString(kInvalidText);
    bool noDate = t.tm_year == -1 && t.tm_mon == 11 && t.tm_mday == 30; // 1899-12-30
    bool noTime = t.tm_hour == 0 && t.tm_min == 0 && t.tm_sec == 0;
    bool showDate, showTime;
    if (dwFlags & VAR_DATEVALUEONLY) {
        showDate = true;
        showTime = false;
    } else if (dwFlags & VAR_TIMEVALUEONLY) {
        showDate = false;
        showTime = true;
    } else {
        showDate = !noDate || noTime;
        showTime = !noTime || noDate;
        if (noDate && noTime)
            showDate = false; // the zero date is shown as midnight
    }
    auto compose = [&](const std::string& datePicture, const std::string& timePicture) {
        std::string text = showDate ? FillPicture(datePicture.c_str(), t) : std::string();
        if (showTime)
            text += (showDate ? " " : "") + FillPicture(timePicture.c_str(), t);
        return text;
    };
    // The locale's short date and time, as its user reads them; where the reader would take that
    // text for another instant (a time of day shaped like the locale's date, names it does not
    // know), the ISO form, which reads the same in every locale.
    std::string text = compose(LocalePicture(lcid, LOCALE_SSHORTDATE, "M/d/yyyy"),
                               LocalePicture(lcid, LOCALE_STIMEFORMAT, "h:mm:ss tt"));
    int fields[6] = {};
    const int expected[6] = {showDate ? t.tm_year + 1900 : 1899, showDate ? t.tm_mon + 1 : 12, showDate ? t.tm_mday : 30,
                             showTime ? t.tm_hour : 0,           showTime ? t.tm_min : 0,       showTime ? t.tm_sec : 0};
    if (!ParseText(text.c_str(), 0, lcid, fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]) ||
        !std::equal(fields, fields + 6, expected))
        text = compose("yyyy-MM-dd", "HH:mm:ss");
    return CString(text.c_str());
}
