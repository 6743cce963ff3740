/*
 * Converts host and database records to rows of text cells and back, and checks the cells in
 * between. One column table drives loading, checking and storing, so these agree on fields and
 * messages. LoadMachineRows tags each row with a record number, FindBadMachineCell looks for the
 * first unusable cell, and StoreMachineRows uses the tag to find the record again. Numbers typed
 * in the user's locale go through ReadMachineNumber both when checked and when stored.
 */
#include "MachineFields.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <locale>
#include <sstream>
#include <string>

#include "FieldCodec.h"
#include "GXLocale.h"
#include "WizardFields.h"

using namespace qel::reduction;

// The position in this table is the cell index in a row. Column 0 has no messages because it is
// neither checked nor stored.
const MachineColumn kMachineColumnTable[kMachineColumns] = {
    {"host/destination", 130, tagHOST_CTL::hostName, tagDATABASE_CTL::destination, false, nullptr, nullptr, nullptr},
    {"vendor", 54, tagHOST_CTL::vendor, tagDATABASE_CTL::vendor, false, "Please enter the machine vendor!", nullptr, "vendor"},
    {"model", 54, tagHOST_CTL::model, tagDATABASE_CTL::model, false, "Please enter the machine model!", nullptr, "model"},
    {"# CPUs", 55, tagHOST_CTL::cpuCount, tagDATABASE_CTL::cpuCount, true, "Please enter the CPU count!",
     "Please enter a CPU count greater than zero!", "CPU count"},
    {"CPU (MHz)", 75, tagHOST_CTL::cpuSpeed, tagDATABASE_CTL::cpuSpeed, true, "Please enter the CPU speed!",
     "Please enter a CPU speed greater than zero!", "CPU speed"},
    {"memory (KB)", 90, tagHOST_CTL::memory, tagDATABASE_CTL::memory, true, "Please enter size of memory!",
     "Please enter memory size greater than zero!", "memory size"},
    {"disk (GB)", 75, tagHOST_CTL::disk, tagDATABASE_CTL::disk, true, "Please enter disk space!",
     "Please enter disk space greater than zero!", "disk space"},
};

namespace {

// One separator of the user's locale; blanks stand for the no-break space some locales group with,
// since that is not what a user types.
std::string LocaleSeparator(DWORD type, const char* fallback)
{
    char buffer[8] = {0};
    std::string s = GXLocale::GetInfo(type, buffer, sizeof buffer) > 0 ? buffer : fallback;
    if (s == "\xA0")
        s = " ";
    return s;
}

bool StartsWith(const std::string& s, std::size_t at, const std::string& what)
{
    // An empty separator matches nothing. The position must not lie beyond the end of the text, or
    // compare throws.
    return !what.empty() && s.compare(at, what.size(), what) == 0;
}

// Takes the whole run of digits, appends it to out and returns its length.
std::size_t Digits(const std::string& s, std::size_t at, std::string& out)
{
    std::size_t n = 0;
    while (at + n < s.size() && std::isdigit(static_cast<unsigned char>(s[at + n]))) out += s[at + n++];
    return n;
}

}  // namespace

// Rewrites the text in plain C spelling and then parses that. With comma grouping and a decimal
// point, "1,234.5" becomes "1234.5". Parsing stops at the first character that does not fit:
// "12abc" gives 12 with whole false.
MachineNumber ReadMachineNumber(const CString& text)
{
    const std::string group = LocaleSeparator(LOCALE_STHOUSAND, ",");
    const std::string decimal = LocaleSeparator(LOCALE_SDECIMAL, ".");
    std::string s = static_cast<LPCTSTR>(text);
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\xA0'; };
    while (!s.empty() && blank(s.back())) s.pop_back();
    std::size_t at = 0;
    while (at < s.size() && blank(s[at])) ++at;

    MachineNumber number;
    std::string plain;  // the number in the C locale's spelling
    if (at < s.size() && (s[at] == '+' || s[at] == '-')) plain += s[at++];
    const std::size_t lead = Digits(s, at, plain);
    at += lead;
    // Accepts ".5", but not a separator without a digit after it.
    const bool fractionFirst = lead == 0 && StartsWith(s, at, decimal) && at + decimal.size() < s.size() &&
                               std::isdigit(static_cast<unsigned char>(s[at + decimal.size()]));
    if (lead == 0 && !fractionFirst) {
        // Nothing numeric up front reads as 0, like a text without digits; what the runtime would
        // still take for a number ("inf", "nan") counts as read, and is not whole.
        char* end = nullptr;
        std::strtod(text, &end);
        number.read = end != static_cast<LPCTSTR>(text);
        return number;
    }
    number.read = true;
    // Groups of three digits after a separator, only after the first run of at most three.
    if (lead > 0 && lead <= 3)
        while (StartsWith(s, at, group) || (group == " " && at < s.size() && blank(s[at]))) {
            const std::size_t width = StartsWith(s, at, group) ? group.size() : 1;
            std::string three;
            // "1,23" and "1,2345" both stop here with the separator unread, so the value is 1 and
            // whole stays false.
            if (Digits(s, at + width, three) != 3) break;
            plain += three;
            at += width + 3;
        }
    if (StartsWith(s, at, decimal)) {
        plain += '.';
        at += decimal.size();
        at += Digits(s, at, plain);
    }
    if (at < s.size() && (s[at] == 'e' || s[at] == 'E')) {
        std::string exponent = "e";
        std::size_t e = at + 1;
        if (e < s.size() && (s[e] == '+' || s[e] == '-')) exponent += s[e++];
        const std::size_t n = Digits(s, e, exponent);
        // An "e" without digits stays unread: "5e3" gives 5000, while "5e" gives 5 and is not
        // whole.
        if (n > 0) {
            plain += exponent;
            at = e + n;
        }
    }
    std::istringstream in(plain);
    // The classic locale always reads "." as the decimal point, whatever the global locale is.
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    number.value = in.fail() ? 0.0 : value;
    // Here whole means that the entire text was used, not that the value is an integer: "2.5" is
    // whole. An overflow such as "1e999" fails, giving value 0 and whole false.
    number.whole = at == s.size() && !in.fail() && std::isfinite(value);
    return number;
}

namespace {

const unsigned char* RecordAt(const unsigned char* records, int index, std::size_t size)
{
    return records + static_cast<std::size_t>(index) * size;
}

MachineRow LoadRow(const unsigned char* record, bool database)
{
    MachineRow row;
    for (int c = 0; c < kMachineColumns; ++c) {
        const MachineColumn& col = kMachineColumnTable[c];
        const Field& field = database ? col.databaseField : col.hostField;
        if (col.number)
            // Decimal integer text: "%.7g" would turn 16777216 into 1.677722e+07 and store 16777220.
            row.cells[c].Format("%d", static_cast<int>(GetInt32(record, field)));
        else
            row.cells[c] = LoadFieldText(record, field);
    }
    return row;
}

// Starts at column 1, so the name in column 0 is never written back. The cast to a 32-bit integer
// is defined only for values in range, so the cells should have passed CheckMachineCell first.
void StoreRow(const MachineRow& row, unsigned char* record, bool database)
{
    for (int c = 1; c < kMachineColumns; ++c) {
        const MachineColumn& col = kMachineColumnTable[c];
        const Field& field = database ? col.databaseField : col.hostField;
        if (col.number)
            SetInt32(record, field, static_cast<std::int32_t>(ReadMachineNumber(row.cells[c]).value));
        else
            StoreFieldText(record, field, row.cells[c]);
    }
}

}  // namespace

std::vector<MachineRow> LoadMachineRows(const unsigned char* hosts, int hostCount, const unsigned char* databases,
                                        int databaseCount, bool dedicatedDatabase)
{
    std::vector<MachineRow> rows;
    for (int i = 0; i < hostCount; ++i) {
        rows.push_back(LoadRow(RecordAt(hosts, i, tagHOST_CTL::size), false));
        rows.back().record = i;
    }
    if (dedicatedDatabase)
        for (int i = 0; i < databaseCount; ++i) {
            rows.push_back(LoadRow(RecordAt(databases, i, tagDATABASE_CTL::size), true));
            // Database rows are numbered after the hosts: with 3 hosts, the second database is
            // record 4.
            rows.back().record = hostCount + i;
        }
    return rows;
}

std::size_t MachineTextLimit(const MachineColumn& column)
{
    // The smaller of the two widths, so that an accepted text fits either kind of record.
    return std::min(column.hostField.width, column.databaseField.width);
}

// Returns the message to show, or an empty string when the cell is acceptable. The order of the
// tests decides the message: "12abc" is refused as not decimal, "0.5" as not positive and "2.5" as
// not whole.
CString CheckMachineCell(int column, const CString& text)
{
    if (column <= 0 || column >= kMachineColumns) return CString();
    const MachineColumn& col = kMachineColumnTable[column];
    CString message;
    if (!col.number) {
        if (IsMissingText(text)) return col.missing;
        // The record keeps this many characters: more would be cut without a word.
        if (static_cast<std::size_t>(text.GetLength()) > MachineTextLimit(col))
            message.Format("Please enter a %s of at most %u characters!", col.noun, unsigned(MachineTextLimit(col)));
        return message;
    }
    if (text.IsEmpty()) return col.missing;
    const MachineNumber number = ReadMachineNumber(text);
    if (number.read && !number.whole) {
        message.Format("Please enter the %s as a decimal number!", col.noun);
        return message;
    }
    // Text with no number in it, such as "abc", has value 0 and is refused here.
    const double value = number.value;
    // Stored as an integer: 0.5 would become 0, 2.5 would become 2.
    if (!(value >= 1)) return col.notPositive;
    // Tested on the double, before any conversion to an integer could overflow.
    if (value >= 2147483648.0) {
        message.Format("Please enter a %s of at most 2147483647!", col.noun);
        return message;
    }
    if (value != std::floor(value)) {
        message.Format("Please enter the %s as a whole number!", col.noun);
        return message;
    }
    return CString();
}

// Goes row by row and stops at the first problem; when it returns false, the three outputs are
// untouched.
bool FindBadMachineCell(const std::vector<MachineRow>& rows, int* row, int* column, CString* message)
{
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int c = 1; c < kMachineColumns; ++c) {
            const CString problem = CheckMachineCell(c, rows[r].cells[c]);
            if (problem.IsEmpty()) continue;
            *row = static_cast<int>(r);
            *column = c;
            *message = problem;
            return true;
        }
    return false;
}

// The target comes from each row's record number, not its position, so rows may be reordered.
// hostCount must be the value used for loading, or database rows would land on the wrong record.
void StoreMachineRows(const std::vector<MachineRow>& rows, unsigned char* hosts, int hostCount,
                      unsigned char* databases, int databaseCount, bool dedicatedDatabase)
{
    for (const MachineRow& row : rows) {
        // A negative number marks a row that belongs to no record.
        if (row.record < 0) continue;
        if (row.record < hostCount) {
            StoreRow(row, hosts + static_cast<std::size_t>(row.record) * tagHOST_CTL::size, false);
        } else if (dedicatedDatabase && row.record - hostCount < databaseCount) {
            const int i = row.record - hostCount;
            StoreRow(row, databases + static_cast<std::size_t>(i) * tagDATABASE_CTL::size, true);
        }
    }
}
