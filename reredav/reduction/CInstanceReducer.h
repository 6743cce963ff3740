// The reduction of one instance's record file into its own aggregates, so that instances can be
// reduced side by side: the intervals of its .sta, its own users (CSapUser) with the intervals of
// its .usr, and its transactions' sums. Only Merge touches the run's users and modules, and the
// run calls it in instance order, every earlier instance merged first.
//
// A user's module carries from record to record across instances (a cross-application record
// takes the module of the user's previous record). Until a user's first record of a known
// module in this instance, that module is the one the earlier instances leave: such records
// are held, their intervals taken in the user's order, and added in Merge. When too many are
// held the reducer waits for its turn and goes on with the earlier instances' modules known.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "CLocalTime.h"
#include "CModule.h"
#include "CModuleLookUp.h"
#include "CNameMap.h"
#include "CSapUser.h"
#include "CSessionClock.h"
#include "ModuleColumns.h"
#include "SessionRecords.h"

namespace qel::reduction {

class CInstanceReducer {
 public:
  static constexpr int kClasses = 3;
  static constexpr int kCounters = 5;  // sum A, sum B, records, sum C, count C
  static constexpr int kBlocks = kModuleColumnCount * kClasses;
  static constexpr std::int64_t kIntervalSeconds = 300;
  // The Collector reads an instance's records every quarter hour.
  static constexpr std::int64_t kReadWindow = 900;
  // Records held for an unknown inherited module before the reducer waits for its turn.
  static constexpr std::size_t kMaxHeld = 1 << 16;

  using InstanceRecord = std::array<unsigned char, QEL_INSTANCE_CTL_SIZE>;

  // Module codes by number: the 26 columns first, then any other code met (none with the
  // shipped tables). Shared by the reducers of a run.
  class ModuleCodes {
   public:
    int IdOf(std::string_view code);
    std::string CodeOf(int id);

   private:
    std::mutex m_lock;
    std::deque<std::string> m_others;
  };

  struct Context {
    std::string directory;
    const CModuleLookUp* lookUp = nullptr;
    ModuleCodes* codes = nullptr;
    const std::atomic<bool>* stop = nullptr;    // the user's Stop
    const std::atomic<bool>* cancel = nullptr;  // the run ends for another reason
    // The instance may span no more than this many seconds.
    std::int64_t maxSpan = 0;
    // The Collector's clock, whose 5-minute marks the intervals start on.
    const CLocalTime* collector = nullptr;
    // Records held for an unknown inherited module before the reducer waits for its turn.
    std::size_t maxHeld = kMaxHeld;
    // Blocks until every earlier instance is merged; false when the run is cancelled.
    std::function<bool()> awaitTurn;
    // The run's users, read and extended only in this instance's turn.
    CNameMap<CSapUser>* users = nullptr;
  };

  // One message for the host: a log line or the shown file name.
  struct Event {
    bool fileName;
    std::string text;
  };

  // clock: where the instance's times were written (CSessionClock::ClockOf).
  CInstanceReducer(const Context& context, InstanceRecord& record, const CSessionClock::HostClock& clock);
  ~CInstanceReducer();
  CInstanceReducer(const CInstanceReducer&) = delete;
  CInstanceReducer& operator=(const CInstanceReducer&) = delete;

  // How the reducer waits for its turn (see Context::awaitTurn), and the wait itself.
  void SetAwaitTurn(std::function<bool()> awaitTurn) { m_context.awaitTurn = std::move(awaitTurn); }
  bool AwaitTurn() { return m_context.awaitTurn(); }

  // Reads and reduces the record file. Throws CReductionError.
  void Reduce();
  // In the instance's turn: adds the held records and the instance's sums to the run's users and
  // modules (creating modules as needed; modulesCreated counts them).
  void Merge(CNameMap<CModule>& modules, int& modulesCreated);
  // Writes <name>.sta and <name>.usr and their counts into the instance record.
  void WriteFiles();

  // Read by the coordinating thread.
  bool Skipped() const { return m_skipped; }
  // What the record file's figures were when they disagreed, or why the instance was refused, and
  // what was left out; empty for a whole file.
  const std::string& Damage() const { return m_damage; }
  // An instance record's first and last sample times, and whether they can be its capture's: the
  // first after 1970, before the last, and no more than maxSpan seconds before it. Other instances
  // are left out, of the reduction and of the run's total alike.
  struct CapturePeriod {
    std::int64_t first = 0, last = 0;
    bool plausible = false;
  };
  static CapturePeriod PeriodOf(const unsigned char* instance, std::int64_t maxSpan);
  // "N records counted, M whole records [and R bytes more] in the file; ..." for a damaged file.
  static std::string DamageText(std::int64_t counted, std::int64_t whole, std::int64_t rest);
  bool Reading() const { return m_reading.load(std::memory_order_acquire); }
  std::uint64_t Total() const { return m_total.load(std::memory_order_acquire); }
  std::uint64_t Done() const { return m_done.load(std::memory_order_acquire); }
  std::vector<Event> TakeEvents();

  // The shares of the figures a and b for the given seconds of a record of c microseconds'
  // response time and d microseconds' span.
  static void ShareOut(std::int64_t seconds, std::int64_t c, std::int64_t d, std::uint32_t a, std::uint64_t b,
                       std::uint32_t& aOut, std::uint64_t& bOut);

 private:
  struct TxnSums;
  struct KeyEntry;
  struct Held;
  template <std::size_t N, typename T>
  class RawTable;
  using UserTable = RawTable<tagSTATREC::account.width, CSapUser>;
  using EntryTable = RawTable<tagSTATREC::tcode.width + tagSTATREC::report.width, KeyEntry>;
  struct tagINTERVAL {
    std::int64_t start;
    std::uint64_t counters[kBlocks * kCounters];
  };

  void Post(bool fileName, std::string text);
  void Check() const;
  void ReduceBlock(const unsigned char* records, std::size_t count);
  void ReduceRecord(const unsigned char* rec, CSapUser* user, KeyEntry* entry, std::uint32_t tag);
  std::int64_t TimeOf(const unsigned char* rec, const Field& date, const Field& time, std::int64_t closeTo,
                      std::int64_t notBefore = CLocalTime::kNearest);
  CSapUser* FindOrAddUser(std::string_view name);
  KeyEntry* EntryOf(const unsigned char* rec, std::uint64_t hash, std::uint32_t& tag);
  void Walk(CSapUser* user, int column, int cls, unsigned char taskType, std::int64_t start, std::int64_t end,
            bool cut, std::int64_t span, std::int64_t c, std::uint32_t a, std::uint64_t b, bool countOnly);
  void AddToInterval(unsigned char taskType, tagINTERVAL& interval, int column, int cls, std::uint32_t a,
                     std::uint64_t b, std::int64_t c, bool addC);
  void Link(CSapUser* user);
  // The run's module of that code, created (and counted in modulesCreated) when new.
  CModule* FindOrAddModule(CNameMap<CModule>& modules, const std::string& code, int& modulesCreated) const;
  void ResolveHeld();
  void WriteSta(const std::string& path);
  void WriteUsr(const std::string& path);

  Context m_context;
  InstanceRecord& m_record;
  std::string m_name;
  bool m_skipped = false;
  std::string m_damage;

  std::int64_t m_firstSample = 0, m_lastSample = 0, m_firstInterval = 0, m_lastInterval = 0;
  std::vector<tagINTERVAL> m_intervals;

  std::atomic<bool> m_reading{false};
  std::atomic<std::uint64_t> m_total{0}, m_done{0};
  std::mutex m_eventLock;
  std::vector<Event> m_events;

  CSessionClock::HostClock m_hostClock;
  CLocalTime m_clock;                           // the host's
  std::int64_t m_hourKey = -1, m_hourBase = 0;  // the last hour converted, when plain
  bool m_hourPlain = false;
  // The latest end so far. Each read's records end after the reads before it, its batch steps
  // first, so a record ends at most a read's window before it: of a time the clock showed twice,
  // the first occurrence not that far before it is the record's.
  std::int64_t m_latestEnd = 0;
  bool m_latestTwice = false;  // the record that set it ends in an hour its host's clock showed twice
  bool m_lastPlain = false;    // the last time read took the plain hour's way
  // A record of such an hour lies next to a read's window or more without records: its pass
  // through the hour cannot be told.
  bool m_passUncertain = false;

  std::unique_ptr<CSapUser::IntervalPool> m_intervalPool;
  CNameMap<CSapUser> m_users;
  std::unique_ptr<UserTable> m_userTable;  // by the record's raw name bytes
  std::vector<std::unique_ptr<KeyEntry>> m_entries;
  std::unique_ptr<EntryTable> m_entryTable;  // by the record's raw code and program bytes
  std::vector<Held> m_held;
  struct Lookup {
    std::uint64_t userHash, entryHash;
    CSapUser* user;
    KeyEntry* entry;
    std::uint32_t tag;
  };
  std::vector<Lookup> m_lookups;  // one per record of the block being reduced
  bool m_resolved = false;  // the earlier instances' modules are known
};

}  // namespace qel::reduction
