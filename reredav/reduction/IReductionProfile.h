// The program's own profile, where earlier runs and the information wizard left the values the
// Collector cannot capture (keyed by SAP system, host or database host).
#pragma once

#include <string>

namespace qel::reduction {

class IReductionProfile {
 public:
  virtual ~IReductionProfile() = default;
  virtual int GetProfileInt(const std::string& section, const std::string& key, int defaultValue) = 0;
  virtual std::string GetProfileString(const std::string& section, const std::string& key) = 0;
  virtual void WriteProfileInt(const std::string& section, const std::string& key, int value) = 0;
  virtual void WriteProfileString(const std::string& section, const std::string& key,
                                  const std::string& value) = 0;
};

}  // namespace qel::reduction
