// One transaction (transaction code and program) of a module: record counts and figure sums per
// task type, which is also its .txn record.
#pragma once

#include <afx.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "SessionRecords.h"

namespace qel::reduction {

class CTransaction : public CObject {
  DECLARE_DYNCREATE(CTransaction)

 public:
  static constexpr int kBlocks = 12;
  // The task types of the twelve blocks; block 0 takes every other type.
  static constexpr std::int8_t kTaskTypes[kBlocks] = {0, 1, 2, 3, 4, 5, 6, 7, 8, -3, -2, -1};

  struct Block {
    std::int8_t taskType;
    std::uint32_t records;
    std::uint64_t sumA;
    std::uint64_t sumB;

    void Add(std::uint32_t figure1, std::uint64_t figure2) {
      ++records;
      sumA += figure1;
      sumB += figure2;
    }
  };

  // The block of a task type: 1-8 and 253-255 have their own, every other type goes to block 0.
  static int BlockOf(unsigned char taskType) {
    if (taskType >= 1 && taskType <= 8) return taskType;
    if (taskType >= 253) return taskType - 253 + 9;
    return 0;
  }

  CTransaction() : CTransaction(std::string_view(), std::string_view()) {}
  CTransaction(std::string_view tcode, std::string_view program);

  // Adds the records and sums of blocks gathered elsewhere (their task types are not read).
  void Add(const Block (&blocks)[kBlocks]);

  const std::string& TransactionCode() const { return m_tcode; }
  const std::string& Program() const { return m_program; }
  const Block& BlockAt(int i) const { return m_blocks[i]; }
  // The packed 312-byte .txn record.
  void Serialize(unsigned char (&out)[QEL_TXN_SIZE]) const;

 private:
  std::string m_tcode;
  std::string m_program;
  Block m_blocks[kBlocks];
};

}  // namespace qel::reduction
