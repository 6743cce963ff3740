/*
 * Holds a table that maps each function module to rules, each naming a request class for certain
 * partner releases. A caller looks up the module with Find and passes the entry to Select, which
 * returns the index of the rule to use. Releases are compared as plain strings, which works
 * because their texts have the same form, two digits and a letter: "31I" sorts before "40A". The
 * table is built once, on first use, and does not change afterwards. Select does not call
 * Supported, so the release check is a separate step.
 */
#include "RfcReleaseDispatch.h"

namespace {

using R = RfcReleaseRule;

// Leaves both bounds null; Select returns for this kind before it would compare with them.
R Any(const char* c) { return {R::Any, nullptr, nullptr, c}; }
R Range(const char* a, const char* b, const char* c) { return {R::Range, a, b, c}; }
// Giving the same text twice makes a rule for a single release, as for "46C" in
// SAPWL_STATREC_READ_FILE.
R Pair(const char* a, const char* b, const char* c) { return {R::Pair, a, b, c}; }

// Modules with their ranges and request classes, in slot order.
std::vector<RfcModuleDispatch> Build() {
    // Select returns a position in a module's rule list, so inserting or reordering rules changes
    // the indexes its callers receive.
    return {
        {"DB02_QXJ_GET_INFO", {Range("45A", "46D", "CDB02QXJGetInfo_45A")}},
        {"DB02_GET_MAIN_SCREEN_YEK", {Range("45B", "46D", "CDB02GetMainScreenYEK_45B")}},
        {"DB02_ORA_FILL_TD110",
         {Range("30D", "31I", "CDB02OraFillTD110_30D"), Range("40A", "46D", "CDB02OraFillTD110_40A")}},
        {"DB_DBSYS_RELEASE", {Any("CDbDbsysRelease_30D")}},
        {"DB_ORA_MAIN_LIST", {Range("30D", "31I", "CDbOraMainList_30D"), Range("40A", "46D", "CDbOraMainList_40A")}},
        {"GET_CPU_ALL", {Range("30D", "45A", "CGetCpuAll_30D"), Range("45B", "46D", "CGetCpuAll_45B")}},
        {"GET_CPU_SINGLE", {Any("CGetCpuSingle_30D")}},
        {"GET_DISK_SINGLE", {Any("CGetDiskSingle_30D")}},
        {"GET_FSYS_SINGLE", {Any("CGetFsysSingle_30D")}},
        {"GET_LAN_SINGLE", {Any("CGetLanSingle_30D")}},
        {"GET_MEM_ALL", {Any("CGetMemAll_30D")}},
        {"GET_ZUH_SPAG_ALL", {Any("CGetZuhSpagAll_30F")}},
        {"GET_ZUH_STOR_ALL", {Any("CGetZuhStorAll_30F")}},
        {"GET_PARAMETER", {Any("CGetParameter_30D")}},
        {"GET_TOP_SINGLE", {Range("30D", "31I", "CGetTopSingle_30D"), Range("40A", "46D", "CGetTopSingle_40A")}},
        {"GWY_READ_STATISTICS",
         {Range("30D", "31I", "CGwyReadStatistics_30D"), Range("40A", "46B", "CGwyReadStatistics_40A"),
          Pair("46C", "46D", "CGwyReadStatistics_46C")}},
        {"PFL_GET_SERVER_PARAM_VALUES", {Any("CPflGetServerParamValues_30D")}},
        {"RFC_GET_SAP_SYSTEM_PARAMETERS", {Any("CRfcGetSapSystemParameters_30D")}},
        {"RFC_PING", {Any("CRfcPing_30D")}},
        {"RFC_SYSTEM_INFO",
         {Range("30D", "31I", "CRfcSystemInfo_30D"), Range("40A", "45B", "CRfcSystemInfo_40A"),
          Range("46A", "46D", "CRfcSystemInfo_46A")}},
        {"SAPTUNE_GET_STORAGE_INFOS",
         {Range("30D", "31I", "CSaptuneGetStorageInfos_30D"), Range("40A", "46D", "CSaptuneGetStorageInfos_40A")}},
        {"SAPTUNE_GET_SUMMARY_STATISTIC",
         {Range("30D", "31I", "CSaptuneGetSummaryStatistic_30D"), Range("40A", "46B", "CSaptuneGetSummaryStatistic_40A"),
          Pair("46C", "46D", "CSaptuneGetSummaryStatistic_46C")}},
        {"SAPTUNE_TABLE_STATISTICS",
         {Range("30D", "31I", "CSaptuneTableStatistics_30D"), Range("40A", "46D", "CSaptuneTableStatistics_40A")}},
        {"SAPWL_STATREC_READ_FILE",
         {Range("30D", "31I", "CSapwlStatrecReadFile_30D"), Range("40A", "45B", "CSapwlStatrecReadFile_40A"),
          Pair("46A", "46B", "CSapwlStatrecReadFile_46A"), Pair("46C", "46C", "CSapwlStatrecReadFile_46C"),
          Pair("46D", "46D", "CSapwlStatrecReadFile_46D")}},
        {"TH_REQUEST_QUEUE", {Any("CThRequestQueue_30D")}},
        {"TH_SAPREL", {Any("CThSapRel_30D")}},
        {"TH_SERVER_LIST", {Range("30D", "31I", "CThServerList_30D"), Range("40A", "46D", "CThServerList_40A")}},
        {"TH_WPINFO",
         {Range("30D", "31I", "CThWpInfo_30D"), Range("40A", "45B", "CThWpInfo_40A"),
          Range("46A", "46D", "CThWpInfo_46A")}},
        // The extended variants of the two statistics modules (CExtendedRfc).
        {"SAPTUNE_GET_SUMMARY_STATISTIC/x",
         {Range("30D", "31I", "CSaptuneGetSummaryStatistic_30Dx"),
          Range("40A", "46B", "CSaptuneGetSummaryStatistic_40Ax"),
          Pair("46C", "46D", "CSaptuneGetSummaryStatistic_46Cx")}},
        {"SAPWL_STATREC_READ_FILE/x",
         {Range("30D", "31I", "CSapwlStatrecReadFile_30Dx"), Range("40A", "45B", "CSapwlStatrecReadFile_40Ax"),
          Pair("46A", "46B", "CSapwlStatrecReadFile_46Ax"), Pair("46C", "46C", "CSapwlStatrecReadFile_46Cx"),
          Pair("46D", "46D", "CSapwlStatrecReadFile_46Dx")}},
    };
}

} // namespace

const std::vector<RfcModuleDispatch>& RfcReleaseDispatch::Modules() {
    // Being static, the table outlives each call, so pointers returned by Find stay valid while
    // the program runs. The language makes sure that only one thread builds it.
    static const std::vector<RfcModuleDispatch> modules = Build();
    return modules;
}

// The match is exact, including case and the "/x" suffix of the extended variants, which have
// entries of their own. The result is null for a module that is not in the table.
const RfcModuleDispatch* RfcReleaseDispatch::Find(const std::string& module) {
    for (const auto& m : Modules())
        if (module == m.module) return &m;
    return nullptr;
}

// Example: GWY_READ_STATISTICS with "46C" fails the ranges ending at "31I" and "46B", then matches
// the pair, so the result is 2. A release between two ranges, such as "35A" here, matches nothing
// and gives -1.
int RfcReleaseDispatch::Select(const RfcModuleDispatch& module, const std::string& release) {
    for (size_t i = 0; i < module.rules.size(); ++i) {
        const RfcReleaseRule& r = module.rules[i];
        switch (r.kind) {
        // Admits any text, even one that Supported refuses.
        case RfcReleaseRule::Any: return static_cast<int>(i);
        case RfcReleaseRule::Range:
            // Both bounds count: for GET_CPU_ALL, "45A" still selects rule 0 and "45B" selects
            // rule 1.
            if (release.compare(r.first) >= 0 && release.compare(r.second) <= 0) return static_cast<int>(i);
            break;
        case RfcReleaseRule::Pair:
            if (release == r.first || release == r.second) return static_cast<int>(i);
            break;
        }
    }
    return -1;
}

bool RfcReleaseDispatch::Supported(const std::string& release) {
    // Compares text only, so a string that merely sorts between the bounds, such as "4", passes as
    // well.
    return release.compare("30D") >= 0 && release.compare("46D") <= 0;
}
