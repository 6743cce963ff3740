#include "MachineGrid.h"

#include "CGXControl.h"
#include "CGXFont.h"
#include "CGXGridParam.h"
#include "CGXGridCore.h"
#include "CGXRange.h"
#include "CGXStyle.h"
#include "GXClipboardSupport.h"

namespace {

// Number cells: value type number, format code 2 with no decimal places.
const unsigned kNumberValueType = 1;
const unsigned kNumberFormat = 2;

void SetCellStyle(CGXGridCore& grid, ROWCOL row, ROWCOL col, const CGXStyle& style)
{
    grid.SetStyleRange(CGXRange(row, col), &style, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo);
}

}  // namespace

void FillMachineGrid(CGXGridCore& grid, const std::vector<MachineRow>& rows)
{
    if (CGXGridParam* param = grid.GetParam()) param->m_bDragSelection = FALSE;
    grid.m_bSortColsByHeader = FALSE;
    grid.ClipboardFlags |= CGXGridCore::ClipNoNewRows | CGXGridCore::ClipNoNewCols;
    grid.SetColCount(kMachineColumns - 1);
    CGXStyle header;
    header.SetFont(CGXFont().SetFaceName("Courier New").SetWeight(700));
    // On the cells of the header row: row 0 has no row style of its own (a style for it is the
    // table's, which reaches every cell but the headers).
    grid.SetStyleRange(CGXRange(0, 0, 0, kMachineColumns - 1), &header, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo);
    for (int c = 0; c < kMachineColumns; ++c) {
        grid.SetValueRange(CGXRange(0, c), kMachineColumnTable[c].header);
        grid.SetColWidth(c, c, kMachineColumnTable[c].width);
    }
    const BOOL wasLocked = grid.LockUpdate(TRUE);
    for (const MachineRow& row : rows) {
        const ROWCOL r = grid.GetRowCount() + 1;
        grid.SetRowCount(r);
        for (int c = 0; c < kMachineColumns; ++c) {
            CGXStyle style;
            // The value first: a text value makes the style's value type a string.
            style.SetValue(row.cells[c]);
            if (kMachineColumnTable[c].number) style.SetValueType(kNumberValueType).SetFormat(kNumberFormat).SetPlaces(0);
            else if (c > 0) style.SetMaxLength(static_cast<WORD>(MachineTextLimit(kMachineColumnTable[c])));
            // Item data 0 is "none": the record's index is kept one up.
            if (c == 0) style.SetItemData(static_cast<DWORD>(row.record + 1));
            SetCellStyle(grid, r, static_cast<ROWCOL>(c), style);
        }
    }
    grid.LockUpdate(wasLocked);
    grid.Redraw();
}

std::vector<MachineRow> ReadMachineGrid(CGXGridCore& grid)
{
    std::vector<MachineRow> rows(grid.GetRowCount());
    CGXControl* editor = grid.IsCurrentCellActive() ? grid.GetCurrentCellControl() : nullptr;
    for (ROWCOL r = 1; r <= rows.size(); ++r) {
        CGXStyle name;
        grid.ComposeStyleRowCol(r, 0, &name);
        rows[r - 1].record = name.GetIncludeItemData() ? static_cast<int>(name.GetItemData()) - 1 : -1;
        for (int c = 0; c < kMachineColumns; ++c) {
            CString& text = rows[r - 1].cells[c];
            if (editor != nullptr && grid.IsCurrentCell(r, static_cast<ROWCOL>(c)))
                editor->GetCurrentText(text);
            else
                text = grid.GetValueRowCol(r, static_cast<ROWCOL>(c));
        }
    }
    return rows;
}
