// The machine rows in a grid and back: the grid's layout (headers, widths, a bold header row,
// number cells) and the texts of its cells, the one being edited included. Works on the grid
// engine alone, so it runs without a window too.
#pragma once

#include <vector>

#include "MachineFields.h"

class CGXGridCore;

// Columns, header row and one row per machine, appended under a locked update, then a redraw.
// Each row's record travels with it in the item data of its name cell, so rows the user drags or
// sorts still go back to their own records. The grid operations the page could not map back are
// turned off: dragging columns (the page reads a field by its column), sorting columns, and a
// paste adding rows or columns.
void FillMachineGrid(CGXGridCore& grid, const std::vector<MachineRow>& rows);
// Every row's texts: the stored value text, or the editor's text in the active current cell; and
// the record its name cell carries (-1 when none).
std::vector<MachineRow> ReadMachineGrid(CGXGridCore& grid);
