/*
 * Stores a user's interval counts compactly and expands them again on reading. AddRecord finds or
 * appends a slot, through Search and NewChunk when needed, and MoveToRow widens it when a third
 * module or a module's 256th record arrives. Blocks never move once allocated, so the slot
 * pointers a user holds survive growth.
 */
#include "CSapUser.h"

namespace qel::reduction {

IMPLEMENT_DYNCREATE(CSapUser, CObject)

CSapUser::~CSapUser() = default;

std::uint32_t CSapUser::IntervalPool::NewChunk() {
  if (m_chunks % kChunksPerBlock == 0) m_chunkBlocks.emplace_back(new Slot[kChunk * kChunksPerBlock]);
  return m_chunks++;
}

std::uint32_t CSapUser::IntervalPool::NewRow() {
  if (m_rows % kRowsPerBlock == 0) m_rowBlocks.emplace_back(new Row[kRowsPerBlock]);
  Row& row = RowAt(m_rows);
  // new Row[] leaves the counters uninitialised, and MoveToRow adds to them.
  row.fill(0);
  return m_rows++;
}

void CSapUser::NewChunk() {
  if (!m_pool) {
    m_ownPool = std::make_unique<IntervalPool>();
    m_pool = m_ownPool.get();
  }
  m_chunks.push_back(m_pool->NewChunk());
  m_chunk = m_pool->Chunk(m_chunks.back());
}

// The slot of that start among those taken, or null: a binary search while the starts rise, else
// a search from the last one back.
CSapUser::Slot* CSapUser::Search(std::int32_t start) const {
  // Bisection needs rising starts; SlotAt clears the flag once a lower start is appended.
  if (m_ascending) {
    std::uint32_t low = 0, high = m_count;  // the first slot whose start is not below start
    while (low < high) {
      const std::uint32_t middle = low + (high - low) / 2;
      if (At(middle).start < start) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    if (low < m_count && At(low).start == start) return &At(low);
  } else {
    for (std::uint32_t i = m_count; i-- > 0;)
      if (At(i).start == start) return &At(i);
  }
  return nullptr;
}

void CSapUser::MoveToRow(Slot& slot, int column) {
  const std::uint32_t id = m_pool->NewRow();
  Row& row = m_pool->RowAt(id);
  // The inline counts must be saved before the slot's bytes are reused below.
  for (int i = 0; i < 2; ++i)
    if (slot.column[i] != kNone) row[slot.column[i]] += slot.count[i];
  ++row[column];
  const auto at = static_cast<std::uint32_t>(m_rows.size());
  m_rows.push_back(id);
  slot.column[0] = kMore;
  // The row number is split high byte first, as RowOf reads it: 70000 becomes 1, 17, 112.
  slot.column[1] = static_cast<std::uint8_t>(at >> 16);
  slot.count[0] = static_cast<std::uint8_t>(at >> 8);
  slot.count[1] = static_cast<std::uint8_t>(at);
}

bool CSapUser::GetInterval(std::uint32_t i, tagINTERVAL& out) const {
  const Slot& slot = At(i);
  out.start = slot.start;
  if (slot.column[0] == kMore) {
    std::memcpy(out.counts, RowOf(slot).data(), sizeof out.counts);
    return true;
  }
  // Only TakeInterval has touched this slot; out.counts is left unset.
  if (slot.column[0] == kNone) return false;
  std::memset(out.counts, 0, sizeof out.counts);
  out.counts[slot.column[0]] = slot.count[0];
  if (slot.column[1] != kNone) out.counts[slot.column[1]] = slot.count[1];
  return true;
}

}  // namespace qel::reduction
