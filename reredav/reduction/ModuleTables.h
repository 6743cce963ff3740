// The two constant lookup tables compiled into the program (generated from data/ at build
// time). Records are fixed-width, NUL-padded and sorted ascending by key in byte order.
#pragma once

#include <cstddef>

namespace qel::reduction {

struct TransactionRecord {
  char key[21];
  char module[6];
};
struct ProgramRecord {
  char key[41];
  char module[6];
};
static_assert(sizeof(TransactionRecord) == 27, "transaction records are 27 bytes");
static_assert(sizeof(ProgramRecord) == 47, "program records are 47 bytes");

extern const TransactionRecord g_transactionTable[];
extern const std::size_t g_transactionTableCount;
extern const ProgramRecord g_programTable[];
extern const std::size_t g_programTableCount;

}  // namespace qel::reduction
