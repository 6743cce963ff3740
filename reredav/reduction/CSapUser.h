// One SAP user seen in the statistic records: its name, its current module and its record counts
// per interval.
//
// Instances are reduced side by side, so a name has one user in the run and one in every
// instance. The run's user holds the current module, which carries from record to record and
// from instance to instance (a cross-application record takes the module of the user's previous
// record). An instance's user holds the instance's intervals and the number of its current module
// in the run's module codes; in the instance's turn it is linked to the run's user (Link), takes
// the module that user left and, when the instance is merged, leaves its own.
#pragma once

#include <afx.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ModuleColumns.h"

namespace qel::reduction {

class CSapUser : public CObject {
  DECLARE_DYNCREATE(CSapUser)

 private:
  // Eight bytes: the interval start and up to two modules with counts below 256 inline; an
  // interval that needs more moves to a full row in the pool (column[0] == kMore, the row's number
  // among the user's rows in the other three bytes). Most users meet one or two modules in five
  // minutes.
  struct Slot {
    std::int32_t start;
    std::uint8_t column[2];
    std::uint8_t count[2];
  };
  static_assert(sizeof(Slot) == 8, "compact slots");
  using Row = std::array<std::uint32_t, kModuleColumnCount>;

 public:
  // One interval of the user: its start and its record count in each module column.
  struct tagINTERVAL {
    std::int32_t start;
    std::uint32_t counts[kModuleColumnCount];
  };
  static_assert(sizeof(tagINTERVAL) == 108, "start and 26 counts, unpadded");

  // The slots and rows of the users of one instance, in chunks taken in blocks of a megabyte: no
  // slot array is ever copied to grow, and side-by-side reductions do not grow and trim their
  // heaps page by page.
  class IntervalPool {
    friend class CSapUser;
    static constexpr std::uint32_t kChunk = 64;
    static constexpr std::uint32_t kChunksPerBlock = 2048;
    static constexpr std::uint32_t kRowsPerBlock = 4096;

    std::uint32_t NewChunk();
    Slot* Chunk(std::uint32_t id) const {
      return m_chunkBlocks[id / kChunksPerBlock].get() + static_cast<std::size_t>(id % kChunksPerBlock) * kChunk;
    }
    std::uint32_t NewRow();
    Row& RowAt(std::uint32_t id) const { return m_rowBlocks[id / kRowsPerBlock][id % kRowsPerBlock]; }

    std::vector<std::unique_ptr<Slot[]>> m_chunkBlocks;
    std::uint32_t m_chunks = 0;
    std::vector<std::unique_ptr<Row[]>> m_rowBlocks;
    std::uint32_t m_rows = 0;
  };

  CSapUser() = default;
  // A user whose intervals are kept in a pool of its own, made when the first one is added.
  explicit CSapUser(std::string name) : m_name(std::move(name)) {}
  // A user whose intervals are kept in the pool shared by the users of one instance.
  CSapUser(std::string_view name, IntervalPool& pool) : m_pool(&pool), m_name(name) {}
  ~CSapUser() override;

  const std::string& Name() const { return m_name; }
  std::string& CurrentModule() { return m_currentModule; }

  // Counts one record under the module column in the user's interval that starts at
  // intervalStart, appending the interval when the user has none of that start. A column outside
  // the 26 (-1) changes nothing.
  void AddRecord(std::int32_t intervalStart, int column) {
    if (column >= 0) Count(SlotAt(intervalStart), column);
  }
  // Appends the interval of that start, counting nothing, when the user has none of that start: a
  // record whose module is not known yet keeps its intervals' place in the user's order.
  void TakeInterval(std::int32_t intervalStart) { SlotAt(intervalStart); }

  // The intervals in the order they were appended; GetInterval is false for one that counts nothing.
  std::uint32_t IntervalCount() const { return m_count; }
  bool GetInterval(std::uint32_t i, tagINTERVAL& out) const;

  // Starts loading the interval that a record of the user most likely counts in.
  void PrefetchLastInterval() const {
    if (m_last) __builtin_prefetch(m_last);
  }

  // A user of one instance: the number of its current module in the run's module codes, -1 until
  // the module the earlier instances left it is known; that module's number; the run's user.
  int& CurrentModuleNumber() { return m_currentNumber; }
  int InheritedModuleNumber() const { return m_inheritedNumber; }
  CSapUser* RunUser() const { return m_runUser; }
  // Links the user to the run's user of its name, whose current module has that number.
  void Link(CSapUser& runUser, int inheritedNumber) {
    m_runUser = &runUser;
    m_inheritedNumber = inheritedNumber;
    if (m_currentNumber < 0) m_currentNumber = inheritedNumber;
  }

 private:
  static constexpr std::uint8_t kNone = 0xFF;
  static constexpr std::uint8_t kMore = 0xFE;

  Slot& At(std::uint32_t i) const {
    return m_pool->Chunk(m_chunks[i / IntervalPool::kChunk])[i % IntervalPool::kChunk];
  }
  Row& RowOf(const Slot& slot) const {
    return m_pool->RowAt(m_rows[static_cast<std::uint32_t>(slot.column[1]) << 16 |
                                static_cast<std::uint32_t>(slot.count[0]) << 8 | slot.count[1]]);
  }

  // The slot of an interval start, appended when new. Starts are unique; records come in time
  // order, so the slot is nearly always the last one or a new one after it.
  Slot& SlotAt(std::int32_t start) {
    if (m_last) {
      if (m_last->start == start) return *m_last;
      if (!m_ascending || start < m_last->start) {
        if (Slot* found = Search(start)) return *found;
        if (start < m_last->start) m_ascending = false;
      }
    }
    if (m_count % IntervalPool::kChunk == 0) NewChunk();
    m_last = m_chunk + m_count % IntervalPool::kChunk;
    ++m_count;
    *m_last = Slot{start, {kNone, kNone}, {0, 0}};
    return *m_last;
  }

  void Count(Slot& slot, int column) {
    const auto c = static_cast<std::uint8_t>(column);
    if (slot.column[0] == kMore) {
      ++RowOf(slot)[column];
      return;
    }
    for (int i = 0; i < 2; ++i) {
      if (slot.column[i] == kNone) {
        slot.column[i] = c;
        slot.count[i] = 1;
        return;
      }
      if (slot.column[i] == c && slot.count[i] < 255) {
        ++slot.count[i];
        return;
      }
      if (slot.column[i] == c) break;
    }
    MoveToRow(slot, column);
  }

  Slot* Search(std::int32_t start) const;
  void NewChunk();
  void MoveToRow(Slot& slot, int column);

  // What every record touches comes first, on one cache line.
  Slot* m_last = nullptr;     // the slot taken last (pool memory never moves)
  Slot* m_chunk = nullptr;    // the chunk being filled
  std::uint32_t m_count = 0;  // slots taken
  int m_currentNumber = -1;
  int m_inheritedNumber = -1;
  bool m_ascending = true;  // slot starts appended in rising order so far
  IntervalPool* m_pool = nullptr;
  std::vector<std::uint32_t> m_chunks;  // the pool's chunks holding this user's slots, in order
  std::vector<std::uint32_t> m_rows;    // the user's rows in the pool
  std::string m_name;
  std::string m_currentModule = "OT";
  CSapUser* m_runUser = nullptr;
  std::unique_ptr<IntervalPool> m_ownPool;
};

}  // namespace qel::reduction
