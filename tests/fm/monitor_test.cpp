// The tuning, gateway and database monitor requests against the simulated system: values whose
// type or decimals change by release, the summary's reduced request, tables emptied by a second
// call, the database monitors on their own database only, and the simulator's errors for a call
// outside a release's interface.
#include "CExtendedRfc.h"
#include "CRfcFunctionModule.h"
#include "FmRequestClasses.h"
#include "FmSimSuite.h"

#include <gtest/gtest.h>

#include <string>

namespace monitor_test {

namespace {

std::string S(const CString& s) { return std::string(static_cast<LPCTSTR>(s), s.GetLength()); }

// The CRfcException a call raised, as "message" or "key: message"; "none" when it did not.
template <class F>
std::string Raised(F f, bool with_key = false) {
    try {
        f();
    } catch (CRfcException* e) {
        std::string m = with_key ? S(e->m_key) + ": " + S(e->m_message) : S(e->m_message);
        e->Delete();
        return m;
    }
    return "none";
}

struct System {
    const char* release;
    const char* host;
    const char* instance;
};

const System kSystems[] = {{"30D", "wl30d", "wl30d_W00_00"}, {"31I", "wl31i", "wl31i_W01_00"},
                           {"40A", "wl40a", "wl40a_W02_00"}, {"45B", "wl45b", "wl45b_W03_00"},
                           {"46B", "wl46b", "wl46b_W04_00"}, {"46C", "wl46c", "wl46c_W05_00"},
                           {"46D", "wl46d", "wl46d_W06_00"}};

class MonitorTest : public qeltest::FmSimSuite<MonitorTest> {
public:
    static constexpr const char* kLandscape = "workload.txt";

protected:
    void SetUp() override {
        SapSimSuite::SetUp();
        if (NoSim()) return;
        Control("clear");
        Control("realtime");
    }
    static void Logon(CBaseRfc& rfc, const char* host) {
        SetLogon(rfc, host);
        ASSERT_EQ(Raised([&] { rfc.Open(); }), "none");
        ASSERT_EQ(Raised([&] { rfc.GetAttributes(); }), "none");
        ASSERT_EQ(Raised([&] { rfc.VerifyRelease(); }), "none");
    }
    static long long Calls(const char* module) {
        std::string a = Control(std::string("calls ") + module);
        return std::atoll(a.c_str() + 3);
    }
};

// TOTAL_OPERATIONS are four integers up to 46B and four packed numbers of 8 bytes from 46C (the
// simulator serves them beyond 32 bits there); HEAP_AREA_TOTAL is an integer before 40A and a
// 16-byte packed number from 40A (six GiB); a buffer's hit ratio keeps its 4 decimals everywhere.
TEST_F(MonitorTest, ValuesWhoseTypeChangesByRelease) {
    for (const auto& sys : kSystems) {
        SCOPED_TRACE(sys.release);
        CExtendedRfc rfc;
        Logon(rfc, sys.host);
        bool packed_operations = std::string(sys.release) >= "46C";
        bool packed_heap = std::string(sys.release) >= "40A";
        rfc.m_SaptuneGetSummaryStatisticParams.m_DESTINATION = "NONE";
        ASSERT_EQ(Raised([&] { rfc.SaptuneGetSummaryStatistic(); }), "none");
        long long requests = std::atoll(rfc.m_SaptuneGetSummaryStatisticParams.m_TOTAL_OPERATIONS_REQUESTS);
        EXPECT_EQ(requests > 2147483647LL, packed_operations) << requests;
        EXPECT_GT(requests, 0);
        ASSERT_EQ(rfc.SaptuneGetSummaryStatisticBufferStatisticCount(), 10u);
        rfc.SaptuneGetSummaryStatisticBufferStatisticLine(1);
        EXPECT_EQ(S(rfc.m_SaptuneGetSummaryStatisticBufferStatisticRow.m_NAME), "TTAB");
        EXPECT_EQ(S(rfc.m_SaptuneGetSummaryStatisticBufferStatisticRow.m_HITRATIO), "98.7654");
        std::string ratio = S(rfc.m_SaptuneGetSummaryStatisticParams.m_TOTAL_HITRATIO_DIRECT);
        EXPECT_EQ(ratio.size() - ratio.find('.'), 3u) << ratio << ": two decimals";
        std::string hitr = S(rfc.m_SaptuneGetSummaryStatisticParams.m_SAP_CURSOR_CACHE_TOTAL_ID_HITR);
        EXPECT_EQ(hitr.size() - hitr.find('.'), 5u) << hitr << ": four decimals";

        rfc.m_SaptuneGetStorageInfosParams.m_DESTINATION = "NONE";
        ASSERT_EQ(Raised([&] { rfc.SaptuneGetStorageInfos(); }), "none");
        EXPECT_EQ(S(rfc.m_SaptuneGetStorageInfosParams.m_HEAP_AREA_TOTAL), packed_heap ? "6442450944" : "2000000000");
        EXPECT_EQ(rfc.SaptuneGetStorageInfosShmtableCount(), 3u);
        rfc.SaptuneGetStorageInfosShmTextsLine(2);
        EXPECT_EQ(S(rfc.m_SaptuneGetStorageInfosShmTextsRow.m_SHMKEY), "0002") << "NUM, not INT";
        EXPECT_EQ(S(rfc.m_SaptuneGetStorageInfosShmTextsRow.m_SHMNAME), "segment 2");
    }
}

// The extended facade asks the summary for BUFFER_STATISTIC alone (the simulator answers only
// the tables passed); the plain facade passes all ten. A second call empties the tables first.
TEST_F(MonitorTest, SummaryTablesPassedAndEmptiedByTheNextCall) {
    for (bool extended : {true, false}) {
        SCOPED_TRACE(extended ? "extended" : "plain");
        CExtendedRfc x;
        CBaseRfc plain;
        CBaseRfc& rfc = extended ? static_cast<CBaseRfc&>(x) : plain;
        Logon(rfc, "wl46c");
        rfc.m_SaptuneGetSummaryStatisticParams.m_DESTINATION = "NONE";
        ASSERT_EQ(Raised([&] { rfc.SaptuneGetSummaryStatistic(); }), "none");
        std::string served = Control("served wl46c_W05_00 SAPTUNE_GET_SUMMARY_STATISTIC");
        EXPECT_NE(served.find("BUFFER_STATISTIC#10.NAME="), std::string::npos);
        EXPECT_EQ(served.find("BUFFER_NAMES#") == std::string::npos, extended);
        EXPECT_EQ(served.find("TABLE_STATISTIC#") == std::string::npos, extended);
        ASSERT_EQ(Raised([&] { rfc.SaptuneGetSummaryStatistic(); }), "none");
        EXPECT_EQ(rfc.SaptuneGetSummaryStatisticBufferStatisticCount(), 10u) << "the second call's lines only";
        EXPECT_EQ(rfc.SaptuneGetSummaryStatisticBufferNamesCount(), extended ? 0u : 10u);
        EXPECT_EQ(rfc.SaptuneGetSummaryStatisticTableStatisticCount(), extended ? 0u : 5u);
        if (!extended) {
            // TABLE_STATISTIC keeps UPD_PREP in member 10 and never writes member 51.
            rfc.m_SaptuneGetSummaryStatisticTableStatisticRow.m_UNUSED = "kept";
            rfc.SaptuneGetSummaryStatisticTableStatisticLine(1);
            EXPECT_EQ(S(rfc.m_SaptuneGetSummaryStatisticTableStatisticRow.m_TNAME), "VBAK");
            EXPECT_EQ(S(rfc.m_SaptuneGetSummaryStatisticTableStatisticRow.m_UNUSED), "kept");
            rfc.SaptuneGetSummaryStatisticFreeTables();
            EXPECT_EQ(rfc.SaptuneGetSummaryStatisticBufferNamesCount(), 0u);
        }
        EXPECT_NE(Raised([&] { rfc.SaptuneGetSummaryStatisticBufferStatisticLine(11); }), "none");
    }
}

// The database step of each database system, and the monitors refused on another database.
TEST_F(MonitorTest, DatabaseMonitorsOnTheirOwnDatabase) {
    struct Case {
        const char* host;
        const char* dbsystem;
        const char* module; // the monitor the system thread calls there
    };
    const Case cases[] = {{"wl46c", "ORA", "DB_ORA_MAIN_LIST"},
                          {"wl46cy", "DB2", "DB02_GET_MAIN_SCREEN_YEK"},
                          {"wl45bq", "DB4", "DB02_QXJ_GET_INFO"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        CBaseRfc rfc;
        Logon(rfc, c.host);
        ASSERT_EQ(Raised([&] { rfc.DbDbsysRelease(); }), "none");
        EXPECT_EQ(S(rfc.m_DbDbsysReleaseParams.m_DBSYSTEM), c.dbsystem);
        std::string ora = Raised([&] { rfc.DbOraMainList(); }, true);
        std::string yek = Raised([&] { rfc.DB02GetMainScreenYEK(); }, true);
        std::string qxj = Raised([&] { rfc.DB02QXJGetInfo(); }, true);
        EXPECT_EQ(ora == "none", std::string(c.module) == "DB_ORA_MAIN_LIST") << ora;
        EXPECT_EQ(yek == "none", std::string(c.module) == "DB02_GET_MAIN_SCREEN_YEK") << yek;
        EXPECT_EQ(qxj == "none", std::string(c.module) == "DB02_QXJ_GET_INFO") << qxj;
        if (ora != "none") EXPECT_EQ(ora.substr(0, 15), "WRONG_DBSYSTEM:");
    }
    // What the system thread keeps: the Oracle version and size, DB2's TSSIZE, DB4's percentage
    // with its five decimals.
    CBaseRfc ora;
    Logon(ora, "wl46c");
    ora.DbDbsysRelease();
    ora.m_DbOraMainListParams.m_ALL_INSTANCES = "";
    ora.m_DbOraMainListParams.m_ORA_RELEASE = ora.m_DbDbsysReleaseParams.m_RELEASE;
    ora.DbOraMainList();
    EXPECT_EQ(S(ora.m_DbOraMainListParams.m_DBORA_VERSION), "8.1.7");
    EXPECT_EQ(ora.DbOraMainListLineCount(), 1u);
    ora.DbOraMainListGetLine(1);
    EXPECT_EQ(S(ora.m_DbOraMainListRow.m_DB_NAME), "W05");
    ora.DB02OraFillTD110();
    EXPECT_EQ(S(ora.m_DB02OraFillTD110Params.m_TSSI), "52428800");
    CBaseRfc old;
    Logon(old, "wl30d");
    old.DbOraMainList();
    EXPECT_EQ(S(old.m_DbOraMainListParams.m_DBORA_VERSION), "") << "the 30D layout has no VERSION";
    EXPECT_EQ(S(old.m_DbOraMainListParams.m_DBORA_DB_NAME), "W00");
    old.DB02OraFillTD110();
    EXPECT_EQ(S(old.m_DB02OraFillTD110Params.m_TSAU), "") << "nor TSAU";
    CBaseRfc qxj;
    Logon(qxj, "wl45bq");
    qxj.DB02QXJGetInfo();
    EXPECT_EQ(S(qxj.m_DB02QXJGetInfoParams.m_SYS_ASP_P), "65.43210");
    EXPECT_EQ(S(qxj.m_DB02QXJGetInfoParams.m_SYS_ASP_S), "70000");
    EXPECT_EQ(S(qxj.m_DB02QXJGetInfoParams.m_API_QWCRSSTS_RC), "0");
    // Its six tables are received (nobody reads them); a second call empties them, same handles.
    auto* request = dynamic_cast<CRfcFunctionModule*>(qxj.RequestObject("CDB02QXJGetInfo_45A"));
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->TableCount("MISS_INDEX"), 2u);
    EXPECT_EQ(request->TableCount("MISS_TABLES"), 1u);
    EXPECT_EQ(request->TableCount("ADDTL_VIEWS"), 0u);
    ITAB_H first = request->TablesArray()[3].ithandle;
    EXPECT_EQ(std::string(request->TablesArray()[3].name), "MISS_INDEX");
    qxj.DB02QXJGetInfo();
    EXPECT_EQ(request->TableCount("MISS_INDEX"), 2u) << "not 4: emptied before the second call";
    EXPECT_EQ(request->TablesArray()[3].ithandle, first);
    EXPECT_EQ(request->TablesArray()[6].name, nullptr) << "the terminating entry";
}

// Releases in the gaps make no call (and no request object); the simulator refuses a call that
// does not fit the release's interface.
TEST_F(MonitorTest, GapsMakeNoCallAndForeignLayoutsAreRefused) {
    CBaseRfc gap;
    Logon(gap, "wl35a"); // 35A: between 31I and 40A
    long long summary = Calls("SAPTUNE_GET_SUMMARY_STATISTIC"), yek = Calls("DB02_GET_MAIN_SCREEN_YEK"),
              gwy = Calls("GWY_READ_STATISTICS"), storage = Calls("SAPTUNE_GET_STORAGE_INFOS");
    gap.SaptuneGetSummaryStatistic();
    gap.DB02GetMainScreenYEK();
    gap.GwyReadStatistics();
    gap.SaptuneGetStorageInfos();
    EXPECT_EQ(Calls("SAPTUNE_GET_SUMMARY_STATISTIC"), summary);
    EXPECT_EQ(Calls("DB02_GET_MAIN_SCREEN_YEK"), yek);
    EXPECT_EQ(Calls("GWY_READ_STATISTICS"), gwy);
    EXPECT_EQ(Calls("SAPTUNE_GET_STORAGE_INFOS"), storage);
    EXPECT_EQ(S(gap.m_SaptuneGetStorageInfosParams.m_HEAP_AREA_TOTAL), "-1") << "record untouched";
    EXPECT_EQ(gap.SaptuneGetStorageInfosShmtableCount(), 0u);
    EXPECT_EQ(gap.RequestObject("CSaptuneGetStorageInfos_30D"), nullptr);

    CBaseRfc later;
    Logon(later, "wl45c"); // 45C: DB02_QXJ_GET_INFO serves it, its database is QXJ
    EXPECT_EQ(Raised([&] { later.DB02QXJGetInfo(); }), "none");
    EXPECT_NE(later.RequestObject("CDB02QXJGetInfo_45A"), nullptr);

    // A 46C class on a 30D system: the gateway's DISCONNECT is not in the 30D interface; a module
    // without an interface for the release is not found.
    CBaseRfc old;
    Logon(old, "wl30d");
    old.m_release = "46C";
    EXPECT_EQ(Raised([&] { old.GwyReadStatistics(); }, true).substr(0, 24), "CALL_FUNCTION_INTERFACE:");
    EXPECT_EQ(Raised([&] { old.DB02QXJGetInfo(); }, true).substr(0, 13), "FU_NOT_FOUND:");
    EXPECT_NE(Raised([&] { old.SaptuneGetSummaryStatistic(); }, true), "none") << "a 379-byte TABLE_STATISTIC on 30D";
}

} // namespace

}  // namespace monitor_test
