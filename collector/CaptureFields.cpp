/*
 * Converts and checks text fields returned by RFC calls: hexadecimal bytes, host names, dates,
 * times, UTC offsets and database names. The functions share no state and trim copies, leaving the
 * caller's value alone. Input that does not fit yields false, -1, the unchanged text or
 * DbKind::Other, so callers must allow for that result.
 */
#include "CaptureFields.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "qeltz/timezonerules.h"

namespace {
bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');  // what CString trims
}
}  // namespace

bool HexTextToDecimal(const char* text, std::size_t length, char* out)
{
    std::size_t b = 0, e = length;
    while (b < e && IsBlank(text[b]))
        ++b;
    while (e > b && IsBlank(text[e - 1]))
        --e;
    // Eight digits are the most a 32-bit unsigned long holds ("FFFFFFFF" gives 4294967295), and
    // they fill digits up to its terminator.
    if (b == e || e - b > 8)
        return false;
    char digits[9];
    for (std::size_t i = b; i < e; ++i) {
        // Each character is checked because strtoul would accept a sign or "0x" and stop silently
        // at a bad digit.
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
        digits[i - b] = text[i];
    }
    digits[e - b] = '\0';
    std::snprintf(out, 24, "%lu", std::strtoul(digits, nullptr, 16));
    return true;
}

CString HexFieldToDecimal(const CString& text)
{
    char out[24];
    return HexTextToDecimal(text, static_cast<std::size_t>(text.GetLength()), out) ? CString(out) : text;
}

bool Collected(const CString& value)
{
    CString v = value;
    v.TrimLeft();
    v.TrimRight();
    return !v.IsEmpty() && v != "-1";
}

bool SameHost(const CString& a, const CString& b)
{
    CString x = a, y = b;
    x.TrimLeft();
    x.TrimRight();
    y.TrimLeft();
    y.TrimRight();
    x.MakeUpper();
    y.MakeUpper();
    // Two blank names do not match, so hosts without a name are not taken for the same one.
    return !x.IsEmpty() && x == y;
}

namespace {

bool Digits(const CString& s, int count)
{
    // Only the first count characters are tested; a longer text passes.
    if (s.GetLength() < count)
        return false;
    for (int i = 0; i < count; ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i])))
            return false;
    return true;
}

int Part(const CString& s, int first, int count)
{
    // The copy ends atoi at the part's edge: in "20261231" the month is 12, not 1231.
    return std::atoi(std::string(static_cast<LPCTSTR>(s) + first, count).c_str());
}

}  // namespace

std::int64_t LocalTimeOf(const CString& date, const CString& time)
{
    if (!Digits(date, 8) || !Digits(time, 6))
        return -1;
    int y = Part(date, 0, 4), mo = Part(date, 4, 2), d = Part(date, 6, 2);
    int h = Part(time, 0, 2), mi = Part(time, 2, 2), s = Part(time, 4, 2);
    // CTime would roll a day the month does not have into the next month.
    if (y < 1971 || y > 2037 || mo < 1 || mo > 12 || d < 1 || d > qel::TimeZoneRules::DaysInMonth(y, mo) ||
        h > 23 || mi > 59 || s > 61)
        return -1;
    return CTime(y, mo, d, h, mi, s, -1).GetTime();
}

bool PartnerUtcOffset(const CString& zone, const CString& daylight, std::int64_t* offset)
{
    if (!Collected(zone))
        return false;
    CString text = zone;
    text.Trim();
    const int sign = !text.IsEmpty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    // A lone sign is refused here because Digits accepts a count of zero. The length limit keeps
    // strtol far from overflow.
    if (text.GetLength() == sign || !Digits(text.Mid(sign), text.GetLength() - sign) || text.GetLength() > 7)
        return false;
    const std::int64_t standard = std::strtol(text, nullptr, 10);
    if (standard < -14 * 3600 || standard > 14 * 3600)
        return false;
    // The range check above covers standard time only; the hour comes on top, so "19800" with "X"
    // gives 23400.
    CString flag = daylight;
    flag.Trim();
    *offset = standard + (flag.CompareNoCase("X") == 0 ? 3600 : 0);
    return true;
}

CString ClockText(std::int64_t instant, std::int64_t offset)
{
    // Hours and minutes are split from the absolute value: -12600 gives 3 and 30, shown as
    // "UTC-03:30". The offset is already added to the instant, so FormatGmt must not apply the
    // local zone again.
    const std::int64_t size = offset < 0 ? -offset : offset;
    CString text;
    text.Format("%s UTC%c%02d:%02d", (LPCTSTR)CTime(static_cast<time_t>(instant + offset)).FormatGmt("%m/%d/%Y %H:%M:%S"),
                offset < 0 ? '-' : '+', static_cast<int>(size / 3600), static_cast<int>(size / 60 % 60));
    return text;
}

CString DateText(std::int64_t t)
{
    return CTime(static_cast<time_t>(t)).Format("%Y%m%d");
}

CString TimeText(std::int64_t t)
{
    return CTime(static_cast<time_t>(t)).Format("%H%M%S");
}

namespace {

struct DbKindName {
    const char* name;
    DbKind kind;
};

constexpr DbKindName kDbKinds[] = {
    {"ORA", DbKind::Oracle}, {"DB2", DbKind::Db2}, {"YEK", DbKind::Db2},
    {"DB4", DbKind::Db4},    {"QXJ", DbKind::Db4},
};

}  // namespace

DbKind DatabaseKindOf(const CString& name)
{
    CString n = name;
    n.TrimLeft();
    n.TrimRight();
    for (const DbKindName& k : kDbKinds)
        if (n == k.name)
            return k.kind;
    return DbKind::Other;
}
