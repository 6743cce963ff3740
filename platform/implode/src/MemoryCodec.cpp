/*
 * Compresses and expands byte buffers held in memory by driving a library that knows only read and
 * write callbacks. Implode and Explode each put a Job on the stack and pass its address as the
 * callback parameter. ReadMemory then consumes the input through it while WriteMemory appends to
 * the caller's vector. Crc32 stands apart and can be chained over several pieces.
 */
#include "qelimplode/MemoryCodec.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace qel::implode {
namespace {

struct Source {
  const unsigned char *data;
  std::size_t left;
};

struct Job {
  Source in;
  std::vector<unsigned char> *out;
};

unsigned ReadMemory(char *buf, unsigned *size, void *param) {
  Source &in = static_cast<Job *>(param)->in;
  std::size_t n = std::min<std::size_t>(*size, in.left);
  // Skipped at the end of input, where the pointer may be null, which memcpy does not allow even
  // for zero bytes; the returned 0 then signals the end.
  if (n) std::memcpy(buf, in.data, n);
  in.data += n;
  in.left -= n;
  return static_cast<unsigned>(n);
}

void WriteMemory(char *buf, unsigned *size, void *param) {
  std::vector<unsigned char> &out = *static_cast<Job *>(param)->out;
  out.insert(out.end(), buf, buf + *size);
}

}  // namespace

std::vector<unsigned char> Implode(const void *data, std::size_t size, unsigned type,
                                   unsigned dictSize) {
  std::vector<unsigned char> out;
  out.reserve(size / 2 + 64);
  Job job{{static_cast<const unsigned char *>(data), size}, &out};
  std::vector<char> work(CMP_BUFFER_SIZE);
  unsigned rc = ::implode(ReadMemory, WriteMemory, work.data(), &job, &type, &dictSize);
  if (rc == CMP_INVALID_DICTSIZE) throw std::invalid_argument("invalid dictionary size");
  if (rc == CMP_INVALID_MODE) throw std::invalid_argument("invalid compression mode");
  if (rc != CMP_NO_ERROR) throw std::runtime_error("implode failed");
  return out;
}

unsigned Explode(const void *data, std::size_t size, std::vector<unsigned char> &out) {
  // WriteMemory only appends, so old content must go first.
  out.clear();
  Job job{{static_cast<const unsigned char *>(data), size}, &out};
  std::vector<char> work(EXP_BUFFER_SIZE);
  return ::explode(ReadMemory, WriteMemory, work.data(), &job);
}

unsigned Crc32(const void *data, std::size_t size, unsigned previous) {
  unsigned crc = ~previous;
  const char *p = static_cast<const char *>(data);
  while (size) {
    // The library takes a 32-bit length, so larger buffers go in pieces of at most 1 GiB, with crc
    // carried along.
    unsigned n = static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30));
    crc = ::crc32(const_cast<char *>(p), &n, &crc);
    p += n;
    size -= n;
  }
  return ~crc;
}

}  // namespace qel::implode
