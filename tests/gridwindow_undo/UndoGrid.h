// A window-less 10 x 10 grid with the real command factory and the engine's cell controls (stores
// into cells pass through them, as in a program), and a text picture of everything an undo must
// put back: counts, frozen rows and columns, default sizes, every stored size, every stored cell,
// row and column value with its read-only mark, the standard style, the number of base styles and
// a property.
#pragma once

#include <string>

#include "../gridwindow_cells/CellsGrid.h"
#include "../gridwindow_core/EngineForTest.h"
#include "CGXCommand.h"
#include "CGXCommandFactory.h"
#include "CGXProperties.h"
#include "CGXStylesMap.h"
#include "RangeNameGrid.h"

// The engine's control factory is in place before the grid is made.
struct EngineStartedForUndo {
    EngineStartedForUndo() { StartGridEngineOnce(); }
};

class UndoGrid : private EngineStartedForUndo, public RangeNameGridT<CellsGrid> {
public:
    UndoGrid()
    {
        InstallCommandFactory();
    }

    // Fails the chosen operation while it runs as part of an undo (the rest of the grid works).
    BOOL m_bFailHeightsOnUndo = FALSE;
    BOOL SetRowHeight(ROWCOL nFrom, ROWCOL nTo, int nHeight, int* anHeights = nullptr, UINT flags = GX_UPDATENOW,
                      int ctCmd = gxDo) override
    {
        if (m_bFailHeightsOnUndo && ctCmd == gxUndo)
            return FALSE;
        return CGXGridCore::SetRowHeight(nFrom, nTo, nHeight, anHeights, flags, ctCmd);
    }

    std::string Picture()
    {
        std::string s = "rows " + std::to_string(GetRowCount()) + " cols " + std::to_string(GetColCount()) +
                        " frozen " + std::to_string(GetFrozenRows()) + "/" + std::to_string(GetHeaderRows()) + "," +
                        std::to_string(GetFrozenCols()) + "/" + std::to_string(GetHeaderCols()) + " default " +
                        std::to_string(GetDefaultRowHeight()) + "x" + std::to_string(GetDefaultColWidth()) + "\n" +
                        "names " + Names() + "\n" + "standard " + Describe(*GetStandardStyle()) + " base styles " +
                        std::to_string(BaseStyleCount()) + " marking " +
                        std::string(GetProperties()->GetUserPropertyStyle(CGXProperties::idCurrentCell).GetValue()) +
                        "\n";
        for (ROWCOL r = 1; r <= GetRowCount(); r++)
            s += "h" + std::to_string(r) + "=" + std::to_string(GetRowHeight(r)) + " ";
        s += "\n";
        for (ROWCOL c = 1; c <= GetColCount(); c++)
            s += "w" + std::to_string(c) + "=" + std::to_string(GetColWidth(c)) + " ";
        s += "\n";
        for (ROWCOL r = 0; r <= GetRowCount(); r++) {
            for (ROWCOL c = 0; c <= GetColCount(); c++) {
                CGXStyle style;
                if (GetStoredStyleRowCol(r, c, style, gxCopy, 0))
                    s += Cell(r, c) + "=" + Describe(style) + " ";
                CGXStyle line;
                if ((r == 0 || c == 0) && GetStoredStyleRowCol(r, c, line, gxCopy, GX_ROWCOL_STYLE))
                    s += "line" + Cell(r, c) + "=" + Describe(line) + " ";
            }
        }
        return s;
    }

    CObList& UndoList() { return GetParam()->m_UndoList; }
    CObList& RedoList() { return GetParam()->m_RedoList; }
    std::string UndoName()
    {
        return UndoList().IsEmpty() ? "" : static_cast<CGXCommand*>(UndoList().GetHead())->GetName();
    }
    std::string RedoName()
    {
        return RedoList().IsEmpty() ? "" : static_cast<CGXCommand*>(RedoList().GetHead())->GetName();
    }

private:
    int BaseStyleCount()
    {
        int n = 0;
        for (POSITION pos = GetStylesMap()->GetStartPosition(); pos;) {
            WORD nId;
            CString sName;
            UINT nResource;
            const CGXStyle* pStyle;
            GetStylesMap()->GetNextStyle(pos, nId, sName, nResource, pStyle);
            n++;
        }
        return n;
    }
    static std::string Cell(ROWCOL r, ROWCOL c) { return "(" + std::to_string(r) + "," + std::to_string(c) + ")"; }
    static std::string Describe(const CGXStyle& style)
    {
        std::string s = style.GetIncludeValue() ? std::string(style.GetValue()) : std::string("-");
        if (style.GetIncludeReadOnly())
            s += style.GetReadOnly() ? "<ro>" : "<rw>";
        if (style.GetIncludeInterior())
            s += "[" + std::to_string((unsigned long)style.GetInteriorBrush().GetColor()) + "]";
        return s;
    }
};
