#include "SapDateTimeParser.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "qeltz/timezonerules.h"

namespace {

constexpr size_t kTokenWidth = 15;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

class Scanner {
public:
    explicit Scanner(const std::string& text) : s_(text) {}

    // "%s": skips white space, reads a run of other characters; keeps at most kTokenWidth.
    bool Token(std::string& out) {
        SkipSpace();
        if (i_ >= s_.size()) return false;
        size_t start = i_;
        while (i_ < s_.size() && !IsSpace(s_[i_])) ++i_;
        out = s_.substr(start, std::min(i_ - start, kTokenWidth + 1)); // one more than any name
        return true;
    }
    // "%d": skips white space, optional sign, at least one digit; saturates at the int range.
    bool Number(int& out) {
        SkipSpace();
        size_t j = i_;
        bool negative = false;
        if (j < s_.size() && (s_[j] == '+' || s_[j] == '-')) negative = s_[j++] == '-';
        if (j >= s_.size() || s_[j] < '0' || s_[j] > '9') return false;
        long long v = 0;
        for (; j < s_.size() && s_[j] >= '0' && s_[j] <= '9'; ++j)
            if (v <= INT_MAX) v = v * 10 + (s_[j] - '0');
        if (v > INT_MAX) v = negative ? static_cast<long long>(INT_MAX) + 1 : INT_MAX;
        out = static_cast<int>(negative ? -v : v);
        i_ = j;
        return true;
    }
    // A literal character of the format (no white space skipped before it).
    bool Literal(char c) {
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }

private:
    void SkipSpace() {
        while (i_ < s_.size() && IsSpace(s_[i_])) ++i_;
    }
    const std::string& s_;
    size_t i_ = 0;
};

std::string Message(const char* what, int value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "invalid %s: %d", what, value);
    return buf;
}

} // namespace

int SapDateTimeParser::MonthNumber(const std::string& token) {
    static const struct {
        const char* name;
        int month;
    } names[] = {{"Jan", 1}, {"Ene", 1}, {"Feb", 2}, {"Mar", 3}, {"Apr", 4},  {"Abr", 4},  {"May", 5},
                 {"Mai", 5}, {"Jun", 6}, {"Jul", 7}, {"Aug", 8}, {"Ago", 8},  {"Sep", 9},  {"Oct", 10},
                 {"Okt", 10}, {"Nov", 11}, {"Dec", 12}, {"Dez", 12}, {"Dic", 12}};
    for (const auto& n : names)
        if (token == n.name) return n.month;
    return 0;
}

std::string SapDateTimeParser::Parse(const std::string& text, Fields& f) {
    f = Fields();
    Scanner in(text);
    std::string weekday, month;
    // Each item is read only when all before it were, as a scanf of the whole format does.
    if (in.Token(weekday) && in.Token(month)) {
        f.month = MonthNumber(month);
        if (in.Number(f.day) && in.Number(f.hour) && in.Literal(':') && in.Number(f.minute) && in.Literal(':') &&
            in.Number(f.second))
            in.Number(f.year);
    }
    if (f.month <= 0) return Message("month", f.month);
    // A day the month does not have would roll over into the next month and put the host's
    // clock days off.
    if (f.day < 1 || f.day > qel::TimeZoneRules::DaysInMonth(f.year, f.month)) return Message("day", f.day);
    if (f.hour < 0 || f.hour > 23) return Message("hour", f.hour);
    if (f.minute < 0 || f.minute > 59) return Message("minute", f.minute);
    if (f.second < 0 || f.second > 59) return Message("second", f.second);
    if (f.year < 1971 || f.year > 2038) return Message("year", f.year);
    return std::string();
}
