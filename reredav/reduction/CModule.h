// One application module met in the run: its transactions and its module.ctl record.
#pragma once

#include <afx.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "CNameMap.h"
#include "CTransaction.h"

namespace qel::reduction {

class CModule : public CObject {
  DECLARE_DYNCREATE(CModule)

 public:
  CModule() = default;
  CModule(std::string code, std::string txnPath, std::string utxnPath);

  // Finds or creates the transaction keyed "code:program" and adds sums gathered elsewhere to it.
  void AddTransaction(std::string_view tcode, std::string_view program,
                      const CTransaction::Block (&blocks)[CTransaction::kBlocks]);

  const std::string& Code() const { return m_code; }
  const std::string& TxnPath() const { return m_txnPath; }
  const std::string& UtxnPath() const { return m_utxnPath; }
  std::int32_t RecordCount() const { return m_recordCount; }
  void SetRecordCount(std::int32_t n) { m_recordCount = n; }
  CTransaction* CurrentTransaction() const { return m_current; }
  const CNameMap<CTransaction>& Transactions() const { return m_transactions; }
  // The packed 12-byte module.ctl record.
  void SerializeControl(unsigned char (&out)[QEL_MODULE_CTL_SIZE]) const;

 private:
  std::string m_code;
  std::string m_txnPath;
  std::string m_utxnPath;
  CTransaction* FindOrAdd(std::string_view tcode, std::string_view program);

  std::int32_t m_recordCount = 0;
  CTransaction* m_current = nullptr;
  CNameMap<CTransaction> m_transactions;
};

}  // namespace qel::reduction
