// One SAP user seen in the statistic records: its current module (carried from record to record
// for cross-application transactions) and its record counts per interval of the current
// instance.
#pragma once

#include <afx.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ModuleColumns.h"

namespace qel::reduction {

class CSapUser : public CObject {
  DECLARE_DYNCREATE(CSapUser)

 public:
  struct tagINTERVAL {
    std::int32_t start;
    std::uint32_t counts[kModuleColumnCount];
  };

  CSapUser() = default;
  explicit CSapUser(std::string name) : m_name(std::move(name)) {}

  // Counts one record of the module under the interval that starts at intervalStart.
  void AddRecord(std::int32_t intervalStart, int moduleColumn);

  const std::string& Name() const { return m_name; }
  std::string& CurrentModule() { return m_currentModule; }
  const std::vector<tagINTERVAL>& Intervals() const { return m_intervals; }
  void ClearIntervals() {
    m_intervals.clear();
    m_ascending = true;
  }

 private:
  std::string m_name;
  std::string m_currentModule = "OT";
  std::vector<tagINTERVAL> m_intervals;
  bool m_ascending = true;  // starts appended in rising order so far
};

}  // namespace qel::reduction
