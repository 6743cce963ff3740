// The machine page's rows without a window: loading from host and database-host records,
// checking each cell, and storing each row back into its own record.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CGXGridCore.h"
#include "CGXGridParam.h"
#include "CGXRange.h"
#include "CGXStyle.h"
#include "CGXSortInfoArray.h"
#include "GXClipboardSupport.h"
#include "FieldCodec.h"
#include "GXGridEngine.h"
#include "GXLocale.h"
#include "MachineFields.h"
#include "MachineGrid.h"

namespace machine_rows_test {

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
    std::vector<unsigned char> recs(hosts.size() * tagHOST_CTL::size, 0xEE);
    for (std::size_t i = 0; i < hosts.size(); ++i) {
        unsigned char* r = recs.data() + i * tagHOST_CTL::size;
        SetText(r, tagHOST_CTL::hostName, hosts[i].name);
        SetText(r, tagHOST_CTL::vendor, hosts[i].vendor);
        SetText(r, tagHOST_CTL::model, hosts[i].model);
        SetInt32(r, tagHOST_CTL::cpuCount, hosts[i].cpus);
        SetInt32(r, tagHOST_CTL::cpuSpeed, hosts[i].speed);
        SetInt32(r, tagHOST_CTL::memory, hosts[i].memory);
        SetInt32(r, tagHOST_CTL::disk, hosts[i].disk);
    }
    return recs;
}

TEST(MachineRows, LoadShowsIntegersWholeAndNamesWithinTheirFields)
{
    // A host name filling its 20 bytes has no NUL: the next field must not run into it.
    auto hosts = HostRecords({{"sapapp01", "HP", "rp7410", 8, 875, 16777216, 2147483647},
                              {"ABCDEFGHIJKLMNOPQRST", "IBM", "p690", 1, 1, 1, 1}});
    std::vector<unsigned char> db(tagDATABASE_CTL::size, 0);
    SetText(db.data(), tagDATABASE_CTL::destination, "dbhost");
    SetInt32(db.data(), tagDATABASE_CTL::memory, 12345678);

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
        {3, "0.5", "Please enter a CPU count greater than zero!"},  // would be stored as 0
        {5, "0.999", "Please enter memory size greater than zero!"},
        {3, "2.5", "Please enter the CPU count as a whole number!"}, // would be stored as 2
        {6, "120.0001", "Please enter the disk space as a whole number!"},
        {3, "1e3", ""},
        {3, "4.0", ""},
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
        // Texts up to what the record keeps; longer ones are refused, not cut.
        {1, "VENDOR-WITH-EXACTLY-32-CHARACTER", ""},
        {1, "A vendor name of forty characters, long!", "Please enter a vendor of at most 32 characters!"},
        {2, "model-with-thirty-three-character", "Please enter a model of at most 32 characters!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in column " + std::to_string(c.column));
        EXPECT_EQ(std::string(CheckMachineCell(c.column, c.text)), c.message);
    }
}

// A number is the whole text, written as the user's locale writes numbers: its group separator
// between groups of three digits, its decimal separator. A text that is more than a number is
// refused, never stored as the number it starts with.
TEST(MachineRows, WholeTextNumbersInTheUsersLocale)
{
    const char* kDecimal = "Please enter the memory size as a decimal number!";
    const char* kWhole = "Please enter the memory size as a whole number!";
    struct Case {
        const char* group;
        const char* decimal;
        const char* text;
        const char* message;  // "" passes
        int stored;           // what a passing text stores
    } cases[] = {
        {",", ".", "16,777,216", "", 16777216},
        {",", ".", " 1,024 ", "", 1024},
        {",", ".", "16 777 216", kDecimal, 0},
        {",", ".", "4GB", kDecimal, 0},
        {",", ".", "12abc", kDecimal, 0},
        {",", ".", "1,6", kDecimal, 0},
        {",", ".", "1,6000", kDecimal, 0},
        {",", ".", "2.5", kWhole, 0},
        {"\xA0", ",", "16 777 216", "", 16777216},
        {"\xA0", ",", "16\xA0" "777\xA0" "216", "", 16777216},
        {"\xA0", ",", "16,777,216", kDecimal, 0},
        {"\xA0", ",", "2,5", kWhole, 0},
        {".", ",", "2.5", kDecimal, 0},
        {".", ",", "16.777.216", "", 16777216},
        {".", ",", "2,5", kWhole, 0},
        {".", ",", "4,0", "", 4},
        {"'", ".", "1'000", "", 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " with groups '" + c.group + "' and decimals '" + c.decimal + "'");
        GXLocale::SetInfoOverride(LOCALE_STHOUSAND, c.group);
        GXLocale::SetInfoOverride(LOCALE_SDECIMAL, c.decimal);
        EXPECT_EQ(std::string(CheckMachineCell(5, c.text)), c.message);
        if (*c.message == '\0') {
            auto hosts = HostRecords({{"h", "HP", "m", 1, 1, 1, 1}});
            auto rows = LoadMachineRows(hosts.data(), 1, nullptr, 0, false);
            rows[0].cells[5] = c.text;
            StoreMachineRows(rows, hosts.data(), 1, nullptr, 0, false);
            EXPECT_EQ(GetInt32(hosts.data(), tagHOST_CTL::memory), c.stored);
        }
    }
    GXLocale::SetInfoOverride(LOCALE_STHOUSAND, NULL);
    GXLocale::SetInfoOverride(LOCALE_SDECIMAL, NULL);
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

TEST(MachineRows, StoreTouchesOnlyTheEditedFieldsOfEachRowsOwnRecord)
{
    // Two hosts of one name: each row goes back to its own record.
    auto hosts = HostRecords({{"twin", "HP", "m1", 1, 2, 3, 4}, {"twin", "HP", "m2", 5, 6, 7, 8}});
    std::vector<unsigned char> db(tagDATABASE_CTL::size, 0x11);
    SetText(db.data(), tagDATABASE_CTL::destination, "dbhost");
    const auto before = hosts;
    auto rows = LoadMachineRows(hosts.data(), 2, db.data(), 1, true);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].record, 0);
    EXPECT_EQ(rows[2].record, 2);
    rows[0].cells[0] = "renamed";  // the name column is never written back
    rows[1].cells[2] = std::string(40, 'M').c_str();  // cut to the 32-byte field
    rows[1].cells[3] = "2";
    rows[1].cells[5] = "16777216";
    rows[2].cells[1] = "Oracle";
    rows[2].cells[6] = "2147483647";
    // The order of the rows does not matter, and a row of no record writes nothing.
    std::swap(rows[0], rows[2]);
    MachineRow stray = rows[1];
    stray.record = -1;
    stray.cells[1] = "stray";
    rows.push_back(stray);
    StoreMachineRows(rows, hosts.data(), 2, db.data(), 1, true);

    EXPECT_EQ(0, std::memcmp(hosts.data(), before.data(), tagHOST_CTL::size)) << "row 1 unchanged";
    const unsigned char* second = hosts.data() + tagHOST_CTL::size;
    EXPECT_EQ(GetText(second, tagHOST_CTL::hostName), "twin");
    EXPECT_EQ(GetText(second, tagHOST_CTL::vendor), "HP") << "the row of no record was written";
    EXPECT_EQ(std::string(RawText(second, tagHOST_CTL::model)), std::string(32, 'M'));
    EXPECT_EQ(GetInt32(second, tagHOST_CTL::cpuCount), 2);
    EXPECT_EQ(GetInt32(second, tagHOST_CTL::memory), 16777216);
    EXPECT_EQ(GetInt32(second, tagHOST_CTL::disk), 8);
    EXPECT_EQ(GetText(db.data(), tagDATABASE_CTL::vendor), "Oracle");
    EXPECT_EQ(GetInt32(db.data(), tagDATABASE_CTL::disk), 2147483647);
    EXPECT_EQ(db[tagDATABASE_CTL::start.offset], 0x11) << "fields the page does not show stay as they were";

    // Without a dedicated database host its record is left alone.
    std::vector<unsigned char> db2(tagDATABASE_CTL::size, 0x22);
    StoreMachineRows(rows, hosts.data(), 2, db2.data(), 1, false);
    EXPECT_EQ(std::vector<unsigned char>(tagDATABASE_CTL::size, 0x22), db2);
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
    // The page's look: each column its width, the header row in bold Courier New, the four
    // numbers as number cells without decimals and the texts as plain cells.
    const int widths[kMachineColumns] = {130, 54, 54, 55, 75, 90, 75};
    for (int c = 0; c < kMachineColumns; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(grid.GetColWidth(static_cast<ROWCOL>(c)), widths[c]);
        CGXStyle head, cell;
        grid.ComposeStyleRowCol(0, static_cast<ROWCOL>(c), &head);
        EXPECT_EQ(std::string(head.GetFont().GetFaceName()), "Courier New");
        EXPECT_EQ(head.GetFont().GetWeight(), 700);
        grid.ComposeStyleRowCol(2, static_cast<ROWCOL>(c), &cell);
        EXPECT_NE(std::string(cell.GetFont().GetFaceName()), "Courier New") << "the header's font reached the cells";
        const bool number = c >= 3;
        EXPECT_EQ(cell.GetValueType(), number ? 1u : 0u);
        EXPECT_EQ(cell.GetIncludeFormat() && cell.GetFormat() == 2, number);
        EXPECT_EQ(cell.GetIncludePlaces() && cell.GetPlaces() == 0, number);
    }
    const auto back = ReadMachineGrid(grid);
    ASSERT_EQ(back.size(), rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < kMachineColumns; ++c)
            EXPECT_EQ(std::string(back[r].cells[c]), std::string(rows[r].cells[c])) << "row " << r << " column " << c;
    for (std::size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(back[r].record, static_cast<int>(r));
    int row = -1, column = -1;
    CString message;
    ASSERT_TRUE(FindBadMachineCell(back, &row, &column, &message));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 2) << std::string(message);
}

// Rows moved as the user moves them (a row dragged above another, a header double click that
// sorts) still go back to their own records: each record gets the values typed into its row, and
// the fields the page does not show stay. Columns cannot be dragged and a paste adds no rows or
// columns: the page reads a field by its column and knows only its own rows.
TEST(MachineGrid, MovedAndSortedRowsGoBackToTheirOwnRecords)
{
    auto hosts = HostRecords({{"app00", "HP", "", 4, 0, 4194304, 0}, {"app01", "HP", "", 4, 0, 4194304, 0}});
    std::vector<unsigned char> db(tagDATABASE_CTL::size, 0x33);
    SetText(db.data(), tagDATABASE_CTL::destination, "dbhost");
    const auto hostsBefore = hosts;
    const auto dbBefore = db;
    GXStartGridEngine();
    CGXGridCore grid;
    grid.InitGridCore();
    FillMachineGrid(grid, LoadMachineRows(hosts.data(), 2, db.data(), 1, true));
    ASSERT_EQ(grid.GetRowCount(), 3u);
    EXPECT_FALSE(grid.GetParam()->m_bDragSelection) << "columns can be dragged";
    EXPECT_TRUE(grid.GetParam()->m_bDragRows);
    EXPECT_FALSE(grid.m_bSortColsByHeader);
    const DWORD noNew = CGXGridCore::ClipNoNewRows | CGXGridCore::ClipNoNewCols;
    EXPECT_EQ(grid.ClipboardFlags & noNew, noNew);

    // Distinct values per machine: (vendor, model, CPUs, speed, memory, disk).
    const char* typed[3][6] = {{"HP", "rp7410", "8", "875", "12345678", "120"},
                               {"IBM", "p690", "16", "1300", "33554432", "240"},
                               {"Sun", "E10K", "32", "400", "67108864", "960"}};
    for (ROWCOL r = 1; r <= 3; ++r)
        for (ROWCOL c = 1; c <= 6; ++c) grid.SetValueRange(CGXRange(r, c), typed[r - 1][c - 1]);

    struct Case {
        const char* what;
        std::function<bool()> move;
        const char* order[3];  // the names in rows 1 to 3 afterwards
    } cases[] = {
        {"host 2 dragged above host 1", [&] { return grid.MoveRows(2, 2, 1) != FALSE; }, {"app01", "app00", "dbhost"}},
        {"the database host dragged to the top", [&] { return grid.MoveRows(3, 3, 1) != FALSE; },
         {"dbhost", "app01", "app00"}},
        {"sorted by CPU speed (a header double click)",
         [&] {
             CGXSortInfoArray keys;
             keys.SetSize(1);
             keys[0].nRC = 4;
             keys[0].sortType = CGXSortInfo::number;
             keys[0].sortOrder = 1;
             return grid.SortRows(CGXRange().SetTable(), keys, GX_UPDATENOW) != FALSE;
         },
         {"app01", "app00", "dbhost"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.move());
        for (ROWCOL r = 1; r <= 3; ++r) EXPECT_EQ(std::string(grid.GetValueRowCol(r, 0)), c.order[r - 1]);
        const auto rows = ReadMachineGrid(grid);
        int row = -1, column = -1;
        CString message;
        ASSERT_FALSE(FindBadMachineCell(rows, &row, &column, &message)) << std::string(message);
        auto h = hostsBefore;
        auto d = dbBefore;
        StoreMachineRows(rows, h.data(), 2, d.data(), 1, true);
        for (int i = 0; i < 3; ++i) {
            unsigned char* rec = i < 2 ? h.data() + i * tagHOST_CTL::size : d.data();
            const bool isDb = i == 2;
            SCOPED_TRACE(i);
            EXPECT_EQ(GetText(rec, isDb ? tagDATABASE_CTL::vendor : tagHOST_CTL::vendor), typed[i][0]);
            EXPECT_EQ(GetText(rec, isDb ? tagDATABASE_CTL::model : tagHOST_CTL::model), typed[i][1]);
            EXPECT_EQ(GetInt32(rec, isDb ? tagDATABASE_CTL::cpuCount : tagHOST_CTL::cpuCount), std::atoi(typed[i][2]));
            EXPECT_EQ(GetInt32(rec, isDb ? tagDATABASE_CTL::cpuSpeed : tagHOST_CTL::cpuSpeed), std::atoi(typed[i][3]));
            EXPECT_EQ(GetInt32(rec, isDb ? tagDATABASE_CTL::memory : tagHOST_CTL::memory), std::atoi(typed[i][4]));
            EXPECT_EQ(GetInt32(rec, isDb ? tagDATABASE_CTL::disk : tagHOST_CTL::disk), std::atoi(typed[i][5]));
        }
        EXPECT_EQ(GetText(h.data(), tagHOST_CTL::hostName), "app00");
        EXPECT_EQ(0, std::memcmp(h.data() + tagHOST_CTL::ipAddress.offset, hostsBefore.data() + tagHOST_CTL::ipAddress.offset,
                                 tagHOST_CTL::ipAddress.width));
        EXPECT_EQ(d[tagDATABASE_CTL::start.offset], 0x33) << "fields the page does not show stay as they were";
    }
}

}  // namespace

}  // namespace machine_rows_test
