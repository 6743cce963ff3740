// The machine page's rows without a window: loading from host and database-host records,
// checking each cell, and storing back by position.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CGXGridCore.h"
#include "FieldCodec.h"
#include "GXGridEngine.h"
#include "MachineFields.h"
#include "MachineGrid.h"

using namespace qel::reduction;

namespace {

struct Host {
    const char* name;
    const char* vendor;
    const char* model;
    int cpus, speed, memory, disk;
};

std::vector<unsigned char> HostRecords(const std::vector<Host>& hosts)
{
    std::vector<unsigned char> recs(hosts.size() * HostCtl::size, 0xEE);
    for (std::size_t i = 0; i < hosts.size(); ++i) {
        unsigned char* r = recs.data() + i * HostCtl::size;
        SetText(r, HostCtl::hostName, hosts[i].name);
        SetText(r, HostCtl::vendor, hosts[i].vendor);
        SetText(r, HostCtl::model, hosts[i].model);
        SetInt32(r, HostCtl::cpuCount, hosts[i].cpus);
        SetInt32(r, HostCtl::cpuSpeed, hosts[i].speed);
        SetInt32(r, HostCtl::memory, hosts[i].memory);
        SetInt32(r, HostCtl::disk, hosts[i].disk);
    }
    return recs;
}

TEST(MachineRows, LoadShowsIntegersWholeAndNamesWithinTheirFields)
{
    // A host name filling its 20 bytes has no NUL: the next field must not run into it.
    auto hosts = HostRecords({{"sapapp01", "HP", "rp7410", 8, 875, 16777216, 2147483647},
                              {"ABCDEFGHIJKLMNOPQRST", "IBM", "p690", 1, 1, 1, 1}});
    std::vector<unsigned char> db(DatabaseCtl::size, 0);
    SetText(db.data(), DatabaseCtl::destination, "dbhost");
    SetInt32(db.data(), DatabaseCtl::memory, 12345678);

    auto rows = LoadMachineRows(hosts.data(), 2, db.data(), 1, true);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(std::string(rows[0].cells[5]), "16777216");
    EXPECT_EQ(std::string(rows[0].cells[6]), "2147483647");
    EXPECT_EQ(std::string(rows[1].cells[0]), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(std::string(rows[2].cells[0]), "dbhost");
    EXPECT_EQ(std::string(rows[2].cells[5]), "12345678");

    EXPECT_EQ(LoadMachineRows(hosts.data(), 2, db.data(), 1, false).size(), 2u) << "no dedicated database host";
}

TEST(MachineRows, CellChecks)
{
    struct Case {
        int column;
        const char* text;
        const char* message;  // "" passes
    } cases[] = {
        {1, "", "Please enter the machine vendor!"},
        {1, "?", "Please enter the machine vendor!"},
        {2, "?", "Please enter the machine model!"},
        {1, "HP", ""},
        {3, "", "Please enter the CPU count!"},
        {3, "0", "Please enter a CPU count greater than zero!"},
        {3, "abc", "Please enter a CPU count greater than zero!"},  // reads as 0
        {3, "-4", "Please enter a CPU count greater than zero!"},
        {3, "2.5", ""},                                             // stored as 2
        {3, "1e3", ""},
        {4, "0", "Please enter a CPU speed greater than zero!"},
        {5, "", "Please enter size of memory!"},
        {5, "12345678", ""},
        {5, "2147483647", ""},
        {5, "2147483648", "Please enter a memory size of at most 2147483647!"},
        {6, "1e300", "Please enter a disk space of at most 2147483647!"},
        {6, "0", "Please enter disk space greater than zero!"},
        {4, "inf", "Please enter the CPU speed as a decimal number!"},
        {4, "nan", "Please enter the CPU speed as a decimal number!"},
        {4, "0x10", "Please enter the CPU speed as a decimal number!"},
        {4, " +0X1p4", "Please enter the CPU speed as a decimal number!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in column " + std::to_string(c.column));
        EXPECT_EQ(std::string(CheckMachineCell(c.column, c.text)), c.message);
    }
}

TEST(MachineRows, FirstBadCellInRowThenColumnOrder)
{
    auto hosts = HostRecords({{"a", "HP", "m", 1, 1, 1, 1}, {"b", "?", "m", 0, 1, 1, 1}});
    auto rows = LoadMachineRows(hosts.data(), 2, nullptr, 0, false);
    int row = -1, column = -1;
    CString message;
    ASSERT_TRUE(FindBadMachineCell(rows, &row, &column, &message));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(std::string(message), "Please enter the machine vendor!");
    rows[1].cells[1] = "Sun";
    rows[1].cells[3] = "4";
    EXPECT_FALSE(FindBadMachineCell(rows, &row, &column, &message));
}

TEST(MachineRows, StoreByPositionTouchesOnlyTheEditedFields)
{
    // Two hosts of one name: each row goes back to its own record.
    auto hosts = HostRecords({{"twin", "HP", "m1", 1, 2, 3, 4}, {"twin", "HP", "m2", 5, 6, 7, 8}});
    std::vector<unsigned char> db(DatabaseCtl::size, 0x11);
    SetText(db.data(), DatabaseCtl::destination, "dbhost");
    const auto before = hosts;
    auto rows = LoadMachineRows(hosts.data(), 2, db.data(), 1, true);
    rows[0].cells[0] = "renamed";  // the name column is never written back
    rows[1].cells[2] = std::string(40, 'M').c_str();  // cut to the 32-byte field
    rows[1].cells[3] = "2.5";
    rows[1].cells[5] = "16777216";
    rows[2].cells[1] = "Oracle";
    rows[2].cells[6] = "2147483647";
    StoreMachineRows(rows, hosts.data(), 2, db.data(), 1, true);

    EXPECT_EQ(0, std::memcmp(hosts.data(), before.data(), HostCtl::size)) << "row 1 unchanged";
    const unsigned char* second = hosts.data() + HostCtl::size;
    EXPECT_EQ(GetText(second, HostCtl::hostName), "twin");
    EXPECT_EQ(std::string(RawText(second, HostCtl::model)), std::string(32, 'M'));
    EXPECT_EQ(GetInt32(second, HostCtl::cpuCount), 2);
    EXPECT_EQ(GetInt32(second, HostCtl::memory), 16777216);
    EXPECT_EQ(GetInt32(second, HostCtl::disk), 8);
    EXPECT_EQ(GetText(db.data(), DatabaseCtl::vendor), "Oracle");
    EXPECT_EQ(GetInt32(db.data(), DatabaseCtl::disk), 2147483647);
    EXPECT_EQ(db[DatabaseCtl::start.offset], 0x11) << "fields the page does not show stay as they were";

    // Without a dedicated database host its record is left alone.
    std::vector<unsigned char> db2(DatabaseCtl::size, 0x22);
    StoreMachineRows(rows, hosts.data(), 2, db2.data(), 1, false);
    EXPECT_EQ(std::vector<unsigned char>(DatabaseCtl::size, 0x22), db2);
}

}  // namespace

namespace {

// The rows through a window-less grid and back: what the page shows is what Finish checks.
TEST(MachineGrid, RowsSurviveTheGrid)
{
    auto hosts = HostRecords({{"sapapp01", "HP", "", 4, 0, 4194304, 8388608},
                              {"ABCDEFGHIJKLMNOPQRST", "IBM", "p690", 1, 875, 16777216, 2147483647}});
    const auto rows = LoadMachineRows(hosts.data(), 2, nullptr, 0, false);
    GXStartGridEngine();  // as the program does at its start; a grid initialises only after it
    CGXGridCore grid;
    grid.InitGridCore();
    FillMachineGrid(grid, rows);
    EXPECT_EQ(grid.GetColCount(), 6u);
    EXPECT_EQ(grid.GetRowCount(), 2u);
    EXPECT_EQ(std::string(grid.GetValueRowCol(0, 3)), "# CPUs");
    const auto back = ReadMachineGrid(grid);
    ASSERT_EQ(back.size(), rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < kMachineColumns; ++c)
            EXPECT_EQ(std::string(back[r].cells[c]), std::string(rows[r].cells[c])) << "row " << r << " column " << c;
    int row = -1, column = -1;
    CString message;
    ASSERT_TRUE(FindBadMachineCell(back, &row, &column, &message));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 2) << std::string(message);
}

}  // namespace
