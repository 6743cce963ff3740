// The reduction of one session directory, step by step, so that the Reredav's run thread can call
// each step in turn between its own (wizard, archive, mail):
//   SetDirectory, ReadControlFiles, [wizard edits the records], Reduce, WriteTransactionFiles,
//   WriteModuleControl, RewriteControlFiles, WriteInfo, ClearAggregates.
// Every step polls the stop flag before its work and before each item of its loops and throws
// CReductionError("reduction processing stopped.") when it is set. Reduce reduces instances side
// by side on worker threads (CInstanceReducer); the host hears of them from the calling thread
// only, in instance order, as if they were reduced one after another.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CInstanceReducer.h"
#include "CLocalTime.h"
#include "CModule.h"
#include "CModuleLookUp.h"
#include "CNameMap.h"
#include "CSapUser.h"
#include "CSessionClock.h"
#include "IReductionHost.h"
#include "IReductionProfile.h"
#include "ModuleColumns.h"
#include "SessionRecords.h"

namespace qel::reduction {

class CReductionEngine {
 public:
  using TimeZoneRecord = std::array<unsigned char, QEL_TIMEZONE_CTL_SIZE>;
  using CustomerRecord = std::array<unsigned char, QEL_CUSTOMER_CTL_SIZE>;
  using SalesRepRecord = std::array<unsigned char, QEL_SALESREP_CTL_SIZE>;
  using SystemRecord = std::array<unsigned char, QEL_SYSTEM_CTL_SIZE>;
  using DatabaseRecord = std::array<unsigned char, QEL_DATABASE_CTL_SIZE>;
  using HostRecord = CSessionClock::HostRecord;
  using InstanceRecord = std::array<unsigned char, QEL_INSTANCE_CTL_SIZE>;

  static constexpr std::int64_t kIntervalSeconds = CInstanceReducer::kIntervalSeconds;
  // An instance whose capture spans more than this is refused rather than reduced.
  static constexpr std::int64_t kMaxSpanSeconds = 366LL * 24 * 3600;
  static constexpr std::int64_t kSpanSlackSeconds = 3600;
  // The layout of the session files this engine reads (system.col's version field).
  static constexpr std::int32_t kSystemVersion = 2701;
  // Instances reduced at once, each holding its intervals and its users' slots.
  static constexpr unsigned kMaxWorkers = 4;

  CReductionEngine(IReductionHost& host, IReductionProfile& profile, const std::atomic<bool>* stop);
  ~CReductionEngine();

  // The session directory, ending in a path separator (one is appended when missing). Resets the
  // run's progress counters and aggregates: every run starts afresh.
  void SetDirectory(const std::string& directory);
  const std::string& Directory() const { return m_directory; }

  void ReadControlFiles();
  void Reduce();
  void WriteTransactionFiles();
  void WriteModuleControl();
  void RewriteControlFiles();
  void WriteInfo();
  void ClearAggregates();

  // Records read from the control files (the wizard completes them between the steps).
  CustomerRecord& Customer() { return m_customer; }
  SalesRepRecord& SalesRep() { return m_salesRep; }
  SystemRecord& System() { return m_system; }
  std::vector<DatabaseRecord>& Databases() { return m_databases; }
  std::vector<HostRecord>& Hosts() { return m_hosts; }
  std::vector<InstanceRecord>& Instances() { return m_instances; }
  int& Kernel64() { return m_kernel64; }
  int& Database64() { return m_database64; }

  // Aggregates, for inspection.
  const CNameMap<CSapUser>& Users() const { return m_users; }
  const CNameMap<CModule>& Modules() const { return m_modules; }
  std::uint64_t RunTotal() const { return m_runTotal; }
  std::uint64_t RecordsDone() const { return m_recordsDone; }
  // The damaged record files of the last Reduce, one line each: the file, its figures and what
  // was left out. The report lists them; a run with any has not reduced everything captured.
  const std::vector<std::string>& LeftOut() const { return m_leftOut; }

  // Pieces of the reduction, public for the tests.
  void ReportProgress(std::uint64_t fileTotal, std::uint64_t fileDone);
  static void ShareOut(std::int64_t seconds, std::int64_t c, std::int64_t d, std::uint32_t a, std::uint64_t b,
                       std::uint32_t& aOut, std::uint64_t& bOut) {
    CInstanceReducer::ShareOut(seconds, c, d, a, b, aOut, bOut);
  }
  // Instances reduced at once (at least 1); by default the processors, at most kMaxWorkers.
  void SetWorkers(unsigned workers) { m_workers = workers; }
  // Records an instance holds for a module the earlier instances decide (tests lower it).
  void SetHeldLimit(std::size_t records) { m_heldLimit = records; }

 private:
  void PollStop() const;
  std::string PathOf(const char* name) const;
  std::string ReadSingle(const std::string& kind, const char* stem, unsigned char* record, std::size_t size);
  static void CheckLength(const std::string& kind, const std::string& path, std::int64_t length, std::size_t size,
                          std::int64_t count);
  [[noreturn]] static void Damaged(const std::string& kind, const std::string& path, const std::string& why = {});
  void CheckInstance(const InstanceRecord& r);
  template <typename Record>
  void ReadCounted(const std::string& kind, const char* stem, std::int32_t count, std::vector<Record>& out);
  std::string ChooseFile(const std::string& kind, const char* stem) const;
  void CompleteSystem();
  void CompleteMachine(unsigned char* rec, std::string_view section, const Field& vendor, const Field& model,
                       const Field& cpuCount, const Field& cpuSpeed, const Field& memory, const Field& disk);
  void WriteMachineProfile(const unsigned char* rec, std::string_view section, const Field& vendor,
                           const Field& model, const Field& cpuCount, const Field& cpuSpeed, const Field& memory,
                           const Field& disk);

  std::int64_t MaxSpan() const;
  CSessionClock::HostClock ClockOf(const InstanceRecord& instance) const;
  void ReportRun(std::uint64_t done);
  void ReportFile(std::uint64_t total, std::uint64_t done);

  IReductionHost& m_host;
  IReductionProfile& m_profile;
  const std::atomic<bool>* m_stop;
  std::string m_directory;
  std::string m_systemPath, m_instancePath;  // the control files read, for messages

  TimeZoneRecord m_timeZone{};
  CSessionClock m_clock;
  CustomerRecord m_customer{};
  SalesRepRecord m_salesRep{};
  SystemRecord m_system{};
  std::vector<DatabaseRecord> m_databases;
  std::vector<HostRecord> m_hosts;
  std::vector<InstanceRecord> m_instances;
  std::vector<std::string> m_leftOut;
  int m_kernel64 = 0;
  int m_database64 = 0;

  // Run progress.
  std::uint64_t m_runTotal = 0;
  std::uint64_t m_recordsDone = 0;
  int m_lastRunPercent = -1;
  int m_lastFilePercent = -1;

  CModuleLookUp m_lookUp;
  CInstanceReducer::ModuleCodes m_codes;
  CNameMap<CSapUser> m_users;
  CNameMap<CModule> m_modules;
  int m_modulesCreated = 0;
  unsigned m_workers = 0;
  std::size_t m_heldLimit = CInstanceReducer::kMaxHeld;
};

}  // namespace qel::reduction
