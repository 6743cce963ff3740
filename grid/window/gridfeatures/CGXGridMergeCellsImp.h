// Merged cells: neighbours whose styles ask for it ("MergeCell") and whose contents agree are
// joined into one span, across a row and down a column. The spans live in two span pools of the
// parameter object (across: slot 2, down: slot 3); in the delayed mode a delayed-range pool (slot 4)
// says which cells still have to be looked at before they are drawn.
#pragma once

#include "GXGridFeatureImps.h"

// Merge mode bits of the parameter object.
enum {
    GX_MERGE_DELAYED = 1,     // evaluated for the cells about to be drawn; hidden lines are looked across
    GX_MERGE_EVALUATED = 2,   // evaluated on demand for a whole range; hidden lines are skipped
    GX_MERGE_NOVERT = 4,      // no merging down a column
    GX_MERGE_NOHORZ = 8,      // no merging across a row
};

// The "MergeCell" attribute: bit 0 across, bit 1 down, bit 2 by value text alone.
enum { GX_MERGE_ATTR_HORZ = 1, GX_MERGE_ATTR_VERT = 2, GX_MERGE_ATTR_BYVALUE = 4 };

// GetMergeRangeAt's flags: 0 either direction, else one of these.
enum { GX_MERGE_FIND_HORZ = 1, GX_MERGE_FIND_VERT = 2 };

CGXGridMergeCellsImp* GXCreateGridMergeCellsImp();
