#include "CReductionEngine.h"

#include <algorithm>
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

// A 32-bit figure that the SAP system did not return (-1) adds nothing.
std::uint32_t Figure(std::int32_t v) { return v == -1 ? 0u : static_cast<std::uint32_t>(v); }

std::string ToString(long long v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld", v);
  return buf;
}

// Copies a trimmed fixed-width text into a NUL-terminated buffer; returns its length.
std::size_t TakeText(const unsigned char* rec, const Field& f, char* out, bool upper) {
  std::string_view s = Trimmed(RawText(rec, f));
  std::memcpy(out, s.data(), s.size());
  out[s.size()] = 0;
  if (upper) {
    for (std::size_t i = 0; i < s.size(); ++i)
      if (out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 'a' + 'A');
  }
  return s.size();
}

}  // namespace

CReductionEngine::CReductionEngine(IReductionHost& host, IReductionProfile& profile, const std::atomic<bool>* stop)
    : m_host(host), m_profile(profile), m_stop(stop) {
  m_module.reserve(15);
}

CReductionEngine::~CReductionEngine() = default;

void CReductionEngine::PollStop() const {
  if (m_stop && m_stop->load(std::memory_order_relaxed)) throw CReductionError(kStopped);
}

void CReductionEngine::SetDirectory(const std::string& directory) {
  m_directory = directory;
  if (m_directory.empty() || (m_directory.back() != '\\' && m_directory.back() != '/')) {
#ifdef _WIN32
    m_directory += '\\';
#else
    m_directory += '/';
#endif
  }
  m_runTotal = 0;
  m_recordsDone = 0;
  m_lastRunPercent = -1;
  m_lastFilePercent = -1;
  m_databases.clear();
  m_hosts.clear();
  m_instances.clear();
  ClearAggregates();
}

std::string CReductionEngine::PathOf(const char* name) const { return m_directory + name; }

// ---- Control files -------------------------------------------------------------------------

std::string CReductionEngine::ChooseFile(const std::string& kind, const char* stem) const {
  std::string red = PathOf(stem) + ".red";
  if (CSessionFile::Exists(red)) return red;
  std::string col = PathOf(stem) + ".col";
  if (CSessionFile::Exists(col)) return col;
  throw CReductionError(kind + " control file not found.");
}

std::string CReductionEngine::ReadSingle(const std::string& kind, const char* stem, unsigned char* record,
                                         std::size_t size) {
  PollStop();
  std::string path = stem ? ChooseFile(kind, stem) : PathOf("timezone.ctl");
  CSessionFile file(path, CSessionFile::ReadBinary);
  // A control file holds whole records: a short one is damaged, not silently zero-filled.
  if (file.Length() < static_cast<std::int64_t>(size) || file.Read(record, size) != size) Damaged(kind, path);
  return path;
}

void CReductionEngine::Damaged(const std::string& kind, const std::string& path, const std::string& why) {
  throw CReductionError(kind + " control file damaged: " + path + (why.empty() ? "" : " (" + why + ")") + ".");
}

template <typename Record>
void CReductionEngine::ReadCounted(const std::string& kind, const char* stem, std::int32_t count,
                                   std::vector<Record>& out) {
  PollStop();
  // A negative count is no capture's: refused, not taken as an empty list.
  if (count < 0) Damaged("system", m_systemPath, kind + " count " + ToString(count));
  std::string path = ChooseFile(kind, stem);
  CSessionFile file(path, CSessionFile::ReadBinary);
  const std::int64_t size = static_cast<std::int64_t>(sizeof(Record));
  const std::int64_t length = file.Length();
  if (count < 1) return;
  // Whole records only, and never more than the file holds.
  if (length % size != 0 || length / size < count) Damaged(kind, path);
  const std::int64_t held = length / size;
  if (held > count) {
    // A second capture into the same directory appends its records after the earlier ones; the
    // counted records are the latest capture's, at the end.
    m_host.LogMessage(kind + " control file holds " + ToString(held) + " records, " + ToString(count) +
                      " counted: the last " + ToString(count) + " are read.");
    std::vector<unsigned char> skip(static_cast<std::size_t>(size));
    for (std::int64_t i = 0; i < held - count; ++i) file.Read(skip.data(), skip.size());
  }
  for (std::int32_t i = 0; i < count; ++i) {
    PollStop();
    Record rec{};
    if (file.Read(rec.data(), rec.size()) != rec.size()) Damaged(kind, path);
    out.push_back(rec);
  }
  if (kind == "instance") m_instancePath = path;
}

void CReductionEngine::ReadControlFiles() {
  PollStop();
  m_host.LogMessage("reading control files.");
  m_databases.clear();
  m_hosts.clear();
  m_instances.clear();

  if (!CSessionFile::Exists(PathOf("timezone.ctl"))) throw CReductionError("time zone control file not found.");
  m_timeZone.fill(0);
  ReadSingle("time zone", nullptr, m_timeZone.data(), m_timeZone.size());
  m_customer.fill(0);
  ReadSingle("customer", "customer", m_customer.data(), m_customer.size());
  m_salesRep.fill(0);
  ReadSingle("qel", "qel", m_salesRep.data(), m_salesRep.size());
  m_system.fill(0);
  m_systemPath = ReadSingle("system", "system", m_system.data(), m_system.size());
  // Another layout would be misread field by field: refuse it.
  const std::int32_t version = GetInt32(m_system.data(), SystemCtl::version);
  if (version != kSystemVersion) {
    throw CReductionError("system control file " + m_systemPath + " is of version " + ToString(version) +
                          "; this program reads version " + ToString(kSystemVersion) + ".");
  }
  CompleteSystem();

  unsigned char* sys = m_system.data();
  if (GetInt32(sys, SystemCtl::dedicatedDb)) {
    ReadCounted("database", "database", GetInt32(sys, SystemCtl::databaseCount), m_databases);
    for (DatabaseRecord& r : m_databases) {
      CompleteMachine(r.data(), RawText(r.data(), DatabaseCtl::destination), DatabaseCtl::vendor,
                      DatabaseCtl::model, DatabaseCtl::cpuCount, DatabaseCtl::cpuSpeed, DatabaseCtl::memory,
                      DatabaseCtl::disk);
    }
  }
  ReadCounted("host", "host", GetInt32(sys, SystemCtl::hostCount), m_hosts);
  for (HostRecord& r : m_hosts) {
    CompleteMachine(r.data(), RawText(r.data(), HostCtl::hostName), HostCtl::vendor, HostCtl::model,
                    HostCtl::cpuCount, HostCtl::cpuSpeed, HostCtl::memory, HostCtl::disk);
  }
  ReadCounted("instance", "instance", GetInt32(sys, SystemCtl::instanceCount), m_instances);
  for (const InstanceRecord& r : m_instances) CheckInstance(r);
  for (const InstanceRecord& r : m_instances) {
    std::int64_t n = GetInt64(r.data(), InstanceCtl::recCount);
    if (n <= 0) continue;
    // The run total counts what can be reduced: never more than the record file holds.
    const std::string rec = m_directory + std::string(Trimmed(RawText(r.data(), InstanceCtl::instanceName))) + ".rec";
    if (CSessionFile::Exists(rec)) {
      CSessionFile file(rec, CSessionFile::ReadBinary);
      n = std::min<std::int64_t>(n, file.Length() / QEL_STATREC_SIZE);
    }
    m_runTotal += static_cast<std::uint64_t>(n);
  }
}

// The instance's name becomes file names and its counts drive the reading of its record file:
// each is checked before either happens.
void CReductionEngine::CheckInstance(const InstanceRecord& r) {
  const unsigned char* rec = r.data();
  const std::string name(Trimmed(RawText(rec, InstanceCtl::instanceName)));
  CString why;
  if (!QelIsSafeFileName(name.c_str(), &why)) {
    std::string shown;
    for (char c : name) shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    Damaged("instance", m_instancePath, "the instance name \"" + shown + "\" " + std::string((LPCSTR)why) +
                                            " and cannot name a file");
  }
  const std::int64_t count = GetInt64(rec, InstanceCtl::recCount);
  if (count < 0) Damaged("instance", m_instancePath, name + " has the record count " + ToString(count));
  const std::int32_t size = GetInt32(rec, InstanceCtl::recSize);
  if (size != QEL_STATREC_SIZE && count != 0) {
    Damaged("instance", m_instancePath,
            name + " has records of " + ToString(size) + " bytes, not " + ToString(QEL_STATREC_SIZE));
  }
}

void CReductionEngine::CompleteSystem() {
  unsigned char* sys = m_system.data();
  std::string section(RawText(sys, SystemCtl::sid));
  if (GetDouble(sys, SystemCtl::installDate) == 0.0)
    SetDouble(sys, SystemCtl::installDate, m_profile.GetProfileInt(section, "Date", 0));
  if (GetInt32(sys, SystemCtl::users) == 0)
    SetInt32(sys, SystemCtl::users, m_profile.GetProfileInt(section, "Users", 0));
  m_kernel64 = m_profile.GetProfileInt(section, "64bitKernel", 0);
  if (RawText(sys, SystemCtl::dbRelease).empty())
    SetText(sys, SystemCtl::dbRelease, m_profile.GetProfileString(section, "DbRelease"), 16);
  if (GetInt32(sys, SystemCtl::dbSize) == -1)
    SetInt32(sys, SystemCtl::dbSize, m_profile.GetProfileInt(section, "DbSize", 0));
  m_database64 = m_profile.GetProfileInt(section, "64bitDb", 0);
  if (RawText(sys, SystemCtl::network).empty())
    SetText(sys, SystemCtl::network, m_profile.GetProfileString(section, "Network"), 32);
}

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

void CReductionEngine::RewriteControlFiles() {
  PollStop();
  m_host.LogMessage("updating control files.");
  auto write = [&](const char* name, const unsigned char* data, std::size_t size, std::size_t count) {
    PollStop();
    CSessionFile file(PathOf(name), CSessionFile::CreateBinary);
    for (std::size_t i = 0; i < count; ++i) file.Write(data + i * size, size);
    file.Close();
  };
  write("customer.red", m_customer.data(), m_customer.size(), 1);
  write("qel.red", m_salesRep.data(), m_salesRep.size(), 1);

  unsigned char* sys = m_system.data();
  SetInt32(sys, SystemCtl::moduleCount, m_modulesCreated);
  write("system.red", sys, m_system.size(), 1);
  std::string section(RawText(sys, SystemCtl::sid));
  m_profile.WriteProfileInt(section, "Date", static_cast<int>(GetDouble(sys, SystemCtl::installDate)));
  m_profile.WriteProfileInt(section, "Users", GetInt32(sys, SystemCtl::users));
  m_profile.WriteProfileInt(section, "64bitKernel", m_kernel64);
  m_profile.WriteProfileString(section, "DbRelease", std::string(RawText(sys, SystemCtl::dbRelease)));
  m_profile.WriteProfileInt(section, "DbSize", GetInt32(sys, SystemCtl::dbSize));
  m_profile.WriteProfileInt(section, "64bitDb", m_database64);
  m_profile.WriteProfileString(section, "Network", std::string(RawText(sys, SystemCtl::network)));

  if (GetInt32(sys, SystemCtl::dedicatedDb)) {
    write("database.red", m_databases.empty() ? nullptr : m_databases[0].data(), QEL_DATABASE_CTL_SIZE,
          m_databases.size());
    for (const DatabaseRecord& r : m_databases) {
      WriteMachineProfile(r.data(), RawText(r.data(), DatabaseCtl::destination), DatabaseCtl::vendor,
                          DatabaseCtl::model, DatabaseCtl::cpuCount, DatabaseCtl::cpuSpeed, DatabaseCtl::memory,
                          DatabaseCtl::disk);
    }
  }
  write("host.red", m_hosts.empty() ? nullptr : m_hosts[0].data(), QEL_HOST_CTL_SIZE, m_hosts.size());
  for (const HostRecord& r : m_hosts) {
    WriteMachineProfile(r.data(), RawText(r.data(), HostCtl::hostName), HostCtl::vendor, HostCtl::model,
                        HostCtl::cpuCount, HostCtl::cpuSpeed, HostCtl::memory, HostCtl::disk);
  }
  write("instance.red", m_instances.empty() ? nullptr : m_instances[0].data(), QEL_INSTANCE_CTL_SIZE,
        m_instances.size());
}

// ---- Reduction -------------------------------------------------------------------------------

void CReductionEngine::ReportProgress(std::uint64_t fileTotal, std::uint64_t fileDone) {
  PollStop();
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

void CReductionEngine::Reduce() {
  for (InstanceRecord& instance : m_instances) {
    PollStop();
    ReduceInstance(instance);
  }
  m_host.LogMessage("reduction processing complete.");
}

void CReductionEngine::ReduceInstance(InstanceRecord& instance) {
  unsigned char* rec = instance.data();
  const std::int64_t count = GetInt64(rec, InstanceCtl::recCount);
  const std::int64_t first = static_cast<std::int32_t>(GetInt32(rec, InstanceCtl::firstSample));
  const std::int64_t last = static_cast<std::int32_t>(GetInt32(rec, InstanceCtl::lastSample));
  if (count == 0 || first >= last) return;

  const std::string name(Trimmed(RawText(rec, InstanceCtl::instanceName)));
  if (first <= 0 || last - first > MaxSpan()) {
    m_host.LogMessage(name + ": capture period not plausible (" + ToString(first) + " to " + ToString(last) +
                      "), instance not reduced.");
    return;
  }
  const std::string recPath = m_directory + name + ".rec";
  if (!CSessionFile::Exists(recPath)) throw CReductionError(recPath + " file not found.");
  m_host.SetFileNameText("File Name: " + recPath);
  m_host.LogMessage("reducing data file  " + recPath);

  const std::string staPath = m_directory + name + ".sta";
  const std::string usrPath = m_directory + name + ".usr";
  SetInt32(rec, InstanceCtl::staSize, QEL_STA_SIZE);
  SetInt32(rec, InstanceCtl::staCount, 0);
  SetInt32(rec, InstanceCtl::usrSize, QEL_USR_SIZE);
  SetInt32(rec, InstanceCtl::usrCount, 0);

  m_firstSample = first;
  m_lastSample = last;
  m_firstInterval = RoundUpToMinutes(first, 5);
  m_lastInterval = RoundUpToMinutes(last, 5);
  SetInt32(rec, InstanceCtl::firstInterval, static_cast<std::int32_t>(m_firstInterval));
  SetInt32(rec, InstanceCtl::lastInterval, static_cast<std::int32_t>(m_lastInterval));

  m_intervals.clear();
  if (m_lastInterval >= m_firstInterval) {
    m_intervals.reserve(static_cast<std::size_t>((m_lastInterval - m_firstInterval) / kIntervalSeconds + 1));
    for (std::int64_t t = m_firstInterval; t <= m_lastInterval; t += kIntervalSeconds) {
      m_intervals.emplace_back();
      tagINTERVAL& iv = m_intervals.back();
      iv.start = t;
      std::memset(iv.counters, 0, sizeof iv.counters);
    }
  }

  {
    CSessionFile file(recPath, CSessionFile::ReadBinary);
    const std::int64_t length = file.Length();
    std::int64_t whole = length / QEL_STATREC_SIZE;
    std::int64_t total = count;
    if (length % QEL_STATREC_SIZE != 0) {
      m_host.LogMessage(recPath + " file damaged: " + ToString(length % QEL_STATREC_SIZE) +
                        " bytes past the last whole record are not reduced.");
    }
    if (whole < count) {
      m_host.LogMessage(recPath + " file damaged: it holds " + ToString(whole) + " records of " +
                        ToString(count) + " counted; the missing records are not reduced.");
      total = whole;
    } else if (whole > count) {
      // Records of an earlier capture into the same directory come first; the counted ones are last.
      m_host.LogMessage(recPath + " holds " + ToString(whole) + " records, " + ToString(count) +
                        " counted: the last " + ToString(count) + " are reduced.");
      const std::int64_t skip = whole - count;
      std::vector<unsigned char> buffer(QEL_STATREC_SIZE * 256);
      for (std::int64_t left = skip; left > 0;) {
        std::int64_t n = left < 256 ? left : 256;
        file.Read(buffer.data(), static_cast<std::size_t>(n) * QEL_STATREC_SIZE);
        left -= n;
      }
    }
    m_lastFilePercent = -1;
    ReportProgress(static_cast<std::uint64_t>(total), 0);
    // Read whole blocks of records into one fixed buffer.
    constexpr std::size_t kBlock = 1024;
    std::vector<unsigned char> buffer(kBlock * QEL_STATREC_SIZE);
    std::int64_t done = 0;
    while (done < total) {
      std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(kBlock, total - done));
      std::size_t got = file.Read(buffer.data(), want * QEL_STATREC_SIZE) / QEL_STATREC_SIZE;
      if (got == 0) {
        m_host.LogMessage(recPath + " file damaged: it ended after " + ToString(done) + " records.");
        break;
      }
      for (std::size_t i = 0; i < got; ++i) {
        ReduceRecord(buffer.data() + i * QEL_STATREC_SIZE, first);
        ++done;
        ReportProgress(static_cast<std::uint64_t>(total), static_cast<std::uint64_t>(done));
      }
    }
  }

  WriteSta(instance, staPath);
  WriteUsr(instance, usrPath);
  m_intervals.clear();
  m_intervals.shrink_to_fit();
}

// Every record adds to each interval from its start to its end, and to its user's slot there: the
// work grows with the span. An instance may span no more than the session's own capture (the
// system record's start and stop, with an hour's slack) and never more than kMaxSpanSeconds.
std::int64_t CReductionEngine::MaxSpan() const {
  const std::int64_t start = GetInt32(m_system.data(), SystemCtl::start);
  const std::int64_t stop = GetInt32(m_system.data(), SystemCtl::stop);
  if (start > 0 && stop > start) return std::min(kMaxSpanSeconds, stop - start + kSpanSlackSeconds);
  return kMaxSpanSeconds;
}

void CReductionEngine::ShareOut(std::int64_t seconds, std::int64_t c, std::int64_t d, std::uint32_t a,
                                std::uint32_t b, std::uint32_t& aOut, std::uint32_t& bOut) {
  std::int64_t part = (seconds < 0 ? -seconds : seconds) * 1000000;
  if (part == 0) part = 1000000;
  double ratio;
  if (c > 0 && part <= c) {
    ratio = static_cast<double>(part) / static_cast<double>(c);
  } else if (d > 0 && part <= d) {
    ratio = static_cast<double>(part) / static_cast<double>(d);
  } else {
    aOut = bOut = 0;
    return;
  }
  aOut = static_cast<std::uint32_t>(std::floor(static_cast<double>(a) * ratio));
  bOut = static_cast<std::uint32_t>(std::floor(static_cast<double>(b) * ratio));
}

void CReductionEngine::AddToInterval(unsigned char taskType, tagINTERVAL& interval, int column, int cls,
                                     std::uint32_t a, std::uint32_t b, std::int64_t c, bool addC) {
  if (column < 0) return;
  std::uint64_t* block = interval.counters + (column * kClasses + cls) * kCounters;
  block[0] += a;
  block[1] += b;
  block[2] += 1;
  if (addC) {
    block[3] += taskType == 1 ? static_cast<std::uint64_t>(c) : 0;
    block[4] += 1;
  }
}

CSapUser* CReductionEngine::FindOrAddUser(std::string_view name) {
  CSapUser* user = m_users.Find(name);
  if (!user) user = m_users.Add(name, std::make_unique<CSapUser>(std::string(name)));
  m_currentUser = user;
  return user;
}

CModule* CReductionEngine::FindOrAddModule(const std::string& module, std::string_view tcode,
                                           std::string_view program, unsigned char taskType,
                                           std::uint32_t figure1, std::uint32_t figure2) {
  CModule* m = m_modules.Find(module);
  if (!m) {
    m = m_modules.Add(module, std::make_unique<CModule>(module, m_directory + module + ".txn",
                                                          m_directory + "utxn.txt"));
    ++m_modulesCreated;
  }
  m_currentModule = m;
  m->AddTransaction(tcode, program, taskType, figure1, figure2);
  return m;
}

void CReductionEngine::ReduceRecord(const unsigned char* rec, std::int64_t firstSample) {
  PollStop();
  char account[StatRec::account.width + 1];
  char tcode[StatRec::tcode.width + 1];
  char report[StatRec::report.width + 1];
  std::size_t accountLength = TakeText(rec, StatRec::account, account, false);
  if (accountLength == 0) return;
  std::size_t tcodeLength = TakeText(rec, StatRec::tcode, tcode, false);
  std::size_t reportLength = TakeText(rec, StatRec::report, report, true);

  std::int64_t end = m_clock.FromTexts(Trimmed(RawText(rec, StatRec::endDate)), Trimmed(RawText(rec, StatRec::endTime)));
  std::int64_t start =
      m_clock.FromTexts(Trimmed(RawText(rec, StatRec::startDate)), Trimmed(RawText(rec, StatRec::startTime)));
  std::int64_t span = (end > start ? end - start : start - end) * 1000000;
  if (span == 0) span = 1000000;
  bool cut = false;
  if (start < firstSample) {
    start = firstSample;
    cut = true;
  }

  const unsigned char taskType = static_cast<unsigned char>(GetLE(rec + StatRec::taskType.offset, 1));
  const std::int64_t respti = GetInt64(rec, StatRec::respti);
  const std::int64_t c = respti == -1 ? 0 : respti;
  const std::uint32_t a = Figure(GetInt32(rec, StatRec::cputi));
  const std::uint32_t value = Figure(GetInt32(rec, StatRec::outputlen));
  std::uint32_t b = 0;
  for (const Field* f : {&StatRec::readdirti, &StatRec::readseqti, &StatRec::insti, &StatRec::updti,
                         &StatRec::delti, &StatRec::committi})
    b += Figure(GetInt32(rec, *f));

  CSapUser* user = FindOrAddUser(std::string_view(account, accountLength));
  const int cls = m_lookUp.Classify(tcode, report, value, m_module, user->CurrentModule());
  FindOrAddModule(m_module, std::string_view(tcode, tcodeLength), std::string_view(report, reportLength),
                  taskType, a, b);
  const int column = ModuleColumnOf(m_module);

  // The first interval whose start is later than the record's start; intervals are 300 s apart.
  if (m_intervals.empty()) return;
  std::size_t k = 0;
  if (start >= m_firstInterval) k = static_cast<std::size_t>((start - m_firstInterval) / kIntervalSeconds + 1);
  std::int64_t previous = start;
  for (bool firstReached = true; k < m_intervals.size(); ++k, firstReached = false) {
    tagINTERVAL& interval = m_intervals[k];
    user->AddRecord(static_cast<std::int32_t>(interval.start), column);
    std::uint32_t aShare = 0, bShare = 0;
    if (end <= interval.start) {
      if (firstReached && !cut) {
        aShare = a;
        bShare = b;
      } else {
        ShareOut(end - previous, c, span, a, b, aShare, bShare);
      }
      AddToInterval(taskType, interval, column, cls, aShare, bShare, c, true);
      return;
    }
    ShareOut(interval.start - previous, c, span, a, b, aShare, bShare);
    AddToInterval(taskType, interval, column, cls, aShare, bShare, c, false);
    previous = interval.start;
  }
}

void CReductionEngine::WriteSta(InstanceRecord& instance, const std::string& path) {
  PollStop();
  CSessionFile file(path, CSessionFile::CreateBinary);
  std::int32_t written = 0;
  unsigned char out[QEL_STA_SIZE];
  for (const tagINTERVAL& iv : m_intervals) {
    std::uint64_t totals[3] = {0, 0, 0};
    for (int blk = 0; blk < kBlocks; ++blk)
      for (int j = 0; j < 3; ++j) totals[j] += iv.counters[blk * kCounters + j];
    if (totals[2] == 0) continue;
    PutLE(out + StaRec::start.offset, 4, static_cast<std::uint32_t>(static_cast<std::int32_t>(iv.start)));
    for (int i = 0; i < kBlocks * kCounters; ++i) PutLE(out + StaRec::blocks.offset + 8 * i, 8, iv.counters[i]);
    PutLE(out + StaRec::totalA.offset, 8, totals[0]);
    PutLE(out + StaRec::totalB.offset, 8, totals[1]);
    PutLE(out + StaRec::totalRecords.offset, 8, totals[2]);
    PutLE(out + StaRec::zero.offset, 8, 0);
    file.Write(out, sizeof out);
    ++written;
  }
  file.Close();
  SetInt32(instance.data(), InstanceCtl::staCount, written);
}

void CReductionEngine::WriteUsr(InstanceRecord& instance, const std::string& path) {
  PollStop();
  CSessionFile file(path, CSessionFile::CreateBinary);
  std::int32_t written = 0;
  unsigned char out[QEL_USR_SIZE];
  for (const auto& [name, user] : m_users.Sorted()) {
    PollStop();
    for (const CSapUser::tagINTERVAL& iv : user->Intervals()) {
      std::memset(out, 0, sizeof out);
      PutLE(out + UsrRec::start.offset, 4, static_cast<std::uint32_t>(iv.start));
      SetText(out, UsrRec::user, *name);
      for (int m = 0; m < kModuleColumnCount; ++m) PutLE(out + UsrRec::counts.offset + 4 * m, 4, iv.counts[m]);
      file.Write(out, sizeof out);
      ++written;
    }
    user->ClearIntervals();
  }
  file.Close();
  SetInt32(instance.data(), InstanceCtl::usrCount, written);
}

// ---- Per-run files ---------------------------------------------------------------------------

void CReductionEngine::WriteTransactionFiles() {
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
    module->SetRecordCount(written);
    if (*code == "OT") {
      CSessionFile text(module->UtxnPath(), CSessionFile::CreateText);
      auto customer = [](const std::string& s) { return !s.empty() && (s[0] == 'Y' || s[0] == 'Z'); };
      for (const auto& [key, t] : transactions) {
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
  SetInt32(m_system.data(), SystemCtl::moduleCount, m_modulesCreated);
}

void CReductionEngine::WriteInfo() {
  PollStop();
  CInfoReport report(m_customer.data(), m_salesRep.data(), m_system.data(), m_kernel64 != 0, m_database64 != 0);
  for (const InstanceRecord& r : m_instances) report.AddInstance(r.data());
  for (const HostRecord& r : m_hosts) report.AddHost(r.data());
  for (const DatabaseRecord& r : m_databases) report.AddDatabase(r.data());
  CSessionFile file(PathOf("info.txt"), CSessionFile::CreateText);
  file.Write(report.Text());
  file.Close();
}

void CReductionEngine::ClearAggregates() {
  m_modules.Clear();
  m_users.Clear();
  m_currentUser = nullptr;
  m_currentModule = nullptr;
  m_modulesCreated = 0;
  m_intervals.clear();
}

}  // namespace qel::reduction
