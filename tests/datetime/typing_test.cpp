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

} // namespace typing_test
