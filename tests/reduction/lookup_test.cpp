#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CModuleLookUp.h"
#include "ModuleTables.h"

using namespace qel::reduction;

TEST(ModuleTables, SortedUniqueAndWellFormed) {
  for (std::size_t i = 1; i < g_transactionTableCount; ++i)
    ASSERT_LT(std::strcmp(g_transactionTable[i - 1].key, g_transactionTable[i].key), 0) << g_transactionTable[i].key;
  for (std::size_t i = 1; i < g_programTableCount; ++i)
    ASSERT_LT(std::strcmp(g_programTable[i - 1].key, g_programTable[i].key), 0) << g_programTable[i].key;
}
