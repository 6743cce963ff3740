// Little-endian access to the fields of a packed record held as bytes. Text fields are read up
// to their first NUL (at most their width) and written NUL-padded with no terminator when full.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "SessionRecords.h"

namespace qel::reduction {

inline std::uint64_t GetLE(const unsigned char* p, std::size_t width) {
  std::uint64_t v = 0;
  for (std::size_t i = width; i-- > 0;) v = (v << 8) | p[i];
  return v;
}

inline void PutLE(unsigned char* p, std::size_t width, std::uint64_t v) {
  for (std::size_t i = 0; i < width; ++i) {
    p[i] = static_cast<unsigned char>(v & 0xFF);
    v >>= 8;
  }
}

inline std::int32_t GetInt32(const unsigned char* rec, const Field& f) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(GetLE(rec + f.offset, 4)));
}
inline void SetInt32(unsigned char* rec, const Field& f, std::int32_t v) {
  PutLE(rec + f.offset, 4, static_cast<std::uint32_t>(v));
}
inline std::int64_t GetInt64(const unsigned char* rec, const Field& f) {
  return static_cast<std::int64_t>(GetLE(rec + f.offset, 8));
}
inline void SetInt64(unsigned char* rec, const Field& f, std::int64_t v) {
  PutLE(rec + f.offset, 8, static_cast<std::uint64_t>(v));
}
inline double GetDouble(const unsigned char* rec, const Field& f) {
  std::uint64_t bits = GetLE(rec + f.offset, 8);
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}
inline void SetDouble(unsigned char* rec, const Field& f, double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  PutLE(rec + f.offset, 8, bits);
}

// The field's text up to its first NUL, untrimmed (what "%.*s" prints).
inline std::string_view RawText(const unsigned char* rec, const Field& f) {
  const char* p = reinterpret_cast<const char*>(rec + f.offset);
  const void* nul = std::memchr(p, 0, f.width);
  return std::string_view(p, nul ? static_cast<const char*>(nul) - p : f.width);
}

inline bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

inline std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

inline std::string GetText(const unsigned char* rec, const Field& f) {
  return std::string(Trimmed(RawText(rec, f)));
}

// Copies at most the field's width (and at most maxChars) and zeroes the rest.
inline void SetText(unsigned char* rec, const Field& f, std::string_view text,
                    std::size_t maxChars = static_cast<std::size_t>(-1)) {
  std::size_t n = text.size();
  if (n > f.width) n = f.width;
  if (n > maxChars) n = maxChars;
  std::memset(rec + f.offset, 0, f.width);
  std::memcpy(rec + f.offset, text.data(), n);
}

}  // namespace qel::reduction
