// A date typed field by field over a value, as the control's field gadgets report it (a test of the
// typed text, then its setting), without a window: every day 1-31 of every month of a common and a
// leap year typed over values whose day, month and time differ, in each field order, with a
// two-digit year and with a time field, under the toolkit's rules and the grid window's. A date that
// exists is stored as typed; one that does not is refused with one beep and leaves the value, time
// of day included, as it was.
// Whether a date exists and its serial day come from Python's datetime (OracleDays.h).
#include "DateTimeText.h"
#include "OracleDays.h"
#include "SECDTGadget.h"
#include "SECDTListGadget.h"
#include "SECDateTimeTyping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>

namespace typing_test {

namespace {

// The control without its window: values go straight into the fields.
struct Owner : SECDateTimeTypingOwner {
    SECDateTimeFields& fields;
    int beeps = 0;
    explicit Owner(SECDateTimeFields& f) : fields(f) {}
    BOOL ValidateTyped(COleDateTime& value, int nFixMode) override { return fields.ValidateDateTime(value, nFixMode); }
    BOOL ChangingTo(const COleDateTime&) override { return TRUE; }
    void ApplyTyped(int nCode, const COleDateTime& value) override { fields.Commit(nCode, value); }
    void RefreshFields(UINT) override {}
    void TypingBeep() override { ++beeps; }
};

struct Typed {
    int year, month, day, hour, minute;
};

// One field committed as its gadget commits it: refused by the test, the gadget beeps.
bool Commit(SECDateTimeTyping& typing, Owner& owner, int code, int data) {
    if (!typing.OnFieldAction(code, SECDTGadget::NfyTest, data)) {
        owner.TypingBeep();
        return false;
    }
    return typing.OnFieldAction(code, SECDTGadget::NfySet, data) != FALSE;
}

int DataFor(int code, const Typed& t) {
    switch (code) {
    case SECDT_DAY: return t.day;
    case SECDT_MONTH: return t.month;
    case SECDT_MONTHNAME: return t.month - 1;
    case SECDT_YEAR2: return t.year % 100; // the century the value has
    case SECDT_YEAR4: return t.year;
    case SECDT_HOUR24: return t.hour;
    case SECDT_MINUTE: return t.minute;
    default: return -1;
    }
}

// The oracle's day, if it exists (years 2023 and 2024).
const OracleDay* Find(int year, int month, int day) {
    static const OracleDay* index[2][13][32] = {};
    static const bool filled = [] {
        for (const OracleDay& d : kOracleDays)
            index[d.year - 2023][d.month][d.day] = &d;
        return true;
    }();
    (void)filled;
    return index[year - 2023][month][day];
}

} // namespace

TEST(SECDateTimeTypingTest, ATypedDateIsStoredWholeOrNotAtAll) {
    const char* formats[] = {"d.M.yyyy", "dd.MM.yyyy", "M/d/yyyy", "yyyy-MM-dd", "MMMM d, yyyy", "d.M.yy",
                             "d.M.yyyy HH:mm", "HH:mm M/d/yyyy"};
    const COleDateTime olds[] = {COleDateTime(2024, 1, 31, 13, 45, 10), COleDateTime(2023, 2, 28, 0, 0, 0),
                                 COleDateTime(2024, 2, 29, 23, 59, 0), COleDateTime(2023, 12, 10, 6, 30, 0),
                                 COleDateTime(2024, 4, 30, 12, 0, 0), COleDateTime(2023, 5, 3, 9, 5, 0)};
    SECDateTimeFields::Rules grid;
    grid.clampEveryField = grid.wholeSecondBounds = grid.wholeDayHourSteps = true; // the grid's window
    const SECDateTimeFields::Rules rules[] = {SECDateTimeFields::Rules(), grid};
    const SECDateTimeNames names = SECDateTimeFormat::LocaleNames();
    int checked = 0, refused = 0, failures = 0;
    for (const char* format : formats) {
        std::vector<int> codes;
        UINT typable = 0;
        for (const SECDateTimeGadgetSpec& spec : SECDateTimeFormat::Parse(format, names, 0))
            if (spec.kind != SECDateTimeGadgetSpec::Static) {
                codes.push_back(spec.code);
                typable |= UINT(spec.code);
            }
        for (const SECDateTimeFields::Rules& rule : rules)
            for (const COleDateTime& old : olds)
                for (int year : {2023, 2024})
                    for (int month = 1; month <= 12; ++month)
                        for (int day = 1; day <= 31; ++day) {
                            SECDateTimeFields fields;
                            fields.SetRules(rule);
                            fields.SetDateTime(old);
                            Owner owner(fields);
                            SECDateTimeTyping typing(fields, owner);
                            typing.SetDateFields(typable);
                            const Typed t{year, month, day, 17, 8};
                            // The user stops at the beep; the focus then leaves.
                            for (int code : codes)
                                if (!Commit(typing, owner, code, DataFor(code, t)))
                                    break;
                            typing.Leave();
                            const bool timeTyped = (typable & SECDT_HOUR24) != 0;
                            const OracleDay* oracle = Find(year, month, day);
                            std::string want = oracle ? Text(COleDateTime(year, month, day,
                                                                            timeTyped ? 17 : old.GetHour(),
                                                                            timeTyped ? 8 : old.GetMinute(),
                                                                            old.GetSecond()))
                                                      : Text(old);
                            const COleDateTime& got = fields.GetDateTime();
                            const bool serialOk = !oracle || long(std::floor(double(got.m_dt))) == oracle->serial;
                            if ((Text(got) != want || !serialOk || owner.beeps != (oracle ? 0 : 1)) && failures++ < 12)
                                ADD_FAILURE() << format << (&rule == rules ? "" : " (grid rules)") << " over "
                                              << Text(old) << ": typed " << year << "-" << month << "-" << day
                                              << " stored " << Text(got) << " with " << owner.beeps
                                              << " beeps, want " << want;
                            EXPECT_EQ(typing.GetHeldDay(), 0);
                            ++checked;
                            refused += oracle ? 0 : 1;
                        }
    }
    EXPECT_EQ(failures, 0) << "of " << checked;
    // 7 days a year do not exist (29-31 February, 31 of four months), one fewer in the leap year.
    EXPECT_EQ(refused, int(std::size(formats)) * 2 * int(std::size(olds)) * (7 + 6));
}

namespace {

// The control's month name list and typing without a window: a letter goes to the list between
// BeginChoices and EndChoices as the control gives it, and the list shows the value's month.
struct NameOwner : Owner, SECDTGadgetOwner {
    SECDateTimeTyping typing;
    SECDTListGadget months;
    int applied = 0;
    NameOwner(SECDateTimeFields& f, bool abbreviated) : Owner(f), typing(f, *this) {
        const SECDateTimeNames names;
        CStringArray texts;
        for (int i = 0; i < 12; ++i)
            texts.Add(abbreviated ? names.shortMonths[i] : names.longMonths[i]);
        months.Initialise(this, texts, f.GetDateTime().GetMonth() - 1, SECDT_MONTHNAME);
    }
    void ApplyTyped(int nCode, const COleDateTime& value) override {
        ++applied;
        Owner::ApplyTyped(nCode, value);
        RefreshFields(SECDT_MONTHNAME);
    }
    void RefreshFields(UINT) override { months.SetValue(fields.GetDateTime().GetMonth() - 1); }
    void Letters(const char* text) {
        for (const char* c = text; *c; ++c) {
            typing.BeginChoices(!months.GetSearchPrefix().IsEmpty());
            months.OnChar(BYTE(*c));
            typing.EndChoices();
        }
    }
    BOOL OnGadgetNotify(int nCode, int nID, LPARAM lData) override {
        return typing.OnFieldAction(nID, nCode, int(lData));
    }
    void InvalidateGadget(SECDTGadget*, BOOL) override {}
    void SetCaptureGadget(SECDTGadget*, BOOL) override {}
    void GadgetBeep() override { ++beeps; }
    TCHAR GetPlaceholderChar() const override { return '_'; }
    COLORREF GetGadgetTextColor() const override { return 0; }
    COLORREF GetGadgetBkColor() const override { return 0xFFFFFF; }
};

} // namespace

// A month typed by the letters of its name, before, between or after the typed day and year, takes
// the next month beginning with the letters in which the typed date exists: 31 and 2024 then "Jul"
// is July though June comes first, "A" is August after April. Every day of every month of a common
// and a leap year typed with the full name is stored as typed with no beep; a day the month lacks
// typed with the letters that name only that month ("Jun", "Ap", "S") is refused with one beep and
// the value given back whole.
TEST(SECDateTimeTypingTest, AMonthTypedByNameTakesTheNextThatHasTheDate) {
    struct Order {
        const char* what;
        int codes[3]; // the month's place among the date fields, in the order typed
        bool abbreviated;
    } orders[] = {
        {"d yyyy MMMM", {SECDT_DAY, SECDT_YEAR4, SECDT_MONTHNAME}, false},
        {"d yyyy MMM", {SECDT_DAY, SECDT_YEAR4, SECDT_MONTHNAME}, true},
        {"d MMMM yyyy, in order", {SECDT_DAY, SECDT_MONTHNAME, SECDT_YEAR4}, false},
        {"d MMMM yyyy, back to the month", {SECDT_DAY, SECDT_YEAR4, SECDT_MONTHNAME}, false},
        {"MMMM d, yyyy, in order", {SECDT_MONTHNAME, SECDT_DAY, SECDT_YEAR4}, false},
        {"MMMM d, yyyy, back to the month", {SECDT_DAY, SECDT_YEAR4, SECDT_MONTHNAME}, false},
    };
    // The letters that name one month alone, full or abbreviated.
    const char* const unique[12] = {"Ja", "F", "Mar", "Ap", "May", "Jun", "Jul", "Au", "S", "O", "N", "D"};
    const SECDateTimeNames names;
    const COleDateTime olds[] = {COleDateTime(2024, 1, 10, 13, 45, 0), COleDateTime(2023, 6, 30, 8, 0, 0),
                                 COleDateTime(2024, 12, 31, 0, 0, 0)};
    int checked = 0, failures = 0;
    for (const Order& order : orders)
        for (const COleDateTime& old : olds)
            for (int year : {2023, 2024})
                for (int month = 1; month <= 12; ++month)
                    for (int day = 1; day <= 31; ++day) {
                        const OracleDay* oracle = Find(year, month, day);
                        if (!oracle && day < 29)
                            continue;
                        SECDateTimeFields fields;
                        fields.SetDateTime(old);
                        NameOwner owner(fields, order.abbreviated);
                        owner.typing.SetDateFields(SECDT_DAY | SECDT_MONTHNAME | SECDT_YEAR4);
                        const CString name = order.abbreviated ? names.shortMonths[month - 1] : names.longMonths[month - 1];
                        const char* letters = oracle ? (LPCTSTR)name : unique[month - 1];
                        for (int code : order.codes) {
                            if (code == SECDT_MONTHNAME) {
                                owner.Letters(letters);
                                if (owner.beeps)
                                    break; // the user stops at the beep
                            } else if (!Commit(owner.typing, owner, code, code == SECDT_DAY ? day : year))
                                break;
                        }
                        owner.typing.Leave();
                        const std::string want =
                            oracle ? Text(COleDateTime(year, month, day, old.GetHour(), old.GetMinute(), 0)) : Text(old);
                        const COleDateTime& got = fields.GetDateTime();
                        const bool serialOk = !oracle || long(std::floor(double(got.m_dt))) == oracle->serial;
                        if ((Text(got) != want || !serialOk || owner.beeps != (oracle ? 0 : 1)) && failures++ < 12)
                            ADD_FAILURE() << order.what << " over " << Text(old) << ": " << day << " " << year << " "
                                          << letters << " stored " << Text(got) << " with " << owner.beeps
                                          << " beeps, want " << want;
                        ++checked;
                    }
    EXPECT_EQ(failures, 0) << "of " << checked;
}

// A typed day the value's month lacks is held; what the focus leaving or a step does with it.
// Leaving with a held day beeps once and gives back the value the typing started from, announcing
// nothing when that value never changed. The give-back needs no case for a run that is not open or
// that started from an invalid value: a day is held, and a run refused, only over a valid value
// inside an open run (every field refuses an invalid value, and every value set from outside
// forgets the run), so the value and the run's start are both valid there.
TEST(SECDateTimeTypingTest, AHeldDayLeftOrSteppedMakesNoDateNobodyTyped) {
    struct Case {
        const char* what;
        const char* steps; // d<n> a day typed, m<n> a month typed, + Increase, - Decrease, -<n> DecreaseBy n
        const char* value;
        int beeps, applied; // applied: values shown and announced
    } cases[] = {
        // The value was never changed: leaving announces nothing, it only beeps.
        {"31 over February, then the focus leaves", "d31", "2024-02-10 13:45:00", 1, 0},
        {"a month typed after the held day that lacks it, then leaving", "d31m4", "2024-02-10 13:45:00", 1, 2},
        {"Decrease from a held 31 in February", "d31-", "2024-02-29 13:45:00", 0, 1},
        {"DecreaseBy 2 from a held 31 in February", "d31-2", "2024-02-29 13:45:00", 0, 1},
        {"Decrease from a held 30 in February", "d30-", "2024-02-29 13:45:00", 0, 1},
        {"Increase from a held 31 wraps to the first", "d31+", "2024-02-01 13:45:00", 0, 1},
        {"a month that has the held day", "d31m3", "2024-03-31 13:45:00", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SECDateTimeFields fields;
        fields.SetDateTime(COleDateTime(2024, 2, 10, 13, 45, 0));
        NameOwner owner(fields, false);
        owner.typing.SetDateFields(SECDT_DAY | SECDT_MONTH | SECDT_YEAR4);
        for (const char* s = c.steps; *s; ++s) {
            char* end = nullptr;
            const int n = int(strtol(s + 1, &end, 10));
            switch (*s) {
            case 'd': Commit(owner.typing, owner, SECDT_DAY, n); break;
            case 'm': Commit(owner.typing, owner, SECDT_MONTH, n); break;
            case '+': owner.typing.OnFieldAction(SECDT_DAY, SECDTGadget::NfyIncrease, 0); break;
            case '-':
                owner.typing.OnFieldAction(SECDT_DAY, n ? SECDTGadget::NfyDecreaseBy : SECDTGadget::NfyDecrease, n);
                break;
            default: FAIL() << c.steps;
            }
            s = end - 1;
        }
        owner.typing.Leave();
        EXPECT_EQ(Text(fields.GetDateTime()), c.value);
        EXPECT_EQ(owner.beeps, c.beeps);
        EXPECT_EQ(owner.applied, c.applied);
        EXPECT_EQ(owner.typing.GetHeldDay(), 0);
    }
}

} // namespace typing_test

namespace typing_test {

// The month typed by the first one, two or three letters of its name, in every order of day, year and
// month, over values in several months, against a model of the list's search: the first letter
// searches from the month after the shown one, each further letter from the month chosen; with the
// day typed before the letters a month without the date is passed over (a month that never has the
// day when the year comes later, June for the 31st); no month left refuses the run, one beep, the
// value given back. Letters typed before the day choose by the letters alone, and the date then
// stands or falls with the day and year.
TEST(SECDateTimeTypingTest, MonthLettersInEveryOrderTakeTheNextMonthThatHasTheDate) {
    const SECDateTimeNames names;
    const struct {
        const char* what;
        int codes[3];
    } orders[] = {{"day year month", {SECDT_DAY, SECDT_YEAR4, SECDT_MONTHNAME}},
                  {"day month year", {SECDT_DAY, SECDT_MONTHNAME, SECDT_YEAR4}},
                  {"month day year", {SECDT_MONTHNAME, SECDT_DAY, SECDT_YEAR4}},
                  {"month year day", {SECDT_MONTHNAME, SECDT_YEAR4, SECDT_DAY}},
                  {"year day month", {SECDT_YEAR4, SECDT_DAY, SECDT_MONTHNAME}},
                  {"year month day", {SECDT_YEAR4, SECDT_MONTHNAME, SECDT_DAY}}};
    const COleDateTime olds[] = {COleDateTime(2024, 1, 10, 13, 45, 0), COleDateTime(2023, 6, 30, 8, 0, 0),
                                 COleDateTime(2024, 12, 31, 0, 0, 0), COleDateTime(2023, 2, 28, 0, 0, 0),
                                 COleDateTime(2024, 3, 15, 0, 0, 0), COleDateTime(2024, 7, 31, 0, 0, 0)};
    int checked = 0, failures = 0;
    for (const auto& order : orders) {
        bool dayFirst = false;
        for (int code : order.codes) {
            if (code == SECDT_MONTHNAME)
                break;
            dayFirst = dayFirst || code == SECDT_DAY;
        }
        for (const COleDateTime& old : olds)
            for (int year : {2023, 2024})
                for (int target = 0; target < 12; ++target)
                    for (size_t k = 1; k <= 3; ++k)
                        for (int day = 1; day <= 31; ++day) {
                            const std::string letters = std::string((LPCTSTR)names.longMonths[target]).substr(0, k);
                            int month = old.GetMonth() - 1; // the list's item
                            bool refused = false;
                            for (size_t n = 1; n <= letters.size() && !refused; ++n) {
                                const int start = n == 1 ? month + 1 : month;
                                refused = true;
                                for (int j = 0; j < 12 && refused; ++j) {
                                    const int m = (start + j) % 12;
                                    if (std::string((LPCTSTR)names.longMonths[m]).compare(0, n, letters, 0, n) == 0 &&
                                        (!dayFirst || Find(year, m + 1, day))) {
                                        month = m;
                                        refused = false;
                                    }
                                }
                            }
                            refused = refused || !Find(year, month + 1, day);
                            const std::string want =
                                refused ? Text(old)
                                        : Text(COleDateTime(year, month + 1, day, old.GetHour(), old.GetMinute(), 0));
                            SECDateTimeFields fields;
                            fields.SetDateTime(old);
                            NameOwner owner(fields, false);
                            owner.typing.SetDateFields(SECDT_DAY | SECDT_MONTHNAME | SECDT_YEAR4);
                            for (int code : order.codes) {
                                if (code == SECDT_MONTHNAME) {
                                    for (size_t n = 0; n < letters.size() && !owner.beeps; ++n)
                                        owner.Letters(letters.substr(n, 1).c_str());
                                } else {
                                    Commit(owner.typing, owner, code, code == SECDT_DAY ? day : year);
                                }
                                if (owner.beeps)
                                    break; // the user stops at the beep
                            }
                            owner.typing.Leave();
                            const std::string got = Text(fields.GetDateTime());
                            if ((got != want || owner.beeps != (refused ? 1 : 0)) && failures++ < 12)
                                ADD_FAILURE() << order.what << " over " << Text(old) << ": " << day << ", " << year
                                              << ", \"" << letters << "\" stored " << got << " with " << owner.beeps
                                              << " beeps, want " << want;
                            ++checked;
                        }
    }
    EXPECT_EQ(failures, 0) << "of " << checked;
}

} // namespace typing_test
