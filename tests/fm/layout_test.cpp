// The structure descriptions of the request classes: element counts, line lengths and offsets
// as the interface states them, and the release dispatch of the workload module.
#include "CRfcFunctionModule.h"
#include "FmRequestClasses.h"
#include "RfcReleaseDispatch.h"

#include <gtest/gtest.h>

#include <string>

namespace layout_test {

namespace {

// The position of a name here is the layout number used throughout the file: the argument of
// FmWorkloadModule, the column in elements, length and kTableCount, and the layout field of the
// case structures. Number 2, for example, is 46A. A layout inserted in the middle shifts all of
// these together.
const char* const kLayouts[] = {"30D", "40A", "46A", "46C", "46D"};

struct TableCase {
    const char* table;
    // Compared for layouts 1 to 4; the loop leaves the structure name unchecked for layout 0.
    const char* structure;
    // element count / line length per layout, 0 where the layout lacks the table
    int elements[5];
    // Bytes in one table line. In V2_TABLE_RECORDS the count falls from 9 to 5 elements between
    // layouts 0 and 1 while the line grows from 36 to 56 bytes, so neither number can be derived
    // from the other.
    int length[5];
};

// The numbers the interface states for every workload table.
const TableCase kTables[] = {
    {"ADM_MESSAGE_RECORDS", "SAPWLPFADM", {0, 0, 0, 3, 3}, {0, 0, 0, 22, 22}},
    {"DB_PROCEDURE_RECORDS", "SAPWLPFDBP", {0, 0, 0, 4, 4}, {0, 0, 0, 142, 142}},
    {"NORM_SUBRECORD_INDEX", "SAPWLSRCIX", {13, 17, 19, 19, 19}, {52, 68, 76, 76, 76}},
    {"V1_NORMAL_RECORDS", "SAPWLSTATR", {81, 0, 0, 0, 0}, {490, 0, 0, 0, 0}},
    {"V1_TABLE_RECORDS", "STATB", {73, 0, 0, 0, 0}, {340, 0, 0, 0, 0}},
    {"V2_BTC_STEP_RECORDS", "SAPWLPFBTC", {86, 85, 85, 85, 87}, {504, 576, 576, 576, 592}},
    {"V2_NORMAL_RECORDS", "SAPWLPFNRM", {88, 88, 91, 91, 93}, {512, 640, 664, 664, 672}},
    {"V2_RFC_CLIENT_DEST_RECORDS", "SAPWLPFRCD", {20, 15, 15, 15, 15}, {344, 360, 360, 360, 360}},
    {"V2_RFC_CLIENT_RECORDS", "SAPWLPFRC", {18, 13, 13, 13, 13}, {288, 304, 304, 304, 304}},
    {"V2_RFC_SERVER_DEST_RECORDS", "SAPWLPFRSD", {21, 16, 16, 16, 16}, {352, 376, 376, 376, 376}},
    {"V2_RFC_SERVER_RECORDS", "SAPWLPFRS", {19, 14, 14, 14, 14}, {296, 320, 320, 320, 320}},
    {"V2_RFC_TIME_INT_RECORDS", "SAPWLPFTII", {0, 0, 14, 14, 14}, {0, 0, 128, 128, 128}},
    {"V2_SPOOL_ACTIVITY_RECORDS", "SAPWLPFSPA", {0, 6, 6, 6, 6}, {0, 37, 37, 37, 37}},
    {"V2_SPOOL_PRINT_RECORDS", "SAPWLPFSPP", {0, 10, 10, 10, 10}, {0, 76, 76, 76, 76}},
    {"V2_TABLE_RECORDS", "SAPWLPFTAB", {9, 5, 5, 5, 5}, {36, 56, 56, 56, 56}},
};

// Equals the number of non-zero entries in the matching column of kTables. Column 1 has ten,
// column 2 gains V2_RFC_TIME_INT_RECORDS for eleven, and column 3 gains ADM_MESSAGE_RECORDS and
// DB_PROCEDURE_RECORDS for thirteen. A new row in kTables needs this array adjusted too.
const int kTableCount[] = {10, 10, 11, 13, 13};

TEST(WorkloadLayout, ElementCountsAndLineLengthsOfEveryTable) {
    for (int l = 0; l < 5; ++l) {
        const FmModule& m = FmWorkloadModule(l, false);
        // The inner loop visits just the names in kTables, so a table the module has beyond them
        // shows up through this count alone.
        EXPECT_EQ(static_cast<int>(m.Tables().size()), kTableCount[l]) << kLayouts[l];
        for (const auto& c : kTables) {
            int pos = m.TablePosition(c.table);
            SCOPED_TRACE(std::string(kLayouts[l]) + " " + c.table);
            // A zero count expects a negative position. The continue keeps that value from being
            // cast to size_t, where it would become a huge index.
            if (c.elements[l] == 0) {
                EXPECT_LT(pos, 0);
                continue;
            }
            // This is an ASSERT because the next line indexes with pos. A failure leaves the whole
            // test, so the remaining tables and layouts are not examined in that run.
            ASSERT_GE(pos, 0);
            const FmStructure& s = *m.Tables()[static_cast<size_t>(pos)].structure;
            EXPECT_EQ(static_cast<int>(s.Elements().size()), c.elements[l]);
            EXPECT_EQ(static_cast<int>(s.LineLength()), c.length[l]);
            if (l > 0) EXPECT_EQ(s.Name(), c.structure);
        }
    }
}

TEST(WorkloadLayout, TablesStandInAscendingNameOrder) {
    for (int l = 0; l < 5; ++l) {
        const auto& t = FmWorkloadModule(l, false).Tables();
        // The strict comparison also fails on two equal names. Starting at 1 gives each index a
        // predecessor and lets a list of zero or one table pass without a comparison.
        for (size_t i = 1; i < t.size(); ++i) EXPECT_LT(t[i - 1].name, t[i].name) << kLayouts[l];
    }
}

struct OffsetCase {
    int layout;
    const char* table;
    const char* field;
    unsigned offset;
};

// Packed fields take no alignment: ROLLKEY starts at 123 and INPUTLEN follows at the odd offset
// 127. The rows for layout 0 pin the start of a line, with EYEON at 0, RECTYPE at 4 and RECEIVE at
// 8.
const OffsetCase kOffsets[] = {
    {4, "V2_BTC_STEP_RECORDS", "ROLLKEY", 123},  {4, "V2_BTC_STEP_RECORDS", "INPUTLEN", 127},
    {4, "V2_BTC_STEP_RECORDS", "RFCTI", 432},    {4, "V2_BTC_STEP_RECORDS", "JOBNAME", 552},
    {4, "V2_BTC_STEP_RECORDS", "JOBSTEP", 584},  {0, "V2_RFC_CLIENT_RECORDS", "RECTYPE", 4},
    {0, "V2_RFC_CLIENT_RECORDS", "RECEIVE", 8},  {0, "V2_RFC_CLIENT_RECORDS", "EYEON", 0},
};

TEST(WorkloadLayout, FieldOffsets) {
    for (const auto& c : kOffsets) {
        const FmModule& m = FmWorkloadModule(c.layout, false);
        // A row must name a table that its layout has, because the position goes straight into the
        // index here.
        const FmStructure& s = *m.Tables()[static_cast<size_t>(m.TablePosition(c.table))].structure;
        const FmElement* e = s.Find(c.field);
        ASSERT_NE(e, nullptr) << c.field;
        EXPECT_EQ(e->offset, c.offset) << kLayouts[c.layout] << " " << c.table << " " << c.field;
    }
    // The 46D background line: the fifty BCD fields after ROLLKEY end at byte 426.
    const FmModule& m = FmWorkloadModule(4, false);
    const FmStructure& btc = *m.Tables()[static_cast<size_t>(m.TablePosition("V2_BTC_STEP_RECORDS"))].structure;
    // The expected 427 is offset plus length, one past the last byte 426. It follows from INPUTLEN
    // at 127 and fifty fields of 6 bytes: 127 + 50 * 6 = 427. RFCTI, expected at 432 above, begins
    // five bytes after that end.
    EXPECT_EQ(btc.Find("RFCCNT")->offset + btc.Find("RFCCNT")->length, 427u);
}

// Types and lengths that change by release.
struct TypeCase {
    int layout;
    const char* table;
    const char* field;
    // Not compared when length is 0; rows for absent fields just carry a 0 here.
    unsigned type;
    unsigned length; // 0: absent
};

// Most rows pair the same field before and after a change. SEQCNT is a 4-byte integer in layout 0
// and an 8-byte packed number in layout 1. The absent rows fit the counts in kTables:
// V2_BTC_STEP_RECORDS loses TCODE between layouts 0 and 1, where its count falls from 86 to 85.
const TypeCase kTypes[] = {
    {0, "V2_NORMAL_RECORDS", "TCODE", RFCTYPE_CHAR, 4},     {1, "V2_NORMAL_RECORDS", "TCODE", RFCTYPE_CHAR, 20},
    {0, "V2_NORMAL_RECORDS", "REPORT", RFCTYPE_CHAR, 8},    {4, "V2_NORMAL_RECORDS", "REPORT", RFCTYPE_CHAR, 40},
    {0, "V2_BTC_STEP_RECORDS", "TCODE", RFCTYPE_CHAR, 4},   {1, "V2_BTC_STEP_RECORDS", "TCODE", 0, 0},
    {0, "V2_BTC_STEP_RECORDS", "JOBSTEP", RFCTYPE_BYTE, 1}, {3, "V2_BTC_STEP_RECORDS", "JOBSTEP", RFCTYPE_INT2, 2},
    {0, "V2_TABLE_RECORDS", "SEQCNT", RFCTYPE_INT, 4},      {1, "V2_TABLE_RECORDS", "SEQCNT", RFCTYPE_BCD, 8},
    {1, "V2_NORMAL_RECORDS", "GUITIME", 0, 0},              {2, "V2_NORMAL_RECORDS", "GUITIME", RFCTYPE_BCD, 6},
    {3, "V2_NORMAL_RECORDS", "DBPROCCNT", 0, 0},            {4, "V2_NORMAL_RECORDS", "DBPROCCNT", RFCTYPE_BCD, 6},
    {0, "V2_NORMAL_RECORDS", "RESPTI", RFCTYPE_BCD, 8},     {4, "V2_NORMAL_RECORDS", "WPID", RFCTYPE_BYTE, 2},
};

TEST(WorkloadLayout, TypesThatChangeByRelease) {
    for (const auto& c : kTypes) {
        const FmModule& m = FmWorkloadModule(c.layout, false);
        const FmStructure& s = *m.Tables()[static_cast<size_t>(m.TablePosition(c.table))].structure;
        const FmElement* e = s.Find(c.field);
        SCOPED_TRACE(std::string(kLayouts[c.layout]) + " " + c.table + " " + c.field);
        // Length decides absence, since the type cannot: RFCTYPE_CHAR is itself 0 in the RFC
        // library.
        if (c.length == 0) {
            EXPECT_EQ(e, nullptr);
            continue;
        }
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->type, c.type);
        EXPECT_EQ(e->length, c.length);
    }
}

TEST(WorkloadLayout, ExtendedLayoutsAskForTwoTablesOnly) {
    for (int l = 0; l < 5; ++l) {
        const FmModule& x = FmWorkloadModule(l, true);
        // Guards the two fixed indexes that follow.
        ASSERT_EQ(x.Tables().size(), 2u);
        EXPECT_EQ(x.Tables()[0].name, "V2_BTC_STEP_RECORDS");
        EXPECT_EQ(x.Tables()[1].name, "V2_NORMAL_RECORDS");
        // Own descriptions: own type handles, same element lists as the base layout.
        const FmModule& base = FmWorkloadModule(l, false);
        for (const auto& t : x.Tables()) {
            // The lookup goes by name because positions differ between the two modules:
            // V2_BTC_STEP_RECORDS is first in the extended list, but in the base list
            // NORM_SUBRECORD_INDEX and others sort before it.
            const auto& b = *base.Tables()[static_cast<size_t>(base.TablePosition(t.name.c_str()))].structure;
            // Compares addresses, so a description shared between the extended and the base module
            // fails even though its content would match.
            EXPECT_NE(t.structure.get(), &b);
            EXPECT_EQ(t.structure->LineLength(), b.LineLength());
        }
    }
}

TEST(WorkloadLayout, ParametersBySortedNameAndRelease) {
    const FmModule& old = FmWorkloadModule(0, false);
    const FmModule& later = FmWorkloadModule(1, false);
    ASSERT_EQ(old.Exporting().size(), 13u);
    ASSERT_EQ(later.Exporting().size(), 13u);
    EXPECT_EQ(old.Importing().size(), 4u);
    EXPECT_EQ(later.Importing().size(), 6u);
    for (const FmModule* m : {&old, &later})
        for (size_t i = 1; i < m->Exporting().size(); ++i) EXPECT_LT(m->Exporting()[i - 1].name, m->Exporting()[i].name);
    // Gives 0 for a name that is not among the exporting parameters, which the last two checks use
    // to prove absence. Both return statements must deduce the same type, hence 0u.
    auto length_of = [](const FmModule& m, const char* name) {
        for (const auto& p : m.Exporting())
            if (p.name == name) return p.field.length;
        return 0u;
    };
    EXPECT_EQ(length_of(old, "STATISTIC_FILE"), 128u);
    EXPECT_EQ(length_of(later, "STATISTIC_FILE"), 100u);
    // Both layouts have 13 exporting parameters, yet not the same ones, so the count alone would
    // miss this difference.
    EXPECT_EQ(length_of(old, "READ_CONTINUE_RECORDNO"), 0u);
    EXPECT_EQ(length_of(later, "READ_START_OFFSET"), 0u);
}

// Which workload class a partner release gets: supported releases, gaps and rejected ones.
TEST(WorkloadDispatch, ClassByRelease) {
    struct Case {
        const char* release;
        const char* base;     // "" for no call
        const char* extended;
        bool supported;
    };
    // Being supported and having a class are separate answers. 35A and 45C lie inside the
    // supported range but get no class, while 30C and 46E fall outside it and get none either. An
    // empty release counts as unsupported.
    const Case cases[] = {
        {"30C", "", "", false},
        {"30D", "CSapwlStatrecReadFile_30D", "CSapwlStatrecReadFile_30Dx", true},
        {"31I", "CSapwlStatrecReadFile_30D", "CSapwlStatrecReadFile_30Dx", true},
        {"35A", "", "", true},
        {"40A", "CSapwlStatrecReadFile_40A", "CSapwlStatrecReadFile_40Ax", true},
        {"45B", "CSapwlStatrecReadFile_40A", "CSapwlStatrecReadFile_40Ax", true},
        {"45C", "", "", true},
        {"46A", "CSapwlStatrecReadFile_46A", "CSapwlStatrecReadFile_46Ax", true},
        {"46B", "CSapwlStatrecReadFile_46A", "CSapwlStatrecReadFile_46Ax", true},
        {"46C", "CSapwlStatrecReadFile_46C", "CSapwlStatrecReadFile_46Cx", true},
        {"46D", "CSapwlStatrecReadFile_46D", "CSapwlStatrecReadFile_46Dx", true},
        {"46E", "", "", false},
        {"", "", "", false},
    };
    // Runs before any lookup by name. This test knows the request classes as strings only, so
    // nothing else here refers to them as C++ types.
    FmLinkRequestClasses();
    const RfcModuleDispatch* base = RfcReleaseDispatch::Find("SAPWL_STATREC_READ_FILE");
    // The extended classes have their own dispatch entry, keyed by the module name with "/x"
    // appended.
    const RfcModuleDispatch* x = RfcReleaseDispatch::Find("SAPWL_STATREC_READ_FILE/x");
    ASSERT_TRUE(base && x);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.release);
        EXPECT_EQ(RfcReleaseDispatch::Supported(c.release), c.supported);
        // Select returns an index into rules, negative when no rule covers the release. The
        // comparisons below turn a negative index into an empty string to match the "" in the
        // cases.
        int b = RfcReleaseDispatch::Select(*base, c.release);
        int e = RfcReleaseDispatch::Select(*x, c.release);
        EXPECT_EQ(b < 0 ? std::string() : std::string(base->rules[static_cast<size_t>(b)].request_class), c.base);
        EXPECT_EQ(e < 0 ? std::string() : std::string(x->rules[static_cast<size_t>(e)].request_class), c.extended);
        if (e >= 0) {
            // Every class the dispatch names exists and is a request object of its layout.
            CRuntimeClass* rc = CRuntimeClass::FromName(x->rules[static_cast<size_t>(e)].request_class);
            ASSERT_NE(rc, nullptr);
            // The object belongs to the test and is deleted at the end of the block.
            CObject* o = rc->CreateObject();
            // Yields null if the class of that name does not derive from CRfcFunctionModule.
            auto* r = dynamic_cast<CRfcFunctionModule*>(o);
            ASSERT_NE(r, nullptr);
            EXPECT_TRUE(r->HasTable("V2_NORMAL_RECORDS"));
            // NORM_SUBRECORD_INDEX is present in all five base layouts, so its absence shows that
            // the object was built on the extended module.
            EXPECT_FALSE(r->HasTable("NORM_SUBRECORD_INDEX"));
            EXPECT_EQ(r->TableCount("V2_NORMAL_RECORDS"), 0u) << "no call yet";
            delete o;
        }
    }
}

// The collector's line structures: element counts, line lengths and offsets as stated.
TEST(CollectorLayout, LinesOfEveryTable) {
    struct Case {
        int index;
        const char* structure;
        size_t elements;
        unsigned length;
        const char* field;
        unsigned offset;
    };
    // The later variant of a structure grows at its end: TOP_SINGLE is 64 bytes long at index 9,
    // and at index 10 PRIV_PAGES starts at exactly 64 and brings the line to 68. Indexes 6 and 10
    // appear twice to check two fields of the same line.
    const Case cases[] = {
        {0, "CPU_ALL", 13, 48, "IDLE_TOTAL", 44},   {1, "CPU_ALL", 15, 56, "WAIT_TRUE", 52},
        {2, "MEM_ALL", 13, 48, "IN_PG_SEC", 8},      {3, "ZUH_SPAG_A", 18, 68, "RESERV3", 64},
        {4, "ZUH_STOR_A", 12, 44, "RESERV4", 40},    {5, "CPU_SINGLE", 6, 20, "USR_CPU", 8},
        {6, "DSK_SINGLE", 11, 72, "DISKNAME", 6},    {6, "DSK_SINGLE", 11, 72, "UTIL", 44},
        {7, "FSY_SINGLE", 6, 52, "CAPACITY", 44},    {8, "LAN_SINGLE", 10, 40, "IN_PACKETS", 16},
        {9, "TOP_SINGLE", 10, 64, "CPU_TIME", 48},   {10, "TOP_SINGLE", 11, 68, "PRIV_PAGES", 64},
        {10, "TOP_SINGLE", 11, 68, "COMMAND", 24},
    };
    for (const auto& c : cases) {
        const FmModule& m = FmCollectorRequestModule(c.index);
        ASSERT_EQ(m.Tables().size(), 1u);
        const FmStructure& s = *m.Tables()[0].structure;
        SCOPED_TRACE(std::string(c.structure) + " " + c.field);
        EXPECT_EQ(s.Name(), c.structure);
        EXPECT_EQ(s.Elements().size(), c.elements);
        EXPECT_EQ(s.LineLength(), c.length);
        ASSERT_NE(s.Find(c.field), nullptr);
        EXPECT_EQ(s.Find(c.field)->offset, c.offset);
        EXPECT_EQ(m.Exporting().size(), 2u);
    }
    // The reserve fields of the paging and storage summaries reach no member.
    const FmTable& spag = FmCollectorRequestModule(3).Tables()[0];
    // members runs parallel to the elements, with a negative entry for a field that is not kept.
    // The equality works both ways: a reserve field with a member fails, and so does any other
    // field without one. rfind with position 0 can match at the start only, which makes it a
    // prefix test.
    for (size_t i = 0; i < spag.members.size(); ++i)
        EXPECT_EQ(spag.members[i] < 0, spag.structure->Elements()[i].name.rfind("RESERV", 0) == 0);
}

TEST(ServerLayout, WorkProcessAndServerLines) {
    struct Case {
        int layout;
        size_t elements;
        unsigned length;
    };
    for (const Case& c : {Case{0, 23, 178}, Case{1, 24, 231}, Case{2, 25, 236}}) {
        const FmStructure& s = *FmWpInfoModule(c.layout).Tables()[0].structure;
        EXPECT_EQ(s.Elements().size(), c.elements) << c.layout;
        EXPECT_EQ(s.LineLength(), c.length) << c.layout;
    }
    // WP_INDEX starts one byte past the 231 bytes that a whole line of layout 1 takes, and 4 bytes
    // remain from there to the length of 236.
    EXPECT_EQ(FmWpInfoModule(2).Tables()[0].structure->Find("WP_INDEX")->offset, 232u);
    for (int l = 0; l < 2; ++l) {
        const FmModule& m = FmServerListModule(l);
        EXPECT_EQ(m.Tables()[0].structure->LineLength(), 67u);
        ASSERT_EQ(m.Exporting().size(), 1u);
        EXPECT_EQ(m.Exporting()[0].field.type, l == 0 ? unsigned(RFCTYPE_INT1) : unsigned(RFCTYPE_BYTE));
        // "255" goes out as the byte 255 in both layouts.
        CStringRfc text("255");
        // Starting from 0 makes a skipped store visible. The one-byte integer of layout 0
        // qualifies by its type, while the raw byte of layout 1 must have store_decimal set to
        // reach StoreAsInt1.
        uint8_t byte = 0;
        if (m.Exporting()[0].field.store_decimal || m.Exporting()[0].field.type == RFCTYPE_INT1) text.StoreAsInt1(&byte);
        EXPECT_EQ(byte, 255);
    }
}

TEST(ServerLayout, ServiceTexts) {
    struct Case {
        uint8_t bits;
        const char* text;
    };
    // Names come out in ascending bit order with one blank between them: 0x03 gives the first two,
    // 0x08 gives "Backg." and 0x30 the last two. The two top bits have no name, so 0xC0 yields an
    // empty text just as 0x00 does.
    const Case cases[] = {{0x03, "Dialog Update"},
                          {0x3F, "Dialog Update Enqueue Backg. Spool Upd2"},
                          {0x08, "Backg."},
                          {0xC0, ""},
                          {0x00, ""},
                          {0x30, "Spool Upd2"}};
    for (const auto& c : cases) {
        // The old content proves that the text is replaced, not appended to, and that it is
        // cleared when no bit has a name.
        CStringRfc member("old");
        FmServicesText(&c.bits, member);
        // The cast to int prints the bits as a number; a uint8_t would be streamed as a character.
        EXPECT_STREQ(static_cast<LPCTSTR>(member), c.text) << int(c.bits);
    }
}

} // namespace


}  // namespace layout_test
