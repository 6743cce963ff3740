/*
 * Turns a date and time format text into an ordered row of gadget descriptions, and supplies the
 * locale's names for the list fields. Parse walks the text once: each run of a format letter
 * becomes a numeric or list field, and whatever lies between the runs gathers into static text. A
 * second pass over the finished row then locks the fields named by the read-only mask. The names
 * are passed in, so parsing itself never asks the locale; a caller wanting local names gets them
 * from LocaleNames first.
 */
#include "SECDateTimeFormat.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Holds a pointer into the format text and a reference to the names, so both must outlive it.
struct Parser {
    const char* p;
    const SECDateTimeNames& names;
    std::vector<SECDateTimeGadgetSpec> out;
    CString literal;

    // Must run before any field is added, or the text would land after the field it precedes.
    // Empty text adds nothing, so adjacent fields get no blank gadget between them.
    void FlushLiteral() {
        if (literal.IsEmpty())
            return;
        SECDateTimeGadgetSpec g{SECDateTimeGadgetSpec::Static, SECDT_LITERAL};
        g.text = literal;
        g.selectable = false;
        out.push_back(g);
        literal.Empty();
    }
    // A doubled letter: true, and the repeat consumed, when the next character is the letter.
    bool NextFormatCharIs(char letter) {
        if (*p != letter)
            return false;
        ++p;
        return true;
    }
    // Consumes further copies of the letter; the run length, at most max.
    int Run(char letter, int max) {
        // Starts at 1 because the caller has already consumed the first letter. Letters beyond max
        // start a new field: "ddddd" gives a day name list and then an unpadded day number. The
        // terminating null matches no letter, so the run stops at the end of the text.
        int n = 1;
        while (n < max && NextFormatCharIs(letter))
            ++n;
        return n;
    }
    void Numeric(int code, int lo, int hi, bool padded) {
        SECDateTimeGadgetSpec g{SECDateTimeGadgetSpec::Numeric, code, lo, hi, padded};
        out.push_back(g);
    }
    void List(int code, const CString* items, int count, bool firstCharOnly = false) {
        SECDateTimeGadgetSpec g{SECDateTimeGadgetSpec::List, code};
        for (int i = 0; i < count; ++i)
            g.items.push_back(firstCharOnly ? items[i].Left(1) : items[i]);
        // The range is in list indexes, from 0: twelve months give 0 to 11, while the numeric
        // month field runs from 1 to 12.
        g.minimum = 0;
        g.maximum = count - 1;
        out.push_back(g);
    }
};

} // namespace

std::vector<SECDateTimeGadgetSpec> SECDateTimeFormat::Parse(const CString& format, const SECDateTimeNames& names,
                                                            UINT readOnlyMask) {
    Parser ps{(LPCTSTR)format, names, {}, {}};
    while (*ps.p) {
        char c = *ps.p++;
        switch (c) {
        case 'h': case 'H': case 'm': case 's': case 't': case 'd': case 'M': case 'y': case 'g': case '\'':
        case '"':
            ps.FlushLiteral();
            break;
        default:
            // Multi-byte characters are copied whole; none of their bytes is a format letter.
            ps.literal += c;
            continue;
        }
        switch (c) {
        case 'h': ps.Numeric(SECDT_HOUR12, 1, 12, ps.Run('h', 2) == 2); break;
        case 'H': ps.Numeric(SECDT_HOUR24, 0, 23, ps.Run('H', 2) == 2); break;
        case 'm': ps.Numeric(SECDT_MINUTE, 0, 59, ps.Run('m', 2) == 2); break;
        case 's': ps.Numeric(SECDT_SECOND, 0, 59, ps.Run('s', 2) == 2); break;
        case 't': {
            const CString texts[2] = {names.am, names.pm};
            // A single t shows just the first character of each text, "A" and "P" for the English
            // names.
            ps.List(SECDT_AMPM, texts, 2, ps.Run('t', 2) == 1);
            break;
        }
        case 'd': {
            int n = ps.Run('d', 4);
            if (n <= 2)
                ps.Numeric(SECDT_DAY, 1, 31, n == 2);
            else
                ps.List(SECDT_DAYOFWEEK, n == 3 ? names.shortDays : names.longDays, 7);
            break;
        }
        case 'M': {
            int n = ps.Run('M', 4);
            if (n <= 2)
                ps.Numeric(SECDT_MONTH, 1, 12, n == 2);
            else
                ps.List(SECDT_MONTHNAME, n == 3 ? names.shortMonths : names.longMonths, 12);
            break;
        }
        case 'y': {
            // Three and four letters both give the full year.
            int n = ps.Run('y', 4);
            if (n <= 2)
                ps.Numeric(SECDT_YEAR2, 0, 99, n == 2);
            else
                ps.Numeric(SECDT_YEAR4, 0, 9999, false);
            break;
        }
        // Consumed without a gadget, though the text before it has already been flushed.
        case 'g': ps.Run('g', 2); break;
        default: { // quoted literal up to the matching quote or the end
            CString text;
            // Only the same kind of quote closes the text, so the other kind can stand inside it.
            // Without a closing quote the rest of the format is taken, and the check below keeps
            // the pointer from passing the terminator.
            while (*ps.p && *ps.p != c)
                text += *ps.p++;
            if (*ps.p)
                ++ps.p;
            SECDateTimeGadgetSpec g{SECDateTimeGadgetSpec::Static, SECDT_LITERAL};
            g.text = text;
            g.selectable = false;
            if (!text.IsEmpty())
                ps.out.push_back(g);
            break;
        }
        }
    }
    ps.FlushLiteral();
    // The day name follows the day's bit and AM/PM the hour's. Literals keep bit 0, which no mask
    // matches.
    for (SECDateTimeGadgetSpec& g : ps.out) {
        UINT bit = 0;
        switch (g.code) {
        case SECDT_YEAR2: case SECDT_YEAR4: bit = RoYear; break;
        case SECDT_MONTH: case SECDT_MONTHNAME: bit = RoMonth; break;
        case SECDT_DAY: case SECDT_DAYOFWEEK: bit = RoDay; break;
        case SECDT_HOUR12: case SECDT_HOUR24: case SECDT_AMPM: bit = RoHour; break;
        case SECDT_MINUTE: bit = RoMinute; break;
        case SECDT_SECOND: bit = RoSecond; break;
        default: break;
        }
        if (readOnlyMask & bit)
            g.selectable = false;
    }
    return ps.out;
}

// The native stand-in answers the user's date and time formats as Windows does, so that a cell
// shows dates in the order its readers take them.
CString SECDateTimeFormat::LocaleText(unsigned long nType) {
    char buf[256] = {0};
    // The call returns 0 on failure, including a text too long for the buffer, which therefore
    // reads as empty.
    if (::GetLocaleInfoA(LOCALE_USER_DEFAULT, LCTYPE(nType), buf, sizeof buf) > 0)
        return CString(buf);
    return CString();
}

SECDateTimeNames SECDateTimeFormat::LocaleNames() {
    SECDateTimeNames names;
#ifdef _WIN32
    // An empty answer leaves the English default in place.
    auto take = [](LCTYPE type, CString& name) {
        CString text = LocaleText(type);
        if (!text.IsEmpty())
            name = text;
    };
    take(LOCALE_S1159, names.am);
    take(LOCALE_S2359, names.pm);
    for (int i = 0; i < 7; ++i) {
        // The locale lists Monday first; the control counts from Sunday.
        int locale = (i + 6) % 7;
        // Sunday, i = 0, reads offset 6, and Monday, i = 1, offset 0. This relies on the name
        // constants being consecutive.
        take(LOCALE_SDAYNAME1 + locale, names.longDays[i]);
        take(LOCALE_SABBREVDAYNAME1 + locale, names.shortDays[i]);
    }
    for (int i = 0; i < 12; ++i) {
        take(LOCALE_SMONTHNAME1 + i, names.longMonths[i]);
        take(LOCALE_SABBREVMONTHNAME1 + i, names.shortMonths[i]);
    }
#endif
    return names;
}
