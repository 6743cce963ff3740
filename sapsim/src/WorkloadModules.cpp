// SAPWL_STATREC_READ_FILE and the statistics file behind it (docs/sapsim-data.md).
#include "FmWorkloadTables.h"
#include "sapsim/FunctionRegistry.h"
#include "sapsim/SimClock.h"
#include "sapsim/WorkloadFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace sapsim {
namespace {

// Columns whose value comes from the step itself; the others are drawn by type.
enum class Kind { Drawn, Date, EndTime, StartDate, StartTime, TaskType, Wpid, Account, Client, Tcode, Report,
                  RollKey, RespTi, CpuTi, RecNo, TransId, Eye };

// One column of a statistics table. The length counts characters for type C and bytes for type X,
// whose values are written as two hex digits per byte.
struct Column {
    std::string name;
    char type;
    unsigned length;
    Kind kind;
};

// Matches the whole name, case included, so ENDDATE and DATE both give Date, while a name not
// listed falls through to Drawn and is filled by its type alone.
Kind KindOf(const std::string& n) {
    static const std::pair<const char*, Kind> named[] = {
        {"ENDDATE", Kind::Date},       {"DATE", Kind::Date},         {"ENDTIME", Kind::EndTime},
        {"STARTDATE", Kind::StartDate}, {"STARTTIME", Kind::StartTime}, {"TASKTYPE", Kind::TaskType},
        {"WPID", Kind::Wpid},           {"ACCOUNT", Kind::Account},   {"MANDT", Kind::Client},
        {"TCODE", Kind::Tcode},         {"REPORT", Kind::Report},     {"ROLLKEY", Kind::RollKey},
        {"RESPTI", Kind::RespTi},       {"CPUTI", Kind::CpuTi},       {"RECNO", Kind::RecNo},
        {"TRANSID", Kind::TransId},     {"EYEON", Kind::Eye},         {"EYEOFF", Kind::Eye}};
    for (const auto& k : named)
        if (n == k.first) return k.second;
    return Kind::Drawn;
}

// Parses a table's column list once per release and table and keeps it. The returned reference
// stays good after the lock is gone, because std::map does not move its elements and an entry is
// neither erased nor written again. An unknown release or table gives an empty list, which is
// cached as well.
const std::vector<Column>& ColumnsOf(const std::string& release, const std::string& table) {
    static std::mutex mutex;
    static std::map<std::string, std::vector<Column>> cache;
    std::lock_guard<std::mutex> lock(mutex);
    std::string key = release + "/" + table;
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    std::vector<Column> columns;
    if (const FmWorkloadLayout* l = WorkloadLayoutFor(release))
        for (const FmWorkloadTable* t = l->tables; t->table; ++t)
            if (table == t->table) {
                std::istringstream in(t->elements);
                for (std::string w; in >> w;) {
                    // Each word is a name, a colon, a type letter and an optional length:
                    // "TCODE:C20" would give TCODE, type C, length 20. The colon has to be
                    // present, since both the name and the type are located from it.
                    size_t c = w.find(':');
                    Column col{w.substr(0, c), w[c + 1], static_cast<unsigned>(std::atoi(w.c_str() + c + 2)),
                               KindOf(w.substr(0, c))};
                    // These types have a fixed size that replaces the parsed number, which is 0
                    // when the word ends after the letter. C, N, P and X keep the length they were
                    // given.
                    switch (col.type) {
                    case 'D': col.length = 8; break;
                    case 'T': col.length = 6; break;
                    case 'F': case 'I': col.length = col.type == 'F' ? 8 : 4; break;
                    case 'S': col.length = 2; break;
                    case 'B': col.length = 1; break;
                    }
                    columns.push_back(col);
                }
            }
    // The assignment yields the stored vector, so the caller gets a reference into the cache and
    // not to the local one.
    return cache[key] = columns;
}

// MakeStep indexes this table and the ones down to kTaskTypes with fixed draw bounds, so a changed
// number of entries needs its bound changed too. Repeated entries act as weights: three of the
// four clients are "100".
const char* const kAccounts[] = {"QEL", "MUELLER", "SCHMIDT", "DDIC", "BATCHUSER", "KOWALSKI", "NGUYEN", "ROSSI"};
const char* const kClients[] = {"100", "100", "100", "000"};
const char* const kTcodes[] = {"VA01", "VA02", "ME21", "MM03", "SE38", "SM50", "FB01", "ST03", "", "SESSION_MANAGER"};
const char* const kReports[] = {"SAPMV45A", "SAPMM06E", "SAPMSEDA", "RSPO1041", "SAPLSMTR_NAVIGATION",
                                "RSBTCDEL", "SAPMF05A", "RSSTAT26"};
const char* const kTaskTypes[] = {"01", "01", "01", "01", "02", "03", "01", "FE"}; // 04 is background

// Two uppercase digits per byte, padded with zeros on the left: 300 in 2 bytes gives "012C". More
// than 8 bytes would shift beyond the 64 bits of v.
std::string HexBytes(uint64_t v, unsigned bytes) {
    static const char d[] = "0123456789ABCDEF";
    std::string s(2 * bytes, '0');
    for (unsigned i = 0; i < 2 * bytes; ++i) s[2 * bytes - 1 - i] = d[(v >> (4 * i)) & 15];
    return s;
}

// The parts of a step that do not depend on the release.
struct Step {
    bool background;
    std::string tasktype, wpid, account, client, tcode, report;
    int64_t respti, cputi;
};

// Rebuilds a step from seed, instance and serial alone, so a StatRecord need hold only an end time
// and a serial. TableOf, Values and ReadFile rely on getting the same step each time. The draws
// depend on their order: inserting or moving one changes the fields drawn after it. Background
// steps skip the draws for task type, account and transaction.
Step MakeStep(uint64_t seed, const std::string& instance, uint32_t serial) {
    Rng r(seed, instance + "#step#" + std::to_string(serial));
    Step s;
    s.background = r.Range(0, 7) == 0;
    s.tasktype = s.background ? "04" : kTaskTypes[r.Range(0, 7)];
    // Gives four hex digits from "0000" to "0013"; READ_WORKPROCESS is compared with exactly this
    // text.
    s.wpid = HexBytes(static_cast<uint64_t>(r.Range(0, 19)), 2);
    s.account = s.background ? "BATCHUSER" : kAccounts[r.Range(0, 7)];
    s.client = kClients[r.Range(0, 3)];
    s.tcode = s.background ? "" : kTcodes[r.Range(0, 9)];
    s.report = kReports[r.Range(0, 7)];
    s.respti = r.Range(20, 90000);
    // Bounded by the response time, so a step never shows more CPU time than it lasted.
    s.cputi = r.Range(0, s.respti);
    return s;
}

// Only cuts; shorter text is returned without padding.
std::string Fit(const std::string& s, unsigned length) { return s.substr(0, length); }

} // namespace

// Maps a release to the layout that covers it, so 45B uses 40A and 46B uses 46A. A release outside
// these ranges, such as 30A, gives null, and ColumnsOf then returns no columns.
const FmWorkloadLayout* WorkloadLayoutFor(const std::string& release) {
    const char* layout = nullptr;
    if (ReleaseInRange(release, "30D", "31I")) layout = "30D";
    else if (ReleaseInRange(release, "40A", "45B")) layout = "40A";
    else if (release == "46A" || release == "46B") layout = "46A";
    else if (release == "46C") layout = "46C";
    else if (release == "46D") layout = "46D";
    if (!layout) return nullptr;
    // The list ends with an entry whose release is null.
    for (const FmWorkloadLayout* l = FmWorkloadLayouts(); l->release; ++l)
        if (std::string(l->release) == layout) return l;
    return nullptr;
}

// One object serves the whole process, so all calls see the same statistics files.
WorkloadFiles& WorkloadFiles::Instance() {
    static WorkloadFiles files;
    return files;
}

// The count for a second depends only on seed, instance, time and rate, so it does not matter how
// often or in what portions Bring catches up.
int WorkloadFiles::StepsAt(uint64_t seed, const std::string& instance, std::time_t t, int per_minute) {
    Rng r(seed ^ Rng::Hash(instance) ^ (static_cast<uint64_t>(t) * 0x9E3779B97F4A7C15ull));
    // Splits the rate into a sure part and a chance: 90 per minute gives one step each second plus
    // a second one when the draw is below 30.
    int whole = per_minute / 60;
    int rest = per_minute % 60;
    return whole + (r.Range(0, 59) < rest ? 1 : 0);
}

// Writes the steps due since the last call and returns the instance's file. It takes no lock
// itself and hands out a reference into shared state, so the caller must hold Lock() for as long
// as it uses the file.
WorkloadFile& WorkloadFiles::Bring(const SimSystem& system, const SimInstance& instance, uint64_t seed,
                                   std::time_t now) {
    WorkloadFile& f = files_[instance.name];
    // A clock that jumps further than the backlog (or starts) finds the instance just restarted:
    // only the backlog's steps are written, not every second of the jump.
    if (!f.started || now - f.written_upto > system.workload_backlog) {
        f.started = true;
        // With a backlog of 3600 and now at 10000 this gives 6400, and the loop writes seconds
        // 6401 to 10000. Records already in the file stay.
        f.written_upto = now - system.workload_backlog;
    }
    // Going second by second keeps the records sorted by end time, which the binary searches in
    // ReadFile need.
    for (std::time_t t = f.written_upto + 1; t <= now; ++t) {
        int n = StepsAt(seed, instance.name, t, system.workload_rate);
        for (int k = 0; k < n; ++k) {
            // Find expects serial k at history[k - 1], so each serial taken must also be appended
            // to the history, without gaps.
            StatRecord r{t, f.next_serial++};
            f.records.push_back(r);
            f.history.push_back(r);
        }
    }
    // A clock set back leaves the mark where it is, so seconds already written are not written
    // twice.
    if (now > f.written_upto) f.written_upto = now;
    return f;
}

// Empties the readable file and forgets the continuation numbers handed out, but keeps the history
// and the serial counter, so older steps can still be found and new ones get fresh serials.
// Returns false for an instance whose file was never brought up.
bool WorkloadFiles::Reset(const std::string& instance) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = files_.find(instance);
    if (it == files_.end()) return false;
    it->second.records.clear();
    it->second.issued.clear();
    return true;
}

// Copies the steps that ended within the window, both ends included, even those a reset removed
// from the file. It does not write new steps, so it sees only what Bring has produced so far.
std::vector<StatRecord> WorkloadFiles::History(const std::string& instance, std::time_t from, std::time_t to) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<StatRecord> out;
    auto it = files_.find(instance);
    if (it != files_.end())
        for (const auto& r : it->second.history)
            if (r.end >= from && r.end <= to) out.push_back(r);
    return out;
}

// Serials count from 1, so 0 is refused and serial 1 is the first element. On false, out is left
// untouched.
bool WorkloadFiles::Find(const std::string& instance, uint32_t serial, StatRecord& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = files_.find(instance);
    if (it == files_.end() || serial == 0 || serial > it->second.history.size()) return false;
    out = it->second.history[serial - 1];
    return true;
}

// Background steps go to one table and the rest to the other, the same split ReadFile makes.
std::string WorkloadFiles::TableOf(uint64_t seed, const std::string& instance, uint32_t serial) {
    return MakeStep(seed, instance, serial).background ? "V2_BTC_STEP_RECORDS" : "V2_NORMAL_RECORDS";
}

namespace {

// The step's values in the order of columns (a table of its release layout).
std::vector<std::string> ValuesOf(const Step& s, uint64_t seed, const std::string& instance, const StatRecord& rec,
                                  const std::vector<Column>& columns) {
    // A generator apart from the one in MakeStep, so drawing columns cannot disturb the step's own
    // values. Drawn columns take their values in column order and may therefore differ between
    // layouts.
    Rng r(seed, instance + "#fields#" + std::to_string(rec.serial));
    std::vector<std::string> v;
    v.reserve(columns.size());
    // The response time is in milliseconds and whole seconds are subtracted: 2999 moves the start
    // back by 2, and below 1000 start and end coincide.
    std::time_t start = rec.end - s.respti / 1000;
    for (const auto& c : columns) {
        std::string text;
        switch (c.kind) {
        case Kind::Date: text = SimClock::Date(rec.end); break;
        case Kind::EndTime: text = SimClock::Time(rec.end); break;
        case Kind::StartDate: text = SimClock::Date(start); break;
        case Kind::StartTime: text = SimClock::Time(start); break;
        case Kind::TaskType: text = s.tasktype; break;
        case Kind::Wpid: text = s.wpid; break;
        case Kind::Account: text = s.account; break;
        case Kind::Client: text = s.client; break;
        // Column widths differ by layout, so long names are cut here: "SESSION_MANAGER" in a
        // 4-character column becomes "SESS".
        case Kind::Tcode: text = Fit(s.tcode, c.length); break;
        case Kind::Report: text = Fit(s.report, c.length); break;
        case Kind::RollKey: text = HexBytes(rec.serial, 4); break; // the step's identity in every layout
        case Kind::RespTi: text = std::to_string(s.respti); break;
        case Kind::CpuTi: text = std::to_string(s.cputi); break;
        // Keeps the low 15 bits, so the number runs from 0 to 32767 and then starts over: serial
        // 32769 gives 1. It does not identify a step by itself.
        case Kind::RecNo: text = std::to_string(rec.serial & 0x7FFF); break;
        case Kind::TransId: text = HexBytes(seed ^ rec.serial, 8) + HexBytes(rec.serial, 8); break;
        case Kind::Eye: text = "EYE"; break;
        case Kind::Drawn:
            switch (c.type) {
            case 'C': text = Fit("Z" + std::to_string(r.Range(0, 99999)), c.length); break;
            case 'N': text = std::to_string(r.Range(0, 9999)); break;
            case 'P': text = std::to_string(r.Range(0, c.length >= 6 ? 999999 : 999)); break;
            // One draw supplies at most 8 bytes; wider columns are filled with zeros on the right,
            // so 16 bytes become 16 drawn digits and 16 zeros.
            case 'X': text = HexBytes(r.Next(), c.length > 8 ? 8 : c.length); text.resize(2 * c.length, '0'); break;
            case 'D': text = SimClock::Date(rec.end); break;
            case 'T': text = SimClock::Time(rec.end); break;
            case 'F': text = std::to_string(r.Range(0, 99999)) + "." + std::to_string(r.Range(0, 9)); break;
            case 'I': text = std::to_string(r.Range(0, 100000)); break;
            case 'S': text = std::to_string(r.Range(0, 30000)); break;
            case 'B': text = std::to_string(r.Range(0, 255)); break;
            }
            break;
        }
        // Runs for each column, even when the text stayed empty, because callers match values to
        // columns by position.
        v.push_back(std::move(text));
    }
    return v;
}

} // namespace

std::vector<std::string> WorkloadFiles::Values(uint64_t seed, const std::string& instance, const StatRecord& rec,
                                               const std::string& release, const std::string& table) {
    return ValuesOf(MakeStep(seed, instance, rec.serial), seed, instance, rec, ColumnsOf(release, table));
}

std::vector<std::pair<std::string, std::string>> WorkloadFiles::Fields(uint64_t seed, const std::string& instance,
                                                                       const StatRecord& r,
                                                                       const std::string& release,
                                                                       const std::string& table) {
    std::vector<std::string> v = Values(seed, instance, r, release, table);
    const auto& columns = ColumnsOf(release, table);
    std::vector<std::pair<std::string, std::string>> out;
    // Pairs by index, which works because both lists come from the same release and table.
    for (size_t i = 0; i < v.size(); ++i) out.emplace_back(columns[i].name, v[i]);
    return out;
}

namespace {

// True for empty text as well as for spaces only; ReadFile treats such a filter as not set.
bool Blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

void ReadFile(CallContext& c) {
    const std::string& release = c.system.release;
    // Chooses how a read continues: old releases pass a byte offset at 512 bytes per record, newer
    // ones a record number counted from 1.
    bool old = ReleaseInRange(release, "30D", "31I");
    std::time_t from = SimClock::Parse(c.Param("READ_START_DATE"), c.Param("READ_START_TIME"));
    std::time_t to = SimClock::Parse(c.Param("READ_END_DATE"), c.Param("READ_END_TIME"));
    // Ends a read without rows but still sets the result parameters, so the caller sees a complete
    // answer. Empty error text means no problem is reported.
    auto nothing = [&](const std::string& error, const std::string& forward) {
        c.Set("FILE_ERROR", error);
        c.Set("RECORDS_READ", "0");
        c.Set("CONTINUE_RECORDNO_FORWARD", forward);
        c.Set("CONTINUE_RECORDNO_BACKWARD", forward);
        c.Set("EOF_REACHED", "X");
        c.Set("PROBLEMS", error.empty() ? "0" : "1");
        c.Set("READ_CONTINUE_OFFSET", "-1");
        c.Set("STATISTIC_VERSION_USED", "2");
    };
    if (from < 0 || to < 0) return nothing("invalid read window", "0");
    // Blank or non-numeric text gives 0, which the loop takes as no limit.
    long limit = std::atol(c.Param("NO_OF_RECORDS").c_str());
    std::string wp = c.Param("READ_WORKPROCESS"), client = c.Param("READ_CLIENT");
    std::string user = c.Param("READ_USERNAME"), exclude = c.Param("READ_EXCLUDE_USERNAME");
    uint64_t seed = c.landscape.seed;

    auto& files = WorkloadFiles::Instance();
    // Held to the end of the function, since f and its records and issued numbers are used
    // throughout.
    auto lock = files.Lock();
    WorkloadFile& f = files.Bring(c.system, c.instance, seed, c.HostTime());
    size_t first;
    if (old) {
        long offset = std::atol(c.Param("READ_START_OFFSET").c_str());
        if (offset >= 0) {
            // Offset 1536 gives index 3. Zero or more starts at that record regardless of the
            // start date; only a negative offset searches by date.
            first = static_cast<size_t>(offset) / 512;
        } else {
            first = static_cast<size_t>(std::lower_bound(f.records.begin(), f.records.end(), from,
                                                         [](const StatRecord& r, std::time_t t) { return r.end < t; }) -
                                        f.records.begin());
        }
    } else {
        long cont = std::atol(c.Param("READ_CONTINUE_RECORDNO").c_str());
        if (cont > 0) {
            // A number this file never handed out (the file was reset): say so, read nothing.
            if (!f.issued.count(cont)) return nothing("", "-1");
            // Record number 6 is index 5.
            first = static_cast<size_t>(cont - 1);
        } else {
            first = static_cast<size_t>(std::lower_bound(f.records.begin(), f.records.end(), from,
                                                         [](const StatRecord& r, std::time_t t) { return r.end < t; }) -
                                        f.records.begin());
        }
    }
    size_t j = first;
    long read = 0;
    const auto* iface = c.iface;
    // Rows are built for the tables the caller passed, or for both if it passed none.
    auto wanted = [&](const std::string& t) { return c.InputTable(t) != nullptr || c.request.tables.empty(); };
    // Looked up once per read, not per step.
    const std::string kBtc = "V2_BTC_STEP_RECORDS", kNormal = "V2_NORMAL_RECORDS";
    const std::vector<Column>& btc_columns = ColumnsOf(release, kBtc);
    const std::vector<Column>& normal_columns = ColumnsOf(release, kNormal);
    const bool want_btc = iface && wanted(kBtc), want_normal = iface && wanted(kNormal);
    for (; j < f.records.size() && f.records[j].end <= to; ++j) {
        // Stopping before the record is examined leaves j on the first unread one, so the next
        // call neither repeats nor skips a step.
        if (limit > 0 && read >= limit) break;
        const StatRecord& rec = f.records[j];
        const Step s = MakeStep(seed, c.instance.name, rec.serial);
        // "FFFF" stands for all work processes, like a blank value.
        if (!Blank(wp) && wp != "FFFF" && wp != s.wpid) continue;
        if (!Blank(client) && client != s.client) continue;
        if (!Blank(user) && user != s.account) continue;
        if (!Blank(exclude) && exclude == s.account) continue;
        // Counts matches before the table check, so RECORDS_READ can exceed the rows returned when
        // the caller left out a table.
        ++read;
        if (!(s.background ? want_btc : want_normal)) continue;
        c.AddRowValues(s.background ? kBtc : kNormal,
                       ValuesOf(s, seed, c.instance.name, rec, s.background ? btc_columns : normal_columns));
    }
    // The number of the next record, valid even at the end of the file: after 10 records it is 11,
    // and a later read with 11 picks up what was written since. It has to be entered in issued, or
    // that read would be refused.
    int64_t forward = static_cast<int64_t>(j) + 1;
    f.issued.insert(forward);
    c.Set("FILE_ERROR", "");
    c.Set("RECORDS_READ", std::to_string(read));
    c.Set("CONTINUE_RECORDNO_FORWARD", std::to_string(forward));
    c.Set("CONTINUE_RECORDNO_BACKWARD", std::to_string(first));
    // Set only when the records ran out; a stop at the limit or at the end of the window leaves it
    // empty if records remain.
    c.Set("EOF_REACHED", j >= f.records.size() ? "X" : "");
    c.Set("PROBLEMS", "0");
    // The same position for old releases: j = 3 gives 1536, which the start offset above turns
    // back into 3.
    c.Set("READ_CONTINUE_OFFSET", std::to_string(static_cast<long long>(j) * 512));
    c.Set("STATISTIC_VERSION_USED", "2");
}

// Describes the module for one release range. Only the continuation parameters and the results
// differ between the 30D layout and the later ones.
ReleaseInterface WorkloadInterface(const FmWorkloadLayout& l, const std::string& from, const std::string& to) {
    bool old = std::string(l.release) == "30D";
    ReleaseInterface i;
    i.from = from;
    i.to = to;
    i.exporting = {"NO_BUFFER_FLUSH", "NO_OF_RECORDS", "READ_CLIENT", "READ_END_DATE", "READ_END_TIME",
                   "READ_EXCLUDE_USERNAME", "READ_START_DATE", "READ_START_TIME", "READ_USERNAME",
                   "READ_WORKPROCESS", "STATISTIC_FILE"};
    if (old) {
        i.exporting.insert(i.exporting.end(), {"READ_START_OFFSET", "STATISTIC_VERSION"});
        i.importing = {"FILE_ERROR", "READ_CONTINUE_OFFSET", "RECORDS_READ", "STATISTIC_VERSION_USED"};
    } else {
        i.exporting.insert(i.exporting.end(), {"READ_CONTINUE_RECORDNO", "READ_FORWARD"});
        i.importing = {"CONTINUE_RECORDNO_BACKWARD", "CONTINUE_RECORDNO_FORWARD", "EOF_REACHED", "FILE_ERROR",
                       "PROBLEMS", "RECORDS_READ"};
    }
    for (const FmWorkloadTable* t = l.tables; t->table; ++t) {
        TableInterface ti;
        ti.name = t->table;
        // Takes the columns from the same list ValuesOf walks, so the values passed to
        // AddRowValues match them by position.
        for (const auto& c : ColumnsOf(l.release, t->table)) ti.columns.push_back(c.name);
        i.tables.push_back(std::move(ti));
    }
    return i;
}

} // namespace

void RegisterWorkloadModules(FunctionRegistry& registry) {
    const FmWorkloadLayout* l = FmWorkloadLayouts();
    FunctionModule m;
    m.name = "SAPWL_STATREC_READ_FILE";
    // Layouts are taken by position, so the list must hold 30D, 40A, 46A, 46C and 46D in this
    // order. The ranges repeat those in WorkloadLayoutFor and have to change with them.
    m.interfaces = {WorkloadInterface(l[0], "30D", "31I"), WorkloadInterface(l[1], "40A", "45B"),
                    WorkloadInterface(l[2], "46A", "46B"), WorkloadInterface(l[3], "46C", "46C"),
                    WorkloadInterface(l[4], "46D", "46D")};
    m.handler = ReadFile;
    registry.Add(std::move(m));
}

} // namespace sapsim
