/*
 * Takes one capture directory from control files to reduced files. SetDirectory comes first and
 * empties the lists, sums and counters; ReadControlFiles then loads and checks the control records
 * and fills their gaps from the profile. Reduce spreads the instances over worker threads and
 * gathers their sums in m_modules, which WriteTransactionFiles and then WriteModuleControl write
 * out. RewriteControlFiles and WriteInfo also rely on what Reduce left behind. A stop request or a
 * damaged control file ends a step by a thrown CReductionError.
 */
#include "CReductionEngine.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "CInfoReport.h"
#include "CReductionError.h"
#include "CSessionFile.h"
#include "FieldCodec.h"
#include "qelsafename.h"

namespace qel::reduction {

namespace {

const char kStopped[] = "reduction processing stopped.";

std::string ToString(long long v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld", v);
  return buf;
}

}  // namespace

CReductionEngine::CReductionEngine(IReductionHost& host, IReductionProfile& profile, const std::atomic<bool>* stop)
    : m_host(host), m_profile(profile), m_stop(stop) {}

CReductionEngine::~CReductionEngine() = default;

void CReductionEngine::PollStop() const {
  // Relaxed order is enough, since the flag carries no other data with it. Without a flag the run
  // cannot be stopped this way.
  if (m_stop && m_stop->load(std::memory_order_relaxed)) throw CReductionError(kStopped);
}

void CReductionEngine::SetDirectory(const std::string& directory) {
  m_directory = directory;
  // The test for an empty text must come first, as back() on an empty string is undefined. An
  // empty directory becomes a lone separator.
  if (m_directory.empty() || (m_directory.back() != '\\' && m_directory.back() != '/')) {
#ifdef _WIN32
    m_directory += '\\';
#else
    m_directory += '/';
#endif
  }
  // ReadControlFiles adds to this total without clearing it, so a second reading without this
  // reset would count the records twice.
  m_runTotal = 0;
  m_recordsDone = 0;
  // -1 and not 0, so that 0 percent is itself reported.
  m_lastRunPercent = -1;
  m_lastFilePercent = -1;
  m_databases.clear();
  m_hosts.clear();
  m_instances.clear();
  m_leftOut.clear();
  ClearAggregates();
}

std::string CReductionEngine::PathOf(const char* name) const { return m_directory + name; }

// ---- Control files -------------------------------------------------------------------------

std::string CReductionEngine::ChooseFile(const std::string& kind, const char* stem) const {
  // RewriteControlFiles writes the .red files, so a directory reduced before is read with its
  // completed values, and the captured .col file serves only when there is no .red.
  std::string red = PathOf(stem) + ".red";
  if (CSessionFile::Exists(red)) return red;
  std::string col = PathOf(stem) + ".col";
  if (CSessionFile::Exists(col)) return col;
  throw CReductionError(kind + " control file not found.");
}

std::string CReductionEngine::ReadSingle(const std::string& kind, const char* stem, unsigned char* record,
                                         std::size_t size) {
  PollStop();
  // A null stem stands for the time zone record, which has one fixed name and no .red or .col
  // form.
  std::string path = stem ? ChooseFile(kind, stem) : PathOf("timezone.ctl");
  CSessionFile file(path, CSessionFile::ReadBinary);
  // A control file holds its one record whole: a short one is damaged, not silently zero-filled.
  CheckLength(kind, path, file.Length(), size, 1);
  if (file.Read(record, size) != size) Damaged(kind, path);
  return path;
}

void CReductionEngine::CheckLength(const std::string& kind, const std::string& path, std::int64_t length,
                                   std::size_t size, std::int64_t count) {
  const std::int64_t whole = length / static_cast<std::int64_t>(size);
  const std::int64_t rest = length % static_cast<std::int64_t>(size);
  // Both parts are needed: for a size of 100 and a count of 2, a file of 250 bytes has the right 2
  // whole records but 50 bytes left over, and is refused.
  if (whole == count && rest == 0) return;
  Damaged(kind, path,
          ToString(length) + " bytes: " + ToString(whole) + " whole records of " +
              ToString(static_cast<long long>(size)) + " bytes" + (rest ? " and " + ToString(rest) + " bytes more" : "") +
              ", " + ToString(count) + " counted");
}

// Always throws, so callers go on after it without testing anything.
void CReductionEngine::Damaged(const std::string& kind, const std::string& path, const std::string& why) {
  throw CReductionError(kind + " control file damaged: " + path + (why.empty() ? "" : " (" + why + ")") + ".");
}

// Appends count records to out, which the caller must have emptied. The count comes from the
// system record, so a negative one is blamed on that file and not on the list's own.
template <typename Record>
void CReductionEngine::ReadCounted(const std::string& kind, const char* stem, std::int32_t count,
                                   std::vector<Record>& out) {
  PollStop();
  // A negative count is no capture's: refused, not taken as an empty list.
  if (count < 0) Damaged("system", m_systemPath, kind + " count " + ToString(count));
  std::string path = ChooseFile(kind, stem);
  CSessionFile file(path, CSessionFile::ReadBinary);
  // Exactly the counted records, whole: a fragment or a record more or less would mean guessing
  // which records the count meant.
  CheckLength(kind, path, file.Length(), sizeof(Record), count);
  for (std::int32_t i = 0; i < count; ++i) {
    PollStop();
    Record rec{};
    if (file.Read(rec.data(), rec.size()) != rec.size()) Damaged(kind, path);
    out.push_back(rec);
  }
  // Kept for CheckInstance, whose messages name the file the record came from.
  if (kind == "instance") m_instancePath = path;
}

// The system record has to be read, checked for its version and completed before the lists,
// because it holds their counts. The run total comes last, as it needs checked instances and the
// clock.
void CReductionEngine::ReadControlFiles() {
  PollStop();
  m_host.LogMessage("reading control files.");
  m_databases.clear();
  m_hosts.clear();
  m_instances.clear();

  if (!CSessionFile::Exists(PathOf("timezone.ctl"))) throw CReductionError("time zone control file not found.");
  m_timeZone.fill(0);
  // The inner call runs first, so the buffer is already filled when SetTimeZone gets it together
  // with the path of the file.
  m_clock.SetTimeZone(m_timeZone.data(), ReadSingle("time zone", nullptr, m_timeZone.data(), m_timeZone.size()));
  m_customer.fill(0);
  ReadSingle("customer", "customer", m_customer.data(), m_customer.size());
  m_salesRep.fill(0);
  ReadSingle("qel", "qel", m_salesRep.data(), m_salesRep.size());
  m_system.fill(0);
  m_systemPath = ReadSingle("system", "system", m_system.data(), m_system.size());
  // Another layout would be misread field by field: refuse it.
  const std::int32_t version = GetInt32(m_system.data(), tagSYSTEM_CTL::version);
  if (version != kSystemVersion) {
    throw CReductionError("system control file " + m_systemPath + " is of version " + ToString(version) +
                          "; this program reads version " + ToString(kSystemVersion) + ".");
  }
  CompleteSystem();

  unsigned char* sys = m_system.data();
  // Without a dedicated database no file is looked for and m_databases stays empty.
  if (GetInt32(sys, tagSYSTEM_CTL::dedicatedDb)) {
    ReadCounted("database", "database", GetInt32(sys, tagSYSTEM_CTL::databaseCount), m_databases);
    for (DatabaseRecord& r : m_databases) {
      CompleteMachine(r.data(), RawText(r.data(), tagDATABASE_CTL::destination), tagDATABASE_CTL::vendor,
                      tagDATABASE_CTL::model, tagDATABASE_CTL::cpuCount, tagDATABASE_CTL::cpuSpeed, tagDATABASE_CTL::memory,
                      tagDATABASE_CTL::disk);
    }
  }
  ReadCounted("host", "host", GetInt32(sys, tagSYSTEM_CTL::hostCount), m_hosts);
  for (HostRecord& r : m_hosts) {
    CompleteMachine(r.data(), RawText(r.data(), tagHOST_CTL::hostName), tagHOST_CTL::vendor, tagHOST_CTL::model,
                    tagHOST_CTL::cpuCount, tagHOST_CTL::cpuSpeed, tagHOST_CTL::memory, tagHOST_CTL::disk);
  }
  ReadCounted("instance", "instance", GetInt32(sys, tagSYSTEM_CTL::instanceCount), m_instances);
  // All instances are checked before the loop below opens a file by the name of one.
  for (const InstanceRecord& r : m_instances) CheckInstance(r);
  const std::int64_t maxSpan = MaxSpan();
  for (const InstanceRecord& r : m_instances) {
    std::int64_t n = GetInt64(r.data(), tagINSTANCE_CTL::recCount);
    // An instance counted as empty adds nothing, and its record file is not looked at.
    if (n <= 0) continue;
    // The run total counts what is reduced: the record file's whole records, none of an instance
    // that Reduce will leave out for its capture period.
    if (!CInstanceReducer::PeriodOf(r.data(), maxSpan).plausible || !ClockOf(r).refusal.empty()) continue;
    const std::string rec = m_directory + std::string(Trimmed(RawText(r.data(), tagINSTANCE_CTL::instanceName))) + ".rec";
    if (CSessionFile::Exists(rec)) {
      CSessionFile file(rec, CSessionFile::ReadBinary);
      // The file's length replaces the count of the control record; the division drops a fragment
      // at the end.
      n = file.Length() / QEL_STATREC_SIZE;
    }
    m_runTotal += static_cast<std::uint64_t>(n);
  }
}

// The instance's name becomes file names and its counts drive the reading of its record file:
// each is checked before either happens.
void CReductionEngine::CheckInstance(const InstanceRecord& r) {
  const unsigned char* rec = r.data();
  const std::string name(Trimmed(RawText(rec, tagINSTANCE_CTL::instanceName)));
  CString why;
  if (!QelIsSafeFileName(name.c_str(), &why)) {
    std::string shown;
    // Control characters would garble the message. The cast matters where char is signed: bytes
    // from 0x80 up would be negative there and be taken for control characters.
    for (char c : name) shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    Damaged("instance", m_instancePath, "the instance name \"" + shown + "\" " + std::string((LPCSTR)why) +
                                            " and cannot name a file");
  }
  const std::int64_t count = GetInt64(rec, tagINSTANCE_CTL::recCount);
  if (count < 0) Damaged("instance", m_instancePath, name + " has the record count " + ToString(count));
  const std::int32_t size = GetInt32(rec, tagINSTANCE_CTL::recSize);
  // With no records to read the size is of no consequence, so an empty instance passes with any.
  if (size != QEL_STATREC_SIZE && count != 0) {
    Damaged("instance", m_instancePath,
            name + " has records of " + ToString(size) + " bytes, not " + ToString(QEL_STATREC_SIZE));
  }
}

// Fills only fields the capture left blank, from the profile section named by the system's sid.
// RewriteControlFiles writes the same keys back, so a value once known serves the next run; the
// key names in both must stay alike.
void CReductionEngine::CompleteSystem() {
  unsigned char* sys = m_system.data();
  std::string section(RawText(sys, tagSYSTEM_CTL::sid));
  if (GetDouble(sys, tagSYSTEM_CTL::installDate) == 0.0)
    SetDouble(sys, tagSYSTEM_CTL::installDate, m_profile.GetProfileInt(section, "Date", 0));
  if (GetInt32(sys, tagSYSTEM_CTL::users) == 0)
    SetInt32(sys, tagSYSTEM_CTL::users, m_profile.GetProfileInt(section, "Users", 0));
  // The two 64-bit flags have no field in the system record: they live in the profile and in these
  // members only.
  m_kernel64 = m_profile.GetProfileInt(section, "64bitKernel", 0);
  if (RawText(sys, tagSYSTEM_CTL::dbRelease).empty())
    SetText(sys, tagSYSTEM_CTL::dbRelease, m_profile.GetProfileString(section, "DbRelease"), 16);
  // Here -1 marks the missing value, unlike the fields above, so a size of 0 is kept.
  if (GetInt32(sys, tagSYSTEM_CTL::dbSize) == -1)
    SetInt32(sys, tagSYSTEM_CTL::dbSize, m_profile.GetProfileInt(section, "DbSize", 0));
  m_database64 = m_profile.GetProfileInt(section, "64bitDb", 0);
  if (RawText(sys, tagSYSTEM_CTL::network).empty())
    SetText(sys, tagSYSTEM_CTL::network, m_profile.GetProfileString(section, "Network"), 32);
}

// Fills blank texts and zero numbers of a host or database record. The fields are passed in
// because the two record layouts differ, while the profile keys are the same for both.
void CReductionEngine::CompleteMachine(unsigned char* rec, std::string_view sectionText, const Field& vendor,
                                       const Field& model, const Field& cpuCount, const Field& cpuSpeed,
                                       const Field& memory, const Field& disk) {
  std::string section(sectionText);
  if (RawText(rec, vendor).empty()) SetText(rec, vendor, m_profile.GetProfileString(section, "Vendor"), 32);
  if (RawText(rec, model).empty()) SetText(rec, model, m_profile.GetProfileString(section, "Model"), 32);
  const std::pair<const Field*, const char*> numbers[] = {
      {&cpuCount, "CpuCount"}, {&cpuSpeed, "CpuSpeed"}, {&memory, "Memory"}, {&disk, "Disk"}};
  for (const auto& [field, key] : numbers) {
    if (GetInt32(rec, *field) == 0) SetInt32(rec, *field, m_profile.GetProfileInt(section, key, 0));
  }
}

// The counterpart of CompleteMachine: its keys must match the ones read there, or completed values
// would be lost to the next run.
void CReductionEngine::WriteMachineProfile(const unsigned char* rec, std::string_view sectionText,
                                           const Field& vendor, const Field& model, const Field& cpuCount,
                                           const Field& cpuSpeed, const Field& memory, const Field& disk) {
  std::string section(sectionText);
  m_profile.WriteProfileString(section, "Vendor", std::string(RawText(rec, vendor)));
  m_profile.WriteProfileString(section, "Model", std::string(RawText(rec, model)));
  m_profile.WriteProfileInt(section, "CpuCount", GetInt32(rec, cpuCount));
  m_profile.WriteProfileInt(section, "CpuSpeed", GetInt32(rec, cpuSpeed));
  m_profile.WriteProfileInt(section, "Memory", GetInt32(rec, memory));
  m_profile.WriteProfileInt(section, "Disk", GetInt32(rec, disk));
}

// Writes the completed records as .red files and their values to the profile. It must follow
// Reduce and precede ClearAggregates, because the module count is taken from m_modulesCreated.
void CReductionEngine::RewriteControlFiles() {
  PollStop();
  m_host.LogMessage("updating control files.");
  auto write = [&](const char* name, const unsigned char* data, std::size_t size, std::size_t count) {
    PollStop();
    CSessionFile file(PathOf(name), CSessionFile::CreateBinary);
    // Records lie back to back, so record i starts at i * size. With a count of 0 data may be
    // null, as it is not touched.
    for (std::size_t i = 0; i < count; ++i) file.Write(data + i * size, size);
    file.Close();
  };
  write("customer.red", m_customer.data(), m_customer.size(), 1);
  write("qel.red", m_salesRep.data(), m_salesRep.size(), 1);

  unsigned char* sys = m_system.data();
  SetInt32(sys, tagSYSTEM_CTL::moduleCount, m_modulesCreated);
  write("system.red", sys, m_system.size(), 1);
  std::string section(RawText(sys, tagSYSTEM_CTL::sid));
  // The profile holds whole days: 45366.75 is stored as 45366.
  m_profile.WriteProfileInt(section, "Date", static_cast<int>(GetDouble(sys, tagSYSTEM_CTL::installDate)));
  m_profile.WriteProfileInt(section, "Users", GetInt32(sys, tagSYSTEM_CTL::users));
  m_profile.WriteProfileInt(section, "64bitKernel", m_kernel64);
  m_profile.WriteProfileString(section, "DbRelease", std::string(RawText(sys, tagSYSTEM_CTL::dbRelease)));
  m_profile.WriteProfileInt(section, "DbSize", GetInt32(sys, tagSYSTEM_CTL::dbSize));
  m_profile.WriteProfileInt(section, "64bitDb", m_database64);
  m_profile.WriteProfileString(section, "Network", std::string(RawText(sys, tagSYSTEM_CTL::network)));

  if (GetInt32(sys, tagSYSTEM_CTL::dedicatedDb)) {
    write("database.red", m_databases.empty() ? nullptr : m_databases[0].data(), QEL_DATABASE_CTL_SIZE,
          m_databases.size());
    for (const DatabaseRecord& r : m_databases) {
      WriteMachineProfile(r.data(), RawText(r.data(), tagDATABASE_CTL::destination), tagDATABASE_CTL::vendor,
                          tagDATABASE_CTL::model, tagDATABASE_CTL::cpuCount, tagDATABASE_CTL::cpuSpeed, tagDATABASE_CTL::memory,
                          tagDATABASE_CTL::disk);
    }
  }
  // An empty list still leaves an empty file, since ReadCounted wants the file to exist even for a
  // count of 0.
  write("host.red", m_hosts.empty() ? nullptr : m_hosts[0].data(), QEL_HOST_CTL_SIZE, m_hosts.size());
  for (const HostRecord& r : m_hosts) {
    WriteMachineProfile(r.data(), RawText(r.data(), tagHOST_CTL::hostName), tagHOST_CTL::vendor, tagHOST_CTL::model,
                        tagHOST_CTL::cpuCount, tagHOST_CTL::cpuSpeed, tagHOST_CTL::memory, tagHOST_CTL::disk);
  }
  write("instance.red", m_instances.empty() ? nullptr : m_instances[0].data(), QEL_INSTANCE_CTL_SIZE,
        m_instances.size());
}

// ---- Reduction -------------------------------------------------------------------------------

void CReductionEngine::ReportProgress(std::uint64_t fileTotal, std::uint64_t fileDone) {
  PollStop();
  // A call with fileDone 0 polls for a stop and may move the bars, but counts no record.
  if (fileDone != 0) ++m_recordsDone;
  if (m_runTotal != 0) {
    int percent = static_cast<int>(std::min<std::uint64_t>(m_recordsDone * 100 / m_runTotal, 100));
    if (percent > m_lastRunPercent) {
      m_host.ReportProgressBar(1, percent);
      m_lastRunPercent = percent;
    }
  }
  if (fileTotal != 0) {
    int percent = static_cast<int>(std::min<std::uint64_t>(fileDone * 100 / fileTotal, 100));
    if (percent > m_lastFilePercent) {
      m_host.ReportProgressBar(2, percent);
      m_lastFilePercent = percent;
    }
  }
}

// Every record adds to each interval from its start to its end, and to its user's slot there: the
// work grows with the span. An instance may span no more than the session's own capture (the
// system record's start and stop, with an hour's slack) and never more than kMaxSpanSeconds.
std::int64_t CReductionEngine::MaxSpan() const {
  const std::int64_t start = GetInt32(m_system.data(), tagSYSTEM_CTL::start);
  const std::int64_t stop = GetInt32(m_system.data(), tagSYSTEM_CTL::stop);
  // A capture of 7200 seconds allows 10800 with the hour's slack, unless kMaxSpanSeconds is lower.
  // Without a usable start and stop that limit holds alone.
  if (start > 0 && stop > start) return std::min(kMaxSpanSeconds, stop - start + kSpanSlackSeconds);
  return kMaxSpanSeconds;
}

CSessionClock::HostClock CReductionEngine::ClockOf(const InstanceRecord& instance) const {
  return m_clock.ClockOf(instance.data(), m_hosts, GetInt32(m_system.data(), tagSYSTEM_CTL::start),
                         GetInt32(m_system.data(), tagSYSTEM_CTL::stop));
}

// The run's percentage: each whole percent once and rising, none skipped.
void CReductionEngine::ReportRun(std::uint64_t done) {
  m_recordsDone = done;
  // An empty run counts as complete, which also avoids dividing by zero. The cap holds should more
  // records be done than were totalled.
  const int percent =
      m_runTotal == 0 ? 100 : static_cast<int>(std::min<std::uint64_t>(done * 100 / m_runTotal, 100));
  while (m_lastRunPercent < percent) m_host.ReportProgressBar(1, ++m_lastRunPercent);
}

void CReductionEngine::ReportFile(std::uint64_t total, std::uint64_t done) {
  // An empty file moves no bar. Otherwise, as for the run, going from 10 to 13 percent reports 11,
  // 12 and 13.
  if (total == 0) return;
  const int percent = static_cast<int>(std::min<std::uint64_t>(done * 100 / total, 100));
  while (m_lastFilePercent < percent) m_host.ReportProgressBar(2, ++m_lastFilePercent);
}

namespace {

// The instances' shared state while they are reduced: which instance is next to start and
// next to merge, how each ended, and the flag that ends the workers early.
struct Run {
  enum State { Pending, Finished, Failed };
  // Guards next, merged and states. An entry of errors is written before its state is set under
  // this lock, so whoever sees Failed can read the error.
  std::mutex lock;
  std::condition_variable changed;
  std::size_t next = 0;
  std::size_t merged = 0;
  // Atomic, because the reducers get a pointer to it and the destructor sets it without holding
  // the lock.
  std::atomic<bool> cancel{false};
  std::vector<State> states;
  std::vector<std::exception_ptr> errors;
  std::vector<std::thread> workers;

  void Signal() {
    // Taking the lock keeps a waiter from missing the call between testing its condition and going
    // to sleep.
    std::lock_guard<std::mutex> guard(lock);
    changed.notify_all();
  }
  // Ends and joins the workers on every way out of Reduce.
  ~Run() {
    // The order matters: the flag first, then the wake-up, then the joins. Otherwise a worker
    // waiting for its turn would sleep on and the join would not return.
    cancel = true;
    Signal();
    for (std::thread& t : workers)
      if (t.joinable()) t.join();
  }
};

}  // namespace

// Workers take the instances in index order and reduce them side by side, but merge strictly one
// after another, so m_modules is filled in the same order whatever the timing. This thread passes
// on progress until the last instance has ended or a failure comes up.
void CReductionEngine::Reduce() {
  PollStop();
  m_leftOut.clear();
  const std::size_t count = m_instances.size();
  std::vector<std::unique_ptr<CInstanceReducer>> reducers;  // outlives the workers
  Run run;
  run.states.assign(count, Run::Pending);
  run.errors.resize(count);

  CInstanceReducer::Context context;
  context.directory = m_directory;
  context.lookUp = &m_lookUp;
  context.codes = &m_codes;
  context.stop = m_stop;
  context.cancel = &run.cancel;
  context.maxSpan = MaxSpan();
  context.collector = &m_clock.Collector();
  context.maxHeld = m_heldLimit;
  context.users = &m_users;
  for (InstanceRecord& instance : m_instances) {
    reducers.push_back(std::make_unique<CInstanceReducer>(context, instance, ClockOf(instance)));
  }
  // Each reducer waits for its own turn: every instance before it merged.
  for (std::size_t i = 0; i < count; ++i) {
    // i is captured by value, as the loop variable is gone by the time the function is called.
    reducers[i]->SetAwaitTurn([&run, i] {
      std::unique_lock<std::mutex> guard(run.lock);
      run.changed.wait(guard, [&] { return run.merged == i || run.cancel; });
      // False means the run is being ended, and the caller must then leave without merging.
      return !run.cancel;
    });
  }

  auto work = [&] {
    for (;;) {
      std::size_t i;
      {
        std::lock_guard<std::mutex> guard(run.lock);
        if (run.cancel || run.next >= count) return;
        i = run.next++;
      }
      CInstanceReducer& r = *reducers[i];
      Run::State state = Run::Finished;
      try {
        // Runs without the lock, so instances are reduced in parallel.
        r.Reduce();
        if (!r.AwaitTurn()) return;
        // Needs no lock: only the instance whose index equals merged gets here. Setting merged
        // under the lock afterwards hands the finished sums on to the next thread.
        r.Merge(m_modules, m_modulesCreated);
        {
          std::lock_guard<std::mutex> guard(run.lock);
          run.merged = i + 1;
          run.changed.notify_all();
        }
        // Comes after the turn has been passed on, so the next instance can merge while this one
        // writes.
        r.WriteFiles();
      } catch (...) {
        // An exception that left the thread's function would end the program, so it is kept for
        // the main thread to rethrow.
        run.errors[i] = std::current_exception();
        state = Run::Failed;
      }
      {
        std::lock_guard<std::mutex> guard(run.lock);
        run.states[i] = state;
        run.changed.notify_all();
      }
      // Instances are started in index order, so all those before the failed one are already with
      // a worker. The main thread therefore still reaches the failure when this worker is gone.
      if (state == Run::Failed) return;
    }
  };
  // hardware_concurrency may return 0, hence the lower bound of 1. A set m_workers is not held to
  // kMaxWorkers.
  unsigned workers = m_workers ? m_workers : std::min(kMaxWorkers, std::max(1u, std::thread::hardware_concurrency()));
  // More workers than instances would find nothing to do: 8 workers for 3 instances become 3.
  workers = static_cast<unsigned>(std::min<std::size_t>(std::max(1u, workers), std::max<std::size_t>(count, 1)));
  for (unsigned w = 0; w < workers && count > 0; ++w) run.workers.emplace_back(work);

  // The host hears of the instances in order, from this thread only.
  std::uint64_t before = 0;  // records of the instances already passed on
  for (std::size_t current = 0; current < count; ++current) {
    CInstanceReducer& r = *reducers[current];
    // Starts the file bar afresh for each instance.
    m_lastFilePercent = -1;
    for (;;) {
      Run::State state;
      {
        // Progress is passed on every 10 ms; the end of the instance at once.
        std::unique_lock<std::mutex> guard(run.lock);
        run.changed.wait_for(guard, std::chrono::milliseconds(10),
                             [&] { return run.states[current] != Run::Pending; });
        // The state is read before the events are taken, so once Finished is seen the last events
        // are still passed on before the loop ends.
        state = run.states[current];
      }
      // A stop throws from here; the destructor of run then ends and joins the workers.
      PollStop();
      for (CInstanceReducer::Event& e : r.TakeEvents()) {
        if (e.fileName) {
          m_host.SetFileNameText(e.text);
        } else {
          m_host.LogMessage(e.text);
        }
      }
      if (r.Reading()) ReportFile(r.Total(), r.Done());
      std::uint64_t done = before;
      // Later instances are already being reduced, so their records count too. Those before
      // current have been freed and are held in before.
      for (std::size_t i = current; i < count; ++i) done += reducers[i]->Done();
      ReportRun(done);
      // Comes after the events, so the host has the messages that led up to the failure. Of
      // several failures the one with the lowest index is thrown.
      if (state == Run::Failed) std::rethrow_exception(run.errors[current]);
      if (state == Run::Finished) break;
    }
    before += r.Done();
    // A damage text does not fail the run: it is noted here and WriteInfo puts it into the report.
    if (!r.Damage().empty())
      m_leftOut.push_back(std::string(Trimmed(RawText(m_instances[current].data(), tagINSTANCE_CTL::instanceName))) +
                          ".rec: " + r.Damage());
    // The worker sets Finished after its last use of the reducer, so it can be freed at this
    // point.
    reducers[current].reset();
  }
  // A run with nothing to reduce is done as well.
  ReportRun(before);
  m_host.LogMessage("reduction processing complete.");
}

// ---- Per-run files ---------------------------------------------------------------------------

void CReductionEngine::WriteTransactionFiles() {
  // Sorted gives byte order of the names, so the files do not depend on the hash table's layout.
  for (const auto& [code, module] : m_modules.Sorted()) {
    PollStop();
    CSessionFile file(module->TxnPath(), CSessionFile::CreateBinary);
    std::int32_t written = 0;
    unsigned char out[QEL_TXN_SIZE];
    auto transactions = module->Transactions().Sorted();
    for (const auto& entry : transactions) {
      entry.second->Serialize(out);
      file.Write(out, sizeof out);
      ++written;
    }
    file.Close();
    // SerializeControl puts this count into module.ctl, so WriteModuleControl has to run after
    // this method.
    module->SetRecordCount(written);
    // Classify gives "OT" when the tables know no module. The text file lists the keys that fell
    // there, one "code:program" to a line.
    if (*code == "OT") {
      CSessionFile text(module->UtxnPath(), CSessionFile::CreateText);
      auto customer = [](const std::string& s) { return !s.empty() && (s[0] == 'Y' || s[0] == 'Z'); };
      for (const auto& [key, t] : transactions) {
        // Names beginning with Y or Z are customer names and are left out of the list.
        if (customer(t->TransactionCode()) || customer(t->Program())) continue;
        text.Write(*key + "\n");
      }
      text.Close();
    }
  }
}

void CReductionEngine::WriteModuleControl() {
  PollStop();
  CSessionFile file(PathOf("module.ctl"), CSessionFile::CreateBinary);
  unsigned char out[QEL_MODULE_CTL_SIZE];
  for (const auto& entry : m_modules.Sorted()) {
    PollStop();
    entry.second->SerializeControl(out);
    file.Write(out, sizeof out);
  }
  file.Close();
  // Kept in the system record too, which WriteInfo hands to the report.
  SetInt32(m_system.data(), tagSYSTEM_CTL::moduleCount, m_modulesCreated);
}

void CReductionEngine::WriteInfo() {
  PollStop();
  CInfoReport report(m_customer.data(), m_salesRep.data(), m_system.data(), m_kernel64 != 0, m_database64 != 0,
                     m_clock.Collector());
  for (const InstanceRecord& r : m_instances) report.AddInstance(r.data());
  for (const HostRecord& r : m_hosts) report.AddHost(r.data());
  for (const DatabaseRecord& r : m_databases) report.AddDatabase(r.data());
  // Filled by Reduce, so the report must be written after it and before the next SetDirectory.
  for (const std::string& line : m_leftOut) report.AddDamagedFile(line);
  CSessionFile file(PathOf("info.txt"), CSessionFile::CreateText);
  file.Write(report.Text());
  file.Close();
}

// Drops the sums that the transaction and module files are written from, so it may run only after
// those are out.
void CReductionEngine::ClearAggregates() {
  m_modules.Clear();
  m_users.Clear();
  m_modulesCreated = 0;
}

}  // namespace qel::reduction
