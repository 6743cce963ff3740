// The tuning, gateway and database monitor request classes: line and structure lengths, field
// offsets, the decimals packed numbers are read with, types that change by release, the members
// each field reaches, and which class each module gets for a partner release.
#include "CRfcFunctionModule.h"
#include "FmRequestClasses.h"
#include "RfcReleaseDispatch.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace monitor_layout_test {

namespace {

// Searches the tables first, then the importing parameters that have a structure. A scalar
// parameter of that name is passed over, so it gives null like an unknown name. The pointer refers
// to a description held by the module, which must outlive its use.
const FmStructure* StructureOf(const FmModule& m, const std::string& name) {
    for (const auto& t : m.Tables())
        if (t.name == name) return t.structure.get();
    for (const auto& p : m.Importing())
        if (p.name == name && p.structure) return p.structure.get();
    return nullptr;
}

// Line lengths of tables and lengths of structure parameters, with their element counts.
TEST(MonitorLayout, LengthsOfEveryTableAndStructure) {
    struct Case {
        const char* cls;
        const char* item; // table or structure parameter
        size_t elements;
        unsigned length;
    };
    // A field that changes its type moves the length: ALLOC_PROCEDURE_DIA has AMOUNT at offset 4,
    // so the line ends at 4 + 4 = 8 with the integer of 30D and at 4 + 8 = 12 with the packed
    // number of 40A. The change need not come with the same layout in all structures:
    // TOTAL_OPERATIONS is still 16 bytes in 40A and reaches 32 in 46C.
    const Case cases[] = {
        {"CSaptuneGetSummaryStatistic_30D", "ALLOC_PROCEDURE_DIA", 2, 8},
        {"CSaptuneGetSummaryStatistic_40A", "ALLOC_PROCEDURE_DIA", 2, 12},
        {"CSaptuneGetSummaryStatistic_46C", "ALLOC_PROCEDURE_NONDIA", 2, 12},
        {"CSaptuneGetSummaryStatistic_30D", "BUFFER_NAMES", 1, 5},
        {"CSaptuneGetSummaryStatistic_30D", "BUFFER_STATISTIC", 40, 176},
        {"CSaptuneGetSummaryStatistic_46C", "BUFFER_STATISTIC", 40, 176},
        {"CSaptuneGetSummaryStatistic_40A", "CURSOR_CACHE_INFO", 15, 64},
        {"CSaptuneGetSummaryStatistic_30D", "EXTENDED_MEMORY_ACTIVE_CONTEXT", 18, 116},
        {"CSaptuneGetSummaryStatistic_40A", "EXTENDED_MEMORY_ACTIVE_CONTEXT", 18, 132},
        {"CSaptuneGetSummaryStatistic_46C", "EXTENDED_MEMORY_ACTIVE_CONTEXT", 18, 132},
        {"CSaptuneGetSummaryStatistic_46C", "INTERNAL_EXTERNAL_MODES_MEMORY", 18, 96},
        {"CSaptuneGetSummaryStatistic_46C", "MODE_MEMORY_HISTORY", 18, 96},
        {"CSaptuneGetSummaryStatistic_30D", "TABLE_QUALITIES", 4, 28},
        {"CSaptuneGetSummaryStatistic_40A", "TABLE_QUALITIES", 4, 48},
        {"CSaptuneGetSummaryStatistic_30D", "TABLE_STATISTIC", 50, 200},
        {"CSaptuneGetSummaryStatistic_40A", "TABLE_STATISTIC", 51, 379},
        {"CSaptuneGetSummaryStatistic_46C", "TABLE_STATISTIC", 51, 379},
        {"CSaptuneGetSummaryStatistic_46C", "DB_ACCESSES", 5, 40},
        {"CSaptuneGetSummaryStatistic_46C", "EXTENDED_MEMORY_USAGE", 6, 24},
        {"CSaptuneGetSummaryStatistic_46C", "HEAP_MEMORY_USAGE", 6, 24},
        {"CSaptuneGetSummaryStatistic_46C", "LOGIC_ACCESSES", 9, 36},
        {"CSaptuneGetSummaryStatistic_46C", "PAGING_AREA", 8, 32},
        {"CSaptuneGetSummaryStatistic_46C", "PXA_INFO", 2, 8},
        {"CSaptuneGetSummaryStatistic_46C", "SAP_CURSOR_CACHE_TOTAL", 14, 108},
        {"CSaptuneGetSummaryStatistic_46C", "TOTAL_HITRATIO", 3, 21},
        {"CSaptuneGetSummaryStatistic_30D", "TOTAL_OPERATIONS", 4, 16},
        {"CSaptuneGetSummaryStatistic_40A", "TOTAL_OPERATIONS", 4, 16},
        {"CSaptuneGetSummaryStatistic_46C", "TOTAL_OPERATIONS", 4, 32},
        {"CSaptuneGetStorageInfos_30D", "SHMTABLE", 8, 76},
        {"CSaptuneGetStorageInfos_40A", "SHM_POOLS", 4, 16},
        {"CSaptuneGetStorageInfos_40A", "SHM_TEXTS", 2, 44},
        {"CSaptuneTableStatistics_30D", "DB_STAT_ITEM", 50, 200},
        {"CSaptuneTableStatistics_40A", "DB_STAT_ITEM", 50, 240},
        {"CGwyReadStatistics_30D", "GWSTAT", 76, 757},
        {"CGwyReadStatistics_46C", "GWSTAT", 76, 757},
        {"CDbOraMainList_30D", "DBORA_PER_INSTANCES", 57, 731},
        {"CDbOraMainList_40A", "DBORA_PER_INSTANCES", 71, 916},
        {"CDbOraMainList_40A", "DBORA", 71, 916},
        {"CDbOraMainList_30D", "DBORA_GLOBAL", 50, 863},
        {"CDbOraMainList_40A", "DBORA_GLOBAL", 50, 863},
        {"CDB02OraFillTD110_30D", "TD110", 22, 171},
        {"CDB02OraFillTD110_40A", "TD110", 23, 185},
        {"CDB02GetMainScreenYEK_45B", "ENTRY_SCREEN_DATA", 19, 107},
        {"CDB02QXJGetInfo_45A", "DB02_DISPLAYED_INFO", 19, 108},
        {"CDB02QXJGetInfo_45A", "MISS_VIEWS", 1, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " " + c.item);
        const FmStructure* s = StructureOf(FmMonitorModule(c.cls, false), c.item);
        // Ends the test on a misspelled class item before the null pointer is used.
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Elements().size(), c.elements);
        EXPECT_EQ(s->LineLength(), c.length);
    }
}

// Where a field lies in its line, and the decimals a packed number is read with (the library is
// told 0 decimals in every element).
TEST(MonitorLayout, OffsetsAndDecimalsOfStatedFields) {
    struct Case {
        const char* cls;
        const char* item;
        const char* field;
        unsigned offset;
        unsigned type;
        unsigned length;
        // Digits after the point when the value is read. A packed number of n bytes holds 2n - 1
        // digits, so HITRATIO with 4 bytes and 4 decimals has three digits before the point, and
        // Q_TOTAL with 6 bytes and 7 decimals has four.
        unsigned decimals;
    };
    // Integers are aligned to 4 bytes, while characters and packed numbers follow without a gap.
    // In EXTENDED_MEMORY_ACTIVE_CONTEXT, TCODE starts at 82 and is 20 bytes wide in 46C, so it
    // ends at 102 and USEKB moves up to 104. In 30D it is 4 bytes wide, ends at 86, and USEKB lies
    // at 88. That difference of 16 is also the one between the line lengths 132 and 116. A wider
    // name likewise shifts what comes after it: RNAME in DB_STAT_ITEM grows from 10 to 30 bytes
    // between 30D and 40A.
    const Case cases[] = {
        {"CSaptuneGetSummaryStatistic_46C", "EXTENDED_MEMORY_ACTIVE_CONTEXT", "PRIVTIME", 76, RFCTYPE_CHAR, 6, 0},
        {"CSaptuneGetSummaryStatistic_46C", "EXTENDED_MEMORY_ACTIVE_CONTEXT", "TCODE", 82, RFCTYPE_CHAR, 20, 0},
        {"CSaptuneGetSummaryStatistic_46C", "EXTENDED_MEMORY_ACTIVE_CONTEXT", "USEKB", 104, RFCTYPE_INT, 4, 0},
        {"CSaptuneGetSummaryStatistic_30D", "EXTENDED_MEMORY_ACTIVE_CONTEXT", "TCODE", 82, RFCTYPE_CHAR, 4, 0},
        {"CSaptuneGetSummaryStatistic_30D", "EXTENDED_MEMORY_ACTIVE_CONTEXT", "USEKB", 88, RFCTYPE_INT, 4, 0},
        {"CSaptuneGetSummaryStatistic_40A", "CURSOR_CACHE_INFO", "WP_ITYPE", 52, RFCTYPE_INT1, 1, 0},
        {"CSaptuneGetSummaryStatistic_40A", "CURSOR_CACHE_INFO", "WP_PID", 53, RFCTYPE_CHAR, 8, 0},
        {"CSaptuneGetSummaryStatistic_30D", "BUFFER_STATISTIC", "USED_SPACE", 32, RFCTYPE_INT, 4, 0},
        {"CSaptuneGetSummaryStatistic_30D", "BUFFER_STATISTIC", "ALLOC", 132, RFCTYPE_CHAR, 1, 0},
        {"CSaptuneGetSummaryStatistic_30D", "BUFFER_STATISTIC", "SMODE", 133, RFCTYPE_CHAR, 1, 0},
        {"CSaptuneGetSummaryStatistic_30D", "BUFFER_STATISTIC", "UP_TIME", 134, RFCTYPE_CHAR, 14, 0},
        {"CSaptuneGetSummaryStatistic_30D", "BUFFER_STATISTIC", "LAST_REFR", 148, RFCTYPE_CHAR, 14, 0},
        {"CSaptuneGetSummaryStatistic_30D", "BUFFER_STATISTIC", "NAME", 162, RFCTYPE_CHAR, 5, 0},
        {"CSaptuneGetSummaryStatistic_40A", "BUFFER_STATISTIC", "HITRATIO", 167, RFCTYPE_BCD, 4, 4},
        {"CSaptuneGetSummaryStatistic_46C", "BUFFER_STATISTIC", "DB_QUALITY", 171, RFCTYPE_BCD, 4, 4},
        {"CSaptuneGetSummaryStatistic_46C", "TABLE_QUALITIES", "Q_DIRECTRD", 30, RFCTYPE_BCD, 6, 7},
        {"CSaptuneGetSummaryStatistic_30D", "TABLE_QUALITIES", "Q_TOTAL", 22, RFCTYPE_BCD, 6, 7},
        {"CSaptuneGetSummaryStatistic_40A", "ALLOC_PROCEDURE_DIA", "AMOUNT", 4, RFCTYPE_BCD, 8, 0},
        {"CSaptuneGetSummaryStatistic_30D", "ALLOC_PROCEDURE_DIA", "AMOUNT", 4, RFCTYPE_INT, 4, 0},
        {"CSaptuneGetSummaryStatistic_46C", "TABLE_STATISTIC", "UPD_PREP", 70, RFCTYPE_BCD, 7, 0},
        {"CSaptuneGetSummaryStatistic_46C", "TABLE_STATISTIC", "TNAME", 315, RFCTYPE_CHAR, 30, 0},
        {"CSaptuneGetSummaryStatistic_46C", "SAP_CURSOR_CACHE_TOTAL", "ID_HITR", 16, RFCTYPE_BCD, 4, 4},
        {"CSaptuneGetSummaryStatistic_46C", "SAP_CURSOR_CACHE_TOTAL", "STMT_HITR", 68, RFCTYPE_BCD, 8, 0},
        {"CSaptuneGetSummaryStatistic_30D", "TOTAL_HITRATIO", "AVERAGE", 14, RFCTYPE_BCD, 7, 2},
        {"CSaptuneGetSummaryStatistic_30D", "TOTAL_OPERATIONS", "ROWS", 12, RFCTYPE_INT, 4, 0},
        {"CSaptuneGetSummaryStatistic_46C", "TOTAL_OPERATIONS", "ROWS", 24, RFCTYPE_BCD, 8, 0},
        {"CSaptuneGetStorageInfos_40A", "SHMTABLE", "OSKEY", 26, RFCTYPE_CHAR, 40, 0},
        {"CSaptuneGetStorageInfos_40A", "SHMTABLE", "HANDLE", 68, RFCTYPE_INT, 4, 0},
        {"CSaptuneGetStorageInfos_30D", "SHMTABLE", "ATTACH", 72, RFCTYPE_INT, 4, 0},
        {"CSaptuneGetStorageInfos_30D", "SHM_TEXTS", "SHMKEY", 0, RFCTYPE_NUM, 4, 0},
        {"CSaptuneTableStatistics_30D", "DB_STAT_ITEM", "SEQ_SCAN", 172, RFCTYPE_INT, 4, 0},
        {"CSaptuneTableStatistics_30D", "DB_STAT_ITEM", "TNAME", 176, RFCTYPE_CHAR, 10, 0},
        {"CSaptuneTableStatistics_30D", "DB_STAT_ITEM", "REF", 186, RFCTYPE_CHAR, 1, 0},
        {"CSaptuneTableStatistics_30D", "DB_STAT_ITEM", "RNAME", 187, RFCTYPE_CHAR, 10, 0},
        {"CSaptuneTableStatistics_30D", "DB_STAT_ITEM", "BUF_STATE", 199, RFCTYPE_CHAR, 1, 0},
        {"CSaptuneTableStatistics_40A", "DB_STAT_ITEM", "REF", 206, RFCTYPE_CHAR, 1, 0},
        {"CSaptuneTableStatistics_40A", "DB_STAT_ITEM", "RNAME", 207, RFCTYPE_CHAR, 30, 0},
        {"CSaptuneTableStatistics_40A", "DB_STAT_ITEM", "BUF", 237, RFCTYPE_CHAR, 1, 0},
        {"CSaptuneTableStatistics_40A", "DB_STAT_ITEM", "SQL", 238, RFCTYPE_CHAR, 1, 0},
        {"CSaptuneTableStatistics_40A", "DB_STAT_ITEM", "BUF_STATE", 239, RFCTYPE_CHAR, 1, 0},
        {"CGwyReadStatistics_40A", "GWSTAT", "RD_LONG_RQ", 740, RFCTYPE_CHAR, 16, 0},
        {"CDbOraMainList_30D", "DBORA_PER_INSTANCES", "DB_NAME", 500, RFCTYPE_CHAR, 3, 0},
        {"CDbOraMainList_40A", "DBORA_PER_INSTANCES", "DB_NAME", 0, RFCTYPE_CHAR, 3, 0},
        {"CDbOraMainList_40A", "DBORA_PER_INSTANCES", "CURR_TIME", 43, RFCTYPE_TIME, 6, 0},
        {"CDbOraMainList_40A", "DBORA_PER_INSTANCES", "VERSION", 109, RFCTYPE_CHAR, 17, 0},
        {"CDbOraMainList_30D", "DBORA_GLOBAL", "DB_UP_DATE", 3, RFCTYPE_DATE, 8, 0},
        {"CDB02OraFillTD110_40A", "TD110", "TSSI", 35, RFCTYPE_CHAR, 14, 0},
        {"CDB02OraFillTD110_40A", "TD110", "TSAU", 171, RFCTYPE_CHAR, 14, 0},
        {"CDB02GetMainScreenYEK_45B", "ENTRY_SCREEN_DATA", "TSSIZE", 37, RFCTYPE_BCD, 7, 0},
        {"CDB02GetMainScreenYEK_45B", "ENTRY_SCREEN_DATA", "MONI_VER", 106, RFCTYPE_CHAR, 1, 0},
        {"CDB02QXJGetInfo_45A", "DB02_DISPLAYED_INFO", "TAB_CNT", 32, RFCTYPE_INT, 4, 0},
        {"CDB02QXJGetInfo_45A", "DB02_DISPLAYED_INFO", "TAB_SIZE", 44, RFCTYPE_BCD, 8, 0},
        {"CDB02QXJGetInfo_45A", "DB02_DISPLAYED_INFO", "SYS_ASP_P", 92, RFCTYPE_BCD, 8, 5},
        {"CDB02QXJGetInfo_45A", "DB02_DISPLAYED_INFO", "SYS_ASP_S", 100, RFCTYPE_INT, 4, 0},
        {"CDB02QXJGetInfo_45A", "DB02_DISPLAYED_INFO", "ASP_TOT_S", 104, RFCTYPE_INT, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " " + c.item + " " + c.field);
        const FmStructure* s = StructureOf(FmMonitorModule(c.cls, false), c.item);
        // Both lookups are asserted, because the second one goes through the pointer of the first
        // and the checks below go through e.
        ASSERT_NE(s, nullptr);
        const FmElement* e = s->Find(c.field);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->offset, c.offset);
        EXPECT_EQ(e->type, c.type);
        EXPECT_EQ(e->length, c.length);
        // Checked apart from the type and length, since a wrong scale leaves the line layout
        // intact and changes just the value that is read.
        EXPECT_EQ(e->decimals, c.decimals);
    }
}

// Importing fields whose type or length changes by release, and exporting parameters by layout.
TEST(MonitorLayout, ParametersThatChangeByRelease) {
    struct Case {
        const char* cls;
        const char* name;
        // Seen from the calling program: exporting parameters are sent with the call, importing
        // ones come back from it. The flag picks the list that is searched.
        bool exporting;
        unsigned type;   // 0: absent
        unsigned length;
    };
    // The rows follow a parameter across layouts. GWHOST widens from 20 to 255 characters at 40A,
    // HEAP_AREA_TOTAL turns from a 4-byte integer into a 16-byte packed number, and DISCONNECT is
    // absent in 30D and 40A but present in 46C.
    const Case cases[] = {
        {"CSaptuneGetStorageInfos_30D", "HEAP_AREA_TOTAL", false, RFCTYPE_INT, 4},
        {"CSaptuneGetStorageInfos_40A", "HEAP_AREA_TOTAL", false, RFCTYPE_BCD, 16},
        {"CSaptuneGetStorageInfos_40A", "OP_SYS", false, RFCTYPE_CHAR, 10},
        {"CSaptuneGetStorageInfos_30D", "DESTINATION", true, RFCTYPE_CHAR, 32},
        {"CSaptuneGetSummaryStatistic_46C", "DESTINATION", true, RFCTYPE_CHAR, 32},
        {"CSaptuneGetSummaryStatistic_30D", "RFC_ERROR", false, RFCTYPE_CHAR, 256},
        {"CGwyReadStatistics_30D", "GWHOST", true, RFCTYPE_CHAR, 20},
        {"CGwyReadStatistics_40A", "GWHOST", true, RFCTYPE_CHAR, 255},
        {"CGwyReadStatistics_46C", "GWHOST", true, RFCTYPE_CHAR, 255},
        {"CGwyReadStatistics_30D", "DISCONNECT", true, 0, 0},
        {"CGwyReadStatistics_40A", "DISCONNECT", true, 0, 0},
        {"CGwyReadStatistics_46C", "DISCONNECT", true, RFCTYPE_CHAR, 1},
        {"CDbOraMainList_30D", "ORA_RELEASE", true, RFCTYPE_CHAR, 7},
        {"CDbOraMainList_40A", "ALL_INSTANCES", true, RFCTYPE_CHAR, 1},
        {"CDB02OraFillTD110_30D", "FLAG_REFRESH", true, RFCTYPE_CHAR, 1},
        {"CDB02QXJGetInfo_45A", "API_QWCRSSTS_RC", false, RFCTYPE_INT, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " " + c.name);
        const FmModule& m = FmMonitorModule(c.cls, false);
        const FmParam* found = nullptr;
        // found is read after the loop, so it must point into a list the module holds. The
        // conditional has to yield one of the two lists itself and not a copy.
        for (const auto& p : c.exporting ? m.Exporting() : m.Importing())
            if (p.name == c.name) found = &p;
        // Both values must be 0 to mean absent. The type would not be enough, because RFCTYPE_CHAR
        // has the value 0 in the RFC library and is used by many rows above.
        if (c.type == 0 && c.length == 0) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->field.type, c.type);
        EXPECT_EQ(found->field.length, c.length);
    }
}

// Every member of a parameters record that the interface fills is filled by exactly one field,
// and the layouts that lack a field leave its member alone.
TEST(MonitorLayout, MembersFilledPerLayout) {
    struct Case {
        const char* cls;
        size_t filled; // distinct members written by the call
        const char* untouched; // a member the layout leaves as it was ("" none)
    };
    // The counts can be followed through the element counts tested earlier. CDbOraMainList_40A
    // fills 121 members, the 71 elements of DBORA plus the 50 of DBORA_GLOBAL. The gateway fills
    // 75 although GWSTAT has 76 elements, so at least one element reaches no member.
    // CDB02OraFillTD110_30D fills one member fewer than 40A, and that one is TSAU.
    const Case cases[] = {
        {"CSaptuneGetSummaryStatistic_30D", 88, ""},   {"CSaptuneGetSummaryStatistic_46C", 88, ""},
        {"CSaptuneGetStorageInfos_30D", 23, ""},       {"CSaptuneGetStorageInfos_40A", 23, ""},
        {"CGwyReadStatistics_30D", 75, "DISCONNECT"},  {"CGwyReadStatistics_46C", 75, ""},
        {"CDbOraMainList_30D", 107, "DBORA_VERSION"},  {"CDbOraMainList_40A", 121, ""},
        {"CDB02OraFillTD110_30D", 22, "TSAU"},         {"CDB02OraFillTD110_40A", 23, ""},
        {"CDB02GetMainScreenYEK_45B", 19, ""},         {"CDB02QXJGetInfo_45A", 20, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        const FmModule& m = FmMonitorModule(c.cls, false);
        // Keeps repeated indexes, so that comparing its size with that of the set built from it
        // below reveals a member that two fields write.
        std::multiset<int> members;
        for (const auto& p : m.Importing()) {
            // A structure parameter lists one member per element, a scalar has a single member of
            // its own. Negative entries stand for values that are not kept and do not count as
            // filled.
            if (p.structure)
                for (int k : p.members)
                    if (k >= 0) members.insert(k);
            if (!p.structure && p.member >= 0) members.insert(p.member);
        }
        std::set<int> distinct(members.begin(), members.end());
        EXPECT_EQ(distinct.size(), members.size()) << "a member filled twice";
        EXPECT_EQ(distinct.size(), c.filled);
        // An empty name means that there is nothing to check for this layout.
        if (*c.untouched) EXPECT_EQ(distinct.count(m.Params().index(c.untouched)), 0u);
        // The members that supply the exporting parameters are the caller's input. If a result
        // were written to one of them, the call would overwrite its own request.
        for (const auto& p : m.Exporting()) EXPECT_EQ(distinct.count(p.member), 0u) << p.name;
    }
    // The gateway's importing integer ACTIVE is not kept: the member ACTIVE is the structure's.
    const FmModule& g = FmMonitorModule("CGwyReadStatistics_40A", false);
    // Covers all scalar importing parameters of the 40A gateway class, not just ACTIVE. The
    // negative member keeps them from competing with the members that the structure fills.
    for (const auto& p : g.Importing())
        if (!p.structure) EXPECT_LT(p.member, 0) << p.name;
}

// Which row member each line field reaches where the order of the line and of the row differ.
TEST(MonitorLayout, RowMembersOfReorderedLines) {
    // Returns the row member of a line field, counted from 0. A field that exists but is not kept
    // gives -1, and a field missing from the line gives -2, so a misspelled name cannot pass for a
    // field left out on purpose.
    auto member = [](const char* cls, const char* table, const char* field) {
        const FmModule& m = FmMonitorModule(cls, false);
        // The table must exist in the class, as its position is used as an index without a check.
        const FmTable& t = m.Tables()[static_cast<size_t>(m.TablePosition(table))];
        const auto& el = t.structure->Elements();
        for (size_t i = 0; i < el.size(); ++i)
            if (el[i].name == field) return t.members[i];
        return -2;
    };
    // Line and row differ in order here. BUF_STATE is the last byte of the line, at offset 199 in
    // 30D and 239 in 40A, but fills member 4. SEQ_SCAN lies before the names, at 172 in 30D, and
    // fills member 49. Copying the fields by position would therefore mix up the values.
    for (const char* cls : {"CSaptuneTableStatistics_30D", "CSaptuneTableStatistics_40A"}) {
        EXPECT_EQ(member(cls, "DB_STAT_ITEM", "BUF_STATE"), 4) << cls;
        EXPECT_EQ(member(cls, "DB_STAT_ITEM", "SQL"), 5) << cls;
        EXPECT_EQ(member(cls, "DB_STAT_ITEM", "UPDCNT"), 6) << cls;
        EXPECT_EQ(member(cls, "DB_STAT_ITEM", "SEQ_SCAN"), 49) << cls;
    }
    // The member numbers hold for all three layouts, although the 30D line has 50 elements and 200
    // bytes and the later ones have 51 elements and 379 bytes.
    for (const char* cls : {"CSaptuneGetSummaryStatistic_30D", "CSaptuneGetSummaryStatistic_40A",
                            "CSaptuneGetSummaryStatistic_46C"}) {
        EXPECT_EQ(member(cls, "TABLE_STATISTIC", "UPD_PREP"), 9) << cls;
        EXPECT_EQ(member(cls, "TABLE_STATISTIC", "TNAME"), 44) << cls;
        EXPECT_EQ(member(cls, "TABLE_STATISTIC", "BUF_STATE"), 49) << cls;
    }
    // SEQFAIL is part of the line without a place in the row. Its element still has to be
    // described, or the offsets of the fields after it would be wrong.
    EXPECT_EQ(member("CSaptuneGetSummaryStatistic_46C", "TABLE_STATISTIC", "SEQFAIL"), -1);
    // DB_NAME is the 39th member in both layouts, the 1st field of a 40A line and the 39th of a 30D one.
    EXPECT_EQ(member("CDbOraMainList_30D", "DBORA_PER_INSTANCES", "DB_NAME"), 38);
    // The offsets show the move in the line: DB_NAME lies at 500 in 30D and at 0 in 40A, while the
    // member it fills stays the same.
    EXPECT_EQ(member("CDbOraMainList_40A", "DBORA_PER_INSTANCES", "DB_NAME"), 38);
    // The highest index of 71 members counted from 0, matching the 71 elements of the 40A line.
    EXPECT_EQ(member("CDbOraMainList_40A", "DBORA_PER_INSTANCES", "CPU_COUNT"), 70);
}

// The summary's x classes ask for BUFFER_STATISTIC alone, with descriptions of their own, and
// install ten structures instead of seventeen.
TEST(MonitorLayout, SummaryExtendedClassesAskForTheBufferStatisticOnly) {
    for (const char* cls : {"CSaptuneGetSummaryStatistic_30D", "CSaptuneGetSummaryStatistic_40A",
                            "CSaptuneGetSummaryStatistic_46C"}) {
        SCOPED_TRACE(cls);
        const FmModule& base = FmMonitorModule(cls, false);
        const FmModule& x = FmMonitorModule(cls, true);
        // Guards the index 0 used in the next three checks.
        ASSERT_EQ(x.Tables().size(), 1u);
        EXPECT_EQ(x.Tables()[0].name, "BUFFER_STATISTIC");
        EXPECT_EQ(x.Tables()[0].structure->LineLength(), 176u);
        // Index 3 must be BUFFER_STATISTIC in the base list for this to compare like with like. It
        // comes there after ALLOC_PROCEDURE_DIA, ALLOC_PROCEDURE_NONDIA and BUFFER_NAMES, so a
        // table added before it would call for a new index.
        EXPECT_NE(x.Tables()[0].structure.get(), base.Tables()[3].structure.get());
        EXPECT_EQ(base.Tables().size(), 10u);
        // Collects structure names into a set, so one that several parameters or tables share
        // counts once.
        auto names = [](const FmModule& m) {
            std::set<std::string> s;
            for (const auto& p : m.Importing())
                if (p.structure) s.insert(p.structure->Name());
            for (const auto& t : m.Tables()) s.insert(t.structure->Name());
            return s;
        };
        // Nine structures come from the importing parameters, which the x classes keep, and one
        // from BUFFER_STATISTIC.
        EXPECT_EQ(names(x).size(), 10u);
        // The same nine, plus eight for the ten tables. The tables need fewer structures than
        // their number because some share one, as both ALLOC_PROCEDURE tables do with MEMALLOC.
        EXPECT_EQ(names(base).size(), 17u);
        EXPECT_EQ(x.Importing().size(), 25u);
        // A structure that three parameters share is one description (installed once).
        const FmStructure* shared = nullptr;
        // The first match sets the reference and compares equal to itself; the later ones prove
        // the sharing. The comparison is by address, so equal copies would fail.
        for (const auto& p : base.Importing())
            if (p.structure && p.structure->Name() == "TABPHYSACC") {
                if (!shared) shared = p.structure.get();
                EXPECT_EQ(p.structure.get(), shared);
            }
    }
}

// Structures are installed parameters first (in the order of their names), then by table; each
// once. The order that follows for every module with structures.
TEST(MonitorLayout, StructureInstallationOrder) {
    // Rebuilds the installation order as one string of names separated by blanks, which lets a
    // single comparison check content, order and the absence of repeats.
    auto order = [](const FmModule& m) {
        std::string out;
        std::set<std::string> seen;
        auto add = [&](const FmStructure& s) {
            // insert reports true in second for a new name only, so a structure met again adds
            // nothing and keeps its first place.
            if (seen.insert(s.Name()).second) out += (out.empty() ? "" : " ") + s.Name();
        };
        for (const auto& p : m.Importing())
            if (p.structure) add(*p.structure);
        for (const auto& t : m.Tables()) add(*t.structure);
        return out;
    };
    // Nine names, the same for the three summary layouts and for the x class.
    const std::string params = "TABPHYSACC EMSTATUSAG HPSTATUSAG TABLLOGACC RLPG_STAT PXAINFOS CCSTATSTTL TABHITRATO TABOPERTNS";
    // The blanks at both ends join this part to the parameters before it and to the last
    // structure, which depends on the layout.
    const std::string tables = " MEMALLOC SAPTUNEBFN TUNEHDWQ CCSTATS EMCONTEXT MEMMODETAB TABBUFQUAL ";
    // The last structure is the one behind TABLE_STATISTIC: DBSTATITEM in 30D, DBSTATDEC from 40A
    // on. This matches the jump of that line from 200 to 379 bytes.
    EXPECT_EQ(order(FmMonitorModule("CSaptuneGetSummaryStatistic_30D", false)), params + tables + "DBSTATITEM");
    EXPECT_EQ(order(FmMonitorModule("CSaptuneGetSummaryStatistic_40A", false)), params + tables + "DBSTATDEC");
    EXPECT_EQ(order(FmMonitorModule("CSaptuneGetSummaryStatistic_46C", false)), params + tables + "DBSTATDEC");
    // The single table adds TUNEHDWQ directly after the parameters; the structures of the other
    // tables are not installed.
    EXPECT_EQ(order(FmMonitorModule("CSaptuneGetSummaryStatistic_46C", true)), params + " TUNEHDWQ");
    EXPECT_EQ(order(FmMonitorModule("CSaptuneGetStorageInfos_40A", false)), "SHMTABLE_S SHMPOOLINF TSHM0");
    EXPECT_EQ(order(FmMonitorModule("CDbOraMainList_30D", false)), "TST04 GST04");
    EXPECT_EQ(order(FmMonitorModule("CDB02QXJGetInfo_45A", false)), "DB02INFQXJ MISSOBJ");
    EXPECT_EQ(order(FmMonitorModule("CGwyReadStatistics_46C", false)), "GWY_STAT");
}

// The class each module gets for a partner release: the supported range, its gaps, and the
// releases the check rejects; each named class exists and is built on its module's interface.
TEST(MonitorDispatch, ClassByRelease) {
    struct Case {
        const char* module;
        const char* release;
        const char* cls; // "" for no call
    };
    // The suffix of a class is the first release it serves, so 46B still gets a 40A class and 46D
    // gets a 46C one. The ranges belong to the single module: 45C has a summary class here,
    // whereas the workload module has a gap there. DB02_GET_MAIN_SCREEN_YEK begins at 45B and
    // DB02_QXJ_GET_INFO at 45A, and the release just before each start gives no call.
    const Case cases[] = {
        {"SAPTUNE_GET_SUMMARY_STATISTIC", "30C", ""},
        {"SAPTUNE_GET_SUMMARY_STATISTIC", "30D", "CSaptuneGetSummaryStatistic_30D"},
        {"SAPTUNE_GET_SUMMARY_STATISTIC", "35A", ""},
        {"SAPTUNE_GET_SUMMARY_STATISTIC", "46B", "CSaptuneGetSummaryStatistic_40A"},
        {"SAPTUNE_GET_SUMMARY_STATISTIC", "46C", "CSaptuneGetSummaryStatistic_46C"},
        {"SAPTUNE_GET_SUMMARY_STATISTIC", "46D", "CSaptuneGetSummaryStatistic_46C"},
        {"SAPTUNE_GET_SUMMARY_STATISTIC", "46E", ""},
        {"SAPTUNE_GET_SUMMARY_STATISTIC/x", "31I", "CSaptuneGetSummaryStatistic_30Dx"},
        {"SAPTUNE_GET_SUMMARY_STATISTIC/x", "45C", "CSaptuneGetSummaryStatistic_40Ax"},
        {"SAPTUNE_GET_SUMMARY_STATISTIC/x", "46C", "CSaptuneGetSummaryStatistic_46Cx"},
        {"SAPTUNE_GET_STORAGE_INFOS", "31I", "CSaptuneGetStorageInfos_30D"},
        {"SAPTUNE_GET_STORAGE_INFOS", "35A", ""},
        {"SAPTUNE_GET_STORAGE_INFOS", "46D", "CSaptuneGetStorageInfos_40A"},
        {"SAPTUNE_TABLE_STATISTICS", "40A", "CSaptuneTableStatistics_40A"},
        {"GWY_READ_STATISTICS", "40A", "CGwyReadStatistics_40A"},
        {"GWY_READ_STATISTICS", "46B", "CGwyReadStatistics_40A"},
        {"GWY_READ_STATISTICS", "46D", "CGwyReadStatistics_46C"},
        {"DB_ORA_MAIN_LIST", "31I", "CDbOraMainList_30D"},
        {"DB_ORA_MAIN_LIST", "35A", ""},
        {"DB02_ORA_FILL_TD110", "45C", "CDB02OraFillTD110_40A"},
        {"DB02_GET_MAIN_SCREEN_YEK", "45A", ""},
        {"DB02_GET_MAIN_SCREEN_YEK", "45B", "CDB02GetMainScreenYEK_45B"},
        {"DB02_QXJ_GET_INFO", "44Z", ""},
        {"DB02_QXJ_GET_INFO", "45A", "CDB02QXJGetInfo_45A"},
        {"DB02_QXJ_GET_INFO", "46D", "CDB02QXJGetInfo_45A"},
        {"DB02_QXJ_GET_INFO", "", ""},
    };
    // Has to come before the dispatch table is walked, since the classes are looked up by their
    // names as strings.
    FmLinkRequestClasses();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.module) + " " + c.release);
        const RfcModuleDispatch* d = RfcReleaseDispatch::Find(c.module);
        ASSERT_NE(d, nullptr);
        int rule = RfcReleaseDispatch::Select(*d, c.release);
        // A negative rule means that no class serves the release. It is turned into an empty
        // string before rules is indexed, to compare with the "" in the cases.
        EXPECT_EQ(rule < 0 ? std::string() : std::string(d->rules[static_cast<size_t>(rule)].request_class), c.cls);
    }
    // Every class the dispatch table names is linked and creatable, over the right module.
    for (const auto& d : RfcReleaseDispatch::Modules())
        for (const auto& r : d.rules) {
            // Names the class in the failure message, as the loop runs over whatever the dispatch
            // table holds and not over the cases above.
            SCOPED_TRACE(r.request_class);
            const FmModule* m = FmRequestModule(r.request_class);
            ASSERT_NE(m, nullptr);
            std::string module = d.module;
            // Cuts the "/x" of the extended entries, so SAPTUNE_GET_SUMMARY_STATISTIC/x is
            // compared as SAPTUNE_GET_SUMMARY_STATISTIC. Without a slash find returns npos and
            // substr keeps the whole name.
            EXPECT_EQ(m->Name(), module.substr(0, module.find('/')));
        }
}

} // namespace

}  // namespace monitor_layout_test
