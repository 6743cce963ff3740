// Helpers that run implode, explode and crc32 over memory buffers.
#pragma once

#include <cstddef>
#include <vector>

#include "implode.h"

namespace qel::implode {

// Compresses data into a whole stream; throws std::invalid_argument for a type other than
// CMP_BINARY/CMP_ASCII or a dictionary size other than 1024, 2048 or 4096.
std::vector<unsigned char> Implode(const void *data, std::size_t size, unsigned type,
                                   unsigned dictSize);

// Decompresses a stream into out (cleared first); returns explode's result code.
unsigned Explode(const void *data, std::size_t size, std::vector<unsigned char> &out);

// Zip CRC-32 of data, continuing from a previous zip CRC-32 (0 to start).
unsigned Crc32(const void *data, std::size_t size, unsigned previous = 0);

}  // namespace qel::implode
