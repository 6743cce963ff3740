/*
 * Finds the module of a transaction code or program by binary search in two constant tables.
 * Classify asks the transaction table first and the program table second, and carries the module
 * from call to call in currentModule. The class is worked out separately, from the names and the
 * value.
 */
#include "CModuleLookUp.h"

#include <cstring>

#include "ModuleTables.h"

namespace qel::reduction {

IMPLEMENT_DYNCREATE(CModuleLookUp, CObject)

namespace {

template <typename Record>
int Search(const Record* table, std::size_t count, const char* key, std::string& module) {
  if (count == 0) return 0;
  long low = 0;
  long high = static_cast<long>(count) - 1;
  while (low <= high) {
    long middle = (low + high) / 2;
    // The search needs the table in ascending strcmp order.
    int c = std::strcmp(key, table[middle].key);
    if (c < 0) {
      high = middle - 1;
    } else if (c > 0) {
      low = middle + 1;
    } else {
      // strnlen, because a code that fills its array may have no terminating zero.
      module.assign(table[middle].module, strnlen(table[middle].module, sizeof table[middle].module));
      return 1;
    }
  }
  return 0;
}

bool Is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

}  // namespace

int CModuleLookUp::LookUpTransaction(const char* key, std::string& module) const {
  return Search(g_transactionTable, g_transactionTableCount, key, module);
}

int CModuleLookUp::LookUpProgram(const char* key, std::string& module) const {
  return Search(g_programTable, g_programTableCount, key, module);
}

int CModuleLookUp::Classify(const char* tcode, const char* program, unsigned int value, std::string& module,
                            std::string& currentModule) const {
  char markers[3] = {' ', ' ', ' '};
  if (tcode[0]) markers[0] = tcode[0];
  if (program[0]) markers[1] = program[0];
  if (std::strncmp(program, "SAPM", 4) == 0 && std::strlen(program) >= 5) markers[2] = program[4];

  module.clear();
  bool found = false;
  const bool genericStart = Is(tcode, "SART") || Is(tcode, "SE38") || Is(tcode, "SA38");
  if (tcode[0]) {
    // These codes start arbitrary reports, so only the program can tell the module.
    if (!genericStart) found = LookUpTransaction(tcode, module) != 0;
    if (!found && program[0]) found = LookUpProgram(program, module) != 0;
  } else if (program[0]) {
    found = LookUpProgram(program, module) != 0;
  }
  // "CA" is never returned from the table itself: the user's previous module takes its place.
  if (found && module == "CA") module = currentModule;
  if (module.empty()) module = "OT";
  currentModule = module;

  // Tested first, so a customer name gives 1 even when value is above 5000.
  for (char m : markers) {
    if (m == 'Y' || m == 'Z') return 1;
  }
  if (genericStart || Is(tcode, "GR55") || value > 5000) return 2;
  return 0;
}

}  // namespace qel::reduction
