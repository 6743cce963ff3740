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
  };

  CTransaction() : CTransaction(std::string_view(), std::string_view()) {}
  CTransaction(std::string_view tcode, std::string_view program);

  void Add(unsigned char taskType, std::uint32_t figure1, std::uint32_t figure2);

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
