#include "CInstanceReducer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "CNameMap.h"
#include "CReductionError.h"
#include "CSessionFile.h"
#include "FieldCodec.h"

namespace qel::reduction {

namespace {

const char kStopped[] = "reduction processing stopped.";
constexpr std::size_t kBlock = 1024;  // records read at once; Stop is polled per block

// A 32-bit figure that the SAP system did not return (-1) adds nothing.
std::uint32_t Figure(std::int32_t v) { return v == -1 ? 0u : static_cast<std::uint32_t>(v); }

std::string ToString(long long v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld", v);
  return buf;
}

int ColumnOf(int module) { return module < kModuleColumnCount ? module : -1; }

bool Digits(const unsigned char* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (p[i] < '0' || p[i] > '9') return false;
  return true;
}

int Number(const unsigned char* p, std::size_t n) {
  int v = 0;
  for (std::size_t i = 0; i < n; ++i) v = v * 10 + (p[i] - '0');
  return v;
}

}  // namespace

CInstanceReducer::CapturePeriod CInstanceReducer::PeriodOf(const unsigned char* instance, std::int64_t maxSpan) {
  CapturePeriod p;
  p.first = static_cast<std::int32_t>(GetInt32(instance, tagINSTANCE_CTL::firstSample));
  p.last = static_cast<std::int32_t>(GetInt32(instance, tagINSTANCE_CTL::lastSample));
  p.plausible = p.first > 0 && p.first < p.last && p.last - p.first <= maxSpan;
  return p;
}

std::string CInstanceReducer::DamageText(std::int64_t counted, std::int64_t whole, std::int64_t rest) {
  std::string text = ToString(counted) + " records counted, " + ToString(whole) + " whole records";
  if (rest != 0) text += " and " + ToString(rest) + " bytes more";
  text += " in the file; the " + ToString(whole) + " whole records are reduced";
  if (whole < counted) text += ", " + ToString(counted - whole) + " counted records are missing";
  if (rest != 0) text += ", the " + ToString(rest) + " bytes past the last whole record are left out";
  return text + ".";
}

// Raw record bytes of a fixed width to what they give, so that the record loop neither trims nor
// compares strings: keys are held in the table itself, compared as bytes after their hash.
template <std::size_t N, typename T>
class CInstanceReducer::RawTable {
 public:
  RawTable() : m_slots(256) {}

  // The value and the small tag stored with it (read with the key: no further memory touched).
  T* Find(const unsigned char* key, std::uint64_t h, std::uint32_t& tag) const {
    for (std::size_t i = h & (m_slots.size() - 1);; i = (i + 1) & (m_slots.size() - 1)) {
      const Slot& s = m_slots[i];
      if (!s.value) return nullptr;
      if (s.hash == h && std::memcmp(s.key, key, N) == 0) {
        tag = s.tag;
        return s.value;
      }
    }
  }

  void Add(const unsigned char* key, std::uint64_t h, T* value, std::uint32_t tag = 0) {
    if ((m_count + 1) * 2 > m_slots.size()) {
      std::vector<Slot> old(m_slots.size() * 2);
      old.swap(m_slots);
      for (const Slot& s : old)
        if (s.value) Place(s);
    }
    Slot s{h, {}, tag, value};
    std::memcpy(s.key, key, N);
    Place(s);
    ++m_count;
  }

  // Starts loading the line a lookup of this hash reads first.
  void Prefetch(std::uint64_t h) const { __builtin_prefetch(&m_slots[h & (m_slots.size() - 1)]); }

  static std::uint64_t Hash(const unsigned char* p) { return HashBytes(p, N, 0x9E3779B97F4A7C15ull); }

 private:
  struct Slot {
    std::uint64_t hash;
    unsigned char key[N];
    std::uint32_t tag;
    T* value;
  };

  void Place(const Slot& slot) {
    std::size_t i = slot.hash & (m_slots.size() - 1);
    while (m_slots[i].value) i = (i + 1) & (m_slots.size() - 1);
    m_slots[i] = slot;
  }

  std::vector<Slot> m_slots;
  std::size_t m_count = 0;
};

// ---- Aggregates of one instance ----------------------------------------------------------

// A transaction's sums under one module.
struct CInstanceReducer::TxnSums {
  CTransaction::Block blocks[CTransaction::kBlocks]{};
};

// What a record's code and program bytes give, worked out once per distinct pair of fields.
struct CInstanceReducer::KeyEntry {
  int module = -1;             // -1: cross-application, the user's previous module
  int cls = 0;                 // 1 or 2; 0: 2 when the output figure is over 5000, else 0
  bool used = false;           // own holds a record
  TxnSums own;                 // the sums under the key's own module
  std::string tcode, program;  // trimmed; the program upper-cased
  std::vector<std::unique_ptr<TxnSums>> others;  // by module, for a cross-application key

  TxnSums& SumsOf(int id) {
    if (id == module) {
      used = true;
      return own;
    }
    if (static_cast<std::size_t>(id) >= others.size()) others.resize(static_cast<std::size_t>(id) + 1);
    if (!others[id]) others[id] = std::make_unique<TxnSums>();
    return *others[id];
  }

  // Calls f(module, sums) for every module the key has records under.
  template <typename F>
  void ForEach(F f) const {
    if (used) f(module, own);
    for (std::size_t id = 0; id < others.size(); ++id)
      if (others[id]) f(static_cast<int>(id), *others[id]);
  }
};

// The tag stored with a key in the entry table: its module and class, so that the record loop
// reads them with the key.
namespace {
std::uint32_t TagOf(int module, int cls) { return static_cast<std::uint32_t>(module + 1) << 8 | static_cast<std::uint32_t>(cls); }
int ModuleOfTag(std::uint32_t tag) { return static_cast<int>(tag >> 8) - 1; }
int ClassOfTag(std::uint32_t tag) { return static_cast<int>(tag & 0xFF); }
}  // namespace

// A record of a user whose module comes from the earlier instances, added in Merge.
struct CInstanceReducer::Held {
  CSapUser* user;
  KeyEntry* entry;
  std::int64_t start, end, span, c;
  std::uint32_t a;
  std::uint64_t b;
  unsigned char taskType;
  std::uint8_t cls;
  bool cut;
};

int CInstanceReducer::ModuleCodes::IdOf(std::string_view code) {
  const int column = ModuleColumnOf(code);
  if (column >= 0) return column;
  std::lock_guard<std::mutex> lock(m_lock);
  for (std::size_t i = 0; i < m_others.size(); ++i)
    if (m_others[i] == code) return kModuleColumnCount + static_cast<int>(i);
  m_others.emplace_back(code);
  return kModuleColumnCount + static_cast<int>(m_others.size() - 1);
}

std::string CInstanceReducer::ModuleCodes::CodeOf(int id) {
  if (id < kModuleColumnCount) return kModuleColumns[id];
  std::lock_guard<std::mutex> lock(m_lock);
  return m_others[static_cast<std::size_t>(id - kModuleColumnCount)];
}

// ---- Reading ------------------------------------------------------------------------------

CInstanceReducer::CInstanceReducer(const Context& context, InstanceRecord& record,
                                   const CSessionClock::HostClock& clock)
    : m_context(context),
      m_record(record),
      m_hostClock(clock),
      m_clock(clock.rules),
      m_intervalPool(std::make_unique<CSapUser::IntervalPool>()),
      m_userTable(std::make_unique<UserTable>()),
      m_entryTable(std::make_unique<EntryTable>()) {}

CInstanceReducer::~CInstanceReducer() = default;

void CInstanceReducer::Post(bool fileName, std::string text) {
  std::lock_guard<std::mutex> lock(m_eventLock);
  m_events.push_back(Event{fileName, std::move(text)});
}

std::vector<CInstanceReducer::Event> CInstanceReducer::TakeEvents() {
  std::lock_guard<std::mutex> lock(m_eventLock);
  std::vector<Event> out;
  out.swap(m_events);
  return out;
}

void CInstanceReducer::Check() const {
  if ((m_context.stop && m_context.stop->load(std::memory_order_relaxed)) ||
      (m_context.cancel && m_context.cancel->load(std::memory_order_relaxed)))
    throw CReductionError(kStopped);
}

void CInstanceReducer::Reduce() {
  Check();
  unsigned char* rec = m_record.data();
  const std::int64_t count = GetInt64(rec, tagINSTANCE_CTL::recCount);
  m_skipped = true;
  if (count <= 0) return;

  m_name = std::string(Trimmed(RawText(rec, tagINSTANCE_CTL::instanceName)));
  // Records whose capture period cannot be right are left out, and said to be, like those of a
  // damaged file: a run that drops them is no plain success.
  const CapturePeriod period = PeriodOf(rec, m_context.maxSpan);
  const std::int64_t first = period.first, last = period.last;
  if (!period.plausible) {
    const std::string why = "capture period not plausible (" + ToString(first) + " to " + ToString(last) + ")";
    m_damage = why + "; the " + ToString(count) + " records counted are not reduced.";
    Post(false, m_name + ": " + why + ", instance not reduced.");
    return;
  }
  if (!m_hostClock.refusal.empty()) {
    m_damage = m_hostClock.refusal + "; the " + ToString(count) + " records counted are not reduced.";
    Post(false, m_name + ": " + m_hostClock.refusal + ", instance not reduced.");
    return;
  }
  const std::string recPath = m_context.directory + m_name + ".rec";
  if (!CSessionFile::Exists(recPath)) throw CReductionError(recPath + " file not found.");
  m_skipped = false;
  Post(true, "File Name: " + recPath);
  Post(false, "reducing data file  " + recPath);

  SetInt32(rec, tagINSTANCE_CTL::staSize, QEL_STA_SIZE);
  SetInt32(rec, tagINSTANCE_CTL::staCount, 0);
  SetInt32(rec, tagINSTANCE_CTL::usrSize, QEL_USR_SIZE);
  SetInt32(rec, tagINSTANCE_CTL::usrCount, 0);

  m_firstSample = m_hostClock.first;
  m_lastSample = m_hostClock.last;
  m_latestEnd = m_firstSample;
  m_latestTwice = false;
  m_passUncertain = false;
  m_firstInterval = m_context.collector->RoundUpToMinutes(m_firstSample, 5);
  m_lastInterval = m_context.collector->RoundUpToMinutes(m_lastSample, 5);
  SetInt32(rec, tagINSTANCE_CTL::firstInterval, static_cast<std::int32_t>(m_firstInterval));
  SetInt32(rec, tagINSTANCE_CTL::lastInterval, static_cast<std::int32_t>(m_lastInterval));

  m_intervals.clear();
  if (m_lastInterval >= m_firstInterval) {
    // resize() zeroes the counters.
    m_intervals.resize(static_cast<std::size_t>((m_lastInterval - m_firstInterval) / kIntervalSeconds + 1));
    for (std::size_t k = 0; k < m_intervals.size(); ++k)
      m_intervals[k].start = m_firstInterval + static_cast<std::int64_t>(k) * kIntervalSeconds;
  }

  CSessionFile file(recPath, CSessionFile::ReadBinary);
  const std::int64_t length = file.Length();
  const std::int64_t whole = length / QEL_STATREC_SIZE;
  const std::int64_t rest = length % QEL_STATREC_SIZE;
  // Every whole record is reduced once, whatever the count says: nothing tells which records a
  // count that disagrees with the file meant. The figures and what is left out are reported.
  if (whole != count || rest != 0) {
    m_damage = DamageText(count, whole, rest);
    Post(false, recPath + " file damaged: " + m_damage);
  }
  const std::int64_t total = whole;
  std::vector<unsigned char> buffer(kBlock * QEL_STATREC_SIZE);
  m_total.store(static_cast<std::uint64_t>(total), std::memory_order_release);
  m_reading.store(true, std::memory_order_release);

  std::int64_t done = 0;
  while (done < total) {
    Check();
    const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(kBlock, total - done));
    const std::size_t got = file.Read(buffer.data(), want * QEL_STATREC_SIZE) / QEL_STATREC_SIZE;
    if (got == 0) {
      // The file shrank while it was read.
      m_damage = DamageText(count, done, 0);
      Post(false, recPath + " file damaged: " + m_damage);
      break;
    }
    ReduceBlock(buffer.data(), got);
    done += static_cast<std::int64_t>(got);
    m_done.store(static_cast<std::uint64_t>(done), std::memory_order_release);
  }
  if (m_passUncertain) {
    const std::string why =
        "records of an hour host " + std::string(Trimmed(RawText(rec, tagINSTANCE_CTL::hostName))) +
        "'s clock showed twice lie next to a quarter hour or more without records, so which pass through "
        "that hour they belong to cannot be told: they may be reduced into the other pass's intervals";
    m_damage += (m_damage.empty() ? "" : "; ") + why + ".";
    Post(false, recPath + ": " + why + ".");
  }
}

// A date and time of the host's clock from the record's digits. Records come in time order, so
// the start of the hour is converted once and reused while the hour is the same and the clock
// does not change closeTo it; other hours, and text that is not all digits, go the general way.
std::int64_t CInstanceReducer::TimeOf(const unsigned char* rec, const Field& date, const Field& time,
                                      std::int64_t closeTo, std::int64_t notBefore) {
  const unsigned char* d = rec + date.offset;
  const unsigned char* t = rec + time.offset;
  m_lastPlain = false;
  if (!Digits(d, 8) || !Digits(t, 6))
    return m_clock.FromTexts(Trimmed(RawText(rec, date)), Trimmed(RawText(rec, time)), closeTo, notBefore);
  const int year = Number(d, 4), month = Number(d + 4, 2), day = Number(d + 6, 2), hour = Number(t, 2);
  const std::int64_t key = ((static_cast<std::int64_t>(year) * 100 + month) * 100 + day) * 100 + hour;
  if (key != m_hourKey) {
    m_hourPlain = m_clock.PlainHour(year, month, day, hour, m_hourBase);
    m_hourKey = key;
  }
  const int minute = Number(t + 2, 2), second = Number(t + 4, 2);
  m_lastPlain = m_hourPlain && minute < 60;
  if (m_lastPlain) return m_hourBase + minute * 60 + second;
  return m_clock.Make(year, month, day, hour, minute, second, closeTo, notBefore);
}

CSapUser* CInstanceReducer::FindOrAddUser(std::string_view name) {
  CSapUser* user = m_users.Find(name);
  if (!user) {
    user = m_users.Add(name, std::make_unique<CSapUser>(name, *m_intervalPool));
    if (m_resolved) Link(user);
  }
  return user;
}

CInstanceReducer::KeyEntry* CInstanceReducer::EntryOf(const unsigned char* rec, std::uint64_t h, std::uint32_t& tag) {
  static_assert(tagSTATREC::report.offset == tagSTATREC::tcode.offset + tagSTATREC::tcode.width, "adjacent fields");
  const unsigned char* raw = rec + tagSTATREC::tcode.offset;
  if (KeyEntry* e = m_entryTable->Find(raw, h, tag)) return e;
  auto entry = std::make_unique<KeyEntry>();
  entry->tcode = std::string(Trimmed(RawText(rec, tagSTATREC::tcode)));
  entry->program = std::string(Trimmed(RawText(rec, tagSTATREC::report)));
  for (char& ch : entry->program)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  // Classified with no output figure and "CA" as the previous module: a result of "CA" marks a
  // cross-application key, and class 0 leaves the class to the record's output figure.
  std::string module, previous = "CA";
  entry->cls = m_context.lookUp->Classify(entry->tcode.c_str(), entry->program.c_str(), 0, module, previous);
  entry->module = module == "CA" ? -1 : m_context.codes->IdOf(module);
  tag = TagOf(entry->module, entry->cls);
  m_entries.push_back(std::move(entry));
  m_entryTable->Add(raw, h, m_entries.back().get(), tag);
  return m_entries.back().get();
}

// The records of a block in three passes, so that the memory each one needs is fetched for many
// records at once rather than waited for one record at a time: the hashes of their names and
// keys (starting to load the table lines), the lookups (starting to load each user and the sums
// the record adds to), then the records in order.
void CInstanceReducer::ReduceBlock(const unsigned char* records, std::size_t count) {
  m_lookups.resize(count);
  Lookup* look = m_lookups.data();
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char* rec = records + i * QEL_STATREC_SIZE;
    look[i].userHash = UserTable::Hash(rec + tagSTATREC::account.offset);
    look[i].entryHash = EntryTable::Hash(rec + tagSTATREC::tcode.offset);
    m_userTable->Prefetch(look[i].userHash);
    m_entryTable->Prefetch(look[i].entryHash);
  }
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char* rec = records + i * QEL_STATREC_SIZE;
    const unsigned char* raw = rec + tagSTATREC::account.offset;
    std::uint32_t unused;
    CSapUser* user = m_userTable->Find(raw, look[i].userHash, unused);
    if (!user) {
      const std::string_view account = Trimmed(RawText(rec, tagSTATREC::account));
      if (!account.empty()) {
        user = FindOrAddUser(account);
        m_userTable->Add(raw, look[i].userHash, user);
      }
    }
    look[i].user = user;
    if (!user) continue;
    look[i].entry = EntryOf(rec, look[i].entryHash, look[i].tag);
    __builtin_prefetch(user);
    __builtin_prefetch(look[i].entry);
    __builtin_prefetch(&look[i].entry->own.blocks[CTransaction::BlockOf(rec[tagSTATREC::taskType.offset])]);
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (look[i].user) look[i].user->PrefetchLastInterval();
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (look[i].user) ReduceRecord(records + i * QEL_STATREC_SIZE, look[i].user, look[i].entry, look[i].tag);
  }
}

void CInstanceReducer::ReduceRecord(const unsigned char* rec, CSapUser* user, KeyEntry* entry, std::uint32_t tag) {
  const std::int64_t end = TimeOf(rec, tagSTATREC::endDate, tagSTATREC::endTime, m_latestEnd, m_latestEnd - kReadWindow);
  const bool twice = !m_lastPlain && m_clock.ShownTwice(end);
  if (end - m_latestEnd > kReadWindow && (twice || m_latestTwice)) m_passUncertain = true;
  std::int64_t start = TimeOf(rec, tagSTATREC::startDate, tagSTATREC::startTime, end);
  // No record ends after the last read: a wrong date moves the mark no further.
  if (end > m_latestEnd) {
    m_latestEnd = std::min(end, m_lastSample);
    m_latestTwice = twice;
  }
  std::int64_t span = (end > start ? end - start : start - end) * 1000000;
  if (span == 0) span = 1000000;
  bool cut = false;
  if (start < m_firstSample) {
    start = m_firstSample;
    cut = true;
  }

  const unsigned char taskType = rec[tagSTATREC::taskType.offset];
  const std::int64_t respti = GetInt64(rec, tagSTATREC::respti);
  const std::int64_t c = respti == -1 ? 0 : respti;
  const std::uint32_t a = Figure(GetInt32(rec, tagSTATREC::cputi));
  const std::uint32_t value = Figure(GetInt32(rec, tagSTATREC::outputlen));
  // Six 32-bit times: their sum needs 64 bits.
  std::uint64_t b = 0;
  for (const Field* f : {&tagSTATREC::readdirti, &tagSTATREC::readseqti, &tagSTATREC::insti, &tagSTATREC::updti,
                         &tagSTATREC::delti, &tagSTATREC::committi})
    b += Figure(GetInt32(rec, *f));

  const int cls = ClassOfTag(tag) ? ClassOfTag(tag) : (value > 5000 ? 2 : 0);
  int module = ModuleOfTag(tag);
  int& current = user->CurrentModuleNumber();
  if (module >= 0) {
    current = module;
  } else if (current >= 0) {
    module = current;
  } else if (m_held.size() < m_context.maxHeld) {
    m_held.push_back(Held{user, entry, start, end, span, c, a, b, taskType, static_cast<std::uint8_t>(cls), cut});
    Walk(user, -1, cls, taskType, start, end, cut, span, c, a, b, true);
    return;
  } else {
    if (!m_context.awaitTurn()) throw CReductionError(kStopped);
    ResolveHeld();
    module = current;
  }
  entry->SumsOf(module).blocks[CTransaction::BlockOf(taskType)].Add(a, b);
  Walk(user, ColumnOf(module), cls, taskType, start, end, cut, span, c, a, b, false);
}

// The record adds to each interval from the first whose start is later than its start, up to the
// first whose start is not earlier than its end; countOnly takes the user's slots and adds nothing.
void CInstanceReducer::Walk(CSapUser* user, int column, int cls, unsigned char taskType, std::int64_t start,
                            std::int64_t end, bool cut, std::int64_t span, std::int64_t c, std::uint32_t a,
                            std::uint64_t b, bool countOnly) {
  if (m_intervals.empty()) return;
  std::size_t k = 0;
  if (start >= m_firstInterval) k = static_cast<std::size_t>((start - m_firstInterval) / kIntervalSeconds + 1);
  std::int64_t previous = start;
  for (bool firstReached = true; k < m_intervals.size(); ++k, firstReached = false) {
    tagINTERVAL& interval = m_intervals[k];
    if (countOnly) {
      user->TakeInterval(static_cast<std::int32_t>(interval.start));
    } else {
      user->AddRecord(static_cast<std::int32_t>(interval.start), column);
    }
    std::uint32_t aShare = 0;
    std::uint64_t bShare = 0;
    if (end <= interval.start) {
      if (countOnly) return;
      if (firstReached && !cut) {
        aShare = a;
        bShare = b;
      } else {
        ShareOut(end - previous, c, span, a, b, aShare, bShare);
      }
      AddToInterval(taskType, interval, column, cls, aShare, bShare, c, true);
      return;
    }
    if (!countOnly) {
      ShareOut(interval.start - previous, c, span, a, b, aShare, bShare);
      AddToInterval(taskType, interval, column, cls, aShare, bShare, c, false);
    }
    previous = interval.start;
  }
}

void CInstanceReducer::ShareOut(std::int64_t seconds, std::int64_t c, std::int64_t d, std::uint32_t a,
                                std::uint64_t b, std::uint32_t& aOut, std::uint64_t& bOut) {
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
  bOut = static_cast<std::uint64_t>(std::floor(static_cast<double>(b) * ratio));
}

void CInstanceReducer::AddToInterval(unsigned char taskType, tagINTERVAL& interval, int column, int cls,
                                     std::uint32_t a, std::uint64_t b, std::int64_t c, bool addC) {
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

// ---- In the instance's turn ----------------------------------------------------------------

void CInstanceReducer::Link(CSapUser* user) {
  CNameMap<CSapUser>& users = *m_context.users;
  CSapUser* runUser = users.Find(user->Name());
  if (!runUser) runUser = users.Add(user->Name(), std::make_unique<CSapUser>(user->Name()));
  user->Link(*runUser, m_context.codes->IdOf(runUser->CurrentModule()));
}

void CInstanceReducer::ResolveHeld() {
  for (const auto& entry : m_users.Sorted()) Link(entry.second);
  for (const Held& h : m_held) {
    const int module = h.user->InheritedModuleNumber();
    h.entry->SumsOf(module).blocks[CTransaction::BlockOf(h.taskType)].Add(h.a, h.b);
    Walk(h.user, ColumnOf(module), h.cls, h.taskType, h.start, h.end, h.cut, h.span, h.c, h.a, h.b, false);
  }
  m_held.clear();
  m_held.shrink_to_fit();
  m_resolved = true;
}

void CInstanceReducer::Merge(CNameMap<CModule>& modules, int& modulesCreated) {
  if (m_skipped) return;
  if (!m_resolved) ResolveHeld();
  for (const auto& entry : m_users.Sorted()) {
    CSapUser* user = entry.second;
    user->RunUser()->CurrentModule() = m_context.codes->CodeOf(user->CurrentModuleNumber());
  }
  for (const auto& item : m_entries) {
    const KeyEntry* e = item.get();
    e->ForEach([&](int id, const TxnSums& sums) {
      FindOrAddModule(modules, m_context.codes->CodeOf(id), modulesCreated)
          ->AddTransaction(e->tcode, e->program, sums.blocks);
    });
  }
  m_entries.clear();
  m_entryTable.reset();
}

CModule* CInstanceReducer::FindOrAddModule(CNameMap<CModule>& modules, const std::string& code,
                                           int& modulesCreated) const {
  CModule* m = modules.Find(code);
  if (!m) {
    m = modules.Add(code, std::make_unique<CModule>(code, m_context.directory + code + ".txn",
                                                    m_context.directory + "utxn.txt"));
    ++modulesCreated;
  }
  return m;
}

// ---- Output --------------------------------------------------------------------------------

void CInstanceReducer::WriteFiles() {
  if (m_skipped) return;
  Check();
  WriteSta(m_context.directory + m_name + ".sta");
  Check();
  WriteUsr(m_context.directory + m_name + ".usr");
  m_intervals.clear();
  m_intervals.shrink_to_fit();
  m_userTable.reset();
  m_users.Clear();
  m_intervalPool.reset();
}

void CInstanceReducer::WriteSta(const std::string& path) {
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
  SetInt32(m_record.data(), tagINSTANCE_CTL::staCount, written);
}

// Users in name order, each user's slots in the order they were taken; records are gathered
// into a block and written with one call per block.
void CInstanceReducer::WriteUsr(const std::string& path) {
  CSessionFile file(path, CSessionFile::CreateBinary);
  std::int32_t written = 0;
  constexpr std::size_t kPerBlock = 512;
  std::vector<unsigned char> block(kPerBlock * QEL_USR_SIZE);
  std::size_t filled = 0;
  unsigned char head[QEL_USR_SIZE] = {};
  for (const auto& entry : m_users.Sorted()) {
    Check();
    const CSapUser* user = entry.second;
    SetText(head, UsrRec::user, user->Name());
    for (std::uint32_t i = 0; i < user->IntervalCount(); ++i) {
      CSapUser::tagINTERVAL interval;
      if (!user->GetInterval(i, interval)) continue;
      unsigned char* out = block.data() + filled * QEL_USR_SIZE;
      std::memcpy(out, head, QEL_USR_SIZE);
      PutLE(out + UsrRec::start.offset, 4, static_cast<std::uint32_t>(interval.start));
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
      std::memcpy(out + UsrRec::counts.offset, interval.counts, sizeof interval.counts);
#else
      for (int m = 0; m < kModuleColumnCount; ++m)
        PutLE(out + UsrRec::counts.offset + 4 * m, 4, interval.counts[m]);
#endif
      ++written;
      if (++filled == kPerBlock) {
        file.Write(block.data(), filled * QEL_USR_SIZE);
        filled = 0;
      }
    }
  }
  file.Write(block.data(), filled * QEL_USR_SIZE);
  file.Close();
  SetInt32(m_record.data(), tagINSTANCE_CTL::usrCount, written);
}

}  // namespace qel::reduction
