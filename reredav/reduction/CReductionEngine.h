// The reduction of one session directory, step by step, so that the Reredav's run thread can call
// each step in turn between its own (wizard, archive, mail):
//   SetDirectory, ReadControlFiles, [wizard edits the records], Reduce, WriteTransactionFiles,
//   WriteModuleControl, RewriteControlFiles, WriteInfo, ClearAggregates.
// Every step polls the stop flag before its work and before each item of its loops and throws
// CReductionError("reduction processing stopped.") when it is set.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CLocalTime.h"
#include "CModule.h"
#include "CModuleLookUp.h"
#include "CNameMap.h"
#include "CSapUser.h"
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
  using HostRecord = std::array<unsigned char, QEL_HOST_CTL_SIZE>;
  using InstanceRecord = std::array<unsigned char, QEL_INSTANCE_CTL_SIZE>;

  static constexpr int kClasses = 3;
  static constexpr int kCounters = 5;  // sum A, sum B, records, sum C, count C
  static constexpr int kBlocks = kModuleColumnCount * kClasses;
  static constexpr std::int64_t kIntervalSeconds = 300;
  // An instance whose capture spans more than this is refused rather than reduced.
  static constexpr std::int64_t kMaxSpanSeconds = 366LL * 24 * 3600;
  static constexpr std::int64_t kSpanSlackSeconds = 3600;
  // The layout of the session files this engine reads (system.col's version field).
  static constexpr std::int32_t kSystemVersion = 2701;

  struct tagINTERVAL {
    std::int64_t start;
    std::uint64_t counters[kBlocks * kCounters];
  };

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

  // Pieces of the reduction, public for the tests.
  void ReportProgress(std::uint64_t fileTotal, std::uint64_t fileDone);
  static std::int64_t RoundUpToMinutes(std::int64_t time, int n) { return CLocalTime::RoundUpToMinutes(time, n); }
  static void ShareOut(std::int64_t seconds, std::int64_t c, std::int64_t d, std::uint32_t a, std::uint32_t b,
                       std::uint32_t& aOut, std::uint32_t& bOut);

 private:
  void PollStop() const;
  std::string PathOf(const char* name) const;
  std::string ReadSingle(const std::string& kind, const char* stem, unsigned char* record, std::size_t size);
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
  void ReduceInstance(InstanceRecord& instance);
  void ReduceRecord(const unsigned char* rec, std::int64_t firstSample);
  void AddToInterval(unsigned char taskType, tagINTERVAL& interval, int column, int cls, std::uint32_t a,
                     std::uint32_t b, std::int64_t c, bool addC);
  CSapUser* FindOrAddUser(std::string_view name);
  CModule* FindOrAddModule(const std::string& module, std::string_view tcode, std::string_view program,
                           unsigned char taskType, std::uint32_t figure1, std::uint32_t figure2);
  void WriteSta(InstanceRecord& instance, const std::string& path);
  void WriteUsr(InstanceRecord& instance, const std::string& path);

  IReductionHost& m_host;
  IReductionProfile& m_profile;
  const std::atomic<bool>* m_stop;
  std::string m_directory;
  std::string m_systemPath, m_instancePath;  // the control files read, for messages

  TimeZoneRecord m_timeZone{};
  CustomerRecord m_customer{};
  SalesRepRecord m_salesRep{};
  SystemRecord m_system{};
  std::vector<DatabaseRecord> m_databases;
  std::vector<HostRecord> m_hosts;
  std::vector<InstanceRecord> m_instances;
  int m_kernel64 = 0;
  int m_database64 = 0;

  // Current instance.
  std::int64_t m_firstSample = 0, m_lastSample = 0;
  std::int64_t m_firstInterval = 0, m_lastInterval = 0;
  std::vector<tagINTERVAL> m_intervals;

  // Run progress.
  std::uint64_t m_runTotal = 0;
  std::uint64_t m_recordsDone = 0;
  int m_lastRunPercent = -1;
  int m_lastFilePercent = -1;

  CModuleLookUp m_lookUp;
  CLocalTime m_clock;
  CNameMap<CSapUser> m_users;
  CNameMap<CModule> m_modules;
  CSapUser* m_currentUser = nullptr;
  CModule* m_currentModule = nullptr;
  int m_modulesCreated = 0;
  std::string m_module;  // scratch for Classify, kept to avoid an allocation per record
};

}  // namespace qel::reduction
