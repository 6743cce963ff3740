// A window-less 10 x 10 grid with a command factory that writes down what SetStyleRange asks of
// it, for the style-range tests of both trees.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../gridwindow_cells/CellsGrid.h"
#include "../gridwindow_support/NullCommandFactory.h"

// Records the undo requests; owns (and frees) the styles arrays it is given, as a factory must.
class StyleRangeFactory : public NullCommandFactory {
public:
    struct Command {
        CGXRange range;
        int nKind = 0;
        INT_PTR nStyles = -1; // size of the old-styles array, -1 for none
    };
    CGXCommand* CreateSetStyleRangeCmd(const CGXRange& range, int nKind, CObArray* pStyles) override
    {
        commands.push_back({range, nKind, pStyles ? pStyles->GetSize() : -1});
        if (pStyles) {
            for (INT_PTR i = 0; i < pStyles->GetSize(); i++)
                delete pStyles->GetAt(i);
            delete pStyles;
        }
        return nullptr;
    }
    BOOL SetDataUndoMode(CGXGridCore*, BOOL bEnable) override
    {
        const BOOL bOld = bRecording;
        bRecording = bEnable;
        return bOld;
    }
    void DiscardDataUndoInfo(CGXGridCore*) override { nDiscards++; }
    void RestoreCurrentCell(CGXGridCore*, ROWCOL nRow, ROWCOL nCol, BOOL) override
    {
        restored.push_back(std::to_string(nRow) + "," + std::to_string(nCol));
    }
    BOOL ApplyDataUndoInfo(CGXGridCore*, CObject* pChanges, BOOL bApply, BOOL) override
    {
        applied.push_back(pChanges);
        return FALSE;
    }

    // The question before a range too large to undo: counted and answered here, or asked for real.
    BOOL AskContinueWithoutUndo(CGXGridCore* pGrid) override
    {
        nAsked++;
        return bAskForReal ? NullCommandFactory::AskContinueWithoutUndo(pGrid) : bAnswer;
    }

    std::vector<Command> commands;
    int nAsked = 0;
    BOOL bAnswer = FALSE;
    BOOL bAskForReal = FALSE;
    std::vector<std::string> restored;
    std::vector<CObject*> applied;
    BOOL bRecording = FALSE;
    int nDiscards = 0;
};

class StyleRangeGrid : public CellsGrid {
public:
    StyleRangeGrid()
    {
        pFactory = new StyleRangeFactory;
        AddFeature(pFactory);
        m_pCommandFactory = pFactory;
    }
    // The value stored for a cell (kind 0) or a row, column or table style (kind -1), "-" for none.
    std::string Stored(ROWCOL nRow, ROWCOL nCol, int nKind = 0)
    {
        CGXStyle style;
        if (!GetStoredStyleRowCol(nRow, nCol, style, gxCopy, nKind) || !style.GetIncludeValue())
            return "-";
        return (LPCTSTR)style.GetValue();
    }
    StyleRangeFactory* pFactory;
};
