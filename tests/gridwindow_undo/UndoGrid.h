// A window-less 10 x 10 grid with the real command factory, the hide and resize-to-fit features
// and the engine's cell controls (stores into cells pass through them, as in a program), and a
// text picture of everything an undo must put back: counts, frozen rows and columns, default
// sizes, every stored size as stored (units, whatever the zoom) and which lines have none, every
// hidden bit, every stored cell, row and column value with its read-only mark, the standard style,
// the number of base styles and a property.
#pragma once

#include <map>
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
        InstallHideCells();
        InstallResizeToFit();
    }

    // Fails the chosen operation while it runs as part of an undo (the rest of the grid works).
    BOOL m_bFailHeightsOnUndo = FALSE;
    BOOL RestoreRowHeights(ROWCOL nFrom, const CGXStoredSizes& sizes, UINT flags, int ctCmd) override
    {
        if (m_bFailHeightsOnUndo && ctCmd == gxUndo)
            return FALSE;
        return CGXGridCore::RestoreRowHeights(nFrom, sizes, flags, ctCmd);
    }

    std::string Picture()
    {
        std::string s = "rows " + std::to_string(GetRowCount()) + " cols " + std::to_string(GetColCount()) +
                        " frozen " + std::to_string(GetFrozenRows()) + "/" + std::to_string(GetHeaderRows()) + "," +
                        std::to_string(GetFrozenCols()) + "/" + std::to_string(GetHeaderCols()) + " default " +
                        std::to_string(GetParam()->m_nDefaultHeight) + "x" +
                        std::to_string(GetParam()->m_nDefaultWidth) + "\n" +
                        "names " + Names() + "\n" + "standard " + Describe(*GetStandardStyle()) + " base styles " +
                        std::to_string(BaseStyleCount()) + " marking " +
                        std::string(GetProperties()->GetUserPropertyStyle(CGXProperties::idCurrentCell).GetValue()) +
                        "\n";
        s += Lines("h", GetParam()->m_RowHeights, GetParam()->m_abHiddenRows) + "\n";
        s += Lines("w", GetParam()->m_ColWidths, GetParam()->m_abHiddenCols) + "\n";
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
    // Every stored size in units by line (a line without one is not named) and every hidden line.
    static std::string Lines(const char* pszKind, const CGXMapDWordToLong& sizes, const CByteArray& hidden)
    {
        std::map<DWORD, LONG> sorted;
        for (POSITION pos = sizes.GetStartPosition(); pos;) {
            DWORD nKey;
            LONG nUnits;
            sizes.GetNextAssoc(pos, nKey, nUnits);
            sorted[nKey] = nUnits;
        }
        std::string s;
        for (const auto& [nKey, nUnits] : sorted)
            s += pszKind + std::to_string(nKey) + "=" + std::to_string(nUnits) + " ";
        for (INT_PTR i = 0; i < hidden.GetSize() * 8; i++)
            if (hidden[i / 8] & (1 << (i % 8)))
                s += pszKind + std::to_string(i) + ":hidden ";
        return s;
    }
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
