// RFC_SYSTEM_INFO (three layouts of RFCSI) and TH_SAPREL (kernel information and four tables of
// 80-character lines).
#include "sapsim/FunctionRegistry.h"

#include <cstdio>
#include <ctime>

namespace sapsim {
namespace {

// Answers calls for system information, such as releases, hosts, work processes and profile
// parameters, from the landscape data in the call's context. Each handler fills parameters, a
// structure or table rows through CallContext, while the interface functions describe which fields
// a release range declares. RegisterSystemModules ties module names, interfaces and handlers
// together, so it has to run before a registry can dispatch to them. Handlers name the fields of
// the widest layout whatever the release, so a new field needs a change in both the handler and
// the interface. Values that should look alive are drawn from a generator seeded per instance and
// minute.
void SystemInfo(CallContext& c) {
    // An empty kernel_release falls back to the system's own release, so RFCKERNRL is empty only
    // when both are.
    const std::string& kernel = c.system.kernel_release.empty() ? c.system.release : c.system.kernel_release;
    c.Set("CURRENT_RESOURCES", "4");
    c.Set("MAXIMAL_RESOURCES", "6");
    c.Set("RECOMMENDED_DELAY", "0");
    c.Set("RFC_LOGIN_COMPLETE", "X");
    c.Set("DIALOG_USER_TYPE", "A");
    // The host name goes out twice: RFCHOST carries its first 8 characters and RFCHOST2 all of it,
    // so "sapapp-server01" gives "sapapp-s" in RFCHOST. Without a db_host the instance's host also
    // stands as the database host.
    c.SetStructure("RFCSI_EXPORT", {{"RFCPROTO", "011"},
                                    {"RFCCHARTYP", "1100"},
                                    {"RFCINTTYP", "LIT"},
                                    {"RFCFLOTYP", "IE3"},
                                    {"RFCDEST", c.instance.name},
                                    {"RFCHOST", c.host.name.substr(0, 8)},
                                    {"RFCSYSID", c.system.sid},
                                    {"RFCDATABS", c.system.sid},
                                    {"RFCDBHOST", c.system.db_host.empty() ? c.host.name : c.system.db_host},
                                    {"RFCDBSYS", c.system.database},
                                    {"RFCSAPRL", c.system.release},
                                    {"RFCMACH", "  390"},
                                    {"RFCOPSYS", "Linux"},
                                    {"RFCTZONE", std::to_string(c.host.utc_offset)},
                                    {"RFCDAYST", c.host.daylight ? "X" : ""},
                                    {"RFCIPADDR", c.host.address},
                                    {"RFCKERNRL", kernel},
                                    {"RFCHOST2", c.host.name},
                                    {"RFCSI_RESV", ""}});
}

// The layouts are cumulative: 0 declares 17 RFCSI fields, 1 adds RFCKERNRL and DIALOG_USER_TYPE,
// and 2 adds RFCHOST2 as well.
ReleaseInterface SystemInfoInterface(const char* from, const char* to, int layout) {
    ReleaseInterface i;
    i.from = from;
    i.to = to;
    // Directions are the caller's: importing names what the handler sets, and exporting, as in
    // WpInterface, names what the caller sends.
    i.importing = {"CURRENT_RESOURCES", "MAXIMAL_RESOURCES", "RECOMMENDED_DELAY", "RFC_LOGIN_COMPLETE"};
    if (layout > 0) i.importing.push_back("DIALOG_USER_TYPE");
    std::vector<std::string> rfcsi = {"RFCPROTO", "RFCCHARTYP", "RFCINTTYP", "RFCFLOTYP", "RFCDEST",  "RFCHOST",
                                      "RFCSYSID", "RFCDATABS",  "RFCDBHOST", "RFCDBSYS",  "RFCSAPRL", "RFCMACH",
                                      "RFCOPSYS", "RFCTZONE",   "RFCDAYST",  "RFCIPADDR"};
    if (layout > 0) rfcsi.push_back("RFCKERNRL");
    if (layout > 1) rfcsi.push_back("RFCHOST2");
    // Appended after the optional fields so that the reserve stays last in all three layouts.
    rfcsi.push_back("RFCSI_RESV");
    i.structures["RFCSI_EXPORT"] = rfcsi;
    return i;
}

// Compile data, patch level and supported systems are constants; the kernel release and the
// database texts follow the landscape.
void SapRel(CallContext& c) {
    const std::string& kernel = c.system.kernel_release.empty() ? c.system.release : c.system.kernel_release;
    c.Set("KERN_COMP_ON", "Linux GNU SLES-7 x86");
    c.Set("KERN_COMP_TIME", "Jun 11 2002 21:04:12");
    c.Set("KERN_DBLIB", c.system.database + " " + c.system.database_release);
    // The first PATCHCOMMENT row spells out the same number, so the two have to change together.
    c.Set("KERN_PATCHLEVEL", "1145");
    c.Set("KERN_REL", kernel);
    c.AddRow("PATCHCOMMENT", {{"THLINE", "kernel patch 1145"}});
    c.AddRow("PATCHCOMMENT", {{"THLINE", "statistics records of background steps"}});
    c.AddRow("SUPP_DB_SAP", {{"THLINE", kernel}});
    c.AddRow("SUPP_DB_VENDOR", {{"THLINE", c.system.database + " " + c.system.database_release}});
    c.AddRow("SUPP_OP_SYS", {{"THLINE", "Linux"}});
    c.AddRow("SUPP_OP_SYS", {{"THLINE", "AIX"}});
    c.AddRow("SUPP_OP_SYS", {{"THLINE", "HP-UX"}});
}

// Writes exactly the given number of uppercase digits, filling from the right, one digit per four
// bits. Short values keep leading zeros, as 3200 in 4 digits gives "0C80", and higher digits that
// do not fit are dropped. The shift 4 * i must stay below the width of unsigned long, which allows
// 8 digits where that type has 32 bits.
std::string Hex(unsigned long v, int digits) {
    static const char d[] = "0123456789ABCDEF";
    std::string s(static_cast<size_t>(digits), '0');
    for (int i = 0; i < digits; ++i) s[static_cast<size_t>(digits - 1 - i)] = d[(v >> (4 * i)) & 15];
    return s;
}

// Every instance of the system, with the services it offers: the first runs every service (and
// the enqueue), the others dialog, update, background and spool.
void ServerList(CallContext& c) {
    // Decides the notation of MSGTYPES: releases in this range get the mask in decimal, later ones
    // as two hex digits, so 0x3F goes out as "63" or as "3F".
    bool old = ReleaseInRange(c.system.release, "30A", "31I");
    for (size_t i = 0; i < c.system.instances.size(); ++i) {
        const SimInstance& inst = c.system.instances[i];
        const SimHost* h = c.system.FindHost(inst.host);
        // The two masks differ only in bit 0x04, which the first instance alone has set.
        unsigned services = i == 0 ? 0x3F : 0x3B;
        unsigned a = 127, b = 0, d = 0, e = 1;
        if (h) std::sscanf(h->address.c_str(), "%u.%u.%u.%u", &a, &b, &d, &e);
        unsigned long address = (static_cast<unsigned long>(a) << 24) | (b << 16) | (d << 8) | e;
        // SERVNO is 3200 plus the instance number, in hex: instance "01" gives 3201, written
        // "0C81". std::stoul throws on text that does not start with a number, so inst.number must
        // be numeric.
        c.AddRow("LIST", {{"NAME", inst.name},
                          {"HOST", inst.host},
                          {"SERV", "sapdp" + inst.number},
                          {"MSGTYPES", old ? std::to_string(services) : Hex(services, 2)},
                          {"HOSTADR", Hex(address, 8)},
                          {"SERVNO", Hex(3200 + std::stoul(inst.number), 4)}});
    }
}

// Ten work processes of the instance: five dialog, update, enqueue, two background, spool.
void WpInfo(CallContext& c) {
    static const char* const types[] = {"DIA", "DIA", "DIA", "DIA", "DIA", "UPD", "ENQ", "BTC", "BTC", "SPO"};
    // Runs parallel to types: itypes[n] is the numeric form of types[n]. Both need an entry for
    // every n of the loop below, which counts to 10.
    static const int itypes[] = {1, 1, 1, 1, 1, 2, 3, 4, 4, 5};
    bool old = ReleaseInRange(c.system.release, "30A", "31I");
    // Only the exact text "01" asks for CPU times; with other values WP_CPU stays empty.
    bool cpu = c.Param("WITH_CPU") == "01";
    std::time_t now = c.HostTime();
    for (int n = 0; n < 10; ++n) {
        // The seed holds the process number and the host time in whole minutes, so calls within
        // one minute show the same picture. Host times 120 to 179, for example, all give minute 2.
        Rng r(c.landscape.seed, c.instance.name + "/wp/" + std::to_string(n) + "/" +
                                    std::to_string(static_cast<long long>(now / 60)));
        bool running = r.Range(0, 3) == 0;
        // Report and table are kept at full length here and cut in the row for old releases, to
        // "SAPMV45A" (8 characters) and "VBAK_SALES" (10).
        std::string report = running ? "SAPMV45A_SALES_ORDER_ENTRY" : "";
        std::string table = running ? "VBAK_SALES_DOCUMENT_HEADER" : "";
        // The row's values are evaluated in the order written, so asking for CPU times takes one
        // draw before WP_ELTIME and can change the elapsed time shown. Whether the process runs is
        // drawn earlier and does not depend on it.
        c.AddRow("WPLIST", {{"WP_NO", std::to_string(n)},
                            {"WP_ITYPE", std::to_string(itypes[n])},
                            {"WP_TYP", types[n]},
                            {"WP_PID", std::to_string(4000 + n * 17)},
                            {"WP_ISTATUS", running ? "2" : "1"},
                            {"WP_STATUS", running ? "running" : "waiting"},
                            {"WP_IWAIT", "0"},
                            {"WP_WAITING", ""},
                            {"WP_SEM", ""},
                            {"WP_IRESTRT", "1"},
                            {"WP_RESTART", "yes"},
                            {"WP_DUMPS", ""},
                            {"WP_CPU", cpu ? std::to_string(r.Range(0, 9999)) : ""},
                            {"WP_ELTIME", running ? std::to_string(r.Range(1, 300)) : ""},
                            {"WP_MANDT", running ? "100" : ""},
                            {"WP_BNAME", running ? "MUELLER" : ""},
                            {"WP_REPORT", old ? report.substr(0, 8) : report},
                            {"WP_IACTION", running ? "3" : "0"},
                            {"WP_ACTION", running ? "Sequential read" : ""},
                            {"WP_TABLE", old ? table.substr(0, 10) : table},
                            {"WP_SERVER", c.instance.name},
                            {"WP_WAITINF", ""},
                            {"WP_WAITTIM", ""},
                            {"WP_SEMSTAT", "0"},
                            {"WP_INDEX", std::to_string(n)}});
    }
}

// Layout 0 has 23 columns, 1 appends WP_SEMSTAT and 2 appends WP_INDEX too, so existing columns
// keep their positions.
ReleaseInterface WpInterface(const char* from, const char* to, int layout) {
    ReleaseInterface i;
    i.from = from;
    i.to = to;
    i.exporting = {"SRVNAME", "WITH_CPU"};
    TableInterface t{"WPLIST",
                     {"WP_NO", "WP_ITYPE", "WP_TYP", "WP_PID", "WP_ISTATUS", "WP_STATUS", "WP_IWAIT", "WP_WAITING",
                      "WP_SEM", "WP_IRESTRT", "WP_RESTART", "WP_DUMPS", "WP_CPU", "WP_ELTIME", "WP_MANDT",
                      "WP_BNAME", "WP_REPORT", "WP_IACTION", "WP_ACTION", "WP_TABLE", "WP_SERVER", "WP_WAITINF",
                      "WP_WAITTIM"}};
    if (layout > 0) t.columns.push_back("WP_SEMSTAT");
    if (layout > 1) t.columns.push_back("WP_INDEX");
    i.tables.push_back(t);
    return i;
}

// The instance's profile parameters: substituted values, and the same names unsubstituted.
void ServerParameters(CallContext& c) {
    struct P {
        const char* name;
        std::string value, deflt;
    };
    const std::vector<P> params = {
        {"SAPSYSTEMNAME", c.system.sid, ""},
        {"SAPSYSTEM", c.instance.number, "00"},
        {"rdisp/wp_no_dia", "5", "2"},
        {"rdisp/wp_no_btc", "2", "1"},
        {"abap/buffersize", "150000", "100000"},
        {"rsdb/ntab/entrycount", "20000", "20000"},
        {"zcsa/table_buffer_area", "30000000", "20000000"},
        {"em/initial_size_MB", "1024", "2048"},
        {"stat/file", "/usr/sap/" + c.system.sid + "/D" + c.instance.number + "/data/stat", ""},
        {"SAPDBHOST", c.system.db_host.empty() ? c.host.name : c.system.db_host, ""},
    };
    for (const auto& p : params) {
        // Compares the substituted value with the default: 5 against 2 dialog processes gives
        // STATUS "1", while the ntab entry count equals its default and gives "0". Both tables use
        // this one result.
        bool changed = p.value != p.deflt;
        c.AddRow("SUBST_SRV_PARAM_TBL",
                 {{"STATUS", changed ? "1" : "0"}, {"PARAM_NAME", p.name}, {"USER_VALUE", p.value}, {"DFL_VALUE", p.deflt}});
        std::string raw = p.value;
        // Of these parameters only stat/file has a separate unsubstituted form; the others go into
        // both tables with the same text.
        if (std::string(p.name) == "stat/file") raw = "$(DIR_DATA)/stat";
        c.AddRow("USUBST_SRV_PARAM_TBL",
                 {{"STATUS", changed ? "1" : "0"}, {"PARAM_NAME", p.name}, {"USER_VALUE", raw}, {"DFL_VALUE", p.deflt}});
    }
}

// The dispatcher's request queues, as the text lines the kernel writes.
void RequestQueue(CallContext& c) {
    static const char* const queues[] = {"DIA", "UPD", "ENQ", "BTC", "SPO", "UP2"};
    Rng r(c.landscape.seed, c.instance.name + "/queues/" + std::to_string(static_cast<long long>(c.HostTime() / 60)));
    for (const char* q : queues) {
        char line[96];
        // The two ranges meet at 5, so the high mark is never below the current value. With these
        // widths a line takes 38 characters, well within the buffer.
        std::snprintf(line, sizeof line, "%-8s now %4lld  high %4lld  max 2000", q,
                      static_cast<long long>(r.Range(0, 5)), static_cast<long long>(r.Range(5, 60)));
        c.AddRow("REQUEST_QUEUES", {{"THLINE", line}});
    }
}

// The database system as the R/3 system names it: ORA for Oracle, else the landscape's name.
void DbsysRelease(CallContext& c) {
    std::string db = c.system.database;
    // Names longer than three characters are cut, and an empty name stays empty.
    c.Set("DBSYSTEM", db == "ORACLE" ? "ORA" : db.substr(0, 3));
    c.Set("RELEASE", c.system.database_release.substr(0, 7));
}

} // namespace

// In the braced interfaces the first two entries are the release range, the third is what the
// caller sends, the fourth is what the handler sets, and the last is the tables.
void RegisterSystemModules(FunctionRegistry& registry) {
    registry.Add({"DB_DBSYS_RELEASE", {{"30A", "99Z", {}, {"DBSYSTEM", "RELEASE"}, {}, {}}}, DbsysRelease});
    std::vector<std::string> parmvalues = {"STATUS", "PARAM_NAME", "USER_VALUE", "DFL_VALUE"};
    registry.Add({"PFL_GET_SERVER_PARAM_VALUES",
                  {{"30A", "99Z", {}, {}, {}, {{"SUBST_SRV_PARAM_TBL", parmvalues}, {"USUBST_SRV_PARAM_TBL", parmvalues}}}},
                  ServerParameters});
    registry.Add({"TH_REQUEST_QUEUE", {{"30A", "99Z", {}, {}, {}, {{"REQUEST_QUEUES", {"THLINE"}}}}}, RequestQueue});
    std::vector<std::string> msxx = {"NAME", "HOST", "SERV", "MSGTYPES", "HOSTADR", "SERVNO"};
    // Both ranges share the same columns; the split falls where ServerList changes the notation of
    // MSGTYPES.
    registry.Add({"TH_SERVER_LIST",
                  {{"30A", "31I", {"SERVICES"}, {}, {}, {{"LIST", msxx}}},
                   {"40A", "99Z", {"SERVICES"}, {}, {}, {{"LIST", msxx}}}},
                  ServerList});
    // The first range has to match the one WpInfo tests for shortening report and table names.
    registry.Add({"TH_WPINFO",
                  {WpInterface("30A", "31I", 0), WpInterface("40A", "45B", 1), WpInterface("46A", "99Z", 2)},
                  WpInfo});
    registry.Add({"RFC_SYSTEM_INFO",
                  {SystemInfoInterface("30A", "31I", 0), SystemInfoInterface("40A", "45B", 1),
                   SystemInfoInterface("46A", "99Z", 2)},
                  SystemInfo});
    ReleaseInterface rel;
    rel.from = "30A";
    rel.to = "99Z";
    rel.exporting = {"DYNPRO"};
    rel.importing = {"KERN_COMP_ON", "KERN_COMP_TIME", "KERN_DBLIB", "KERN_PATCHLEVEL", "KERN_REL"};
    // These names have to match the ones SapRel passes to AddRow; each table has the single column
    // THLINE.
    for (const char* t : {"PATCHCOMMENT", "SUPP_DB_SAP", "SUPP_DB_VENDOR", "SUPP_OP_SYS"}) rel.tables.push_back({t, {"THLINE"}});
    registry.Add({"TH_SAPREL", {rel}, SapRel});
}

} // namespace sapsim
