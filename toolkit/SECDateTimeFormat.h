// The gadget row of the date-time control as a format text describes it, apart from any window.
#pragma once

#include <afx.h>

#include <vector>

// Field codes: the id of each field gadget and the key of its handler.
enum SECDateTimeField : int {
    SECDT_HOUR12 = 1,
    SECDT_HOUR24 = 2,
    SECDT_MINUTE = 4,
    SECDT_SECOND = 8,
    SECDT_AMPM = 16,
    SECDT_DAY = 32,
    SECDT_DAYOFWEEK = 64,
    SECDT_MONTH = 128,
    SECDT_MONTHNAME = 256,
    SECDT_YEAR2 = 512,
    SECDT_YEAR4 = 1024,
    SECDT_BUTTON = 16384,
    SECDT_SPIN = 32768,
    SECDT_LITERAL = -1,
};

// Locale texts the format needs; English unless the caller fills them from the locale.
struct SECDateTimeNames {
    CString am = "AM", pm = "PM";
    CString shortDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    CString longDays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    CString shortMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    CString longMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                              "July",    "August",   "September", "October", "November", "December"};
};

struct SECDateTimeGadgetSpec {
    enum Kind { Numeric, List, Static };
    Kind kind;
    int code;            // SECDateTimeField
    int minimum = 0;     // numeric range
    int maximum = 0;
    bool padded = false; // two digits with a leading zero
    bool selectable = true;
    CString text;                // static text
    std::vector<CString> items;  // list entries
};

class SECDateTimeFormat {
public:
    // Read-only mask bits: such fields are shown but cannot be selected.
    enum : UINT { RoYear = 1, RoMonth = 2, RoDay = 4, RoHour = 8, RoMinute = 16, RoSecond = 32 };

    // The user locale's names (English where the locale has none, and natively).
    static SECDateTimeNames LocaleNames();
    // A text of the user locale (GetLocaleInfoA); empty where there is none.
    static CString LocaleText(unsigned long nType);

    static std::vector<SECDateTimeGadgetSpec> Parse(const CString& format, const SECDateTimeNames& names,
                                                    UINT readOnlyMask = 0);
};
