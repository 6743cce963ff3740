#include "MachineFields.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "FieldCodec.h"
#include "WizardFields.h"

using namespace qel::reduction;

const MachineColumn kMachineColumnTable[kMachineColumns] = {
    {"host/destination", 130, HostCtl::hostName, DatabaseCtl::destination, false, nullptr, nullptr, nullptr},
    {"vendor", 54, HostCtl::vendor, DatabaseCtl::vendor, false, "Please enter the machine vendor!", nullptr, nullptr},
    {"model", 54, HostCtl::model, DatabaseCtl::model, false, "Please enter the machine model!", nullptr, nullptr},
    {"# CPUs", 55, HostCtl::cpuCount, DatabaseCtl::cpuCount, true, "Please enter the CPU count!",
     "Please enter a CPU count greater than zero!", "CPU count"},
    {"CPU (MHz)", 75, HostCtl::cpuSpeed, DatabaseCtl::cpuSpeed, true, "Please enter the CPU speed!",
     "Please enter a CPU speed greater than zero!", "CPU speed"},
    {"memory (KB)", 90, HostCtl::memory, DatabaseCtl::memory, true, "Please enter size of memory!",
     "Please enter memory size greater than zero!", "memory size"},
    {"disk (GB)", 75, HostCtl::disk, DatabaseCtl::disk, true, "Please enter disk space!",
     "Please enter disk space greater than zero!", "disk space"},
};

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

void StoreRow(const MachineRow& row, unsigned char* record, bool database)
{
    for (int c = 1; c < kMachineColumns; ++c) {
        const MachineColumn& col = kMachineColumnTable[c];
        const Field& field = database ? col.databaseField : col.hostField;
        if (col.number)
            SetInt32(record, field, static_cast<std::int32_t>(std::strtod(row.cells[c], nullptr)));
        else
            StoreFieldText(record, field, row.cells[c]);
    }
}

// The runtime's text-to-double also reads "0x1A", "inf" and "nan": a user typing them means
// something else than a count, and infinity or not-a-number cannot be stored. A decimal number's
// only letter is its exponent's.
bool IsDecimalNumberText(const char* text)
{
    char* end = nullptr;
    std::strtod(text, &end);
    for (const char* p = text; p < end; ++p)
        if (std::isalpha(static_cast<unsigned char>(*p)) && *p != 'e' && *p != 'E') return false;
    return true;
}

}  // namespace

std::vector<MachineRow> LoadMachineRows(const unsigned char* hosts, int hostCount, const unsigned char* databases,
                                        int databaseCount, bool dedicatedDatabase)
{
    std::vector<MachineRow> rows;
    for (int i = 0; i < hostCount; ++i) {
        rows.push_back(LoadRow(RecordAt(hosts, i, HostCtl::size), false));
        rows.back().record = i;
    }
    if (dedicatedDatabase)
        for (int i = 0; i < databaseCount; ++i) {
            rows.push_back(LoadRow(RecordAt(databases, i, DatabaseCtl::size), true));
            rows.back().record = hostCount + i;
        }
    return rows;
}

CString CheckMachineCell(int column, const CString& text)
{
    if (column <= 0 || column >= kMachineColumns) return CString();
    const MachineColumn& col = kMachineColumnTable[column];
    if (!col.number) return IsMissingText(text) ? CString(col.missing) : CString();
    if (text.IsEmpty()) return col.missing;
    CString message;
    if (!IsDecimalNumberText(text)) {
        message.Format("Please enter the %s as a decimal number!", col.noun);
        return message;
    }
    const double value = std::strtod(text, nullptr);
    // Stored as an integer: 0.5 would become 0, 2.5 would become 2.
    if (!(value >= 1)) return col.notPositive;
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

void StoreMachineRows(const std::vector<MachineRow>& rows, unsigned char* hosts, int hostCount,
                      unsigned char* databases, int databaseCount, bool dedicatedDatabase)
{
    for (const MachineRow& row : rows) {
        if (row.record < 0) continue;
        if (row.record < hostCount) {
            StoreRow(row, hosts + static_cast<std::size_t>(row.record) * HostCtl::size, false);
        } else if (dedicatedDatabase && row.record - hostCount < databaseCount) {
            const int i = row.record - hostCount;
            StoreRow(row, databases + static_cast<std::size_t>(i) * DatabaseCtl::size, true);
        }
    }
}
