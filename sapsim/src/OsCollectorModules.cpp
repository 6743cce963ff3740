// The operating-system collector's GET_PARAMETER: its settings and, in FP_LASTCOLLWRT, the time of
// its last write on the host's clock, which advances with the clock (the capture's server time).
#include "FmCollectorTables.h"
#include "sapsim/FunctionRegistry.h"
#include "sapsim/SimClock.h"

#include <map>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace sapsim {
namespace {

// Formats t as UTC, so any shift to a host's own clock must already be in t; the callers pass what
// SimHost::Clock gave. The day of the month is padded with a blank: t = 0 gives "Thu Jan  1
// 00:00:00 1970".
std::string CollectorTime(std::time_t t) {
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm tm{};
    gmtime_r(&t, &tm);
    char b[48];
    std::snprintf(b, sizeof b, "%s %s %2d %02d:%02d:%02d %d", days[tm.tm_wday], months[tm.tm_mon], tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_year + 1900);
    return b;
}

// The host whose collector answers: the instance's own ("LOCAL") or a destination's ("REMOTE").
const SimHost* CollectorHost(CallContext& c) {
    std::string mode = c.Param("LOCAL_REMOTE");
    // An omitted LOCAL_REMOTE counts as LOCAL, and LOGICAL_DESTINATION is then not looked at.
    if (mode.empty() || mode == "LOCAL") return &c.host;
    if (mode != "REMOTE") {
        c.Raise("INVALID_PARAMETER", "LOCAL_REMOTE must be LOCAL or REMOTE");
        return nullptr;
    }
    std::string dest = c.Param("LOGICAL_DESTINATION");
    for (const auto& d : c.system.destinations)
        if (d.name == dest) return c.system.FindHost(d.host);
    c.Raise("COMMUNICATION_FAILURE", "destination " + dest + " is not reachable");
    return nullptr;
}

void GetParameter(CallContext& c) {
    const SimHost* h = CollectorHost(c);
    if (!h) return;
    // Read once, so that FP_COLLSINCE lies exactly 86400 seconds, one day, before FP_LASTCOLLWRT.
    // Unlike CollectorTable, this handler does not round the time down to a 10-second step.
    std::time_t now = h->Clock(SimClock::Now());
    c.Set("FP_ACTIVEFLAG", "1");
    c.Set("FP_COLLSINCE", CollectorTime(now - 86400));
    c.Set("FP_COLLVERSION", "COLL 20.79 46D 2001/05/22");
    c.Set("FP_DETAILSCOLL", "1");
    c.Set("FP_DETAILSMODE", "0");
    c.Set("FP_DETAILSREQI", "3600");
    c.Set("FP_IDLEAFTER", "60");
    c.Set("FP_IDLEINTERVAL", "60");
    c.Set("FP_INTERVAL", "10");
    c.Set("FP_LASTCOLLINT", "10");
    c.Set("FP_LASTCOLLWRT", CollectorTime(now));
    c.Set("FP_MAXRECORDS", "1000");
    c.Set("FP_NORMCOLLINT", "10");
    c.Set("FP_OPSYSTEM", "Linux " + h->name);
    c.Set("FP_RECCOUNT", "360");
    c.Set("FP_RECORDSIZE", "432");
    c.Set("FP_TRACELEVEL", "1");
}

// Splits a blank-separated list of NAME:T words into names and one-letter types: "COMMAND:C" gives
// COMMAND with 'C'. A word without a colon keeps its whole text as the name and takes its first
// letter as the type, because npos + 1 wraps to 0.
std::vector<std::pair<std::string, char>> ElementTypes(const char* list) {
    std::vector<std::pair<std::string, char>> out;
    std::istringstream in(list);
    for (std::string w; in >> w;) out.emplace_back(w.substr(0, w.find(':')), w[w.find(':') + 1]);
    return out;
}

// How many lines a table of single items has on a host.
int Items(const std::string& table) {
    // A table not listed here gets a single line.
    if (table == "TF_CPU_SINGLE") return 4;
    if (table == "TF_DISK_SINGLE") return 3;
    if (table == "TF_FSYS_SINGLE") return 5;
    if (table == "TF_LAN_SINGLE") return 2;
    if (table == "TF_TOP_SINGLE") return 10;
    return 1;
}

// A summary or item table of the collector: the figures of the host's last collection (they
// change every collector interval of 10 seconds), seeded by host, table, item and that time.
void CollectorTable(CallContext& c, const FmCollectorModule& d) {
    const SimHost* h = CollectorHost(c);
    if (!h) return;
    std::time_t now = h->Clock(SimClock::Now());
    // Rounded down to the collector interval: 1234567 becomes 1234560. Since the seed below holds
    // this time, calls within the same 10 seconds get the same figures and the same LASTCOLLWRT.
    std::time_t sample = now - now % 10;
    c.Set("ACTIVEFLAG", "1");
    c.Set("DETAILSCOLL", "1");
    c.Set("DETAILSMODE", "0");
    c.Set("DETAILSREQI", "3600");
    c.Set(d.read_flag, "YES");
    c.Set("INTERVAL", "10");
    c.Set("LASTCOLLINT", "10");
    c.Set("LASTCOLLWRT", CollectorTime(sample));
    c.Set("NORMCOLLINT", "10");
    c.Set("OP_SYSTEM", "Linux " + h->name);
    auto elements = ElementTypes(d.elements);
    for (int item = 0; item < Items(d.table); ++item) {
        // Each item has a generator of its own, so its figures do not depend on the items before
        // it. Within an item the figures follow the order of the elements: a new element that
        // draws a number shifts those after it.
        Rng r(c.landscape.seed, h->name + "/" + d.table + "/" + std::to_string(item) + "/" +
                                    std::to_string(static_cast<long long>(sample)));
        std::vector<qelrfc::NameValue> cells;
        for (const auto& e : elements) {
            // Known names are tried before the type, so COMMAND gets a program name even if its
            // type is 'C'. Names are built from the item number: item 2 gives "sdc",
            // "/usr/sap/fs2" and "eth2", while item 0 is the file system "/". The second part of
            // CPU_TIME starts at 10, which keeps it at two digits without padding.
            std::string v;
            if (e.first == "TYPE") v = "1";
            else if (e.first == "SUBTYPE") v = "0";
            else if (e.first == "SERIALNR") v = std::to_string(item);
            else if (e.first == "NBR_CPU") v = "4";
            else if (e.first == "PHYS_MEM") v = "4194304";
            else if (e.first == "DISKNAME") v = "sd" + std::string(1, static_cast<char>('a' + item));
            else if (e.first == "FSYSNAME") v = item == 0 ? "/" : "/usr/sap/fs" + std::to_string(item);
            else if (e.first == "LANNAME") v = "eth" + std::to_string(item);
            else if (e.first == "USERNAME") v = item % 2 ? "qasadm" : "oraqas";
            else if (e.first == "COMMAND") v = item % 2 ? "disp+work" : "oracle";
            else if (e.first == "CPU_TIME") v = std::to_string(r.Range(0, 999)) + ":" + std::to_string(r.Range(10, 59));
            else if (e.second == 'C') v = "Z" + std::to_string(r.Range(0, 9999));
            else v = std::to_string(r.Range(0, 100000));
            cells.emplace_back(e.first, v);
        }
        c.AddRow(d.table, cells);
    }
}

} // namespace

void RegisterOsCollectorModules(FunctionRegistry& registry) {
    // The table modules: one interface per layout of their line.
    std::map<std::string, FunctionModule> modules;
    // The table ends at the row whose module is null. Rows with the same module name gather in the
    // map as one FunctionModule with several interfaces, in table order.
    for (const FmCollectorModule* d = FmCollectorModules(); d->module; ++d) {
        ReleaseInterface t;
        t.from = d->first;
        t.to = d->last;
        // Seen from the caller: exporting names what it sends, importing what it gets back.
        t.exporting = {"LOCAL_REMOTE", "LOGICAL_DESTINATION"};
        t.importing = {"ACTIVEFLAG", "DETAILSCOLL", "DETAILSMODE", "DETAILSREQI", d->read_flag,
                       "INTERVAL",   "LASTCOLLINT", "LASTCOLLWRT", "NORMCOLLINT"};
        if (d->op_system) t.importing.push_back("OP_SYSTEM");
        TableInterface ti;
        ti.name = d->table;
        for (const auto& e : ElementTypes(d->elements)) ti.columns.push_back(e.first);
        t.tables.push_back(ti);
        FunctionModule& m = modules[d->module];
        m.name = d->module;
        m.interfaces.push_back(t);
        m.handler = [d](CallContext& c) { CollectorTable(c, *d); };
    }
    for (auto& m : modules) {
        // One handler serves every layout of a module; the reply keeps the release's columns.
        const FmCollectorModule* first = nullptr;
        for (const FmCollectorModule* d = FmCollectorModules(); d->module; ++d)
            if (m.first == d->module) first = d;
        const FmCollectorModule* last_layout = first;
        for (const FmCollectorModule* d = FmCollectorModules(); d->module; ++d)
            if (m.first == d->module) last_layout = d;
        // The row listed last for a module supplies the table, read flag and elements for all its
        // releases, so the order of the rows matters. The lambda keeps a pointer to that row,
        // which must therefore outlive the registered handler.
        m.second.handler = [last_layout](CallContext& c) { CollectorTable(c, *last_layout); };
        registry.Add(std::move(m.second));
    }

    // GET_PARAMETER has a single layout for releases 30A to 99Z. The importing list matches the
    // names GetParameter sets, so a new value has to be added in both places.
    ReleaseInterface i;
    i.from = "30A";
    i.to = "99Z";
    i.exporting = {"LOCAL_REMOTE", "LOGICAL_DESTINATION"};
    i.importing = {"FP_ACTIVEFLAG", "FP_COLLSINCE", "FP_COLLVERSION", "FP_DETAILSCOLL", "FP_DETAILSMODE",
                   "FP_DETAILSREQI", "FP_IDLEAFTER", "FP_IDLEINTERVAL", "FP_INTERVAL", "FP_LASTCOLLINT",
                   "FP_LASTCOLLWRT", "FP_MAXRECORDS", "FP_NORMCOLLINT", "FP_OPSYSTEM", "FP_RECCOUNT",
                   "FP_RECORDSIZE", "FP_TRACELEVEL"};
    registry.Add({"GET_PARAMETER", {i}, GetParameter});
}

} // namespace sapsim
