// Sorting at the grid level: rows by key columns (columns by key rows) read as the cells show
// them, in a stable order of numbers, dates or texts (automatic keys decide which), moved in the
// data object as one undoable change; a double click on a header sorts by it.
#pragma once

#include "GXGridFeatureImps.h"

#include <vector>

// The items of one sort: for each line (in block order) the texts of its keys; SortItems gives the
// order, the block positions before the sort in their new sequence.
struct GXSortItems {
    std::vector<std::vector<CString>> texts;
    // For each line and key the number its cell holds (NaN for none): a cell of a number value, or
    // a currency or date-time cell holding a number, sorts by it, whatever its format shows.
    std::vector<std::vector<double>> held;
    CDWordArray order;
};

CGXGridSortImp* GXCreateGridSortImp();
