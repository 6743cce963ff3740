/*
 * Checks the two static tables that give a transaction or program its module code. The order and
 * coverage tests walk the arrays directly, so a failure there points at the data; the sampled rows
 * go through CModuleLookUp and so test the search as well.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "CModuleLookUp.h"
#include "ModuleTables.h"

namespace lookup_test {

using namespace qel::reduction;

TEST(ModuleTables, SortedUniqueAndWellFormed) {
  // Strict byte order rules out duplicates as well as disorder: "VL02" must precede "VL02N", and a
  // repeated key compares 0 and fails.
  for (std::size_t i = 1; i < g_transactionTableCount; ++i)
    ASSERT_LT(std::strcmp(g_transactionTable[i - 1].key, g_transactionTable[i].key), 0) << g_transactionTable[i].key;
  for (std::size_t i = 1; i < g_programTableCount; ++i)
    ASSERT_LT(std::strcmp(g_programTable[i - 1].key, g_programTable[i].key), 0) << g_programTable[i].key;
}

TEST(ModuleTables, WellKnownRows) {
  struct Row {
    bool transaction;
    const char* key;
    const char* module;
  } rows[] = {{true, "VA01", "SD"},      {true, "ME21", "MM"},      {true, "FB01", "FI"},     {true, "PA30", "PA"},
              {true, "SM50", "BC"},      {true, "GR55", "FI"},      {true, "CL01", "CA"},     {true, "IW31", "PM"},
              {true, "CJ20N", "PS"},     {true, "KS01", "CO"},      {true, "QA32", "QM"},     {true, "VL02N", "LE"},
              {true, "MM01", "LO"},      {true, "CO01", "PP"},      {true, "PT60", "PT"},     {true, "PC00_M10_CALC", "PY"},
              {false, "SAPMV45A", "SD"}, {false, "SAPMM06E", "MM"}, {false, "SAPMF05A", "FI"}, {false, "RSPARAM", "BC"},
              {false, "SAPLMEGUI", "MM"}, {false, "RPCALCU0", "PY"}};
  CModuleLookUp lookUp;
  for (const Row& r : rows) {
    // Fresh for each row, so a module left by the previous lookup cannot satisfy the check.
    std::string module;
    const int hit = r.transaction ? lookUp.LookUpTransaction(r.key, module) : lookUp.LookUpProgram(r.key, module);
    EXPECT_EQ(hit, 1) << r.key;
    EXPECT_EQ(module, r.module) << r.key;
  }
}

TEST(ModuleTables, EveryModuleButTheFallbackHasTransactions) {
  const char* modules[] = {"AC", "BC", "CA", "CO", "CS", "EC", "EHS", "FI", "IM", "LE", "LO", "MM",
                           "PA", "PE", "PM", "PP", "PS", "PT", "PY", "QM", "RE", "SD", "SV", "TR"};
  std::map<std::string, int> counts;
  for (std::size_t i = 0; i < g_transactionTableCount; ++i) ++counts[g_transactionTable[i].module];
  // Indexing adds a zero entry for a missing module, which is harmless to the count below because
  // OT is not in the list.
  for (const char* m : modules) EXPECT_GT(counts[m], 0) << m;
  EXPECT_EQ(counts.count("OT"), 0u);  // OT is what an unknown key gets, never a row
  // Minimum sizes catch a truncated table, which the order loops would pass even if empty.
  EXPECT_GE(g_transactionTableCount, 3000u);
  EXPECT_GE(g_programTableCount, 1000u);
}

}  // namespace lookup_test
