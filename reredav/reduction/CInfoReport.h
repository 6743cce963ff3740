// The plain-text report info.txt: Collector version, capture period, customer, sales
// representative, SAP system, instances, hosts and dedicated database hosts, and the damaged
// files whose records were not all reduced.
#pragma once

#include <string>

#include "CLocalTime.h"

namespace qel::reduction {

class CInfoReport {
 public:
  CInfoReport(const unsigned char* customer, const unsigned char* salesRep, const unsigned char* system,
              bool kernel64, bool database64, const CLocalTime& collector);

  void AddInstance(const unsigned char* instance);
  void AddHost(const unsigned char* host);
  void AddDatabase(const unsigned char* database);
  // One line on a damaged file: what was reduced and what was left out.
  void AddDamagedFile(const std::string& line);

  // The whole report, lines ending in "\n".
  std::string Text() const;

 private:
  const unsigned char* m_customer;
  const unsigned char* m_salesRep;
  const unsigned char* m_system;
  bool m_kernel64;
  bool m_database64;
  CLocalTime m_collector;  // the capture's times are told on the Collector's clock
  std::string m_instances;
  std::string m_hosts;
  std::string m_databases;
  std::string m_damaged;
};

}  // namespace qel::reduction
