// Session files byte by byte: offsets and widths checked against the documented layouts with a
// reader of our own, plus open modes (truncate or append) and the derived figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "CRecordBuffer.h"
#include "CSessionWriter.h"
#include "CaptureTestUtil.h"

namespace session_writer_test {

using namespace captest;

namespace {

// googletest builds a new fixture for each test, so the directory text is ready before the body
// runs. P only concatenates, so that text must end in a path separator for the file to land inside
// it.
class SessionWriterTest : public ::testing::Test {
protected:
    std::string dir = ScratchDir("writer");
    std::string P(const char* name) const { return dir + name; }
};

TEST_F(SessionWriterTest, CustomerTextsFillTheirWidthWithoutTerminatorAndAreCut)
{
    const std::string company64(64, 'C');
    const std::string industry40 = std::string(32, 'I') + "overflow";
    // The writer fetches each value by section and key. The lambda names no return type, so every
    // branch has to return a CString for one type to be deduced.
    CSessionWriter::WriteCustomerCtl(P("customer.col").c_str(), [&](const char* s, const char* k) {
        EXPECT_STREQ("Customer", s);
        std::string key = k;
        if (key == "Company") return CString(company64.c_str());
        if (key == "Industry") return CString(industry40.c_str());
        if (key == "Email") return CString("a@b.c");
        return CString("");
    });
    auto b = ReadAll(P("customer.col"));
    ASSERT_EQ(832u, b.size());
    EXPECT_EQ(company64, Raw(b, 0, 64));          // full field, next byte starts Industry
    EXPECT_EQ(std::string(32, 'I'), Raw(b, 64, 32));  // cut at the width
    EXPECT_TRUE(AllZero(b, 96, 768 - 96));          // empty keys stay zero
    EXPECT_EQ("a@b.c", Text(b, 768, 64));
    // Email's five characters end at 768 + 5 = 773; the remaining 59 bytes of its width must be
    // zero.
    EXPECT_TRUE(AllZero(b, 773, 64 - 5));
}

TEST_F(SessionWriterTest, SalesRepFieldsAtTheirOffsets)
{
    CSessionWriter::WriteSalesRepCtl(P("qel.col").c_str(), [](const char* s, const char* k) {
        EXPECT_STREQ("Qel", s);
        return CString(k);  // each field holds its own key
    });
    auto b = ReadAll(P("qel.col"));
    ASSERT_EQ(1184u, b.size());
    // Each offset is the previous offset plus the previous width (64 + 128 = 192, and so on up to
    // 928 + 256 = 1184), so the table covers the whole file without a gap. A changed width moves
    // every later row.
    const struct { std::size_t off, width; const char* key; } cases[] = {
        {0, 64, "Name"},        {64, 128, "Address1"}, {192, 128, "Address2"},
        {320, 128, "CityStateZip"}, {448, 128, "Country"}, {576, 32, "Telephone"},
        {608, 64, "Email"},     {672, 256, "Reason"},  {928, 256, "Sizing"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.key, Text(b, c.off, c.width)) << c.key;
}

TEST_F(SessionWriterTest, ControlFileReplacesALongerOldFile)
{
    {
        // The inner block closes the old file before the writer opens the same path.
        CFile old(P("system.col").c_str(), CFile::modeCreate | CFile::modeWrite);
        std::vector<unsigned char> junk(500, 0xEE);
        old.Write(junk.data(), 500);
    }
    SystemCtlValues v;
    v.sid = "C11";
    v.release = "46C";
    v.dbSystem = "ORA";
    v.oracleVersion = "8.1.7.4.0-64bitXY";  // 17 characters, cut to 16
    v.dedicatedDb = 1;
    v.dbSize = 123456;
    v.start = 1700000000;
    v.stop = 1700003600;
    v.hostThreads = 2;
    v.instanceThreads = 3;
    CSessionWriter::WriteSystemCtl(P("system.col").c_str(), v);
    auto b = ReadAll(P("system.col"));
    // Had the old file only been overwritten and not truncated, it would still be 500 bytes long,
    // with 0xEE from offset 120 on.
    ASSERT_EQ(120u, b.size());
    EXPECT_EQ(2701, Le(b, 0, 4));
    EXPECT_EQ("C11", Text(b, 4, 8));
    EXPECT_EQ("46C", Text(b, 12, 4));
    EXPECT_TRUE(AllZero(b, 16, 44));
    EXPECT_EQ(1, Le(b, 60, 4));
    EXPECT_EQ(0, Le(b, 64, 4));
    EXPECT_EQ("ORA", Text(b, 68, 8));
    // Compared raw because all 16 bytes are text: no terminator is stored, and the database size
    // follows directly at 76 + 16 = 92.
    EXPECT_EQ("8.1.7.4.0-64bitX", Raw(b, 76, 16));
    EXPECT_EQ(123456, Le(b, 92, 4));
    EXPECT_EQ(1700000000, Le(b, 96, 4));
    EXPECT_EQ(1700003600, Le(b, 100, 4));
    EXPECT_EQ(1, Le(b, 104, 4));
    EXPECT_EQ(2, Le(b, 108, 4));
    EXPECT_EQ(3, Le(b, 112, 4));
    EXPECT_EQ(0, Le(b, 116, 4));
}

TEST_F(SessionWriterTest, SystemOfOtherDatabaseKeepsNoOracleTextAndUnknownSize)
{
    SystemCtlValues v;
    v.dbSystem = "INF";
    // Filled in although the system is not "ORA": the writer has to drop it, so the 16 bytes at
    // offset 76 are expected to be zero.
    v.oracleVersion = "leftover";
    CSessionWriter::WriteSystemCtl(P("system.col").c_str(), v);
    auto b = ReadAll(P("system.col"));
    EXPECT_TRUE(AllZero(b, 76, 16));
    // dbSize is left as constructed, and an unset size has to read as -1, not as an empty database
    // of 0.
    EXPECT_EQ(-1, Le(b, 92, 4));
    EXPECT_EQ(0, Le(b, 60, 4));
}

TEST_F(SessionWriterTest, DatabaseControlCarriesSizesAndCounts)
{
    DatabaseCtlValues v;
    v.destination = "SAPOSCOL_dbhost";
    v.sid = "D22";
    v.dbName = "D22DB";
    v.start = 100;
    v.stop = 200;
    v.cpuRecords = 5;
    v.spgRecords = 6;
    v.memRecords = 7;
    v.strRecords = 8;
    CSessionWriter::WriteDatabaseCtl(P("database.col").c_str(), v);
    auto b = ReadAll(P("database.col"));
    ASSERT_EQ(170u, b.size());
    EXPECT_EQ("SAPOSCOL_dbhost", Text(b, 0, 32));
    EXPECT_EQ("D22", Text(b, 32, 8));
    EXPECT_EQ("D22DB", Text(b, 40, 10));
    EXPECT_TRUE(AllZero(b, 50, 80));
    // After start and stop come pairs of record size and record count, for CPU, SPG, MEM and STR.
    // The sizes 52, 48, 48 and 24 must equal what AppendSample writes per record, so a layout
    // change has to reach this list too. Ten 4-byte numbers from 130 end at 170.
    const std::int64_t ints[] = {100, 200, 52, 5, 48, 6, 48, 7, 24, 8};
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(ints[i], Le(b, 130 + 4 * i, 4)) << "offset " << 130 + 4 * i;
}

TEST_F(SessionWriterTest, HostRecordsAppendAndVendorNeedsExactText)
{
    // The vendor depends on the whole text, case included: "hp-ux" and "SunOS5" match nothing and
    // get the default "Qel", as does an empty text.
    const struct { const char* opSys; const char* vendor; } cases[] = {
        {"HP-UX", "HP"}, {"SunOS", "SUN"}, {"Relia", "Siemens"}, {"Linux", "Qel"},
        {"hp-ux", "Qel"}, {"SunOS5", "Qel"}, {"", "Qel"},
    };
    std::size_t n = 0;
    for (const auto& c : cases) {
        HostCtlValues v;
        v.hostName = "host";
        v.opSys = c.opSys;
        v.cpuCount = "4";
        v.physMem = "-1";
        v.swapConf = "abc";
        // A different clock in each record lets the check at offset 151 prove that record i came
        // from the i-th append.
        v.clock = 1000 + n;
        v.lastCpu = 2000;
        v.cpuRecords = 60;
        v.memRecords = 59;
        CSessionWriter::AppendHostCtl(P("host.col").c_str(), v);
        ++n;
    }
    auto b = ReadAll(P("host.col"));
    ASSERT_EQ(175u * n, b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Records lie back to back without a file header, so record 2, for example, starts at 350
        // and its vendor at 385.
        const std::size_t r = 175 * i;
        EXPECT_EQ(cases[i].vendor, Text(b, r + 35, 32)) << cases[i].opSys;
        EXPECT_EQ(4, Le(b, r + 131, 4));
        EXPECT_EQ(0, Le(b, r + 135, 4));
        EXPECT_EQ(-1, Le(b, r + 139, 4));  // "-1" stays -1
        EXPECT_EQ(0, Le(b, r + 143, 4));   // a non-number is 0
        EXPECT_EQ(static_cast<std::int64_t>(1000 + i), Le(b, r + 151, 4));
        // Again size before count: 52 bytes for each of 60 CPU records, then 48 bytes for each of
        // 59 memory records.
        EXPECT_EQ(52, Le(b, r + 159, 4));
        EXPECT_EQ(60, Le(b, r + 163, 4));
        EXPECT_EQ(48, Le(b, r + 167, 4));
        EXPECT_EQ(59, Le(b, r + 171, 4));
    }
}

TEST_F(SessionWriterTest, InstanceRecordCountIsSixtyFourBitsAndReducerFieldsStayZero)
{
    InstanceCtlValues v;
    v.instanceName = "hostA_C11_00";
    v.hostName = "hostA";
    // Ten characters more than the field's 80, so the cut is exercised and the raw compare finds
    // no terminator.
    v.kernPatchLevel = std::string(90, 'p').c_str();
    v.collInterval = "10";
    v.firstWindow = 1700000000;
    v.nextWindow = 1700000901;
    // Needs 33 bits. A count squeezed through 32 bits would lose the top one and come back as
    // 0x23456789.
    v.recRecords = 0x123456789LL;
    v.st2Records = 12;
    CSessionWriter::AppendInstanceCtl(P("instance.col").c_str(), v);
    auto b = ReadAll(P("instance.col"));
    ASSERT_EQ(719u, b.size());
    EXPECT_EQ("hostA_C11_00", Text(b, 0, 20));
    EXPECT_EQ(std::string(80, 'p'), Raw(b, 349, 80));
    EXPECT_EQ(10, Le(b, 663, 4));
    EXPECT_EQ(1700000000, Le(b, 667, 4));
    EXPECT_EQ(1700000901, Le(b, 671, 4));
    EXPECT_TRUE(AllZero(b, 675, 8));
    // 215 is the length of one statistic record and 36, at offset 711, that of one ST2 record;
    // both must agree with what AppendStatRecords and AppendSt2 write.
    EXPECT_EQ(215, Le(b, 683, 4));
    EXPECT_EQ(0x123456789LL, Le(b, 687, 8));
    EXPECT_TRUE(AllZero(b, 695, 16));
    EXPECT_EQ(36, Le(b, 711, 4));
    EXPECT_EQ(12, Le(b, 715, 4));
}

TEST_F(SessionWriterTest, StatRecordsOfBothLayoutsMapAlike)
{
    std::vector<FieldSource> lines = {
        // 3.x line: 4-character transaction, 8-character report
        Line({{"ACCOUNT", "USER01"}, {"STARTDATE", "20261212"}, {"STARTTIME", "071500"},
              {"ENDDATE", "20261212"}, {"ENDTIME", "071501"}, {"TCODE", "VA01"},
              {"REPORT", "SAPMV45A"}, {"WPID", "3"}, {"TASKTYPE", "1"},
              {"RESPTI", "5000000000"}, {"CPUTI", "120"}, {"MEMSUM", "-1"}}),
        // 4.x batch line: no TCODE at all; 40-character report
        Line({{"ACCOUNT", "BATCHUSER_LONGER"}, {"REPORT", std::string(45, 'R')},
              {"WPID", "-2"}, {"TASKTYPE", "254"}, {"RESPTI", "-1"}, {"CPUTI", "x"}}),
    };
    std::uint32_t n = CSessionWriter::AppendStatRecords(P("I.rec").c_str(), lines);
    EXPECT_EQ(2u, n);
    auto b = ReadAll(P("I.rec"));
    ASSERT_EQ(430u, b.size());
    EXPECT_EQ("USER01", Text(b, 0, 12));
    EXPECT_EQ("20261212", Raw(b, 12, 8));
    EXPECT_EQ("071500", Raw(b, 20, 6));
    EXPECT_EQ("071501", Raw(b, 34, 6));
    EXPECT_EQ("VA01", Text(b, 40, 20));
    EXPECT_EQ("SAPMV45A", Text(b, 60, 40));
    EXPECT_EQ(3, Le(b, 100, 2));
    EXPECT_EQ(1, b[102]);
    // Five billion does not fit in 32 bits, so this field has to be 8 bytes wide; the next number
    // therefore starts at 111.
    EXPECT_EQ(5000000000LL, Le(b, 103, 8));
    EXPECT_EQ(120, Le(b, 111, 4));
    EXPECT_EQ(-1, Le(b, 211, 4));
    EXPECT_EQ(-1, Le(b, 115, 4));  // not returned
    const std::size_t r = 215;
    EXPECT_EQ("BATCHUSER_LO", Raw(b, r, 12));
    // A text field the system did not return is stored as the characters "-1", the text form of
    // the marker that missing numbers get.
    EXPECT_EQ("-1", Text(b, r + 40, 20));
    EXPECT_EQ(std::string(40, 'R'), Raw(b, r + 60, 40));
    EXPECT_EQ(-2, Le(b, r + 100, 2));
    // The task type is an unsigned byte: 254 must come back as 254 and not be limited to 127.
    EXPECT_EQ(254, b[r + 102]);
    EXPECT_EQ(-1, Le(b, r + 103, 8));
    // "x" was returned but is no number, which gives 0. Only a field missing from the line gives
    // -1, as at offset 115 of the first record.
    EXPECT_EQ(0, Le(b, r + 111, 4));
}

// The .rec of a busy instance passes 4 GiB in some three weeks: a read that crosses the mark and
// the reads after it go at the true end of the file (which is sparse: it takes no disk space).
TEST_F(SessionWriterTest, AppendsGoOnPastFourGiB)
{
    const std::string path = P("big.rec");
    // The division gives 19976592 whole records; three fewer end at 4294966635, which is 661 bytes
    // below 4 GiB. The fourth appended record therefore straddles the mark. The length stays a
    // multiple of 215, so the writer finds no fragment to cut off.
    const std::uint64_t before = (0xFFFFFFFFull / 215 - 3) * 215;  // three records short of 4 GiB
    {
        HANDLE f = ::CreateFile(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        ASSERT_NE(INVALID_HANDLE_VALUE, f);
        // With a pointer to the high half given, SetFilePointer joins both halves into one 64-bit
        // distance, so a low half that turns negative in the cast to LONG still means the right
        // position.
        LONG high = static_cast<LONG>(before >> 32);
        ::SetFilePointer(f, static_cast<LONG>(before & 0xFFFFFFFF), &high, FILE_BEGIN);
        // Sets the length at the current file pointer, which is why the seek has to come first.
        ASSERT_TRUE(::SetEndOfFile(f));
        ::CloseHandle(f);
    }
    // The first read of 10 records, 2150 bytes, crosses the mark; the second starts beyond it.
    // Together they cover both the crossing and an open of a file already larger than 32 bits can
    // count.
    for (int read = 0; read < 2; ++read) {
        std::vector<FieldSource> lines;
        for (int i = 0; i < 10; ++i)
            lines.push_back(Line({{"ACCOUNT", "USER" + std::to_string(10 * read + i)}}));
        EXPECT_EQ(10u, CSessionWriter::AppendStatRecords(path.c_str(), lines));
    }

    // Only the tail is read, not the whole file of more than 4 GiB. Write access is needed as well
    // because the test ends by cutting the file to zero length.
    HANDLE f = ::CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, f);
    DWORD high = 0;
    DWORD low = ::GetFileSize(f, &high);
    // The low half alone would be 3639 here, since the end lies that far past 4 GiB; the high half
    // must be 1.
    EXPECT_EQ(before + 20 * 215, (std::uint64_t(high) << 32) | low);
    std::vector<unsigned char> tail(20 * 215);
    // A fresh variable, since SetFilePointer writes the new position's high half back through the
    // pointer.
    LONG at = static_cast<LONG>(before >> 32);
    ::SetFilePointer(f, static_cast<LONG>(before & 0xFFFFFFFF), &at, FILE_BEGIN);
    DWORD n = 0;
    EXPECT_TRUE(::ReadFile(f, tail.data(), static_cast<DWORD>(tail.size()), &n, NULL));
    EXPECT_EQ(tail.size(), n);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ("USER" + std::to_string(i), Text(tail, 215 * i, 12));
    ::SetFilePointer(f, 0, NULL, FILE_BEGIN);
    ::SetEndOfFile(f);
    ::CloseHandle(f);
}

TEST_F(SessionWriterTest, EmptyReadCreatesNoFile)
{
    // With no lines the writer must return before it opens anything, because opening for append
    // would leave an empty file behind.
    EXPECT_EQ(0u, CSessionWriter::AppendStatRecords(P("none.rec").c_str(), {}));
    EXPECT_FALSE(Exists(P("none.rec")));
}

TEST(SessionWriterFigures, DerivedFiguresSaturate)
{
    // Extended memory is the number times 1024 and heap the number divided by 1024. 2097151 * 1024
    // = 2147482624 still fits; one more gives 2^31 and stops at INT_MAX, while -2097152 hits
    // INT_MIN exactly. "-1" is calculated like any other number here and not kept as a marker.
    const struct { const char* text; std::int32_t extended; std::int32_t heap; } cases[] = {
        {"0", 0, 0},
        {"1", 1024, 0},
        {"2097151", 2147482624, 2047},
        {"2097152", INT_MAX, 2048},
        {"-2097152", INT_MIN, -2048},
        {"-2097153", INT_MIN, -2048},
        {"-1025", -1025 * 1024, -1},  // division toward zero
        {"-1", -1024, 0},
        {"2147483647", INT_MAX, 2097151},
        {"4294967295", INT_MAX, 4194303},  // past 32 bits: never wrapped to -1, "not collected"
        {"-4294967297", INT_MIN, -4194304},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.extended, CSessionWriter::ExtendedBytes(c.text)) << c.text;
        EXPECT_EQ(c.heap, CSessionWriter::HeapKb(c.text)) << c.text;
    }
    EXPECT_EQ(6, CSessionWriter::BufferSum({"1", "2", "3"}));
    EXPECT_EQ(INT_MAX, CSessionWriter::BufferSum({"2147483647", "1", "5"}));
    EXPECT_EQ(INT_MIN, CSessionWriter::BufferSum({"-2147483647", "-2", "-3"}));
    // The addends must be read in more than 32 bits: with 4294967295 wrapped to -1 the sum would
    // be 0.
    EXPECT_EQ(INT_MAX, CSessionWriter::BufferSum({"4294967295", "1"}));
}

// A number too large or too small for its field is stored at the field's limit, never wrapped:
// "4294967295" wrapped is -1, which the reader takes for "not collected". "-1" itself stays the
// marker in every field, an unsigned byte's 0xFF included.
TEST(SessionWriterFigures, NumberFieldsSaturateAtTheirWidth)
{
    using qel::reduction::FieldType;
    struct Kind {
        FieldType type;
        std::size_t width;
        std::int64_t low, high;
    } const kinds[] = {
        {FieldType::Int8, 1, -128, 127},
        {FieldType::UInt8, 1, 0, 255},
        {FieldType::Int16, 2, -32768, 32767},
        {FieldType::Int32, 4, INT_MIN, INT_MAX},
        {FieldType::Int64, 8, LLONG_MIN, LLONG_MAX},
    };
    // Values on and just past the limits of the widths, two beyond 64 bits on the positive side
    // and one on the negative, and texts with a leading blank, without digits or empty.
    const char* const texts[] = {"0", "-1", "7", "-7", "127", "128", "255", "256", "-129", "32768",
                                 "-32769", "2147483647", "2147483648", "4294967295", "-2147483649",
                                 "-4294967297", "9223372036854775807", "9223372036854775808",
                                 "-9223372036854775809", "99999999999999999999", " 42", "abc", ""};
    for (const Kind& k : kinds) {
        for (const char* text : texts) {
            // strtoll skips leading blanks, returns 0 where no number starts, and stops at
            // LLONG_MAX or LLONG_MIN on overflow, so the clamp below starts from a value that has
            // not wrapped.
            std::int64_t value = std::strtoll(text, nullptr, 10);  // the oracle: C's own reading
            // Without this exception the clamp to 0..255 would turn the marker into 0 for UInt8.
            // "-7" is not exempt and does become 0 there.
            if (value != -1)
                value = std::min(std::max(value, k.low), k.high);
            CRecordBuffer record(8);
            record.SetNumber({0, k.width, k.type}, text);
            const std::vector<unsigned char> bytes(record.Data(), record.Data() + 8);
            std::int64_t stored = Le(bytes, 0, k.width);
            // Le extends the sign, so a byte of 0xFF reads as -1; the mask brings it back to
            // 0..255.
            if (k.type == FieldType::UInt8)
                stored &= 0xFF;
            // In an unsigned byte the marker and a real 255 are the same 0xFF, so both texts
            // expect 255.
            const std::int64_t expected = k.type == FieldType::UInt8 && value == -1 ? 255 : value;
            EXPECT_EQ(expected, stored) << "width " << k.width << " text \"" << text << "\"";
        }
    }
}

TEST_F(SessionWriterTest, St2RecordHoldsDerivedFigures)
{
    St2Values v;
    v.stepTime = 1700000300;
    v.analysisTime = 1700000290;
    v.dwText = "4000";
    v.wpAll = "-1";
    v.bufferUsedSpace = {"100", "200"};
    v.rollUsed = "77";
    v.pagingUsed = "88";
    v.extendedAllocated = "4096";
    v.heapUsed = "10240";
    CSessionWriter::AppendSt2(P("I.st2").c_str(), v);
    CSessionWriter::AppendSt2(P("I.st2").c_str(), v);
    auto b = ReadAll(P("I.st2"));
    ASSERT_EQ(72u, b.size());
    // The derived fields are 100 + 200 = 300 for the buffers, 4096 * 1024 bytes of extended memory
    // and 10240 / 1024 = 10 for the heap. wpAll is copied, so its "-1" stays.
    const std::int64_t expect[] = {1700000300, 1700000290, 4000, -1, 300, 77, 88, 4096 * 1024, 10};
    // Base 36 is the second record, so the check also proves that the second call appended whole
    // and did not overwrite.
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ(expect[i], Le(b, 36 + 4 * i, 4)) << "field " << i;
}

TEST_F(SessionWriterTest, SamplesAppendAndMissingFieldsAreMinusOne)
{
    // A CPU line of a release without IDLE_TRUE and WAIT_TRUE.
    FieldSource cpu = Line({{"LOAD1_AVG", "1"}, {"LOAD5_AVG", "2"}, {"LOAD15_AVG", "3"},
                            {"INT_SEC", "4"}, {"SYSC_SEC", "5"}, {"CS_SEC", "6"},
                            {"USR_TOTAL", "7"}, {"SYS_TOTAL", "8"}, {"IDLE_TOTAL", "9"}});
    CSessionWriter::AppendSample(P("h.cpu").c_str(), qel::capture::tagCPU_SAMPLE, 60, 55, cpu);
    CSessionWriter::AppendSample(P("h.cpu").c_str(), qel::capture::tagCPU_SAMPLE, 120, 115, cpu);
    auto b = ReadAll(P("h.cpu"));
    ASSERT_EQ(104u, b.size());
    // The two times passed in come first, then the columns in layout order; the two columns the
    // line lacks end the record as -1.
    const std::int64_t first[] = {60, 55, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1, -1};
    for (std::size_t i = 0; i < 13; ++i)
        EXPECT_EQ(first[i], Le(b, 4 * i, 4)) << "field " << i;
    EXPECT_EQ(120, Le(b, 52, 4));

    // The names are in file order and firstValue is where they begin: 8 in the memory record, 4 in
    // the other two. Every size follows from that, such as 8 + 10 * 4 = 48 for memory.
    const struct { const qel::capture::SampleLayout* layout; const char* name; std::size_t size;
                   std::vector<std::string> names; std::size_t firstValue; } cases[] = {
        {&qel::capture::tagMEM_SAMPLE, "d.mem", 48,
         {"IN_PG_SEC", "OUT_PG_SEC", "IN_KB_SEC", "OUT_KB_SEC", "FREE_MEM", "PHYS_MEM",
          "SWAP_CONF", "SWAP_FREE", "SWAP_SIZE", "SWAP_MAX"}, 8},
        {&qel::capture::tagSPG_SAMPLE, "d.spg", 48,
         {"AVGPROCUTL", "AVGSYSPGRT", "AVGZUHCUTL", "PG_IN", "PG_OUT", "PG_IN_PRV", "PG_OT_PRV",
          "PG_TO_EXST", "PG_FR_EXST", "PG_IN_BLCK", "PG_IN_BNUM"}, 4},
        {&qel::capture::tagSTR_SAMPLE, "d.str", 24,
         {"INTRVALSEC", "HIGH_UIC_C", "X_MIG_AGE", "C_FRM_AVAL", "X_FRM_AVAL"}, 4},
    };
    for (const auto& c : cases) {
        std::map<std::string, std::string> values;
        // Each column gets its own number, so two swapped columns cannot pass.
        for (std::size_t i = 0; i < c.names.size(); ++i)
            values[c.names[i]] = std::to_string(100 + i);
        CSessionWriter::AppendSample(P(c.name).c_str(), *c.layout, 999, 0, Line(values));
        auto s = ReadAll(P(c.name));
        ASSERT_EQ(c.size, s.size()) << c.name;
        EXPECT_EQ(999, Le(s, 0, 4));
        for (std::size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(static_cast<std::int64_t>(100 + i), Le(s, c.firstValue + 4 * i, 4))
                << c.name << " " << c.names[i];
    }
}

TEST_F(SessionWriterTest, AFragmentLeftByAFailedCutIsCutBeforeTheNextAppend)
{
    // Two whole records, then the start of a third that an earlier cut-back could not remove.
    const FieldSource values = Line({{"ACCOUNT", "USER01"}, {"LOAD1_AVG", "3"}});
    // Two lines for a single AppendStatRecords call; the sample and ST2 writers take one record
    // per call and are called twice below.
    const std::vector<FieldSource> read(2, values);
    St2Values st2;
    st2.stepTime = 42;
    const struct Case {
        const char* file;
        std::size_t recordSize;
        std::function<void(const char* path)> append;  // appends two records
    } cases[] = {
        {"f.rec", 215, [&](const char* p) { CSessionWriter::AppendStatRecords(p, read); }},
        {"f.cpu", 52,
         [&](const char* p) {
             CSessionWriter::AppendSample(p, qel::capture::tagCPU_SAMPLE, 60, 0, values);
             CSessionWriter::AppendSample(p, qel::capture::tagCPU_SAMPLE, 120, 0, values);
         }},
        {"f.st2", 36,
         [&](const char* p) {
             CSessionWriter::AppendSt2(p, st2);
             CSessionWriter::AppendSt2(p, st2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        c.append(P(c.file).c_str());
        auto before = ReadAll(P(c.file));
        ASSERT_EQ(2 * c.recordSize, before.size());
        {
            // SeekToEnd is needed because a newly opened file stands at position 0, where the
            // write would damage the first record. The block closes the file before the writer
            // opens it again.
            CFile f(P(c.file).c_str(), CSessionWriter::kAppendMode);
            f.SeekToEnd();
            // 17 bytes are less than any of the three record sizes, so the length is no longer a
            // multiple. For f.st2 it is 72 + 17 = 89, and cutting back to whole records gives 72.
            f.Write("FRAGMENT-OF-A-REC", 17);
        }
        c.append(P(c.file).c_str());
        auto after = ReadAll(P(c.file));
        ASSERT_EQ(4 * c.recordSize, after.size()) << "the fragment was kept";
        // The new records stand where whole records end, equal to the first two.
        EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin() + 2 * c.recordSize));
    }
}

TEST_F(SessionWriterTest, WorkProcessAndProfileFilesAreRewritten)
{
    std::vector<FieldSource> two = {
        Line({{"WP_NO", "0"}, {"WP_TYP", "DIA"}, {"WP_PID", "12345678"}, {"WP_STATUS", "waiting"},
              {"WP_CPU", "00:01:02"}}),
        Line({{"WP_NO", "1"}, {"WP_TYP", "UPD"}, {"WP_PID", "99"}, {"WP_STATUS", "running"},
              {"WP_CPU", ""}}),
    };
    EXPECT_EQ(2u, CSessionWriter::WriteWorkProcesses(P("I.wp").c_str(), two));
    // One record after two: if the file were appended to or not truncated, it would be longer than
    // the 28 bytes expected below.
    EXPECT_EQ(1u, CSessionWriter::WriteWorkProcesses(P("I.wp").c_str(), {two[1]}));
    auto b = ReadAll(P("I.wp"));
    ASSERT_EQ(28u, b.size());
    EXPECT_EQ(1, Le(b, 0, 2));
    EXPECT_EQ("UPD", Raw(b, 2, 3));
    EXPECT_EQ("99", Text(b, 5, 8));
    EXPECT_EQ("running", Raw(b, 13, 7));
    // The last field, empty in this line, is zero bytes and not the "-1" text, which stands for a
    // field that was not returned.
    EXPECT_TRUE(AllZero(b, 20, 8));

    CSessionWriter::WriteProfileParameters(P("I.pfl").c_str(), {{"a", "1"}, {"b/c", "x y"}, {"z", "9"}});
    CSessionWriter::WriteProfileParameters(P("I.pfl").c_str(), {{"rdisp/wp_no_dia", "10"}});
    auto t = ReadAll(P("I.pfl"));
    // Only the second call's parameter is left. Lines end in a carriage return and line feed, and
    // the file is compared as bytes, so both characters count.
    EXPECT_EQ("rdisp/wp_no_dia = 10\r\n", std::string(t.begin(), t.end()));
}

TEST_F(SessionWriterTest, TimeZoneFileMembersInOrder)
{
    TIME_ZONE_INFORMATION tzi{};
    tzi.Bias = -60;
    const char* std_name = "W. Europe Standard Time";
    // Widens the name to 16-bit characters; the zero-initialized structure supplies the
    // terminator. On file each character takes two bytes, hence 'W' at 8, 0 at 9 and '.' at 10.
    for (int i = 0; std_name[i]; ++i)
        tzi.StandardName[i] = static_cast<WCHAR>(std_name[i]);
    tzi.StandardDate.wMonth = 10;
    tzi.StandardDate.wDay = 5;
    tzi.StandardDate.wHour = 3;
    tzi.StandardBias = 0;
    tzi.DaylightName[0] = 'D';
    tzi.DaylightDate.wMonth = 3;
    tzi.DaylightBias = -60;
    struct tm utc{};
    // Not a real date (day 7 of the year is not in June): the members differ from one another so
    // that a wrong order shows.
    utc.tm_sec = 1; utc.tm_min = 2; utc.tm_hour = 3; utc.tm_mday = 4; utc.tm_mon = 5;
    utc.tm_year = 126; utc.tm_wday = 6; utc.tm_yday = 7; utc.tm_isdst = 0;
    struct tm local = utc;
    local.tm_hour = 4;
    local.tm_isdst = 1;
    CSessionWriter::WriteTimeZoneCtl(P("timezone.ctl").c_str(), 2, tzi, utc, local);
    auto b = ReadAll(P("timezone.ctl"));
    ASSERT_EQ(248u, b.size());
    EXPECT_EQ(2, Le(b, 0, 4));
    EXPECT_EQ(-60, Le(b, 4, 4));
    EXPECT_EQ('W', b[8]);
    EXPECT_EQ(0, b[9]);
    EXPECT_EQ('.', b[10]);
    EXPECT_EQ(0, Le(b, 72, 2));   // wYear
    EXPECT_EQ(10, Le(b, 74, 2));  // wMonth
    EXPECT_EQ(5, Le(b, 78, 2));   // wDay
    EXPECT_EQ(3, Le(b, 80, 2));   // wHour
    EXPECT_EQ('D', b[92]);
    EXPECT_EQ(3, Le(b, 158, 2));
    EXPECT_EQ(-60, Le(b, 172, 4));
    const std::int64_t u[] = {1, 2, 3, 4, 5, 126, 6, 7, 0};
    const std::int64_t l[] = {1, 2, 4, 4, 5, 126, 6, 7, 1};
    // The zone structure takes 172 bytes from offset 4, so the UTC time starts at 176 and the
    // local time 36 bytes later at 212, nine 4-byte members each.
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(u[i], Le(b, 176 + 4 * i, 4));
        EXPECT_EQ(l[i], Le(b, 212 + 4 * i, 4));
    }
}

TEST_F(SessionWriterTest, TimeZoneFileFromThePlatform)
{
    CSessionWriter::WriteTimeZoneCtl(P("timezone.ctl").c_str());
    auto b = ReadAll(P("timezone.ctl"));
    ASSERT_EQ(248u, b.size());
    EXPECT_GE(Le(b, 0, 4), 0);
    // 0 to 2 are the unknown, standard and daylight results of GetTimeZoneInformation; its failure
    // value has all bits set and would read as -1.
    EXPECT_LE(Le(b, 0, 4), 2);
    EXPECT_GE(Le(b, 176 + 20, 4), 126);  // years since 1900, this year or later
}

TEST_F(SessionWriterTest, OpenFailureRaisesFileException)
{
    bool thrown = false;
    try {
        // The subdirectory does not exist, and creating a file does not create its directory, so
        // the open itself fails.
        CSessionWriter::AppendSt2((dir + "missing\\x.st2").c_str(), St2Values{});
    } catch (CFileException* e) {
        // MFC throws a pointer that the catcher must release with Delete, so the test catches by
        // hand and keeps a flag; EXPECT_THROW would leave the object behind.
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
}

}  // namespace

}  // namespace session_writer_test
