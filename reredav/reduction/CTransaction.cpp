/*
 * Keeps a transaction's figures in twelve blocks matched by position: the constructor labels them,
 * Add() merges equal positions, and Serialize() writes them in that same order.
 */
#include "CTransaction.h"

#include <cstring>

#include "FieldCodec.h"

namespace qel::reduction {

IMPLEMENT_DYNCREATE(CTransaction, CObject)

constexpr std::int8_t CTransaction::kTaskTypes[kBlocks];

CTransaction::CTransaction(std::string_view tcode, std::string_view program)
    : m_tcode(tcode), m_program(program) {
  for (int i = 0; i < kBlocks; ++i) m_blocks[i] = Block{kTaskTypes[i], 0, 0, 0};
}

void CTransaction::Add(const Block (&blocks)[kBlocks]) {
  for (int i = 0; i < kBlocks; ++i) {
    m_blocks[i].records += blocks[i].records;
    m_blocks[i].sumA += blocks[i].sumA;
    m_blocks[i].sumB += blocks[i].sumB;
  }
}

void CTransaction::Serialize(unsigned char (&out)[QEL_TXN_SIZE]) const {
  std::memset(out, 0, sizeof out);
  SetText(out, TxnRec::tcode, m_tcode);
  SetText(out, TxnRec::report, m_program);
  for (int i = 0; i < kBlocks; ++i) {
    unsigned char* p = out + TxnRec::blocks.offset + i * TxnBlock::size;
    const Block& b = m_blocks[i];
    // The cast keeps the byte of a negative type: -3 in block 9 is written as 253, the value
    // BlockOf() maps to block 9.
    PutLE(p + TxnBlock::taskType.offset, 1, static_cast<std::uint8_t>(b.taskType));
    PutLE(p + TxnBlock::records.offset, 4, b.records);
    PutLE(p + TxnBlock::sumA.offset, 8, b.sumA);
    PutLE(p + TxnBlock::sumB.offset, 8, b.sumB);
  }
}

}  // namespace qel::reduction
