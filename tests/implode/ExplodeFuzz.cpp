// Feeds arbitrary bytes to explode; when they decode, implode must round-trip the result.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "implode.h"
#include "qelimplode/MemoryCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::vector<unsigned char> out;
  unsigned rc = qel::implode::Explode(data, size, out);
  // Two input bytes must exist before data[0] and data[1] are read; the output limit bounds the
  // work per run.
  if (rc == CMP_NO_ERROR && size >= 2 && out.size() <= 4096) {
    // The input's own bytes pick the mode: a second byte of 6 gives 64 << 4 = 1024.
    std::vector<unsigned char> packed =
        qel::implode::Implode(out.data(), out.size(), data[0] & 1, 64u << (data[1] % 3 + 4));
    std::vector<unsigned char> back;
    if (qel::implode::Explode(packed.data(), packed.size(), back) != CMP_NO_ERROR || back != out)
      std::abort();
  }
  return 0;
}
