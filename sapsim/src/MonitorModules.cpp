// The tuning monitor (summary with buffer statistics, storage, table statistics), the gateway
// statistics and the database monitors, one interface per release layout from the table that the
// request classes are built from (collector/fm/FmMonitorTables.h). Values are seeded per call;
// the fields the capture reads carry plausible figures (docs/sapsim-data.md).
#include "FmMonitorTables.h"
#include "sapsim/FunctionRegistry.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>

namespace sapsim {
namespace {

struct Element {
    std::string name;
    char type;
    unsigned length;
};

// Splits a blank-separated layout list: "TSSI:P8" gives name TSSI, type P and length 8. Every word
// needs a colon and a type letter after it. Without digits, as in "X:I", the length is 0.
std::vector<Element> Elements(const char* list) {
    std::vector<Element> out;
    std::istringstream in(list);
    for (std::string w; in >> w;) {
        size_t colon = w.find(':');
        Element e{w.substr(0, colon), w[colon + 1], 0};
        e.length = static_cast<unsigned>(std::strtoul(w.c_str() + colon + 2, nullptr, 10));
        out.push_back(e);
    }
    return out;
}

std::vector<std::string> Names(const char* list) {
    std::vector<std::string> out;
    for (const auto& e : Elements(list)) out.push_back(e.name);
    return out;
}

std::string Stamp(std::time_t t, const char* format) {
    std::tm tm{};
    // Formats in UTC, so a host's own offset must already be contained in t.
    gmtime_r(&t, &tm);
    char b[32];
    std::strftime(b, sizeof b, format, &tm);
    return b;
}

std::string Digits(Rng& r, unsigned digits) {
    // Nine digits at most, even if the field is wider, which keeps the numbers small enough for 32
    // bits.
    if (digits > 9) digits = 9;
    int64_t top = 1;
    // Three digits give top = 1000 and so a value up to 999. Leading zeros are not written, so the
    // text may be shorter than the field.
    for (unsigned i = 0; i < digits; ++i) top *= 10;
    return std::to_string(r.Range(0, top - 1));
}

// A seeded value that fits the field; overrides by element name win.
using Overrides = std::map<std::string, std::string>;

// Dates and times come from now and draw nothing from the random stream; the other known types
// draw one number.
std::string Value(const Element& e, Rng& r, std::time_t now) {
    switch (e.type) {
    case 'C': return Digits(r, e.length);
    case 'N': return Digits(r, e.length);
    case 'D': return Stamp(now, "%Y%m%d");
    case 'T': return Stamp(now, "%H%M%S");
    // A packed field of n bytes holds 2n - 1 digits and a sign: 4 bytes give 7 digits. Longer
    // fields are limited to 12 here and then to 9 in Digits.
    case 'P': return Digits(r, 2 * e.length - 1 < 12 ? 2 * e.length - 1 : 12);
    case 'B': return std::to_string(r.Range(0, 255));
    case 'I': return std::to_string(r.Range(0, 100000));
    default: return std::string();
    }
}

// Overrides name an element ("TSSI") or, for one structure parameter only, "PARAM.ELEMENT".
std::vector<qelrfc::NameValue> Fill(const char* elements, Rng& r, std::time_t now, const Overrides& o = {},
                                    const std::string& scope = std::string()) {
    std::vector<qelrfc::NameValue> out;
    for (const auto& e : Elements(elements)) {
        // The scoped key is tried first, so "TOTAL_HITRATIO.DIRECT" wins over a plain "DIRECT" and
        // leaves DIRECT in other structures alone.
        auto it = o.find(scope + "." + e.name);
        if (it == o.end()) it = o.find(e.name);
        // Value runs only when there is no override. An added or removed override for a random
        // field therefore changes the seeded values that follow it in the same call.
        out.emplace_back(e.name, it != o.end() ? it->second : Value(e, r, now));
    }
    return out;
}

// The layout of a module that serves the system's release.
const FmMonitorLayout* LayoutFor(const CallContext& c) {
    // The table ends at an entry without a module. The first layout that fits function and release
    // is taken; null makes the handlers return without setting anything.
    for (const FmMonitorLayout* l = FmMonitorLayouts(); l->module; ++l)
        if (c.request.function == l->module && ReleaseInRange(c.system.release, l->first, l->last)) return l;
    return nullptr;
}

// Null means that this release's layout has no such item.
const FmMonitorItem* Item(const FmMonitorLayout& l, const char* name) {
    for (const FmMonitorItem* i = l.items; i->kind; ++i)
        if (std::string(i->name) == name) return i;
    return nullptr;
}

// Every importing field and structure of the layout, seeded, with overrides by parameter name
// (fields) or by element name (structures).
void FillParams(CallContext& c, const FmMonitorLayout& l, const Overrides& o) {
    std::time_t now = c.HostTime();
    // Goes through the layout itself, so a handler need only name the values it cares about, and
    // overrides for items this release lacks do no harm.
    for (const FmMonitorItem* i = l.items; i->kind; ++i) {
        if (i->kind == 'I' || i->kind == 'i') {
            auto it = o.find(i->name);
            // Wraps the field's type in a list of one element, so "C8" becomes "X:C8" and Value
            // serves single fields as well. The X is only a placeholder name.
            std::string one = std::string("X:") + i->type;
            c.Set(i->name, it != o.end() ? it->second : Value(Elements(one.c_str())[0], c.rng, now));
        } else if (i->kind == 'S') {
            c.SetStructure(i->name, Fill(i->elements, c.rng, now, o, i->name));
        }
    }
}

void AddRows(CallContext& c, const FmMonitorLayout& l, const char* table, int count,
             const std::function<Overrides(int)>& row = nullptr) {
    const FmMonitorItem* t = Item(l, table);
    // Tables that the layout lacks are skipped, so a handler can ask for the tables of all
    // releases without testing which one it serves.
    if (!t) return;
    std::time_t now = c.HostTime();
    // The row function gets n from 0 to count - 1, so a name array it indexes needs at least count
    // entries. Columns it does not name are seeded.
    for (int n = 0; n < count; ++n) c.AddRow(table, Fill(t->elements, c.rng, now, row ? row(n) : Overrides{}));
}

// The database system code that DB_DBSYS_RELEASE serves (SystemModules.cpp).
std::string DbSystemCode(const SimSystem& s) { return s.database == "ORACLE" ? "ORA" : s.database.substr(0, 3); }

// The monitors answer only on their database: another raises WRONG_DBSYSTEM.
bool OnDatabase(CallContext& c, std::initializer_list<const char*> codes) {
    // The code is ORA for ORACLE and otherwise the first three characters, so DB400 becomes DB4.
    // Compare with codes of that form, not with full names.
    std::string code = DbSystemCode(c.system);
    for (const char* k : codes)
        if (code == k) return true;
    // Raising does not stop the handler, so callers must return when the result is false.
    c.Raise("WRONG_DBSYSTEM", c.request.function + " does not serve database system " + code);
    return false;
}

// Summary asks for ten rows from this array, so its length and those row counts must change
// together.
const char* const kBuffers[] = {"TTAB", "FTAB", "SHORT", "IRBD", "PXA", "CUA", "SCRN", "CALE", "TABL", "TABLP"};

void Summary(CallContext& c) {
    const FmMonitorLayout* l = LayoutFor(c);
    if (!l) return;
    std::time_t now = c.HostTime();
    // Layouts whose request class contains _46C get counters from 3000000000 up, beyond the signed
    // 32-bit limit of 2147483647. The others stay within 2000000000 and fit an integer field.
    bool bcd_operations = std::string(l->request_class).find("_46C") != std::string::npos;
    // A plain name applies to every structure that has such an element, while a name with a dot
    // applies to one structure only. Table rows do not see this map; they take their overrides
    // from their own row functions.
    Overrides o = {{"ANALYSIS_DATE", Stamp(now, "%Y%m%d")}, {"ANALYSIS_TIME", Stamp(now, "%H%M%S")},
                   {"STARTUP_DATE", Stamp(now - 3 * 86400, "%Y%m%d")}, {"STARTUP_TIME", Stamp(now - 3 * 86400, "%H%M%S")},
                   {"BUFSTAT_AVAILABLE", "X"}, {"CCSTAT_AVAILABLE", "X"}, {"EMSTAT_AVAILABLE", "X"},
                   {"PXAINF_AVAILABLE", "X"}, {"RPSTAT_AVAILABLE", "X"}, {"TABSTAT_AVAILABLE", "X"},
                   {"RFC_ERROR", ""}, {"RFC_ERROR_TYPE", ""}, {"NUMBER_OF_TABLES", "1500"},
                   // Hit ratios in percent: 2 decimals for the totals, 4 for the cursor cache.
                   {"TOTAL_HITRATIO.DIRECT", std::to_string(c.rng.Range(9000, 9999))},
                   {"TOTAL_HITRATIO.SEQUENTIAL", std::to_string(c.rng.Range(8000, 9999))},
                   {"TOTAL_HITRATIO.AVERAGE", std::to_string(c.rng.Range(8500, 9999))},
                   {"SAP_CURSOR_CACHE_TOTAL.ID_HITR", std::to_string(c.rng.Range(900000, 999999))}};
    // TOTAL_OPERATIONS: beyond 32 bits only where the layout holds packed numbers.
    for (const char* f : {"REQUESTS", "FAILS", "CALLS", "ROWS"})
        o[f] = std::to_string(bcd_operations ? 3000000000LL + c.rng.Range(0, 999999999) : c.rng.Range(0, 2000000000));
    // Must follow the loop above, which adds the counters to the overrides.
    FillParams(c, *l, o);
    // The start time of three days ago agrees with STARTUP_DATE and STARTUP_TIME, as both derive
    // from the same now.
    AddRows(c, *l, "BUFFER_STATISTIC", 10, [&](int n) {
        return Overrides{{"NAME", kBuffers[n]},
                         {"ALLOC", "X"},
                         {"SMODE", "G"},
                         {"UP_TIME", Stamp(now - 3 * 86400, "%Y%m%d%H%M%S")},
                         {"LAST_REFR", Stamp(now - 600, "%Y%m%d%H%M%S")},
                         // The first buffer's hit ratio is always 98.7654 (packed 09 87 65 4C).
                         {"HITRATIO", n == 0 ? "987654" : std::to_string(c.rng.Range(900000, 999999))},
                         {"DB_QUALITY", std::to_string(c.rng.Range(500000, 999999))}};
    });
    // Uses the same array and index as BUFFER_STATISTIC, so row n names the same buffer in both
    // tables.
    AddRows(c, *l, "BUFFER_NAMES", 10, [&](int n) { return Overrides{{"BUFFERNAME", kBuffers[n]}}; });
    // No row function is given here, so every column is seeded.
    AddRows(c, *l, "ALLOC_PROCEDURE_DIA", 3);
    AddRows(c, *l, "ALLOC_PROCEDURE_NONDIA", 3);
    AddRows(c, *l, "CURSOR_CACHE_INFO", 4);
    AddRows(c, *l, "EXTENDED_MEMORY_ACTIVE_CONTEXT", 2, [&](int n) {
        // Row 0 gets SE38 and RK0, row 1 gets VA01 and RK1, so the two rows can be told apart.
        return Overrides{{"SRVNAME", c.instance.name}, {"TCODE", n ? "VA01" : "SE38"}, {"ROLLKEY", "RK" + std::to_string(n)}};
    });
    AddRows(c, *l, "INTERNAL_EXTERNAL_MODES_MEMORY", 2);
    AddRows(c, *l, "MODE_MEMORY_HISTORY", 2);
    static const char* const tables[] = {"VBAK", "MARA", "T001", "USR02", "DD03L"};
    // This table and the next take their names from one array, so their rows refer to the same
    // five tables.
    AddRows(c, *l, "TABLE_QUALITIES", 5, [&](int n) { return Overrides{{"TNAME", tables[n]}}; });
    AddRows(c, *l, "TABLE_STATISTIC", 5, [&](int n) {
        return Overrides{{"TNAME", tables[n]}, {"RNAME", tables[n]}, {"REF", ""}, {"BUF", "X"}, {"SQL", ""}, {"BUF_STATE", "V"}};
    });
}

void Storage(CallContext& c) {
    const FmMonitorLayout* l = LayoutFor(c);
    if (!l) return;
    std::time_t now = c.HostTime();
    // The result of Item is used without a test, so each layout served here must contain
    // HEAP_AREA_TOTAL. Its type decides the value below: 6442450944 needs more than 32 bits,
    // 2000000000 fits a signed integer.
    bool bcd_heap = std::string(Item(*l, "HEAP_AREA_TOTAL")->type)[0] == 'P';
    FillParams(c, *l,
               {{"ANALYSIS_DATE", Stamp(now, "%Y%m%d")}, {"ANALYSIS_TIME", Stamp(now, "%H%M%S")}, {"OP_SYS", "Linux"},
                {"NUM_SHMS", "3"}, {"WP_NUMBER", "10"}, {"WP_ALL", "10"},
                // Six GiB of heap: a packed number from 40A on, an integer before.
                {"HEAP_AREA_TOTAL", bcd_heap ? "6442450944" : "2000000000"}});
    AddRows(c, *l, "SHMTABLE", 3, [&](int n) {
        // The keys run from 1 to 3, and SHM_TEXTS below uses the same ones, so each segment finds
        // its text.
        return Overrides{{"SHMKEY", std::to_string(n + 1)}, {"PATTERN", "SHM" + std::to_string(n)}, {"OSKEY", "0x" + std::to_string(4700 + n)}};
    });
    // Gives the pool numbers 10 and 11.
    AddRows(c, *l, "SHM_POOLS", 2, [&](int n) { return Overrides{{"P_NUM", std::to_string(n + 10)}}; });
    AddRows(c, *l, "SHM_TEXTS", 3, [&](int n) {
        return Overrides{{"SHMKEY", std::to_string(n + 1)}, {"SHMNAME", std::string("segment ") + std::to_string(n + 1)}};
    });
}

void TableStatistics(CallContext& c) {
    const FmMonitorLayout* l = LayoutFor(c);
    if (!l) return;
    // The first name has 18 characters, the others at most 5, so both long and short table names
    // occur in the rows.
    static const char* const tables[] = {"VBAK_SALES_HEADERS", "MARA", "T001", "USR02", "DD03L", "TSTC"};
    // Only rows are added; parameters are not filled here.
    AddRows(c, *l, "DB_STAT_ITEM", 6, [&](int n) {
        return Overrides{{"TNAME", tables[n]}, {"RNAME", tables[n]}, {"REF", "R"}, {"BUF", "X"}, {"SQL", "S"}, {"BUF_STATE", "V"}};
    });
}

void Gateway(CallContext& c) {
    const FmMonitorLayout* l = LayoutFor(c);
    if (!l) return;
    // The two fixed values replace seeded ones; all other importing items of the layout stay
    // random.
    FillParams(c, *l, {{"ACTIVE", "1"}, {"FILLER", ""}});
}

void OraMainList(CallContext& c) {
    const FmMonitorLayout* l = LayoutFor(c);
    // The layout is tested first, so a release without one gets no exception, only an answer
    // without values.
    if (!l || !OnDatabase(c, {"ORA"})) return;
    std::time_t now = c.HostTime();
    // Without a dbhost line the host that serves the call stands in as the database host.
    std::string dbhost = c.system.db_host.empty() ? c.host.name : c.system.db_host;
    // The same map fills the parameters and the single table row below, so both show the same
    // database, host and start time.
    Overrides o = {{"DB_NAME", c.system.sid.substr(0, 3)},
                   {"DB_SERVER", dbhost},
                   {"DB_INSTANC", c.system.sid},
                   {"DB_THREAD", "1"},
                   {"THREAD_STA", "OPEN"},
                   {"SAPDBHOST", dbhost},
                   {"VERSION", c.system.database_release.substr(0, 17)},
                   {"ARCHIVER", "STARTED"},
                   {"DB_UP_DATE", Stamp(now - 7 * 86400, "%Y%m%d")},
                   {"DB_UP_TIME", Stamp(now - 7 * 86400, "%H%M%S")}};
    FillParams(c, *l, o);
    // Capturing o by reference is fine because AddRows calls the function before it returns.
    AddRows(c, *l, "DBORA_PER_INSTANCES", 1, [&](int) { return o; });
}

void OraFillTD110(CallContext& c) {
    const FmMonitorLayout* l = LayoutFor(c);
    if (!l || !OnDatabase(c, {"ORA"})) return;
    // The figures agree with each other: 52428800 KB / 1024 / 1024 = 50 GB, and TSFR is a fifth of
    // TSSI, as the 20 in TSFRP says.
    FillParams(c, *l,
               {{"DBSYS", "ORACLE"}, {"SYSID", c.system.sid}, {"TSNO", "27"},
                // The database size in KB that the system thread keeps: 50 GB.
                {"TSSI", "52428800"}, {"TSFR", "10485760"}, {"TSFRP", "20"}, {"TSAU", "1048576"}});
}

void MainScreenYek(CallContext& c) {
    const FmMonitorLayout* l = LayoutFor(c);
    // The test sees only three characters, so any database name beginning with DB2 passes, while
    // DB400 is turned away.
    if (!l || !OnDatabase(c, {"YEK", "DB2"})) return;
    FillParams(c, *l, {{"DBSYS", c.system.database}, {"SYSID", c.system.sid}, {"TSNUM", "42"},
                       {"TSSIZE", "73400320"}, {"TSPCTUSED", "81"}, {"IXPCTUSED", "64"}, {"MONI_VER", "2"}});
}

void QxjGetInfo(CallContext& c) {
    const FmMonitorLayout* l = LayoutFor(c);
    // DB400 passes here, since its code is DB4.
    if (!l || !OnDatabase(c, {"QXJ", "DB4"})) return;
    // The percentage is written without its decimal point: 6543210 with five decimals reads as
    // 65.43210.
    FillParams(c, *l, {{"API_QWCRSSTS_RC", "0"}, {"DBSYS", c.system.database}, {"SYSID", c.system.sid},
                       // 65.43210 percent of 70000 MB used.
                       {"SYS_ASP_P", "6543210"}, {"SYS_ASP_S", "70000"}, {"ASP_TOT_S", "70000"}});
    // The rows are named ZMISSING~0 and ZMISSING~1, after the table that MISS_TABLES reports.
    AddRows(c, *l, "MISS_INDEX", 2, [&](int n) { return Overrides{{"NAME", "ZMISSING~" + std::to_string(n)}}; });
    AddRows(c, *l, "MISS_TABLES", 1, [&](int) { return Overrides{{"NAME", "ZMISSING"}}; });
}

} // namespace

// Gathers all layouts of one module name into a single FunctionModule. The interfaces keep the
// order of the layout table, so InterfaceFor and LayoutFor, which both take the first match,
// settle on the same layout for a release.
void RegisterMonitorModules(FunctionRegistry& registry) {
    const std::map<std::string, Handler> handlers = {
        {"SAPTUNE_GET_SUMMARY_STATISTIC", Summary}, {"SAPTUNE_GET_STORAGE_INFOS", Storage},
        {"SAPTUNE_TABLE_STATISTICS", TableStatistics}, {"GWY_READ_STATISTICS", Gateway},
        {"DB_ORA_MAIN_LIST", OraMainList},         {"DB02_ORA_FILL_TD110", OraFillTD110},
        {"DB02_GET_MAIN_SCREEN_YEK", MainScreenYek}, {"DB02_QXJ_GET_INFO", QxjGetInfo}};
    std::map<std::string, FunctionModule> modules;
    for (const FmMonitorLayout* l = FmMonitorLayouts(); l->module; ++l) {
        ReleaseInterface i;
        i.from = l->first;
        i.to = l->last;
        for (const FmMonitorItem* item = l->items; item->kind; ++item) {
            switch (item->kind) {
            // The letters give the direction from the caller's side: E is what a request may send,
            // while I, i and S come back in the answer.
            case 'E': i.exporting.push_back(item->name); break;
            case 'I':
            case 'i': i.importing.push_back(item->name); break;
            case 'S':
                // A structure goes into both places: the importing list has its name, and Reply
                // uses the map to filter its fields.
                i.importing.push_back(item->name);
                i.structures[item->name] = Names(item->elements);
                break;
            case 'T': i.tables.push_back({item->name, Names(item->elements)}); break;
            }
        }
        // The first layout of a module creates the entry; later ones set the same name and handler
        // again and add one more interface.
        FunctionModule& m = modules[l->module];
        m.name = l->module;
        // A layout whose module has no handler in the map throws std::out_of_range here, so the
        // two tables must be extended together.
        m.handler = handlers.at(l->module);
        m.interfaces.push_back(i);
    }
    for (auto& m : modules) registry.Add(std::move(m.second));
}

} // namespace sapsim
