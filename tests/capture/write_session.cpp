// Writes a fixed session into the given directory with the Collector's writers; the Python
// reader (session_reader.py) then checks every file against its own layouts and values.
#include <cstdio>
#include <map>
#include <string>

#include "CSessionWriter.h"

namespace {

// Feeds each capture file writer made-up values a reader can predict. Line turns a name-to-text
// map into the lookup callback the record writers take, and Numbered builds such maps with
// consecutive numbers. Write then calls the writers one after another, sharing the start and stop
// times of the system values so that hosts, instances and samples fall in one session. main passes
// the directory in and turns a thrown MFC exception into an exit code.
FieldSource Line(std::map<std::string, std::string> values)
{
    // The map is captured by value, so the callback stays valid after the caller's map is gone. A
    // name the map lacks yields "-1" rather than an error.
    return [values](const char* name) -> CString {
        auto it = values.find(name);
        return it == values.end() ? CString("-1") : CString(it->second.c_str());
    };
}

// Gives the names consecutive numbers in list order: base 100 with WPID, TASKTYPE gives 100 and
// 101. Inserting or moving a name therefore shifts the value of every name after it, which the
// reader's expected values must follow.
std::map<std::string, std::string> Numbered(std::initializer_list<const char*> names, int base)
{
    std::map<std::string, std::string> m;
    int i = 0;
    for (const char* n : names)
        m[n] = std::to_string(base + i++);
    return m;
}

void Write(const std::string& d)
{
    using namespace qel::capture;
    // Plain concatenation with no separator added, so the directory must already end in one.
    auto path = [&](const char* name) { return (d + name); };

    TIME_ZONE_INFORMATION tzi{};
    // Bias is in minutes and UTC equals local time plus bias, so 300 puts local time five hours
    // behind UTC.
    tzi.Bias = 300;
    const char* name = "Eastern Standard Time";
    // Widens the ASCII name one character at a time; the zeroed structure supplies the terminator
    // after its 21 characters.
    for (int i = 0; name[i]; ++i)
        tzi.StandardName[i] = static_cast<WCHAR>(name[i]);
    // With wYear left at zero, wDay counts occurrences of the weekday in the month, and weekday 0
    // is Sunday. This is the first Sunday of November at 2:00; the daylight date below is the
    // second Sunday of March.
    tzi.StandardDate.wMonth = 11;
    tzi.StandardDate.wDay = 1;
    tzi.StandardDate.wHour = 2;
    tzi.DaylightDate.wMonth = 3;
    tzi.DaylightDate.wDay = 2;
    tzi.DaylightDate.wHour = 2;
    // Added to Bias during daylight time: 300 - 60 = 240 minutes.
    tzi.DaylightBias = -60;
    struct tm utc{};
    // tm_mon counts from 0 and tm_year from 1900, so this is 12 December 2026, 12:30:05, a
    // Saturday. Weekday and day of year are set by hand and must be changed along with the date.
    utc.tm_sec = 5; utc.tm_min = 30; utc.tm_hour = 12; utc.tm_mday = 12; utc.tm_mon = 11;
    utc.tm_year = 126; utc.tm_wday = 6; utc.tm_yday = 345;
    struct tm local = utc;
    // 12:30 UTC less 300 minutes is 07:30 on the same day, so the hour is the one field that
    // differs.
    local.tm_hour = 7;
    CSessionWriter::WriteTimeZoneCtl(path("timezone.ctl").c_str(), 1, tzi, utc, local);

    // The first callback argument is ignored. Company and Country get runs of 64 and 200
    // characters; other keys get their own name after a prefix, so a value stored under the wrong
    // key shows.
    CSessionWriter::WriteCustomerCtl(path("customer.col").c_str(), [](const char*, const char* k) {
        std::string key = k;
        if (key == "Company") return CString(std::string(64, 'K').c_str());
        if (key == "Country") return CString(std::string(200, 'Z').c_str());
        return CString(("cust-" + key).c_str());
    });
    CSessionWriter::WriteSalesRepCtl(path("qel.col").c_str(), [](const char*, const char* k) {
        return CString(("rep-" + std::string(k)).c_str());
    });

    SystemCtlValues sys;
    sys.sid = "C11";
    sys.release = "46C";
    sys.dbSystem = "ORA";
    sys.oracleVersion = "8.1.7.0.0 64-bit!";
    sys.dedicatedDb = 1;
    sys.dbSize = 45000;
    sys.start = 1765540000;
    // 10800 seconds, three hours, after the start.
    sys.stop = 1765550800;
    sys.hostThreads = 2;
    sys.instanceThreads = 2;
    CSessionWriter::WriteSystemCtl(path("system.col").c_str(), sys);

    DatabaseCtlValues db;
    // Also the stem of the database server's sample files written at the end.
    db.destination = "SAPOSCOL_DBSRV";
    db.sid = "C11";
    db.dbName = "C11";
    db.start = sys.start;
    db.stop = sys.stop;
    db.cpuRecords = 1;
    db.memRecords = 1;
    CSessionWriter::WriteDatabaseCtl(path("database.col").c_str(), db);

    const char* hosts[] = {"hostA", "hostB"};
    const char* oses[] = {"HP-UX", "Linux"};
    for (int h = 0; h < 2; ++h) {
        HostCtlValues v;
        v.hostName = hosts[h];
        v.ipAddress = h ? "10.0.0.2" : "10.0.0.1";
        v.opSys = oses[h];
        v.codePage = "1100";
        v.intType = "LIT";
        v.floatType = "IE3";
        v.machineId = "560";
        // In seconds, with the opposite sign to Bias above: -18000 is five hours behind UTC.
        v.timeZone = "-18000";
        v.daylight = "";
        v.cpuCount = h ? "8" : "4";
        v.physMem = "2048000";
        v.swapConf = "-1";
        // The second host's clock runs one second ahead, so the two records differ here too.
        v.clock = sys.start + h;
        v.lastCpu = sys.stop - 60;
        // Set by hand, not counted: the sample loop below writes three CPU and three memory
        // samples for hostA.
        v.cpuRecords = 3;
        v.memRecords = 3;
        CSessionWriter::AppendHostCtl(path("host.col").c_str(), v);
    }

    for (int i = 0; i < 2; ++i) {
        InstanceCtlValues v;
        v.instanceName = i ? "hostB_C11_01" : "hostA_C11_00";
        v.hostName = hosts[i];
        v.sid = "C11";
        v.dbSystem = "ORACLE";
        v.dbHost = i ? "DBSRV" : "hostA";
        v.dbName = "C11";
        v.sapRelease = "46C";
        v.kernelRelease = "46D";
        v.rfcProto = "011";
        v.kernCompOn = "HP-UX B.11.00 U 9000/800";
        v.kernCompTime = "Jan 1 2001 10:00:00";
        v.kernDbLib = "OCI_805_SHARE";
        v.kernPatchLevel = "1234";
        v.kernRel = "46D";
        v.collVersion = "COLL 20.79 46D";
        v.collSince = "20261212 070000";
        v.collOpSys = "HP-UX";
        v.collLastWrite = "20261212 100000";
        v.collInterval = "10";
        v.firstWindow = sys.start;
        // 900 * 12 + 1 = 10801 seconds, so the next window begins one second after the session's
        // stop.
        v.nextWindow = sys.start + 900 * 12 + 1;
        // Must agree with the three step records appended for the first instance below; the second
        // gets none.
        v.recRecords = i ? 0 : 3;
        v.st2Records = 2;
        CSessionWriter::AppendInstanceCtl(path("instance.col").c_str(), v);
    }

    std::vector<FieldSource> lines;
    // Bases 0, 100 and 200 keep the rows apart, as the 28 names use only offsets 0 to 27. MEMSUM
    // in the last row is 227.
    for (int r = 0; r < 3; ++r) {
        auto m = Numbered({"WPID", "TASKTYPE", "CPUTI", "INPUTLEN", "OUTPUTLEN", "READDIRCNT",
                           "READDIRTI", "READDIRREC", "READDIRBUF", "READSEQCNT", "READSEQTI",
                           "READSEQREC", "READSEQBUF", "PHYREADCNT", "INSCNT", "INSTI", "INSREC",
                           "PHYINSCNT", "UPDCNT", "UPDTI", "UPDREC", "PHYUPDCNT", "DELCNT",
                           "DELTI", "DELREC", "PHYDELCNT", "COMMITTI", "MEMSUM"},
                          r * 100);
        m["ACCOUNT"] = "USER" + std::to_string(r);
        m["STARTDATE"] = "20261212";
        m["STARTTIME"] = "07150" + std::to_string(r);
        m["ENDDATE"] = "20261212";
        m["ENDTIME"] = "07160" + std::to_string(r);
        m["REPORT"] = "PROGRAM_" + std::to_string(r);
        // Above the signed 32-bit maximum of 2147483647 but within the unsigned one, so a signed
        // reading would show.
        m["RESPTI"] = std::to_string(4000000000LL + r);
        // Without the entry, Line answers "-1" for TCODE in the first row.
        if (r != 0)  // the first is a batch step of a 4.x release: no transaction code
            m["TCODE"] = "VA0" + std::to_string(r);
        lines.push_back(Line(m));
    }
    CSessionWriter::AppendStatRecords(path("hostA_C11_00.rec").c_str(), lines);

    for (int s = 0; s < 2; ++s) {
        St2Values v;
        // Steps at 300 and 600 seconds after the start, each analysed ten seconds earlier.
        v.stepTime = sys.start + 300 * (s + 1);
        v.analysisTime = v.stepTime - 10;
        v.dwText = "4096";
        v.wpAll = "20";
        v.bufferUsedSpace = {"1000", "2000", "3000"};
        v.rollUsed = "11";
        v.pagingUsed = "22";
        v.extendedAllocated = s ? "3000000" : "1000";  // the second saturates
        v.heapUsed = "-3000";
        CSessionWriter::AppendSt2(path("hostA_C11_00.st2").c_str(), v);
    }

    // The two CPU times cover a one-digit and a two-digit hour.
    CSessionWriter::WriteWorkProcesses(
        path("hostA_C11_00.wp").c_str(),
        {Line({{"WP_NO", "0"}, {"WP_TYP", "DIA"}, {"WP_PID", "4711"}, {"WP_STATUS", "waiting"},
               {"WP_CPU", "0:00:01"}}),
         Line({{"WP_NO", "1"}, {"WP_TYP", "BTC"}, {"WP_PID", "4712"}, {"WP_STATUS", "running"},
               {"WP_CPU", "12:34:56"}})});
    CSessionWriter::WriteProfileParameters(path("hostA_C11_00.pfl").c_str(),
                                           {{"rdisp/wp_no_dia", "10"}, {"SAPSYSTEMNAME", "C11"}});

    for (int t = 0; t < 3; ++t) {
        // Sample 1 holds 10 to 18 here. The memory map below reuses the same base, so equal
        // numbers occur in both files.
        auto cpu = Numbered({"LOAD1_AVG", "LOAD5_AVG", "LOAD15_AVG", "INT_SEC", "SYSC_SEC",
                             "CS_SEC", "USR_TOTAL", "SYS_TOTAL", "IDLE_TOTAL"},
                            t * 10);
        CSessionWriter::AppendSample(path("hostA.cpu").c_str(), tagCPU_SAMPLE, sys.start + 60 * t,
                                     sys.start + 60 * t - 5, Line(cpu));
        auto mem = Numbered({"IN_PG_SEC", "OUT_PG_SEC", "IN_KB_SEC", "OUT_KB_SEC", "FREE_MEM",
                             "PHYS_MEM", "SWAP_CONF", "SWAP_FREE", "SWAP_SIZE", "SWAP_MAX"},
                            t * 10);
        CSessionWriter::AppendSample(path("hostA.mem").c_str(), tagMEM_SAMPLE, sys.start + 60 * t,
                                     sys.start + 60 * t - 5, Line(mem));
    }
    // The database server's CPU sample names two fields more than the hosts' do: IDLE_TRUE is 509
    // and WAIT_TRUE 510. Bases 500, 600, 700 and 800 keep its four files' values apart.
    auto dbcpu = Numbered({"LOAD1_AVG", "LOAD5_AVG", "LOAD15_AVG", "INT_SEC", "SYSC_SEC",
                           "CS_SEC", "USR_TOTAL", "SYS_TOTAL", "IDLE_TOTAL", "IDLE_TRUE",
                           "WAIT_TRUE"},
                          500);
    CSessionWriter::AppendSample(path("SAPOSCOL_DBSRV.cpu").c_str(), tagCPU_SAMPLE, sys.start, 0, Line(dbcpu));
    auto dbmem = Numbered({"IN_PG_SEC", "OUT_PG_SEC", "IN_KB_SEC", "OUT_KB_SEC", "FREE_MEM",
                           "PHYS_MEM", "SWAP_CONF", "SWAP_FREE", "SWAP_SIZE", "SWAP_MAX"},
                          600);
    CSessionWriter::AppendSample(path("SAPOSCOL_DBSRV.mem").c_str(), tagMEM_SAMPLE, sys.start, 0, Line(dbmem));
    auto spg = Numbered({"AVGPROCUTL", "AVGSYSPGRT", "AVGZUHCUTL", "PG_IN", "PG_OUT",
                         "PG_IN_PRV", "PG_OT_PRV", "PG_TO_EXST", "PG_FR_EXST", "PG_IN_BLCK",
                         "PG_IN_BNUM"},
                        700);
    CSessionWriter::AppendSample(path("SAPOSCOL_DBSRV.spg").c_str(), tagSPG_SAMPLE, sys.start, 0, Line(spg));
    auto str = Numbered({"INTRVALSEC", "HIGH_UIC_C", "X_MIG_AGE", "C_FRM_AVAL", "X_FRM_AVAL"}, 800);
    CSessionWriter::AppendSample(path("SAPOSCOL_DBSRV.str").c_str(), tagSTR_SAMPLE, sys.start, 0, Line(str));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_session <directory ending in a separator>\n");
        return 2;
    }
    try {
        Write(argv[1]);
    } catch (CException* e) {
        // Starts empty so that there is a terminated string to print even if no message is filled
        // in.
        char text[512] = "";
        e->GetErrorMessage(text, sizeof text);
        std::fprintf(stderr, "write_session: %s\n", text);
        // MFC exceptions are caught by pointer and released through Delete, which frees the object
        // only if it was made on the heap.
        e->Delete();
        return 1;
    }
    return 0;
}
