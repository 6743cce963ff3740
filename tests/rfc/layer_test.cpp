// The RFC access layer: CStringRfc, CRfcException, the result records and the CBaseRfc facade,
// the facade against the simulated SAP system. Runs natively and under Wine.
#include "CBaseRfc.h"
#include "CExtendedRfc.h"
#include "RfcStructureInstaller.h"
#include "CRfcException.h"
#include "CStringRfc.h"
#include "RfcRecords.h"
#include "FmRequestClasses.h"
#include "FmSimSuite.h"
#include "SapSimSuite.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <atomic>
#include <vector>
#include <cstdlib>
#include <cstring>
#include <string>

namespace layer_test {

using namespace std::chrono;

namespace {

// Passes the length explicitly, so a text with an embedded zero byte is compared whole rather than
// cut at the first one. The cast result must be a char pointer, so this needs a build in which
// LPCTSTR is not wide.
std::string S(const CString& s) { return std::string(static_cast<LPCTSTR>(s), s.GetLength()); }

// Runs f and returns the CRfcException it raised (message, group, key), or "none".
template <typename F>
std::string Raised(F f, int* group = nullptr, std::string* key = nullptr) {
    // MFC exceptions travel as pointers, so each handler must call Delete, and the fields are
    // copied out before that. The derived class is caught first, as the CException handler would
    // otherwise take it. When f raises nothing, or raises another CException, group and key keep
    // the values the caller gave them.
    try {
        f();
    } catch (CRfcException* e) {
        std::string m = S(e->m_message);
        if (group) *group = e->m_group;
        if (key) *key = S(e->m_key);
        e->Delete();
        return m;
    } catch (CException* e) {
        e->Delete();
        return "other CException";
    }
    return "none";
}

TEST(CStringRfcTest, ConversionsThroughTheClass) {
    CStringRfc s;
    // Blanks on both sides are trimmed, but a field of nothing but blanks becomes a single blank,
    // not an empty text. The attribute tests further down rely on that difference.
    s.SetFromChar("  AB  ", 6);
    EXPECT_EQ(S(s), "AB");
    s.SetFromChar("    ", 4);
    EXPECT_EQ(S(s), " ");
    // The nibbles are the digits 0 0 0 5 0 and the sign D for minus. With two decimals that is 50
    // hundredths below zero, written without a zero before the point.
    const uint8_t bcd[] = {0x00, 0x05, 0x0D};
    s.SetFromBcd(bcd, 3, 2);
    EXPECT_EQ(S(s), "-.50");
    const uint8_t bytes[] = {0x0A, 0xFF};
    s.SetFromByte(bytes, 2);
    EXPECT_EQ(S(s), "0AFF");
    // A float is written with six decimals, so 0.5 gains five trailing zeros.
    double d = 0.5;
    s.SetFromFloat(&d);
    EXPECT_EQ(S(s), "0.500000");
    int16_t i2 = -2;
    s.SetFromInt2(&i2);
    EXPECT_EQ(S(s), "-2");

    CStringRfc minus("-1");
    // The hash marks show which bytes a store really wrote. Character storage pads with blanks on
    // the right, while numeric text storage pads with zeros on the left and treats the minus as
    // just another character, hence "00-1".
    char field[5] = "####";
    minus.StoreAsChar(field, 4);
    EXPECT_EQ(std::string(field, 4), "-1  ");
    minus.StoreAsNum(field, 4);
    EXPECT_EQ(std::string(field, 4), "00-1");
    int32_t i = 0;
    minus.StoreAsInt(&i);
    EXPECT_EQ(i, -1);
    uint8_t packed[3];
    // Three packed bytes hold five digits and a sign. With two decimals -12.3 becomes 01230 and D,
    // so the bytes are 01 23 0D.
    CStringRfc("-12.3").StoreAsBcd(packed, 3, 2);
    EXPECT_EQ(packed[0], 0x01);
    EXPECT_EQ(packed[2], 0x0D);
    uint8_t i1 = 0;
    // One byte keeps only the low eight bits: 300 - 256 = 44. The overflow is not reported.
    CStringRfc("300").StoreAsInt1(&i1);
    EXPECT_EQ(i1, 44);
    char date[9] = "########";
    // An empty text still overwrites the whole date field, with eight blanks, so no earlier
    // content stays behind.
    CStringRfc().StoreAsDate(date);
    EXPECT_EQ(std::string(date, 8), "        ");
    CString hex;
    s.BytesToHex(hex, bytes, 2);
    EXPECT_EQ(S(hex), "0AFF");
    EXPECT_EQ(S(minus), "-1") << "storing leaves the text alone";
}

TEST(CRfcExceptionTest, Messages) {
    // The key has no terminator, so the constructor has to bound its read by the size of the
    // field. Blanks alone reduce to an empty key here, unlike CStringRfc, which keeps one.
    RFC_ERROR_INFO_EX e{};
    e.group = 103;
    std::memset(e.key, ' ', sizeof e.key); // no terminator, only blanks
    std::memset(e.message, 'm', sizeof e.message);
    CRfcException full(e);
    EXPECT_EQ(full.m_group, 103);
    EXPECT_EQ(S(full.m_key), "");
    // The limit of 511 characters includes the prefix. "RFC Exception: " takes 15 of them, which
    // leaves 496 for the partner's text.
    EXPECT_EQ(full.m_message.GetLength(), 511);
    EXPECT_EQ(S(full.m_message).substr(0, 15), "RFC Exception: ");

    // The copy leaves the old blanks in place behind the new terminator, so the key must end at
    // the terminator and not at the end of the field. The blanks after the message text are
    // trimmed as well.
    std::strcpy(e.key, "RFC_ERROR_LOGON_FAILURE");
    std::strcpy(e.message, "Name or password is incorrect   ");
    CRfcException logon(e);
    EXPECT_EQ(S(logon.m_key), "RFC_ERROR_LOGON_FAILURE");
    EXPECT_EQ(S(logon.m_message), "RFC Exception: Name or password is incorrect");

    // An exception built from plain text has no RFC error group or key of its own. It gets group 0
    // and a fixed key, which is how callers can tell it from an error the RFC library reported.
    CRfcException text("processing canceled.");
    EXPECT_EQ(text.m_group, 0);
    EXPECT_EQ(S(text.m_key), "RFC_EXCEPTION_MESSAGE");
    EXPECT_EQ(S(text.m_message), "RFC Exception: processing canceled.");
    EXPECT_EQ(CRfcException(std::string(600, 'x').c_str()).m_message.GetLength(), 511);
    // The class needs MFC runtime class information of its own; without it the name reported here
    // would be that of a base class.
    EXPECT_TRUE(text.IsKindOf(RUNTIME_CLASS(CException)));
    EXPECT_STREQ(text.GetRuntimeClass()->m_lpszClassName, "CRfcException");

    CString out;
    // GetExceptionMessage gives its fallback text for a CRfcException although m_message is
    // filled, so a handler that wants the RFC text must read the member. A CFileException does
    // supply its own text through the same helper.
    EXPECT_EQ(S(GetExceptionMessage(&text, out)), "CException: no error message text available.");
    CFileException file(CFileException::fileNotFound, -1, "x.dat");
    GetExceptionMessage(&file, out);
    EXPECT_NE(S(out), "CException: no error message text available.");
}

TEST(RecordsTest, CountsNamesAndReset) {
    // The expected numbers are literals on purpose: adding or dropping a member in one of these
    // records fails here until the number is changed with it.
    struct Case {
        const char* record;
        int count, expected;
    } counts[] = {
        {"ConnectFields", ConnectFields::kCount, 28},
        {"RfcAttributesRecord", RfcAttributesRecord::kCount, 19},
        {"DbDbsysReleaseParams", DbDbsysReleaseParams::kCount, 2},
        {"GetCpuAllParams", GetCpuAllParams::kCount, 12},
        {"GetMemAllParams", GetMemAllParams::kCount, 11},
        {"GetParameterParams", GetParameterParams::kCount, 19},
        {"RfcGetSapSystemParametersParams", RfcGetSapSystemParametersParams::kCount, 5},
        {"RfcSystemInfoParams", RfcSystemInfoParams::kCount, 23},
        {"SaptuneGetStorageInfosParams", SaptuneGetStorageInfosParams::kCount, 24},
        {"SapwlStatrecReadFileParams", SapwlStatrecReadFileParams::kCount, 23},
        {"SapwlStatrecReadFileV2TableRecordsRow", SapwlStatrecReadFileV2TableRecordsRow::kCount, 7},
        {"ThSapRelParams", ThSapRelParams::kCount, 6},
        {"ThlinesRow", ThlinesRow::kCount, 1},
        {"ThServerListParams", ThServerListParams::kCount, 1},
        {"ThWpInfoParams", ThWpInfoParams::kCount, 2},
    };
    for (const auto& c : counts) EXPECT_EQ(c.count, c.expected) << c.record;

    // A freshly constructed facade already holds the reset values. Some members start as "-1" and
    // others as an empty text, even within one record: in m_GetCpuAllParams ACTIVEFLAG is "-1" and
    // OP_SYSTEM is empty.
    CBaseRfc rfc;
    struct Value {
        CStringRfc* member;
        const char* text;
    } values[] = {
        {&rfc.m_GetCpuAllParams.m_ACTIVEFLAG, "-1"},   {&rfc.m_GetCpuAllParams.m_NORMCOLLINT, "-1"},
        {&rfc.m_GetCpuAllParams.m_F_CPU_ALL_READ, ""}, {&rfc.m_GetCpuAllParams.m_LASTCOLLWRT, ""},
        {&rfc.m_GetCpuAllParams.m_OP_SYSTEM, ""},      {&rfc.m_GetParameterParams.m_FP_TRACELEVEL, "-1"},
        {&rfc.m_GetParameterParams.m_FP_COLLSINCE, ""}, {&rfc.m_SapwlStatrecReadFileParams.m_PROBLEMS, "-1"},
        {&rfc.m_SapwlStatrecReadFileParams.m_EOF_REACHED, ""}, {&rfc.m_RfcSystemInfoParams.m_RFCSAPRL, ""},
        {&rfc.m_SaptuneGetStorageInfosParams.m_OP_SYS, ""}, {&rfc.m_SaptuneGetStorageInfosParams.m_WP_ALL, "-1"},
        {&rfc.m_ConnectFields.m_ASHOST, ""},
    };
    for (const auto& v : values) EXPECT_EQ(S(*v.member), v.text);
    // Find takes the name without the m_ prefix and returns the address of the live member, so a
    // write through it changes the record. An unknown name gives a null pointer, which the caller
    // has to test for.
    EXPECT_EQ(rfc.m_GetParameterParams.Find("FP_LASTCOLLWRT"), &rfc.m_GetParameterParams.m_FP_LASTCOLLWRT);
    EXPECT_EQ(rfc.m_GetParameterParams.Find("NOPE"), nullptr);
    // Member counts from 0, so index 13 is the fourteenth field.
    EXPECT_EQ(rfc.m_ConnectFields.Member(13), &rfc.m_ConnectFields.m_ASHOST);
}

TEST(RecordsTest, TheWholeTable) {
    int records = 0, members = 0, resets = 0;
// Including the .def file below turns each record entry into these statements, right inside this
// function. A record added to the table is therefore counted without touching the test, except for
// the expected totals.
#define RFC_RECORD(r) \
    ++records; \
    members += r::kCount; \
    for (int i = 0; i < r::kCount; ++i) resets += r::kMembers[i].reset ? 1 : 0;
// Member and end entries expand to nothing, since kCount and kMembers already hold what is summed.
#define RFC_MEMBER(m, reset)
#define RFC_RECORD_END(r)
#include "RfcRecords.def"
#undef RFC_RECORD
#undef RFC_MEMBER
#undef RFC_RECORD_END
    // The totals cover the whole table: 846 of the 1501 members carry the reset flag, which leaves
    // 655 without it. A change to any entry's flag, or to the number of members, has to be matched
    // here.
    EXPECT_EQ(records, 70);
    EXPECT_EQ(members, 1501);
    EXPECT_EQ(resets, 846);

    CBaseRfc rfc;
    // These two records are uniform, so a loop over all members is enough. The records listed
    // after them mix both defaults and are checked by member: in one row MODCNT starts as "-1"
    // while SEQCNT starts empty.
    for (int i = 0; i < GetCpuAllRow::kCount; ++i) EXPECT_EQ(S(*rfc.m_GetCpuAllRow.Member(i)), "-1") << i;
    for (int i = 0; i < RfcSystemInfoParams::kCount; ++i) EXPECT_EQ(S(*rfc.m_RfcSystemInfoParams.Member(i)), "") << i;
    struct Value {
        CStringRfc* member;
        const char* text;
    } values[] = {
        {&rfc.m_SapwlStatrecReadFileV2TableRecordsRow.m_SEQCNT, ""},
        {&rfc.m_SapwlStatrecReadFileV2TableRecordsRow.m_TABTIME, ""},
        {&rfc.m_SapwlStatrecReadFileV2TableRecordsRow.m_MODCNT, "-1"},
        {&rfc.m_SapwlStatrecReadFileV2SpoolPrintRecordsRow.m_RESPTI, ""},
        {&rfc.m_PflGetServerParamValuesSubstSrvParamTblRow.m_STATUS, "-1"},
        {&rfc.m_PflGetServerParamValuesUsubstSrvParamTblRow.m_STATUS, "-1"},
        {&rfc.m_PflGetServerParamValuesSubstSrvParamTblRow.m_PARAM_NAME, ""},
        {&rfc.m_GetDiskSingleRow.m_DISKNAME, "-1"},
        {&rfc.m_GetFsysSingleRow.m_FSYSNAME, ""},
        {&rfc.m_GetTopSingleRow.m_CPU_TIME, ""},
        {&rfc.m_SapwlStatrecReadFileV2NormalRecordsRow.m_RESPTI, "-1"},
        {&rfc.m_SapwlStatrecReadFileV2NormalRecordsRow.m_TRANSID, ""},
        {&rfc.m_SapwlStatrecReadFileV2BtcStepRecordsRow.m_RECNO, "-1"},
        {&rfc.m_SaptuneGetSummaryStatisticParams.m_TOTAL_ROWS_SEQUENTIAL, "-1"},
        {&rfc.m_SaptuneGetSummaryStatisticParams.m_RFC_ERROR, ""},
        {&rfc.m_SaptuneGetSummaryStatisticTableStatisticRow.m_UNUSED, "-1"},
        {&rfc.m_SaptuneGetSummaryStatisticBufferStatisticRow.m_HITRATIO, ""},
        {&rfc.m_ThServerListRow.m_HOSTADR, "-1"},
        {&rfc.m_ThServerListRow.m_NAME, ""},
        {&rfc.m_ThWpInfoRow.m_WP_INDEX, "-1"},
        {&rfc.m_DbOraMainListParams.m_DBORA_GLOBAL_BUFSIZE, ""},
    };
    for (const auto& v : values) EXPECT_EQ(S(*v.member), v.text);
    EXPECT_EQ(rfc.m_DbOraMainListRow.Find("DB_NAME"), rfc.m_DbOraMainListRow.Member(38)) << "DB_NAME is the 39th member";
}

TEST(StructureInstallerTest, OnceForManyThreads) {
    static const RFC_TYPE_ELEMENT elements[] = {{"A", RFCTYPE_CHAR, 4, 0, 0}, {"B", RFCTYPE_INT, 4, 0, 0}};
    // All threads pass the address of this one handle, which starts at zero. Whichever thread
    // installs first has to publish the handle to the others without a data race.
    static RFC_TYPEHANDLE handle = 0;
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int i = 0; i < 16; ++i)
        threads.emplace_back([&] {
            // The workers only count failures in an atomic; the assertion is made on the main
            // thread after all of them have been joined.
            if (RfcStructureInstaller::Install("ONCELINE", elements, 2, &handle) != RFC_OK) ++failures;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);
    // Installed structures get handles from 1000 up, well clear of the small numbers that stand
    // for built-in field types.
    EXPECT_GE(handle, 1000u);
    // Installing the same name again succeeds and leaves the handle as it was, so callers may
    // install before each use without tracking whether it has been done.
    RFC_TYPEHANDLE kept = handle;
    EXPECT_EQ(RfcStructureInstaller::Install("ONCELINE", elements, 2, &handle), RFC_OK);
    EXPECT_EQ(handle, kept);
}

TEST(FacadeOfflineTest, ConnectStringFromTheFields) {
    CBaseRfc rfc;
    // The fields are set in a different order from the one expected in the string, because the
    // output follows the record and not the assignments. Unset fields are left out. Router, host
    // and domain are joined into one value: "R", then "H", then "." and "D" give ASHOST=RH.D. Each
    // pair ends in a blank, the last one too.
    rfc.m_ConnectFields.m_ASHOST = "H";
    rfc.m_ConnectFields.m_SYSNR = "00";
    rfc.m_ConnectFields.m_CLIENT = "100";
    rfc.m_ConnectFields.m_USER = "U";
    rfc.m_ConnectFields.m_LANG = "EN";
    rfc.m_ConnectFields.m_Domain = "D";
    rfc.m_ConnectFields.m_SapRouter = "R";
    rfc.BuildConnectString();
    EXPECT_EQ(S(rfc.m_connectString), "CLIENT=100 USER=U LANG=EN ASHOST=RH.D SYSNR=00 ");
    // A value that contains a blank is put in quotes, or the string would split inside the
    // password. Building again replaces the earlier string rather than adding to it.
    rfc.m_ConnectFields.m_PASSWD = "pw d";
    rfc.BuildConnectString();
    EXPECT_EQ(S(rfc.m_connectString), "CLIENT=100 USER=U PASSWD=\"pw d\" LANG=EN ASHOST=RH.D SYSNR=00 ");
}

TEST(FacadeOfflineTest, HelpersAndTheirFailures) {
    CBaseRfc rfc;
    // Both calls change the string in place, so a caller that still needs the readable form has to
    // unscramble it again.
    CString pw = "secret";
    rfc.ScramblePassword(pw);
    EXPECT_NE(S(pw), "secret");
    rfc.UnscramblePassword(pw);
    EXPECT_EQ(S(pw), "secret");
    unsigned type = 0;
    // Not every type letter is mapped: 'c' raises, while 's' is accepted and yields type 9.
    EXPECT_EQ(Raised([&] { rfc.AbapTypeToRfcType('c', &type); }), "RFC Exception: Invalid Data Type Parameter.");
    EXPECT_EQ(Raised([&] { rfc.AbapTypeToRfcType('s', &type); }), "none");
    EXPECT_EQ(type, 9u);
    unsigned length = 3;
    // RfcTypeLength and CheckRfcType reject an unknown type number with the same text, shown here
    // with 5 and 11.
    EXPECT_EQ(Raised([&] { rfc.RfcTypeLength(5, &length); }), "RFC Exception: Invalid ABAP Data Type.");
    EXPECT_EQ(Raised([&] { rfc.CheckRfcType(11); }), "RFC Exception: Invalid ABAP Data Type.");
    int y, mo, d, h, mi, s;
    EXPECT_EQ(Raised([&] { rfc.ParseSapDateTime("", &y, &mo, &d, &h, &mi, &s); }), "RFC Exception: no SAP collector data");
    // Month names are matched with their case: "jan" is not recognised, leaves the month at 0 and
    // raises. The empty text has a message of its own, which tells missing collector data from
    // malformed data.
    EXPECT_EQ(Raised([&] { rfc.ParseSapDateTime("Mon jan 1 1:1:1 2000", &y, &mo, &d, &h, &mi, &s); }),
              "RFC Exception: invalid month: 0");
    // "Okt", the German spelling, is read as month 10. The three results are packed into one
    // number for the check: 2002 * 10000 + 10 * 100 + 14 = 20021014.
    rfc.ParseSapDateTime("Mon Okt 14 12:34:56 2002", &y, &mo, &d, &h, &mi, &s);
    EXPECT_EQ(y * 10000 + mo * 100 + d, 20021014);
    // Cancelled: the parser returns quietly, the host clock raises.
    SetEvent(rfc.m_hCancel);
    // The value 77 is a marker. It survives the cancelled call, which shows that the outputs are
    // left alone, so a caller that sees no exception must check for a cancel itself before using
    // them.
    y = 77;
    EXPECT_EQ(Raised([&] { rfc.ParseSapDateTime("junk", &y, &mo, &d, &h, &mi, &s); }), "none");
    EXPECT_EQ(y, 77);
    EXPECT_EQ(Raised([&] { rfc.GetHostClock(); }), "RFC Exception: processing canceled.");
}

TEST(FacadeOfflineTest, CloseWithoutAConnectionReturnsAtOnce) {
    CBaseRfc rfc;
    auto start = steady_clock::now();
    // With nothing open, Close must neither raise nor sit out a wait, so cleanup code may call it
    // without checking the state first.
    EXPECT_EQ(Raised([&] { rfc.Close(); }), "none");
    EXPECT_LT(duration_cast<milliseconds>(steady_clock::now() - start).count(), 1000);
    rfc.m_ConnectFields.m_ASHOST = "127.0.0.1";
    rfc.m_ConnectFields.m_SYSNR = "99"; // port 3399: nobody listens
    EXPECT_NE(Raised([&] { rfc.Open(); }), "none");
    start = steady_clock::now();
    EXPECT_EQ(Raised([&] { rfc.Close(); }), "none") << "closing after a failed open";
    EXPECT_LT(duration_cast<milliseconds>(steady_clock::now() - start).count(), 1000);
}

class FacadeTest : public qeltest::FmSimSuite<FacadeTest> {
public:
    static constexpr const char* kLandscape = "basic.txt";

protected:
    // Each test starts from a known simulator state, since faults and a frozen clock set by an
    // earlier test would otherwise carry over. Without a simulator it returns before sim_ is used.
    void SetUp() override {
        SapSimSuite::SetUp();
        if (NoSim()) return;
        sim_->Control("clear");
        sim_->Control("realtime");
#ifdef _WIN32
        _putenv_s("QEL_RFC_TIMEOUT_MS", "5000");
#else
        // The time-out is set again for each test, because one test below raises it to 30000 and
        // the environment outlives the fixture object.
        setenv("QEL_RFC_TIMEOUT_MS", "5000", 1);
#endif
    }
    static void Logon(CBaseRfc& rfc, const char* host = "qasapp", const char* password = "secret") {
        SetLogon(rfc, host, password);
    }
};

TEST_F(FacadeTest, OpenAttributesReleasePingClose) {
    CBaseRfc rfc;
    Logon(rfc);
    rfc.Open();
    // A wait of zero milliseconds only polls the event, so the check cannot block the test.
    EXPECT_EQ(WaitForSingleObject(rfc.m_hConnected, 0), WAIT_OBJECT_0);
    rfc.GetAttributes();
    EXPECT_EQ(S(rfc.m_RfcAttributesRecord.m_SYSID), "QAS");
    EXPECT_EQ(S(rfc.m_RfcAttributesRecord.m_PARTNER_HOST), "qasapp");
    EXPECT_EQ(S(rfc.m_RfcAttributesRecord.m_SYSTNR), "00");
    EXPECT_EQ(S(rfc.m_RfcAttributesRecord.m_PARTNER_REL), "46C");
    EXPECT_EQ(S(rfc.m_RfcAttributesRecord.m_KERNEL_REL), "46D");
    EXPECT_EQ(S(rfc.m_RfcAttributesRecord.m_TRACE), " ") << "an empty one-character attribute reads as a blank";
    EXPECT_EQ(S(rfc.m_RfcAttributesRecord.m_DEST), " ");
    rfc.VerifyRelease();
    EXPECT_EQ(S(rfc.m_release), "46C");
    // The simulator answers "OK " and a number. The check below skips those three characters, adds
    // the two pings made here and compares the whole reply. Counting from the value before keeps
    // the test independent of earlier calls.
    std::string before = sim_->Control("calls RFC_PING");
    rfc.RfcPing();
    // Request objects are looked up by class name, and the suffix names the release where the
    // class's range begins: a 46C system is pinged through the _30D class. The object is made at
    // the first call and reused afterwards.
    CRfcRequest* first = rfc.RequestObject("CRfcPing_30D");
    rfc.RfcPing();
    EXPECT_EQ(sim_->Control("calls RFC_PING"), "OK " + std::to_string(std::atoi(before.c_str() + 3) + 2));
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(rfc.RequestObject("CRfcPing_30D"), first) << "one request object, kept";
    // Close both zeroes the handle and clears the connected event, so code that watches either one
    // sees the connection end.
    rfc.Close();
    EXPECT_EQ(rfc.m_hRfc, 0u);
    EXPECT_EQ(WaitForSingleObject(rfc.m_hConnected, 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

TEST_F(FacadeTest, HostClockComesFromTheCollectorsLastWrite) {
    CBaseRfc rfc;
    Logon(rfc);
    rfc.Open();
    // qasapp's clock runs 90 seconds ahead of the simulator's.
    ASSERT_EQ(sim_->Control("freeze 20020114123326"), "OK");
    // The simulator stands at 12:33:26; with the 90 seconds of this host added, the collector's
    // last write reads 12:34:56. The host clock is taken from that text, not from the machine
    // running the test.
    CTime clock = rfc.GetHostClock();
    EXPECT_EQ(S(rfc.m_GetParameterParams.m_LOCAL_REMOTE), "LOCAL");
    EXPECT_EQ(S(rfc.m_GetParameterParams.m_FP_LASTCOLLWRT), "Mon Jan 14 12:34:56 2002");
    EXPECT_EQ(clock.GetYear(), 2002);
    EXPECT_EQ(clock.GetMonth(), 1);
    EXPECT_EQ(clock.GetDay(), 14);
    EXPECT_EQ(clock.GetHour(), 12);
    EXPECT_EQ(clock.GetMinute(), 34);
    EXPECT_EQ(clock.GetSecond(), 56);
    // A collector whose clock says 1970 is not believed.
    ASSERT_EQ(sim_->Control("freeze 19700114123326"), "OK");
    // The 90 seconds do not leave 1970, so the year check rejects the time and no clock value is
    // returned.
    EXPECT_EQ(Raised([&] { rfc.GetHostClock(); }), "RFC Exception: invalid year: 1970");
}

TEST_F(FacadeTest, BadPasswordRaisesGroup103) {
    CBaseRfc rfc;
    Logon(rfc, "qasapp", "wrong");
    int group = 0;
    std::string key;
    EXPECT_EQ(Raised([&] { rfc.Open(); }, &group, &key), "RFC Exception: Name or password is incorrect. Please re-enter");
    EXPECT_EQ(group, 103);
    EXPECT_EQ(key, "RFC_ERROR_LOGON_FAILURE");
    // Only the password is changed before the second try. A refused logon must therefore leave
    // neither a handle nor an error state that would block the next Open.
    rfc.m_ConnectFields.m_PASSWD = "secret";
    EXPECT_EQ(Raised([&] { rfc.Open(); }), "none") << "the next try after a failed open works";
}

TEST_F(FacadeTest, OpenOnAnOpenConnectionRaisesAndKeepsIt) {
    CBaseRfc rfc;
    Logon(rfc);
    rfc.Open();
    // The handle is remembered to show that the refused second Open neither replaces nor closes
    // the live connection; the ping then proves it still works.
    RFC_HANDLE h = rfc.m_hRfc;
    EXPECT_EQ(Raised([&] { rfc.Open(); }), "RFC Exception: an RFC connection is already open");
    EXPECT_EQ(rfc.m_hRfc, h);
    EXPECT_EQ(Raised([&] { rfc.RfcPing(); }), "none");
}

TEST_F(FacadeTest, CancelSetBeforeACallRaisesProcessingCanceled) {
    CBaseRfc rfc;
    Logon(rfc);
    rfc.Open();
    rfc.GetAttributes();
    std::string before = sim_->Control("calls RFC_PING");
    // The event is set once and must stay set through all the operations below. An operation that
    // cleared it would let the next one run.
    SetEvent(rfc.m_hCancel);
    struct Op {
        const char* name;
        std::function<void()> run;
    } ops[] = {
        {"Open", [&] { rfc.Open(); }},
        {"GetAttributes", [&] { rfc.GetAttributes(); }},
        {"VerifyRelease", [&] { rfc.VerifyRelease(); }},
        {"RfcPing", [&] { rfc.RfcPing(); }},
        {"ThServerList", [&] { rfc.ThServerList(); }},
        {"ThSapRelPatchcommentCount", [&] { rfc.ThSapRelPatchcommentCount(); }},
        {"ThSapRelPatchcommentLine", [&] { rfc.ThSapRelPatchcommentLine(1); }},
        {"ThSapRelFreeTables", [&] { rfc.ThSapRelFreeTables(); }},
        {"GetHostClock", [&] { rfc.GetHostClock(); }},
    };
    // Group starts at -1 so that the expected 0 can only come from the exception. The group and
    // key are those of an exception built from text, which separates a cancel from an error of the
    // partner.
    for (const auto& op : ops) {
        int group = -1;
        std::string key;
        EXPECT_EQ(Raised(op.run, &group, &key), "RFC Exception: processing canceled.") << op.name;
        EXPECT_EQ(group, 0) << op.name;
        EXPECT_EQ(key, "RFC_EXCEPTION_MESSAGE") << op.name;
    }
    EXPECT_EQ(sim_->Control("calls RFC_PING"), before) << "nothing reached the system";
    // Close is the exception among these operations: it has to work under a set cancel, or a
    // stopped capture could not release its connection.
    EXPECT_EQ(Raised([&] { rfc.Close(); }), "none") << "a cancelled facade still closes";
    EXPECT_EQ(rfc.m_hRfc, 0u);
}

// Count and line reads are made by the thousand in one clock tick; a cancel between two of them
// ends the read at the next one, not at the next tick.
TEST_F(FacadeTest, ACancelBetweenTwoReadsIsSeenAtTheNextRead) {
    CBaseRfc rfc;
    Logon(rfc);
    rfc.Open();
    rfc.GetAttributes();
    // The release has to be known before the server list is requested, or the call would be
    // skipped and the line count would be 0.
    rfc.VerifyRelease();
    rfc.ThServerList();
    ASSERT_EQ(rfc.ThServerListLineCount(), 2u);
    const struct {
        const char* name;
        std::function<void()> run;
    } reads[] = {
        {"count", [&] { rfc.ThServerListLineCount(); }},
        {"line 2", [&] { rfc.ThServerListGetLine(2); }},
        {"line 1", [&] { rfc.ThServerListGetLine(1); }},
    };
    for (const auto& read : reads) {
        SCOPED_TRACE(read.name);
        // Needed from the second pass on, because the cancel of the previous pass is still set and
        // would fail the first of the thousand reads.
        rfc.ResetCancel();
        // Many reads in a row, so that the cancel falls into a tick with reads on both sides.
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(Raised([&] { rfc.ThServerListGetLine(1 + i % 2); }), "none");
        rfc.Cancel();
        EXPECT_EQ(Raised(read.run), "RFC Exception: processing canceled.");
    }
    rfc.ResetCancel();
    EXPECT_EQ(Raised([&] { rfc.ThServerListGetLine(2); }), "none") << "a set-up after a cancel reads again";
}

TEST_F(FacadeTest, ReconnectAfterADroppedConnection) {
    // The fault is spent after one ping, so the failures that follow come from the broken handle
    // and not from the simulator dropping the connection again.
    ASSERT_EQ(sim_->Control("fault * RFC_PING drop times 1"), "OK");
    CBaseRfc rfc;
    Logon(rfc);
    rfc.Open();
    int group = 0;
    std::string key;
    EXPECT_NE(Raised([&] { rfc.RfcPing(); }, &group, &key), "none");
    EXPECT_EQ(group, RFC_ERROR_COMMUNICATION);
    EXPECT_EQ(key, "RFC_CONNECTION_LOST");
    // The broken connection keeps its handle: the library reports it as closed, not as invalid,
    // until Open or Close releases it. Testing the handle against zero is thus not enough to know
    // that the connection is usable.
    EXPECT_EQ(RfcIsValidHandle(rfc.m_hRfc, nullptr), RFC_CLOSED);
    EXPECT_NE(Raised([&] { rfc.RfcPing(); }), "none") << "a broken connection stays broken";
    // Open on the broken handle lets go of it first and opens anew.
    RFC_HANDLE dead = rfc.m_hRfc;
    EXPECT_EQ(Raised([&] { rfc.Open(); }), "none");
    EXPECT_NE(rfc.m_hRfc, dead);
    // The old handle must have been released in the library as well, not merely replaced in the
    // facade; otherwise each reconnect would leak one.
    EXPECT_EQ(RfcIsValidHandle(dead, nullptr), RFC_INVALID_HANDLE);
    EXPECT_EQ(Raised([&] { rfc.RfcPing(); }), "none");
    // The other road: Close on the broken handle, then Open.
    ASSERT_EQ(sim_->Control("fault * RFC_PING drop times 1"), "OK");
    EXPECT_NE(Raised([&] { rfc.RfcPing(); }), "none");
    auto start = steady_clock::now();
    EXPECT_EQ(Raised([&] { rfc.Close(); }), "none");
    EXPECT_LT(duration_cast<milliseconds>(steady_clock::now() - start).count(), 1000);
    EXPECT_EQ(Raised([&] { rfc.Open(); }), "none");
    EXPECT_EQ(Raised([&] { rfc.RfcPing(); }), "none");
}

TEST_F(FacadeTest, BlankPartnerReleaseFallsBackToTheSystemParameters) {
    CBaseRfc rfc;
    Logon(rfc, "oldapp");
    rfc.Open();
    rfc.GetAttributes();
    EXPECT_EQ(S(rfc.m_RfcAttributesRecord.m_PARTNER_REL), " ");
    // The attributes carry no usable release, so VerifyRelease asks the system through a further
    // call. That call also fills the system parameters record, which is why the user name can be
    // checked afterwards.
    EXPECT_EQ(Raised([&] { rfc.VerifyRelease(); }), "none");
    EXPECT_EQ(S(rfc.m_release), "40B");
    EXPECT_EQ(S(rfc.m_RfcGetSapSystemParametersParams.m_USER_NAME), "QEL");
}

TEST_F(FacadeTest, VerifyReleaseWithoutAttributesAsksTheSystem) {
    CBaseRfc rfc;
    Logon(rfc);
    rfc.Open();
    // GetAttributes has not run, so the partner release is still at its initial value.
    // VerifyRelease treats that like a blank one, which makes the attribute call optional.
    rfc.VerifyRelease();
    EXPECT_EQ(S(rfc.m_release), "46C");
}

TEST_F(FacadeTest, UnsupportedReleaseIsRejectedAndKept) {
    CBaseRfc rfc;
    Logon(rfc, "newapp");
    rfc.Open();
    rfc.GetAttributes();
    EXPECT_EQ(Raised([&] { rfc.VerifyRelease(); }), "RFC Exception: R/3 release 47A is not supported.");
    // The release is stored before it is judged, so a caller that catches the exception can still
    // show which one was refused.
    EXPECT_EQ(S(rfc.m_release), "47A");
}

TEST_F(FacadeTest, ReleaseDispatchSkipsModulesOutsideTheRanges) {
    CBaseRfc rfc;
    Logon(rfc);
    rfc.Open();
    // Returns the simulator's whole reply, which is enough here because the test only compares it
    // before and after for equality.
    auto calls = [&](const char* module) { return sim_->Control(std::string("calls ") + module); };
    std::string servers = calls("TH_SERVER_LIST"), info = calls("RFC_SYSTEM_INFO"), wl = calls("SAPWL_STATREC_READ_FILE");
    // Before VerifyRelease the release is empty: modules with ranges make no call.
    EXPECT_EQ(Raised([&] { rfc.ThServerList(); }), "none");
    EXPECT_EQ(Raised([&] { rfc.RfcSystemInfo(); }), "none");
    EXPECT_EQ(S(rfc.m_ThServerListParams.m_SERVICES), "255") << "the preset is written before the release test";
    // Releases between the supported ranges are skipped as quietly as an empty one: no exception,
    // no call, no request object. A caller can't tell a skipped call from a made one by the
    // missing exception, only by the record.
    rfc.m_release = "35A";
    EXPECT_EQ(Raised([&] { rfc.ThServerList(); }), "none");
    rfc.m_release = "45C";
    EXPECT_EQ(Raised([&] { rfc.SapwlStatrecReadFile(); }), "none");
    EXPECT_EQ(S(rfc.m_SapwlStatrecReadFileParams.m_PROBLEMS), "-1") << "a skipped call leaves the record";
    EXPECT_EQ(calls("TH_SERVER_LIST"), servers);
    EXPECT_EQ(calls("RFC_SYSTEM_INFO"), info);
    EXPECT_EQ(calls("SAPWL_STATREC_READ_FILE"), wl);
    EXPECT_EQ(rfc.RequestObject("CThServerList_30D"), nullptr);
    EXPECT_EQ(rfc.RequestObject("CThServerList_40A"), nullptr);
    // Inside a range the call is made with that range's class.
    rfc.m_release = "46C";
    EXPECT_EQ(Raised([&] { rfc.RfcSystemInfo(); }), "none");
    // Release 46C falls in the range that starts at 46A, hence the class suffix.
    EXPECT_NE(rfc.RequestObject("CRfcSystemInfo_46A"), nullptr);
    EXPECT_EQ(S(rfc.m_RfcSystemInfoParams.m_RFCSAPRL), "46C");
}

TEST_F(FacadeTest, AccessorsBeforeAndAfterTheCall) {
    CBaseRfc rfc;
    Logon(rfc);
    rfc.Open();
    // Before the first call there is no request object, so the count is 0 and a line read does
    // nothing and raises nothing.
    EXPECT_EQ(rfc.ThSapRelPatchcommentCount(), 0u);
    rfc.m_ThlinesRow.m_THLINE = "kept";
    rfc.ThSapRelPatchcommentLine(1);
    EXPECT_EQ(S(rfc.m_ThlinesRow.m_THLINE), "kept") << "no request object: the row is not touched";
    rfc.m_ThSapRelParams.m_DYNPRO = "caller";
    rfc.ThSapRel();
    EXPECT_EQ(S(rfc.m_ThSapRelParams.m_DYNPRO), " ") << "TH_SAPREL always sends DYNPRO as one blank";
    EXPECT_EQ(rfc.ThSapRelPatchcommentCount(), 2u);
    rfc.ThSapRelPatchcommentLine(1);
    EXPECT_EQ(S(rfc.m_ThlinesRow.m_THLINE), "kernel patch 1145");
    // Once the request object exists, the line number is checked: lines run from 1 to the count,
    // here 2, and both 3 and 0 raise. The same accessor therefore ignores a line number before the
    // call and rejects a bad one after it.
    EXPECT_NE(Raised([&] { rfc.ThSapRelPatchcommentLine(3); }), "none");
    EXPECT_NE(Raised([&] { rfc.ThSapRelPatchcommentLine(0); }), "none");
}

TEST_F(FacadeTest, ExtendedFacadeResetsTheWorkloadRowBeforeEachLine) {
    CExtendedRfc rfc;
    Logon(rfc);
    rfc.Open();
    rfc.VerifyRelease();
    // No call yet: a line read still resets the row, and reads nothing.
    rfc.m_SapwlStatrecReadFileV2NormalRecordsRow.m_RESPTI = "77";
    // The row held "77" before this read and holds "-1" after it, so the reset happens even when
    // there is no request object to read a line from.
    rfc.SapwlStatrecReadFileV2NormalRecordsLine(1);
    EXPECT_EQ(S(rfc.m_SapwlStatrecReadFileV2NormalRecordsRow.m_RESPTI), "-1");
    EXPECT_EQ(rfc.SapwlStatrecReadFileV2NormalRecordsCount(), 0u);
    // The last hour of qasapp's statistics file, by qasapp's own clock.
    CTime now;
    ASSERT_EQ(Raised([&] { now = rfc.GetHostClock(); }), "none");
    // The arguments are days, hours, minutes and seconds, so the window is one hour long.
    CTime from = now - CTimeSpan(0, 1, 0, 0);
    auto& p = rfc.m_SapwlStatrecReadFileParams;
    p.m_NO_OF_RECORDS = "-1";
    p.m_READ_WORKPROCESS = "FFFF";
    p.m_READ_CONTINUE_RECORDNO = "0";
    p.m_READ_FORWARD = "X";
    // Start and end each take their date from their own time value. Near midnight that matters: at
    // 00:30 the window starts at 23:30 on the day before.
    p.m_READ_START_DATE = from.Format("%Y%m%d");
    p.m_READ_START_TIME = from.Format("%H%M%S");
    p.m_READ_END_DATE = now.Format("%Y%m%d");
    p.m_READ_END_TIME = now.Format("%H%M%S");
    ASSERT_EQ(Raised([&] { rfc.SapwlStatrecReadFile(); }), "none");
    ASSERT_GE(rfc.SapwlStatrecReadFileV2NormalRecordsCount(), 2u);
    rfc.SapwlStatrecReadFileV2NormalRecordsLine(1);
    EXPECT_NE(S(rfc.m_SapwlStatrecReadFileV2NormalRecordsRow.m_RESPTI), "-1");
    // A member the 46C layout does not fill is "-1" after every line, whatever it held.
    rfc.m_SapwlStatrecReadFileV2NormalRecordsRow.m_DBPROCCNT = "77";
    rfc.SapwlStatrecReadFileV2NormalRecordsLine(2);
    EXPECT_EQ(S(rfc.m_SapwlStatrecReadFileV2NormalRecordsRow.m_DBPROCCNT), "-1") << "not carried over from line 1";
    EXPECT_NE(S(rfc.m_SapwlStatrecReadFileV2NormalRecordsRow.m_RESPTI), "-1");
    // The base class's workload objects are never made in an extended facade.
    EXPECT_EQ(rfc.SapwlStatrecReadFileV1NormalRecordsCount(), 0u);
    EXPECT_EQ(Raised([&] { rfc.SapwlStatrecReadFileFreeTables(); }), "none");
    EXPECT_EQ(rfc.RequestObject("CSapwlStatrecReadFile_46C"), nullptr);
    // The extended facade dispatches the workload call to its own class, marked by the trailing x,
    // so the base accessors find no object: they count 0 lines and free nothing.
    EXPECT_NE(rfc.RequestObject("CSapwlStatrecReadFile_46Cx"), nullptr);
}

TEST_F(FacadeTest, DestroyingAnOpenFacadeClosesItsConnection) {
    // The handle is kept outside the block so that it can be checked after the destructor has run.
    // It must then be unknown to the library, not just closed, or each discarded facade would leak
    // a connection.
    RFC_HANDLE h;
    {
        CBaseRfc rfc;
        Logon(rfc);
        rfc.Open();
        h = rfc.m_hRfc;
        EXPECT_EQ(RfcIsValidHandle(h, nullptr), RFC_OK);
    }
    EXPECT_EQ(RfcIsValidHandle(h, nullptr), RFC_INVALID_HANDLE);
}

TEST_F(FacadeTest, CloseFromAnotherThreadEndsAHungCall) {
    // No repeat count is given, so the ping hangs for as long as the fault is set and cannot end
    // through a reply.
    ASSERT_EQ(sim_->Control("fault * RFC_PING hang"), "OK");
    CBaseRfc rfc;
    Logon(rfc);
    rfc.Open();
    std::string result;
    steady_clock::time_point ended;
    // The worker writes result and ended, and the main thread reads them only after join, so they
    // need no lock.
    std::thread worker([&] {
        result = Raised([&] { rfc.RfcPing(); });
        ended = steady_clock::now();
    });
    // Gives the worker time to get into the hanging call; closing earlier would test a call that
    // had not yet started.
    std::this_thread::sleep_for(milliseconds(300));
    SetEvent(rfc.m_hCancel);
    auto closed = steady_clock::now();
    rfc.Close();
    worker.join();
    EXPECT_NE(result, "none");
    // The call time-out is 5000 milliseconds in this fixture, so an end within 1000 shows that the
    // close broke the wait and not the time-out.
    EXPECT_LT(duration_cast<milliseconds>(ended - closed).count(), 1000);
}

// A partner that accepts and never answers the logon: a Close or a Cancel from another thread
// ends the open at once (it fails, and leaves nothing open), where the logon would wait out the
// call time-out; a cancel before the open fails it without a connect.
TEST_F(FacadeTest, CloseOrCancelEndsALogonThatHangs) {
#ifdef _WIN32
    _putenv_s("QEL_RFC_TIMEOUT_MS", "30000");
#else
    // Raised far above the 2000 milliseconds allowed below, so that a logon which merely timed out
    // cannot pass for one that was ended.
    setenv("QEL_RFC_TIMEOUT_MS", "30000", 1);
#endif
    ASSERT_EQ(sim_->Control("fault * LOGON hang"), "OK");
    for (const char* how : {"Close", "Cancel"}) {
        SCOPED_TRACE(how);
        // Each way of stopping gets a new facade, so neither a cancel nor a closed state carries
        // over from the first pass to the second.
        CBaseRfc rfc;
        Logon(rfc);
        std::string result;
        steady_clock::time_point ended;
        std::thread opener([&] {
            result = Raised([&] { rfc.Open(); });
            ended = steady_clock::now();
        });
        std::this_thread::sleep_for(milliseconds(500));  // waiting for the logon reply by now
        auto begin = steady_clock::now();
        if (std::string(how) == "Close")
            EXPECT_EQ(Raised([&] { rfc.Close(); }), "none");
        else
            rfc.Cancel();
        auto returned = steady_clock::now();
        opener.join();
        // Two times are bounded: how long the stopping call itself takes, and how long the opener
        // needs to come back. A Close that returned quickly but left the opener waiting would fail
        // the second check.
        EXPECT_LT(duration_cast<milliseconds>(returned - begin).count(), 2000);
        EXPECT_LT(duration_cast<milliseconds>(ended - begin).count(), 2000) << "the open waited for the logon";
        EXPECT_NE(result, "none");
        // The test accepts any handle state but a valid one, since a failed open may leave no
        // handle or a dead one.
        EXPECT_NE(RfcIsValidHandle(rfc.m_hRfc, nullptr), RFC_OK);
        EXPECT_NE(WaitForSingleObject(rfc.m_hConnected, 0), WAIT_OBJECT_0);
    }
    // Cancelled first: no connect at all, and a reset cancel lets the next open through.
    ASSERT_EQ(sim_->Control("clear"), "OK");
    CBaseRfc rfc;
    Logon(rfc);
    // A cancel set before Open is not cleared by Open itself. It stays until ResetCancel, so a
    // caller that reuses a facade after a stop has to reset it first.
    rfc.Cancel();
    EXPECT_NE(Raised([&] { rfc.Open(); }), "none");
    rfc.ResetCancel();
    EXPECT_EQ(Raised([&] { rfc.Open(); }), "none");
    EXPECT_EQ(RfcIsValidHandle(rfc.m_hRfc, nullptr), RFC_OK);
    rfc.Close();
}

// A stop that lands while the open is under way but before it reaches the partner (a Stop during
// a server-list refresh): the open fails as cancelled and the partner sees no logon, also when the
// cancel comes after the open's first test of it.
TEST_F(FacadeTest, ACancelBeforeTheLogonKeepsTheOpenFromLoggingOn) {
    // Cancels while the connect string is built, after the open's first look at the cancel.
    class CancelledWhileOpening : public CBaseRfc {
    public:
        // Open calls this virtual method on its way to the logon, which gives the test a fixed
        // point inside the open without a second thread. The base still builds the complete
        // string, so only the cancel can stop the logon.
        void BuildConnectString() override {
            if (cancelInside) Cancel();
            CBaseRfc::BuildConnectString();
        }
        bool cancelInside = false;
    };
    for (bool inside : {false, true}) {
        SCOPED_TRACE(inside ? "cancelled inside the open" : "cancelled before the open");
        // A logon that reaches the partner takes this fault and fails with its key.
        ASSERT_EQ(sim_->Control("clear"), "OK");
        // The fault works as a one-shot detector. If the cancelled open reached the partner it
        // would use the fault up, and the second open below would no longer end with this key.
        ASSERT_EQ(sim_->Control("fault * LOGON exception QEL_LOGON_SEEN times 1"), "OK");
        CancelledWhileOpening rfc;
        Logon(rfc);
        rfc.cancelInside = inside;
        if (!inside) rfc.Cancel();
        EXPECT_EQ(Raised([&] { rfc.Open(); }), "RFC Exception: processing canceled.");
        EXPECT_NE(WaitForSingleObject(rfc.m_hConnected, 0), WAIT_OBJECT_0);
        // Both the flag and the cancel must be cleared, or the second open would cancel itself
        // again and not reach the logon.
        rfc.cancelInside = false;
        rfc.ResetCancel();
        std::string key;
        Raised([&] { rfc.Open(); }, nullptr, &key);
        EXPECT_EQ(key, "QEL_LOGON_SEEN") << "the cancelled open logged on";
    }
}

// The stopping thread closes the connection while the capture thread goes on calling: the handle
// both read and write is shared safely (the thread sanitizer tree sees any unguarded access), and
// every call after the close fails as a call on a closed connection.
TEST_F(FacadeTest, CloseWhileAnotherThreadKeepsCalling) {
    CBaseRfc rfc;
    Logon(rfc);
    rfc.Open();
    std::atomic<bool> stop{false};
    std::atomic<int> calls{0};
    // Written by the worker alone and read after join, so it can be a plain string, while stop and
    // calls are shared during the run and have to be atomic.
    std::string last;
    std::thread worker([&] {
        while (!stop.load()) {
            last = Raised([&] { rfc.RfcPing(); });
            ++calls;
        }
    });
    while (calls.load() < 20) std::this_thread::sleep_for(milliseconds(1));
    EXPECT_EQ(Raised([&] { rfc.Close(); }), "none");
    // Waiting for twenty more calls from this count makes sure that last comes from a call begun
    // after the close: at most one of them can have been under way when the close returned.
    const int closedAt = calls.load();
    while (calls.load() < closedAt + 20) std::this_thread::sleep_for(milliseconds(1));
    stop = true;
    worker.join();
    EXPECT_NE(last, "none") << "a call after the close went through";
    EXPECT_EQ(rfc.m_hRfc, 0u);
}

// The facade's logon, attributes, release check and ping against every supported release.
class FacadeReleaseTest : public qeltest::SapSimSuite<FacadeReleaseTest, ::testing::TestWithParam<int>> {
public:
    static constexpr const char* kLandscape = "releases.txt";
};

// The position in this list ties the test together: it selects the host name, the system number
// and the expected system ID, so the order must match the landscape file.
const char* const kReleases[] = {"30D", "31I", "40A", "40B", "45A", "45B", "46A", "46B", "46C", "46D"};

TEST_P(FacadeReleaseTest, LogonAttributesReleasePing) {
    std::string release = kReleases[GetParam()];
    // For index 8 the release is 46C, which gives host "rel46c", system number "08" and system ID
    // "R08".
    std::string host = "rel" + release;
    // tolower is undefined for negative values, which a plain char may hold, hence the cast to
    // unsigned char.
    for (auto& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    CBaseRfc rfc;
    rfc.m_ConnectFields.m_ASHOST = host.c_str();
    // The fixed leading zero gives two digits only for indexes 0 to 9; an eleventh release would
    // produce "010".
    rfc.m_ConnectFields.m_SYSNR = ("0" + std::to_string(GetParam())).c_str();
    rfc.m_ConnectFields.m_CLIENT = "100";
    rfc.m_ConnectFields.m_USER = "QEL";
    rfc.m_ConnectFields.m_PASSWD = "secret";
    rfc.m_ConnectFields.m_LANG = "EN";
    // Open and GetAttributes are asserted, since the checks after them would only repeat the same
    // failure without a connection or a filled record.
    ASSERT_EQ(Raised([&] { rfc.Open(); }), "none");
    ASSERT_EQ(Raised([&] { rfc.GetAttributes(); }), "none");
    EXPECT_EQ(S(rfc.m_RfcAttributesRecord.m_PARTNER_REL), release);
    EXPECT_EQ(S(rfc.m_RfcAttributesRecord.m_SYSID), "R0" + std::to_string(GetParam()));
    EXPECT_EQ(Raised([&] { rfc.VerifyRelease(); }), "none");
    EXPECT_EQ(S(rfc.m_release), release);
    EXPECT_EQ(Raised([&] { rfc.RfcPing(); }), "none");
    EXPECT_EQ(Raised([&] { rfc.Close(); }), "none");
}

// The range excludes its upper end, so it yields 0 to 9 and must grow with the release list. The
// release becomes the suffix of the test name, which lets a single release be selected and must
// stay alphanumeric and unique.
INSTANTIATE_TEST_SUITE_P(Releases, FacadeReleaseTest, ::testing::Range(0, 10),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(kReleases[info.param]); });

} // namespace

}  // namespace layer_test
