// One SAP user seen in the statistic records of the run: its name and its current module, which
// carries from record to record (and from instance to instance) for cross-application
// transactions. Its record counts per interval belong to each instance's reduction.
#pragma once

#include <afx.h>

#include <string>

namespace qel::reduction {

class CSapUser : public CObject {
  DECLARE_DYNCREATE(CSapUser)

 public:
  CSapUser() = default;
  explicit CSapUser(std::string name) : m_name(std::move(name)) {}

  const std::string& Name() const { return m_name; }
  std::string& CurrentModule() { return m_currentModule; }

 private:
  std::string m_name;
  std::string m_currentModule = "OT";
};

}  // namespace qel::reduction
