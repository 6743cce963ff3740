// Replays the capture's calls against sapsim for one release and prints what it read.
//   --sequence instance (default): the instance thread's bring-up, once-only captures (profile
//     parameters, work processes, storage) and a buffer-statistics sample, a host thread's CPU and
//     memory sample, then the dialog-step reads over successive windows (second call on a stale
//     continuation number, both tables line by line, tables freed).
//   --sequence connection: the connection test (message server, trial calls of every statistics
//     module, server list, then each server's own logon, collector parameters and clock).
//   --sequence system: the system thread's bring-up, server list, database step for the
//     system's database, the dedicated database host's samples, and the operations that the
//     facade offers without a caller in the capture.
// --verify compares every member with what sapsim served.
#include "CExtendedRfc.h"
#include "FmRequestClasses.h"
#include "FmServedCheck.h"
#include "FmWorkloadReader.h"
#include "SapSimProcess.h"

#include <cmath>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

// The explicit length keeps embedded zero bytes. The cast to a char string ties this to a build
// where TCHAR is char.
std::string S(const CString& s) { return std::string(static_cast<LPCTSTR>(s), s.GetLength()); }

// Strips blanks alone, not tabs or line ends; a string of nothing but blanks becomes empty.
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Equal after trimming, or equal as numbers when both texts parse to their end: "007" matches "7"
// and "1.50" matches "1.5". An empty text does not match "0", because the numeric comparison
// demands two non-empty texts.
bool SameValue(const std::string& served, const std::string& read) {
    std::string a = Trim(served), b = Trim(read);
    if (a == b) return true;
    char* ea = nullptr;
    char* eb = nullptr;
    double da = std::strtod(a.c_str(), &ea), db = std::strtod(b.c_str(), &eb);
    return !a.empty() && !b.empty() && *ea == 0 && *eb == 0 && da == db;
}

// The two branches differ on an empty value: _putenv_s removes the variable, while setenv keeps it
// with an empty text. An existing value is replaced in both.
void SetEnv(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value);
#else
    setenv(name, value, 1);
#endif
}

// Index i of the returned table describes values[i] of a step, so the table must be chosen by that
// step's own background flag. The count comes back through the reference.
const RfcMemberInfo* MembersOf(bool background, int& count) {
    count = background ? SapwlStatrecReadFileV2BtcStepRecordsRow::kCount : SapwlStatrecReadFileV2NormalRecordsRow::kCount;
    return background ? SapwlStatrecReadFileV2BtcStepRecordsRow::kMembers : SapwlStatrecReadFileV2NormalRecordsRow::kMembers;
}

// Finds a member by name through the table for the step's kind; a name the table lacks gives an
// empty string.
std::string Value(const FmWorkloadReader::Step& s, const char* name) {
    int count = 0;
    const RfcMemberInfo* m = MembersOf(s.background, count);
    for (int i = 0; i < count; ++i)
        if (std::strcmp(m[i].name, name) == 0) return S(s.values[static_cast<size_t>(i)]);
    return std::string();
}

// Compares the steps with sapsim's account of them; returns the number of differences.
int Verify(qeltest::SapSimProcess& sim, const std::string& instance, const std::vector<FmWorkloadReader::Step>& steps) {
    int differences = 0;
    // Steps are asked for in groups, which bounds the length of one control command: 450 steps go
    // out as 200, 200 and 50.
    const size_t batch = 200;
    for (size_t first = 0; first < steps.size(); first += batch) {
        std::string serials;
        size_t last = first + batch < steps.size() ? first + batch : steps.size();
        // ROLLKEY carries the record's serial number in hexadecimal, while the command takes
        // decimal numbers separated by commas: "0000002A" is sent as 42.
        for (size_t i = first; i < last; ++i)
            serials += (serials.empty() ? "" : ",") +
                       std::to_string(std::strtoul(Value(steps[i], "ROLLKEY").c_str(), nullptr, 16));
        std::string answer = sim.Control("statrecord " + instance + " " + serials);
        // A refused command ends the comparison: it counts as one difference and the remaining
        // batches are not looked at.
        if (answer.compare(0, 3, "OK ") != 0) {
            std::printf("verify: %s\n", answer.c_str());
            return differences + 1;
        }
        std::istringstream steps_in(answer.substr(3));
        // The answer holds one part per serial, in the order asked and separated by '|', so part
        // and step advance together. A part reads like "V2_NORMAL_RECORDS A=1;B=2". If the answer
        // runs short, the part is empty, its table name matches neither kind, and the step is
        // reported.
        for (size_t i = first; i < last; ++i) {
            std::string one;
            std::getline(steps_in, one, '|');
            std::string table = one.substr(0, one.find(' '));
            const FmWorkloadReader::Step& s = steps[i];
            if (table != (s.background ? "V2_BTC_STEP_RECORDS" : "V2_NORMAL_RECORDS")) {
                std::printf("verify: step %zu read from the other table\n", i);
                ++differences;
            }
            int count = 0;
            const RfcMemberInfo* members = MembersOf(s.background, count);
            // Collects the names sapsim sent for this step, so that the second loop can tell which
            // members were left out.
            std::set<std::string> served;
            std::istringstream fields(one.substr(one.find(' ') + 1));
            for (std::string f; std::getline(fields, f, ';');) {
                std::string name = f.substr(0, f.find('=')), value = f.substr(f.find('=') + 1);
                served.insert(name);
                // A served name that the row class does not list matches no member here and passes
                // without a difference.
                for (int m = 0; m < count; ++m)
                    if (name == members[m].name && !SameValue(value, S(s.values[static_cast<size_t>(m)]))) {
                        std::printf("verify: %s served %s, read %s\n", name.c_str(), value.c_str(),
                                    S(s.values[static_cast<size_t>(m)]).c_str());
                        ++differences;
                    }
            }
            // The reverse direction: a member that sapsim did not serve must still hold its reset
            // mark "-1". Anything else would be a value left over or made up; members without the
            // reset flag are exempt.
            for (int m = 0; m < count; ++m)
                if (!served.count(members[m].name) && members[m].reset &&
                    S(s.values[static_cast<size_t>(m)]) != "-1") {
                    std::printf("verify: %s not served but reads %s\n", members[m].name,
                                S(s.values[static_cast<size_t>(m)]).c_str());
                    ++differences;
                }
        }
    }
    return differences;
}

// One simulated system: main selects it by release and database, Logon uses the host, and the
// checks and the statrecord command use the instance name.
struct Target {
    const char* release;
    const char* database; // the system's DBSYSTEM
    const char* host;
    const char* instance;
};

// Release and database together form the key, since 46C and 45B each occur with two databases. A
// new pair must be unique, because main keeps the last match, and it also belongs in the release
// list that main prints.
const Target kTargets[] = {{"30D", "ORA", "wl30d", "wl30d_W00_00"}, {"31I", "ORA", "wl31i", "wl31i_W01_00"},
                           {"40A", "ORA", "wl40a", "wl40a_W02_00"}, {"45B", "ORA", "wl45b", "wl45b_W03_00"},
                           {"46B", "ORA", "wl46b", "wl46b_W04_00"}, {"46C", "ORA", "wl46c", "wl46c_W05_00"},
                           {"46D", "ORA", "wl46d", "wl46d_W06_00"}, {"46C", "DB2", "wl46cy", "wl46cy_W09_00"},
                           {"45B", "DB4", "wl45bq", "wl45bq_W10_00"}};

// Fills the connection fields before Open, which needs them. Callers read m_release only after
// this has returned. No result is tested here; a CException thrown on the way ends the run in
// main's handler.
void Logon(CBaseRfc& rfc, const std::string& host, const std::string& sysnr) {
    rfc.m_ConnectFields.m_ASHOST = host.c_str();
    rfc.m_ConnectFields.m_SYSNR = sysnr.c_str();
    rfc.m_ConnectFields.m_CLIENT = "100";
    rfc.m_ConnectFields.m_USER = "QEL";
    rfc.m_ConnectFields.m_PASSWD = "secret";
    rfc.m_ConnectFields.m_LANG = "EN";
    rfc.Open();
    rfc.GetAttributes();
    rfc.VerifyRelease();
}

// One facade call, then (with --verify) every member against what sapsim served.
struct Step {
    // Held by reference, so the check has to outlive the Step; each check belongs to one
    // connection.
    FmServedCheck& check;
    bool verify;
    void operator()(const char* module, void* params, const std::function<void()>& call) {
        // The call comes first because the check compares what it left in params and in the
        // connection's tables.
        call();
        // The count serves just the printed line. Totals are taken from check.Differences() at the
        // end of a sequence, so adding d to them as well would count twice.
        int d = verify ? check.Check(module, params) : 0;
        std::printf("%s%s\n", module, d ? ": DIFFERENCES" : "");
    }
};

std::string Text(const CString& s) { return Trim(S(s)); }

// The instance thread's once-only captures and its buffer-statistics call, which the connection
// test also tries.
void OnceOnlySteps(CExtendedRfc& rfc, Step& step) {
    step("PFL_GET_SERVER_PARAM_VALUES", nullptr, [&] { rfc.PflGetServerParamValues(); });
    // Import members are set right before the call that sends them, here and in the later steps.
    rfc.m_ThWpInfoParams.m_SRVNAME = "";
    rfc.m_ThWpInfoParams.m_WITH_CPU = "01";
    step("TH_WPINFO", &rfc.m_ThWpInfoParams, [&] { rfc.ThWpInfo(); });
    rfc.m_SaptuneGetStorageInfosParams.m_DESTINATION = "NONE";
    step("SAPTUNE_GET_STORAGE_INFOS", &rfc.m_SaptuneGetStorageInfosParams, [&] { rfc.SaptuneGetStorageInfos(); });
    rfc.m_SaptuneGetSummaryStatisticParams.m_DESTINATION = "NONE";
    step("SAPTUNE_GET_SUMMARY_STATISTIC/x", &rfc.m_SaptuneGetSummaryStatisticParams,
         [&] { rfc.SaptuneGetSummaryStatistic(); });
}

// The connection test: the message server and its trial calls, then every server on its own.
void RunConnection(qeltest::SapSimProcess& sim, const Target& t, bool verify, bool quiet, int& differences) {
    // OnceOnlySteps takes a CExtendedRfc, so the base class that RunSystem uses would not do here.
    CExtendedRfc rfc;
    Logon(rfc, t.host, "00");
    FmServedCheck check(sim, rfc, t.instance, !quiet);
    Step step{check, verify};
    std::printf("message server %s, release %s\n", t.host, S(rfc.m_release).c_str());
    step("RFC_SYSTEM_INFO", &rfc.m_RfcSystemInfoParams, [&] { rfc.RfcSystemInfo(); });
    std::string dbhost = Text(rfc.m_RfcSystemInfoParams.m_RFCDBHOST);
    std::printf("database host text SAPOSCOL_%s\n", dbhost.c_str());
    // Testing authorizations.
    step("TH_SAPREL", &rfc.m_ThSapRelParams, [&] { rfc.ThSapRel(); });
    // LOCAL goes with an empty destination; the REMOTE form in RunSystem names the collector's
    // destination instead.
    rfc.m_GetCpuAllParams.m_LOCAL_REMOTE = "LOCAL";
    rfc.m_GetCpuAllParams.m_LOGICAL_DESTINATION = "";
    step("GET_CPU_ALL", &rfc.m_GetCpuAllParams, [&] { rfc.GetCpuAll(); });
    rfc.m_GetMemAllParams.m_LOCAL_REMOTE = "LOCAL";
    rfc.m_GetMemAllParams.m_LOGICAL_DESTINATION = "";
    step("GET_MEM_ALL", &rfc.m_GetMemAllParams, [&] { rfc.GetMemAll(); });
    OnceOnlySteps(rfc, step);
    FmWorkloadReader::Preset(rfc.m_SapwlStatrecReadFileParams);
    CTime now = CTime::GetCurrentTime();
    // The trial read covers the last 900 seconds, a quarter of an hour.
    CTime from = now - CTimeSpan(0, 0, 0, 900);
    rfc.m_SapwlStatrecReadFileParams.m_READ_START_DATE = FmWorkloadReader::Date(from).c_str();
    rfc.m_SapwlStatrecReadFileParams.m_READ_START_TIME = FmWorkloadReader::Time(from).c_str();
    rfc.m_SapwlStatrecReadFileParams.m_READ_END_DATE = FmWorkloadReader::Date(now).c_str();
    rfc.m_SapwlStatrecReadFileParams.m_READ_END_TIME = FmWorkloadReader::Time(now).c_str();
    // Called outside Step, so its rows are counted and printed but not compared.
    rfc.SapwlStatrecReadFile();
    std::printf("SAPWL_STATREC_READ_FILE: %u background and %u dialog steps\n",
                rfc.SapwlStatrecReadFileV2BtcStepRecordsCount(), rfc.SapwlStatrecReadFileV2NormalRecordsCount());
    step("TH_SERVER_LIST", &rfc.m_ThServerListParams, [&] { rfc.ThServerList(); });
    rfc.Close();

    bool dbhost_unknown = true;
    // Lines count from 1. GetLine loads a line into the shared m_ThServerListRow, so name and host
    // are copied out before anything else is read. The list is still used after its connection has
    // been closed.
    for (unsigned i = 1; i <= rfc.ThServerListLineCount(); ++i) {
        rfc.ThServerListGetLine(i);
        std::string name = Text(rfc.m_ThServerListRow.m_NAME), host = Text(rfc.m_ThServerListRow.m_HOST);
        CExtendedRfc instance;
        // The system number is the last two characters of the instance name: "wl46c_W05_00" gives
        // "00".
        Logon(instance, host, name.substr(name.size() - 2));
        // A check of its own, because this server answers over another connection and under
        // another instance name.
        FmServedCheck own(sim, instance, name, !quiet);
        Step on{own, verify};
        std::printf("instance %s on %s\n", name.c_str(), host.c_str());
        on("RFC_SYSTEM_INFO", &instance.m_RfcSystemInfoParams, [&] { instance.RfcSystemInfo(); });
        instance.m_GetParameterParams.m_LOCAL_REMOTE = "LOCAL";
        instance.m_GetParameterParams.m_LOGICAL_DESTINATION = "";
        on("GET_PARAMETER", &instance.m_GetParameterParams, [&] { instance.GetParameter(); });
        instance.Close();
        // Host names are compared without regard to case, since the two modules may spell the same
        // host differently.
        CString upper_host(host.c_str()), upper_db(dbhost.c_str());
        upper_host.MakeUpper();
        upper_db.MakeUpper();
        if (upper_host == upper_db) dbhost_unknown = false;
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
        instance.ParseSapDateTime(instance.m_GetParameterParams.m_FP_LASTCOLLWRT, &y, &mo, &d, &h, &mi, &se);
        // sapsim's clocks are UTC: compare with the UTC fields of now, both read the same way.
        std::time_t t = std::time(nullptr);
        std::tm u = *std::gmtime(&t);
        CTime now_utc(u.tm_year + 1900, u.tm_mon + 1, u.tm_mday, u.tm_hour, u.tm_min, u.tm_sec, 0);
        // Positive when the server's clock is behind: 12:00:00 now against a collector time of
        // 11:58:30 gives 90. Both sides pass through the same local-time conversion, so its offset
        // cancels out.
        long long difference =
            static_cast<long long>(now_utc.GetTime() - CTime(y, mo, d, h, mi, se, 0).GetTime());
        std::printf("clock difference %lld s%s\n", difference, std::llabs(difference) <= 300 ? "" : ": NOT SYNCHRONIZED");
        // Exactly 300 seconds still passes and 301 does not. This counts without --verify too, so
        // a clock that is off is enough for exit status 1.
        if (std::llabs(difference) > 300) ++differences;
        differences += own.Differences();
    }
    std::printf("database host %s\n", dbhost_unknown ? "not among the servers" : "runs a server");
    differences += check.Differences();
}

// The system thread: bring-up, server list, database information, the dedicated database host's
// samples; then every operation the facade offers without a caller in the capture.
void RunSystem(qeltest::SapSimProcess& sim, const Target& t, bool verify, bool quiet, int& differences) {
    CBaseRfc rfc;
    Logon(rfc, t.host, "00");
    FmServedCheck check(sim, rfc, t.instance, !quiet);
    Step step{check, verify};
    std::printf("system thread on %s, release %s\n", t.host, S(rfc.m_release).c_str());
    step("RFC_SYSTEM_INFO", &rfc.m_RfcSystemInfoParams, [&] { rfc.RfcSystemInfo(); });
    step("DB_DBSYS_RELEASE", &rfc.m_DbDbsysReleaseParams, [&] { rfc.DbDbsysRelease(); });
    step("TH_SAPREL", &rfc.m_ThSapRelParams, [&] { rfc.ThSapRel(); });
    rfc.m_GetParameterParams.m_LOCAL_REMOTE = "LOCAL";
    rfc.m_GetParameterParams.m_LOGICAL_DESTINATION = "";
    step("GET_PARAMETER", &rfc.m_GetParameterParams, [&] { rfc.GetParameter(); });
    rfc.RfcPing();
    step("TH_SERVER_LIST", &rfc.m_ThServerListParams, [&] { rfc.ThServerList(); });

    std::string db = Text(rfc.m_DbDbsysReleaseParams.m_DBSYSTEM);
    // Stays -1 when the database is of another kind or its figure was not served.
    long size = -1;
    if (db == "ORA") {
        rfc.m_DbOraMainListParams.m_ALL_INSTANCES = "";
        // Takes the release from the answer to DB_DBSYS_RELEASE, so that step has to run before
        // this one.
        rfc.m_DbOraMainListParams.m_ORA_RELEASE = rfc.m_DbDbsysReleaseParams.m_RELEASE;
        step("DB_ORA_MAIN_LIST", &rfc.m_DbOraMainListParams, [&] { rfc.DbOraMainList(); });
        std::printf("oracle version '%s'\n", Text(rfc.m_DbOraMainListParams.m_DBORA_VERSION).c_str());
        rfc.m_DB02OraFillTD110Params.m_FLAG_REFRESH = "";
        step("DB02_ORA_FILL_TD110", &rfc.m_DB02OraFillTD110Params, [&] { rfc.DB02OraFillTD110(); });
        // "-1" is the mark of a member that was not served; it must not be taken for a size.
        if (Text(rfc.m_DB02OraFillTD110Params.m_TSSI) != "-1") size = std::atol(rfc.m_DB02OraFillTD110Params.m_TSSI);
    } else if (db == "DB2" || db == "YEK") {
        step("DB02_GET_MAIN_SCREEN_YEK", &rfc.m_DB02GetMainScreenYEKParams, [&] { rfc.DB02GetMainScreenYEK(); });
        if (Text(rfc.m_DB02GetMainScreenYEKParams.m_TSSIZE) != "-1")
            size = std::atol(rfc.m_DB02GetMainScreenYEKParams.m_TSSIZE);
    } else if (db == "DB4" || db == "QXJ") {
        step("DB02_QXJ_GET_INFO", &rfc.m_DB02QXJGetInfoParams, [&] { rfc.DB02QXJGetInfo(); });
        std::string s = Text(rfc.m_DB02QXJGetInfoParams.m_SYS_ASP_S), p = Text(rfc.m_DB02QXJGetInfoParams.m_SYS_ASP_P);
        // Treats the second figure as a percentage of the first, which is scaled by 1000: s =
        // "200" and p = "50" give 0.5 * 200000 = 100000. Both must have been served.
        if (s != "-1" && p != "-1") size = static_cast<long>(std::floor(std::atof(p.c_str()) * 0.01 * (std::atoi(s.c_str()) * 1000)));
    }
    std::printf("database %s, size %ld\n", db.c_str(), size);

    // A dedicated database host (no server runs there) is sampled through its collector.
    std::string dbhost = Text(rfc.m_RfcSystemInfoParams.m_RFCDBHOST);
    // An empty database host name cannot be sampled, so it does not count as dedicated; otherwise
    // one matching server in the list is enough to clear the flag.
    bool dedicated = !dbhost.empty();
    for (unsigned i = 1; i <= rfc.ThServerListLineCount(); ++i) {
        rfc.ThServerListGetLine(i);
        if (Text(rfc.m_ThServerListRow.m_HOST) == dbhost) dedicated = false;
    }
    if (dedicated) {
        std::string destination = "SAPOSCOL_" + dbhost;
        std::printf("%s  : capturing cpu & memory statistics.\n", dbhost.c_str());
        bool zuh = db == "DB2" || db == "YEK";
        // Generic, because the four parameter records are separate types that share just these two
        // member names.
        auto remote = [&](auto& params) {
            params.m_LOCAL_REMOTE = "REMOTE";
            params.m_LOGICAL_DESTINATION = destination.c_str();
        };
        // These systems are sampled through their own pair of modules in place of the CPU and
        // memory ones.
        if (zuh) {
            remote(rfc.m_GetZuhSpagAllParams);
            step("GET_ZUH_SPAG_ALL", &rfc.m_GetZuhSpagAllParams, [&] { rfc.GetZuhSpagAll(); });
            remote(rfc.m_GetZuhStorAllParams);
            step("GET_ZUH_STOR_ALL", &rfc.m_GetZuhStorAllParams, [&] { rfc.GetZuhStorAll(); });
        } else {
            remote(rfc.m_GetCpuAllParams);
            step("GET_CPU_ALL", &rfc.m_GetCpuAllParams, [&] { rfc.GetCpuAll(); });
            remote(rfc.m_GetMemAllParams);
            step("GET_MEM_ALL", &rfc.m_GetMemAllParams, [&] { rfc.GetMemAll(); });
        }
    }

    std::printf("offered without a caller:\n");
    rfc.m_SaptuneGetSummaryStatisticParams.m_DESTINATION = "NONE";
    step("SAPTUNE_GET_SUMMARY_STATISTIC", &rfc.m_SaptuneGetSummaryStatisticParams, [&] { rfc.SaptuneGetSummaryStatistic(); });
    step("SAPTUNE_TABLE_STATISTICS", nullptr, [&] { rfc.SaptuneTableStatistics(); });
    rfc.m_SaptuneGetStorageInfosParams.m_DESTINATION = "NONE";
    step("SAPTUNE_GET_STORAGE_INFOS", &rfc.m_SaptuneGetStorageInfosParams, [&] { rfc.SaptuneGetStorageInfos(); });
    rfc.m_GwyReadStatisticsParams.m_DISCONNECT = "";
    // Longer than the 20 characters of the 30D layout, which cuts it.
    rfc.m_GwyReadStatisticsParams.m_GWHOST = (std::string(t.host) + "_gateway_of_the_system").c_str();
    rfc.m_GwyReadStatisticsParams.m_GWSERV = "sapgw00";
    step("GWY_READ_STATISTICS", &rfc.m_GwyReadStatisticsParams, [&] { rfc.GwyReadStatistics(); });
    step("TH_REQUEST_QUEUE", nullptr, [&] { rfc.ThRequestQueue(); });
    rfc.Close();
    differences += check.Differences();
    if (verify) std::printf("%u fields compared\n", check.Compared());
}

} // namespace

// Exit status 0 means the run ended without differences, 1 that sapsim did not start, a call
// failed or differences were found, and 2 that the arguments were not usable.
int main(int argc, char** argv) {
    std::string release = "46C", database = "ORA", sequence = "instance";
    int windows = 3;
    bool verify = false, quiet = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option that needs a value but stands last fails its test and falls through to the
        // usage text.
        if (a == "--release" && i + 1 < argc) release = argv[++i];
        else if (a == "--database" && i + 1 < argc) database = argv[++i];
        else if (a == "--sequence" && i + 1 < argc) sequence = argv[++i];
        else if (a == "--windows" && i + 1 < argc) windows = std::atoi(argv[++i]);
        else if (a == "--verify") verify = true;
        else if (a == "--quiet") quiet = true;
        else {
            std::fprintf(stderr, "usage: fmdriver [--release R] [--database ORA|DB2|DB4] "
                                 "[--sequence instance|connection|system] [--windows N] [--verify] [--quiet]\n");
            return 2;
        }
    }
    const Target* target = nullptr;
    for (const auto& t : kTargets)
        if (release == t.release && database == t.database) target = &t;
    // atoi turns text that is not a number into 0, so it is refused here together with zero and
    // negative window counts.
    if (!target || windows < 1 || (sequence != "instance" && sequence != "connection" && sequence != "system")) {
        std::fprintf(stderr, "releases: 30D 31I 40A 45B 46B 46C 46D (ORA), 46C (DB2), 45B (DB4); windows from 1\n");
        return 2;
    }
    // Paths already set in the environment win; the built-in ones only fill gaps. Both are in
    // place before sapsim starts.
    if (!std::getenv("QEL_SOURCE_DIR")) SetEnv("QEL_SOURCE_DIR", QEL_DRIVER_SOURCE_DIR);
    if (!std::getenv("QEL_BINARY_DIR")) SetEnv("QEL_BINARY_DIR", QEL_DRIVER_BINARY_DIR);
    FmLinkRequestClasses();
    qeltest::SapSimProcess sim;
    std::string error;
    if (!sim.Start("workload.txt", error)) {
        std::fprintf(stderr, "sapsim: %s\n", error.c_str());
        return 1;
    }
    // The routes are known once sapsim runs, and they must be in the environment before the first
    // logon.
    SetEnv("QEL_RFC_ROUTES", sim.Routes().c_str());
    int differences = 0;
    unsigned total = 0;
    try {
        if (sequence == "connection") {
            RunConnection(sim, *target, verify, quiet, differences);
        } else if (sequence == "system") {
            RunSystem(sim, *target, verify, quiet, differences);
        } else {
            // Ten minutes before midnight: the third window crosses it.
            sim.Control("freeze 20020114235000");
            CExtendedRfc rfc;
            Logon(rfc, target->host, "00");
            std::printf("logon %s on %s, release %s, kernel %s\n", S(rfc.m_RfcAttributesRecord.m_SYSID).c_str(),
                        S(rfc.m_RfcAttributesRecord.m_PARTNER_HOST).c_str(), S(rfc.m_release).c_str(),
                        S(rfc.m_RfcAttributesRecord.m_KERNEL_REL).c_str());
            FmServedCheck check(sim, rfc, target->instance, !quiet);
            Step step{check, verify};
            // Bring-up, the once-only captures, one buffer-statistics sample.
            step("RFC_SYSTEM_INFO", &rfc.m_RfcSystemInfoParams, [&] { rfc.RfcSystemInfo(); });
            step("TH_SAPREL", &rfc.m_ThSapRelParams, [&] { rfc.ThSapRel(); });
            rfc.RfcPing();
            OnceOnlySteps(rfc, step);
            long long used = 0;
            // Table lines count from 1; each Line call loads the row that the next statement
            // reads. The sum is 64 bits wide because it adds up every buffer.
            for (unsigned line = 1; line <= rfc.SaptuneGetSummaryStatisticBufferStatisticCount(); ++line) {
                rfc.SaptuneGetSummaryStatisticBufferStatisticLine(line);
                used += std::atoll(rfc.m_SaptuneGetSummaryStatisticBufferStatisticRow.m_USED_SPACE);
            }
            std::printf("buffers use %lld\n", used);
            // The host thread's sample over a connection of its own.
            CBaseRfc host;
            Logon(host, target->host, "00");
            FmServedCheck host_check(sim, host, target->instance, !quiet);
            Step on_host{host_check, verify};
            host.m_GetCpuAllParams.m_LOCAL_REMOTE = "LOCAL";
            host.m_GetCpuAllParams.m_LOGICAL_DESTINATION = "";
            host.m_GetMemAllParams.m_LOCAL_REMOTE = "LOCAL";
            host.m_GetMemAllParams.m_LOGICAL_DESTINATION = "";
            on_host("GET_CPU_ALL", &host.m_GetCpuAllParams, [&] { host.GetCpuAll(); });
            on_host("GET_MEM_ALL", &host.m_GetMemAllParams, [&] { host.GetMemAll(); });
            host.Close();
            // Adds the totals of both checks once, after their last step. The window reads below
            // are compared by Verify, which returns its own count.
            differences += check.Differences() + host_check.Differences();
            CTime clock = rfc.GetHostClock();
            std::printf("collector clock %s %s (%s)\n", FmWorkloadReader::Date(clock).c_str(),
                        FmWorkloadReader::Time(clock).c_str(), S(rfc.m_GetParameterParams.m_FP_LASTCOLLWRT).c_str());
            FmWorkloadReader::Preset(rfc.m_SapwlStatrecReadFileParams);
            // Starts the reader 15 minutes behind the collector's clock: a clock of 23:50:00 puts
            // the first window's start at 23:35:00.
            FmWorkloadReader reader(rfc, clock - CTimeSpan(0, 0, 15, 0));
            for (int w = 0; w < windows; ++w) {
                std::vector<FmWorkloadReader::Step> steps;
                // Taken before Read, which moves NextStart on to the following window.
                CTime from = reader.NextStart();
                // The steps are kept in a vector because they are used up to three times: for the
                // count, the printout and the comparison.
                reader.Read([&](const FmWorkloadReader::Step& s) { steps.push_back(s); });
                std::printf("window %s%s to %s%s: %zu steps, continue at %s\n", FmWorkloadReader::Date(from).c_str(),
                            FmWorkloadReader::Time(from).c_str(),
                            FmWorkloadReader::Date(reader.NextStart() - CTimeSpan(0, 0, 0, 1)).c_str(),
                            FmWorkloadReader::Time(reader.NextStart() - CTimeSpan(0, 0, 0, 1)).c_str(), steps.size(),
                            S(reader.ContinueRecordNo()).c_str());
                if (!quiet)
                    for (const auto& s : steps) {
                        int count = 0;
                        const RfcMemberInfo* m = MembersOf(s.background, count);
                        std::printf("%s", s.background ? "B" : "N");
                        for (int i = 0; i < count; ++i) {
                            std::string v = S(s.values[static_cast<size_t>(i)]);
                            // Leaves out members that were not served or are blank, which keeps a
                            // step's line to what it really carries.
                            if (v != "-1" && !Trim(v).empty()) std::printf(" %s=%s", m[i].name, v.c_str());
                        }
                        std::printf("\n");
                    }
                if (verify) differences += Verify(sim, target->instance, steps);
                total += static_cast<unsigned>(steps.size());
                // Moves the simulated clock ten minutes on, so that the next window has new steps
                // to deliver.
                sim.Control("advance 600");
            }
            rfc.Close();
        }
    } catch (CException* e) {
        CString text;
        GetExceptionMessage(e, text);
        std::printf("failed: %s\n", static_cast<LPCTSTR>(text));
        e->Delete();
        return 1;
    }
    if (sequence == "instance")
        std::printf("%u steps read%s\n", total,
                    verify ? (differences ? ", DIFFERENCES FOUND" : ", every member as served") : "");
    else
        std::printf("%s%s\n", sequence.c_str(),
                    verify ? (differences ? ": DIFFERENCES FOUND" : ": every member as served") : ": done");
    return differences ? 1 : 0;
}
