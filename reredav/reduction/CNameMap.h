// A hashed map from a name to an owned object, looked up by string_view so that the per-record
// lookups build no temporary strings. Open addressing with linear probing; the table doubles
// when half full. Sorted() gives the entries in byte order of their names, the fixed order in
// which the reduced files are written.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qel::reduction {

// The hash of the reduction's name tables: eight bytes at a time, then the rest, mixed in.
inline std::uint64_t HashBytes(const void* data, std::size_t n, std::uint64_t h) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
  }
  std::uint64_t w = 0;
  std::memcpy(&w, p, n);
  h = (h ^ w) * 0x94D049BB133111EBull;
  return h ^ (h >> 29);
}

template <typename T>
class CNameMap {
 public:
  CNameMap() : m_slots(64) {}

  T* Find(std::string_view name) const {
    std::uint64_t h = Hash(name);
    for (std::size_t i = h & (m_slots.size() - 1);; i = (i + 1) & (m_slots.size() - 1)) {
      const Slot& s = m_slots[i];
      if (!s.value) return nullptr;
      if (s.hash == h && s.name == name) return s.value.get();
    }
  }

  // Enters a new name (which must be missing) and returns the object.
  T* Add(std::string_view name, std::unique_ptr<T> value) {
    if ((m_count + 1) * 2 > m_slots.size()) Grow();
    T* raw = value.get();
    Place(Slot{Hash(name), std::string(name), std::move(value)});
    ++m_count;
    return raw;
  }

  std::size_t Count() const { return m_count; }

  void Clear() {
    m_slots.clear();
    m_slots.resize(64);
    m_count = 0;
  }

  std::vector<std::pair<const std::string*, T*>> Sorted() const {
    std::vector<std::pair<const std::string*, T*>> out;
    out.reserve(m_count);
    for (const Slot& s : m_slots)
      if (s.value) out.emplace_back(&s.name, s.value.get());
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return *a.first < *b.first; });
    return out;
  }

 private:
  struct Slot {
    std::uint64_t hash = 0;
    std::string name;
    std::unique_ptr<T> value;
  };

  // Eight bytes a step: the record loop hashes every user name and code/program key.
  static std::uint64_t Hash(std::string_view s) {
    return HashBytes(s.data(), s.size(), 0x9E3779B97F4A7C15ull ^ s.size());
  }

  void Place(Slot&& slot) {
    std::size_t i = slot.hash & (m_slots.size() - 1);
    while (m_slots[i].value) i = (i + 1) & (m_slots.size() - 1);
    m_slots[i] = std::move(slot);
  }

  void Grow() {
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    for (Slot& s : old)
      if (s.value) Place(std::move(s));
  }

  std::vector<Slot> m_slots;
  std::size_t m_count = 0;
};

}  // namespace qel::reduction
