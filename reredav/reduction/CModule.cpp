/*
 * Gathers one module's transactions under keys such as "VA01:SAPMV45A" and packs its control
 * record, whose transaction count is the one last given to SetRecordCount, so that call must come
 * before SerializeControl.
 */
#include "CModule.h"

#include <cstring>
#include <memory>

#include "FieldCodec.h"

namespace qel::reduction {

IMPLEMENT_DYNCREATE(CModule, CObject)

CModule::CModule(std::string code, std::string txnPath, std::string utxnPath)
    : m_code(std::move(code)), m_txnPath(std::move(txnPath)), m_utxnPath(std::move(utxnPath)) {}

void CModule::AddTransaction(std::string_view tcode, std::string_view program,
                             const CTransaction::Block (&blocks)[CTransaction::kBlocks]) {
  FindOrAdd(tcode, program)->Add(blocks);
}

CTransaction* CModule::FindOrAdd(std::string_view tcode, std::string_view program) {
  // The key is built in a fixed buffer: no allocation unless the transaction is new.
  char key[128];
  std::size_t n = 0;
  auto append = [&](std::string_view s) {
    // Text that would overrun the buffer is cut, so a key has at most 128 bytes.
    std::size_t take = std::min(s.size(), sizeof key - n);
    std::memcpy(key + n, s.data(), take);
    n += take;
  };
  append(tcode);
  append(":");
  append(program);
  std::string_view k(key, n);
  CTransaction* t = m_transactions.Find(k);
  if (!t) t = m_transactions.Add(k, std::make_unique<CTransaction>(tcode, program));
  // Set on a hit as well as on a new entry; the map keeps ownership.
  m_current = t;
  return t;
}

void CModule::SerializeControl(unsigned char (&out)[QEL_MODULE_CTL_SIZE]) const {
  // Bytes that the setters below leave alone are written as zeros.
  std::memset(out, 0, sizeof out);
  SetText(out, ModuleCtl::code, m_code);
  SetInt32(out, ModuleCtl::txnSize, QEL_TXN_SIZE);
  SetInt32(out, ModuleCtl::txnCount, m_recordCount);
}

}  // namespace qel::reduction
