// Assigns a statistic record to an SAP application module and a class (0 standard, 1 customer
// namespace, 2 long-running or generic report start) through the two constant tables.
#pragma once

#include <afx.h>

#include <string>

namespace qel::reduction {

class CModuleLookUp : public CObject {
  DECLARE_DYNCREATE(CModuleLookUp)

 public:
  CModuleLookUp() = default;
  ~CModuleLookUp() override = default;

  // tcode and program are the record's trimmed texts; value is the record's output figure;
  // currentModule holds the module of the user's previous record and receives the new one.
  virtual int Classify(const char* tcode, const char* program, unsigned int value, std::string& module,
                       std::string& currentModule) const;
  // Binary searches; on a hit copy the module code and return 1, else return 0 and leave module.
  virtual int LookUpTransaction(const char* key, std::string& module) const;
  virtual int LookUpProgram(const char* key, std::string& module) const;
};

}  // namespace qel::reduction
