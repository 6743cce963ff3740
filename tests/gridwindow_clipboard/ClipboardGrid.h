// A window-less 10 x 10 grid with undo and the clipboard, copy-move, clear and find features, and
// a picture of its cell values.
#pragma once

#include <string>

#include "../gridwindow_cells/CellsGrid.h"
#include "CGXGridClearCellsImp.h"
#include "CGXGridCutPasteImp.h"
#include "CGXGridDirectCopyMoveCellsImp.h"
#include "CGXGridFindReplaceImp.h"
#include "CGXGridStyleDataExchangeImp.h"
#include "CGXGridTextDataExchangeImp.h"
#include "GXGridEngine.h"

// The engine is started before the grid is made, so that cells have their controls and styles
// their archive form.
struct ClipboardEngineStarted {
    ClipboardEngineStarted() { GXStartGridEngine(); }
};

class ClipboardGrid : private ClipboardEngineStarted, public CellsGrid {
public:
    ClipboardGrid()
    {
        InstallCommandFactory();
        InstallDirectCopyMoveCells();
        InstallTextDataExchange();
        InstallStyleDataExchange();
        InstallCutPaste();
        InstallClearCells();
        InstallFindReplace();
    }

    void Value(ROWCOL r, ROWCOL c, const char* s) { StoreCell(r, c, ValueStyle(s)); }
    std::string At(ROWCOL r, ROWCOL c) { return std::string(GetValueRowCol(r, c)); }
    // "r,c=value" for every stored value, row by row.
    std::string Picture()
    {
        std::string s;
        for (ROWCOL r = 1; r <= GetRowCount(); r++)
            for (ROWCOL c = 1; c <= GetColCount(); c++) {
                CGXStyle style;
                if (GetStoredStyleRowCol(r, c, style, gxCopy, 0) && style.GetIncludeValue())
                    s += std::to_string(r) + "," + std::to_string(c) + "=" + std::string(style.GetValue()) + " ";
            }
        return s;
    }
    LONG OpenBlocks() { return GetParam()->m_nTransactionLevel; }
    LONG Lock() { return GetParam()->LockUpdate; }
    INT_PTR UndoCount() { return GetParam()->m_UndoList.GetCount(); }
};
