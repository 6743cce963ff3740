#include "GXDateTimeValue.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// The locale's format texts (LOCALE_STIMEFORMAT, LOCALE_SSHORTDATE, LOCALE_SLONGDATE).
const unsigned long kTimeFormat = 0x1003, kShortDate = 0x1F, kLongDate = 0x20;

CString LocaleOr(unsigned long nType, const char* pszDefault)
{
    CString s = SECDateTimeFormat::LocaleText(nType);
    return s.IsEmpty() ? CString(pszDefault) : s;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A text that is a number and nothing else (blanks around it allowed).
bool ReadNumber(const CString& s, double& d)
{
    const char* p = s;
    char* end = nullptr;
    d = std::strtod(p, &end);
    if (end == p)
        return false;
    while (*end != 0 && IsBlank(*end))
        ++end;
    return *end == 0;
}

} // namespace

CString GXDateTimeValue::FormatText(int nKind, const CString& sCustom)
{
    switch (nKind) {
    case kindTime:
        return LocaleOr(kTimeFormat, "h:mm:ss tt");
    case kindLongDate:
        return LocaleOr(kLongDate, "dddd, MMMM dd, yyyy");
    case kindCustom:
        return sCustom;
    case kindDateTime:
        return LocaleOr(kShortDate, "M/d/yyyy") + " " + LocaleOr(kTimeFormat, "h:mm:ss tt");
    default:
        return LocaleOr(kShortDate, "M/d/yyyy");
    }
}

void GXDateTimeValue::ChooseFormat(const CString& sKind, const CString& sCustom, int& nKind, CString& sFormat)
{
    if (sKind.IsEmpty()) {
        nKind = sCustom.IsEmpty() ? kindShortDate : kindCustom;
    } else {
        nKind = std::atoi(sKind);
        if (nKind > kindDateTime)
            nKind = kindDateTime;
        if (nKind < 0)
            nKind = kindShortDate;
    }
    sFormat = FormatText(nKind, sCustom);
}

BOOL GXDateTimeValue::FormatHasDate(const CString& sFormat)
{
    for (const SECDateTimeGadgetSpec& g : SECDateTimeFormat::Parse(sFormat, SECDateTimeNames()))
        if (g.code >= SECDT_DAY && g.code <= SECDT_YEAR4)
            return TRUE;
    return FALSE;
}

BOOL GXDateTimeValue::TextToDate(const CString& sText, BOOL bNumberOnly, COleDateTime& dt)
{
    CString s = sText;
    s.Trim();
    if (s.IsEmpty())
        return FALSE;
    if (!bNumberOnly) {
        COleDateTime parsed;
        if (parsed.ParseDateTime(s, 0, LOCALE_USER_DEFAULT) && parsed.GetStatus() == COleDateTime::valid) {
            dt = parsed;
            return TRUE;
        }
    }
    double d = 0;
    if (!ReadNumber(s, d))
        return FALSE;
    // The date class knows the range: the serials of 0100-01-01 23:59:59 and 9999-12-31 23:59:59
    // lie beyond the first and the last day's midnight.
    const COleDateTime parsed{DATE(d)};
    if (parsed.GetStatus() != COleDateTime::valid)
        return FALSE;
    dt = parsed;
    return TRUE;
}

BOOL GXDateTimeValue::ReadCellText(const CString& sText, const CString& sFormat, const CString& sSeparators,
                                   COleDateTime& dt, const COleDateTime* pBase)
{
    const auto specs = SECDateTimeFormat::Parse(sFormat, SECDateTimeFormat::LocaleNames());
    // The format's own punctuation cuts the text too ("30.11.01" in "d.M.yy").
    CString sCut = sSeparators;
    for (const SECDateTimeGadgetSpec& g : specs)
        if (g.kind == SECDateTimeGadgetSpec::Static)
            for (int i = 0; i < g.text.GetLength(); i++)
                if (std::ispunct((unsigned char)g.text[i]) && sCut.Find(g.text[i]) < 0)
                    sCut += g.text[i];
    std::vector<CString> pieces;
    if (SplitFieldTexts(sText, sCut, pieces)) {
        SECDateTimeFields fields;
        SECDateTimeFields::Rules rules;
        rules.clampEveryField = true;
        rules.wholeSecondBounds = true;
        fields.SetRules(rules);
        const BOOL bBase = pBase != nullptr && pBase->GetStatus() == COleDateTime::valid;
        const int nBaseYear = bBase ? pBase->GetYear() : -1;
        fields.m_pfnTwoDigitYear = [nBaseYear](int nTwoDigits, int) {
            return nBaseYear % 100 == nTwoDigits ? nBaseYear : AfxTwoDigitYear(nTwoDigits);
        };
        fields.SetDateTime(bBase ? *pBase : NoValueDate(FormatHasDate(sFormat)));
        switch (FillFields(specs, pieces, fields)) {
        case fillDone:
            dt = fields.GetDateTime();
            return TRUE;
        case fillNoSuchDate:
            return FALSE; // "31.4.2024" in "d.M.yyyy" is no other date and no serial number
        case fillOtherText:
            break;
        }
    }
    if (!TextToDate(sText, FALSE, dt))
        return FALSE;
    // Over a value, a date text of another shape changes only what it names, as the fields do: a
    // time alone keeps the value's day, a day alone in a format without a time its time of day. A
    // number is a whole value (a copied serial).
    double d = 0;
    if (pBase == nullptr || pBase->GetStatus() != COleDateTime::valid || ReadNumber(sText, d))
        return TRUE;
    bool bTime = false;
    for (const SECDateTimeGadgetSpec& g : specs)
        bTime |= g.code >= SECDT_HOUR12 && g.code <= SECDT_AMPM;
    const bool bNoDate = dt.GetYear() == 1899 && dt.GetMonth() == 12 && dt.GetDay() == 30;
    const bool bMidnight = dt.GetHour() == 0 && dt.GetMinute() == 0 && dt.GetSecond() == 0;
    const COleDateTime& day = bNoDate ? *pBase : dt;
    const COleDateTime& time = bMidnight && !bTime ? *pBase : dt;
    const COleDateTime merged(day.GetYear(), day.GetMonth(), day.GetDay(), time.GetHour(), time.GetMinute(),
                              time.GetSecond());
    if (merged.GetStatus() == COleDateTime::valid)
        dt = merged;
    return TRUE;
}

COleDateTime GXDateTimeValue::NoValueDate(BOOL bFormatHasDate)
{
    if (!bFormatHasDate)
        return COleDateTime(DATE(0.0));
    COleDateTime now = COleDateTime::GetCurrentTime();
    return COleDateTime(now.GetYear(), now.GetMonth(), now.GetDay(), 0, 0, 0);
}

SECDateTimeFields::Rules GXDateTimeValue::FieldRules()
{
    SECDateTimeFields::Rules rules;
    rules.clampEveryField = true;
    rules.wholeSecondBounds = true;
    rules.wholeDayHourSteps = true;
    // A typed day that the value's month lacks waits for the month and year typed after it (the
    // window holds it), as in the toolkit's control: 31032024 over 10.02.2024 is 31 March.
    return rules;
}

CString GXDateTimeValue::StoredText(const COleDateTime& dt, BOOL bAsNumber)
{
    if (dt.GetStatus() != COleDateTime::valid)
        return CString();
    // The long date names its month, so the text reads back in every locale ('/' apart, it would
    // read day-first where the user writes dates so).
    if (!bAsNumber)
        return dt.Format("%#c");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.13g", double(DATE(dt)));
    return buf;
}

CString GXDateTimeValue::DisplayText(const std::vector<SECDateTimeGadgetSpec>& specs, const COleDateTime& dt)
{
    CString out;
    if (dt.GetStatus() != COleDateTime::valid)
        return out;
    for (const SECDateTimeGadgetSpec& g : specs) {
        switch (g.kind) {
        case SECDateTimeGadgetSpec::Static:
            out += g.text;
            break;
        case SECDateTimeGadgetSpec::Numeric: {
            char buf[16];
            const int n = SECDateTimeFields::ShownValue(g.code, dt);
            const int nDigits = g.maximum < 10 ? 1 : g.maximum < 100 ? 2 : g.maximum < 1000 ? 3 : 4;
            std::snprintf(buf, sizeof buf, g.padded ? "%0*d" : "%*d", g.padded ? nDigits : 0, n);
            out += buf;
            break;
        }
        case SECDateTimeGadgetSpec::List: {
            const int i = SECDateTimeFields::ShownValue(g.code, dt);
            if (i >= 0 && i < (int)g.items.size())
                out += g.items[(size_t)i];
            break;
        }
        }
    }
    return out;
}

UINT GXDateTimeValue::LockMaskFromChoices(long nChoices)
{
    // Item 0 "No Edit" stands for every field; items 1..6 are year .. second, one bit further up
    // than the window's mask.
    if (nChoices & 1)
        return SECDateTimeFormat::RoYear | SECDateTimeFormat::RoMonth | SECDateTimeFormat::RoDay |
               SECDateTimeFormat::RoHour | SECDateTimeFormat::RoMinute | SECDateTimeFormat::RoSecond;
    return UINT(nChoices >> 1) & 63u;
}

BOOL GXDateTimeValue::SplitFieldTexts(const CString& sText, const CString& sSeparators, std::vector<CString>& pieces)
{
    pieces.clear();
    CString piece;
    const int n = sText.GetLength();
    for (int i = 0; i <= n; ++i) {
        const char c = i < n ? sText[i] : 0;
        const bool cut = c == 0 || c == '\r' || c == '\n' || IsBlank(c) || sSeparators.Find(c) >= 0;
        if (!cut) {
            piece += c;
            continue;
        }
        if (!piece.IsEmpty())
            pieces.push_back(piece);
        piece.Empty();
    }
    return !pieces.empty();
}

GXDateTimeValue::Fill GXDateTimeValue::FillFields(const std::vector<SECDateTimeGadgetSpec>& specs, const std::vector<CString>& pieces,
                                 SECDateTimeFields& fields)
{
    // Which field gets which number is matched first; the changes are then made from the year down
    // (a day may only fit once its month and year are known, an hour of the clock before its half
    // of the day).
    struct Change {
        int code, value;
    };
    std::vector<Change> changes;
    size_t next = 0;
    for (const SECDateTimeGadgetSpec& g : specs) {
        if (next >= pieces.size())
            break;
        if (g.kind == SECDateTimeGadgetSpec::Static) {
            // Words of the format's own text ("o clock" in "h 'o clock' tt") are in the cell's text
            // too: they are passed over, or the fields after them would meet them.
            std::vector<CString> words;
            SplitFieldTexts(g.text, CString(), words);
            for (const CString& word : words)
                if (next < pieces.size() && pieces[next].CompareNoCase(word) == 0)
                    ++next;
            continue;
        }
        const CString& piece = pieces[next];
        if (g.kind == SECDateTimeGadgetSpec::Numeric) {
            ++next;
            // A piece the field cannot read as a whole number is no date of this format.
            double d = 0;
            if (!ReadNumber(piece, d) || d != std::floor(d))
                return fillOtherText;
            // A two-digit year's place holding the whole year ("5.3.2024" in "d.M.yy") is that year.
            const bool bWholeYear = g.code == SECDT_YEAR2 && d >= 100 && d <= 9999;
            if (!bWholeYear && (d < g.minimum || d > g.maximum))
                return fillOtherText;
            changes.push_back(Change{bWholeYear ? int(SECDT_YEAR4) : g.code, int(d)});
            continue;
        }
        // A name list: the first item after the current one that begins with the piece.
        const int nCount = (int)g.items.size();
        const int nCurrent = fields.GetDateTime().GetStatus() == COleDateTime::valid
                                 ? SECDateTimeFields::ShownValue(g.code, fields.GetDateTime())
                                 : -1;
        bool bFound = false;
        for (int k = 1; k <= nCount && !bFound; ++k) {
            const int i = (nCurrent + k) % nCount;
            const CString& item = g.items[(size_t)i];
            if (item.GetLength() >= piece.GetLength() && item.Left(piece.GetLength()).CompareNoCase(piece) == 0) {
                changes.push_back(Change{g.code, i});
                ++next;
                bFound = true;
            }
        }
        if (!bFound)
            return fillOtherText;
    }
    // A piece no field took: the text is not in this format.
    if (changes.empty() || next < pieces.size())
        return fillOtherText;
    static const int kOrder[] = {SECDT_YEAR4, SECDT_YEAR2,  SECDT_MONTH,  SECDT_MONTHNAME, SECDT_DAY,   SECDT_DAYOFWEEK,
                                 SECDT_HOUR24, SECDT_HOUR12, SECDT_AMPM, SECDT_MINUTE,    SECDT_SECOND};
    const COleDateTime before = fields.GetDateTime();
    for (int code : kOrder)
        for (const Change& c : changes)
            if (c.code == code && !fields.ApplyField(c.code, SECDateTimeFields::SetValue, c.value))
                return fillNoSuchDate;
    // A day the text does not name is the value's, where the month and year given have it: the
    // year set first clamped 29 February of a leap year, and "Mar 2023" would take the 28th.
    bool bDayNamed = false;
    for (const Change& c : changes)
        bDayNamed |= c.code == SECDT_DAY || c.code == SECDT_DAYOFWEEK;
    const COleDateTime after = fields.GetDateTime();
    if (!bDayNamed && before.GetStatus() == COleDateTime::valid && after.GetStatus() == COleDateTime::valid &&
        after.GetDay() != before.GetDay() &&
        COleDateTime(after.GetYear(), after.GetMonth(), before.GetDay(), 0, 0, 0).GetStatus() == COleDateTime::valid)
        fields.ApplyField(SECDT_DAY, SECDateTimeFields::SetValue, before.GetDay());
    // A number the field would not hold as given (the 31st of a shorter month, minute 75) was
    // clamped or left out: the text is no date of this format, never a neighbouring one.
    const COleDateTime dt = fields.GetDateTime();
    if (dt.GetStatus() != COleDateTime::valid)
        return fillNoSuchDate;
    for (const Change& c : changes) {
        const int nShown = SECDateTimeFields::ShownValue(c.code, dt);
        const bool bTwoDigitYear = c.code == SECDT_YEAR4 && c.value >= 0 && c.value < 100;
        if (nShown != c.value && !(bTwoDigitYear && nShown % 100 == c.value))
            return fillNoSuchDate;
    }
    return fillDone;
}
