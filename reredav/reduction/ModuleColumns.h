// The 26 module columns of every reduced file, in file order.
#pragma once

#include <string_view>

namespace qel::reduction {

constexpr int kModuleColumnCount = 26;
constexpr const char* kModuleColumns[kModuleColumnCount] = {
    "AC", "FI", "TR", "CO", "IM", "EC", "RE", "LO", "SD", "MM", "LE", "QM", "PM",
    "CS", "PP", "PS", "EHS", "PA", "PT", "PY", "PE", "BC", "SV", "OT", "SY", "BT"};

// The column of a module code, -1 for a code that is none of them.
inline int ModuleColumnOf(std::string_view code) {
  for (int i = 0; i < kModuleColumnCount; ++i)
    if (code == kModuleColumns[i]) return i;
  return -1;
}

}  // namespace qel::reduction
