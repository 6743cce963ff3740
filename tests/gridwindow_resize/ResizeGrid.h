// A window-less grid for the resize tests (10 rows, 10 columns, a 400 x 300 grid rectangle) with
// the hide, user-resize, freeze, header-marking and optimized-update features installed and a
// command factory that records what would be undone.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../gridwindow_cells/CellsGrid.h"
#include "../gridwindow_support/NullCommandFactory.h"

// Records each command the grid asks for with the values that undo it.
class RecordingFactory : public NullCommandFactory {
public:
    struct Cmd {
        std::string what; // "width", "height", "hidecols", "hiderows", "defwidth", "frozencols"...
        ROWCOL from = 0, to = 0;
        std::vector<int> old; // sizes: each line's stored units, -1 for none
        std::shared_ptr<CGXStoredSizes> sizes;
    };
    CGXCommand* CreateSetColWidthCmd(ROWCOL nFrom, ROWCOL nTo, CGXStoredSizes* pOld, int) override
    {
        return Keep("width", nFrom, nTo, pOld);
    }
    CGXCommand* CreateSetRowHeightCmd(ROWCOL nFrom, ROWCOL nTo, CGXStoredSizes* pOld, int) override
    {
        return Keep("height", nFrom, nTo, pOld);
    }
    CGXCommand* CreateSetDefaultColWidthCmd(int nOld, int) override
    {
        cmds.push_back({"defwidth", 0, 0, {nOld}});
        return nullptr;
    }
    CGXCommand* CreateSetDefaultRowHeightCmd(int nOld, int) override
    {
        cmds.push_back({"defheight", 0, 0, {nOld}});
        return nullptr;
    }
    CGXCommand* CreateHideColsCmd(ROWCOL nFrom, ROWCOL nTo, CByteArray* pOld, int) override
    {
        return KeepBytes("hidecols", nFrom, nTo, pOld);
    }
    CGXCommand* CreateHideRowsCmd(ROWCOL nFrom, ROWCOL nTo, CByteArray* pOld, int) override
    {
        return KeepBytes("hiderows", nFrom, nTo, pOld);
    }
    CGXCommand* CreateSetFrozenColsCmd(ROWCOL nOld, ROWCOL) override
    {
        cmds.push_back({"frozencols", 0, 0, {(int)nOld}});
        return nullptr;
    }
    CGXCommand* CreateSetFrozenRowsCmd(ROWCOL nOld, ROWCOL) override
    {
        cmds.push_back({"frozenrows", 0, 0, {(int)nOld}});
        return nullptr;
    }
    BOOL CollectRowStylesForUndo(CGXGridCore*, ROWCOL&, ROWCOL&, ROWCOL&, CObArray*&, CObArray*&,
                                  CGXLongOperation*) override
    {
        return TRUE;
    }
    BOOL CollectColStylesForUndo(CGXGridCore*, ROWCOL&, ROWCOL&, ROWCOL&, CObArray*&, CObArray*&,
                                  CGXLongOperation*) override
    {
        return TRUE;
    }
    CGXCommand* CreateInsertRowsCmd(ROWCOL, ROWCOL, CGXStoredSizes* pOld, CObArray*, CObArray*, ROWCOL) override
    {
        delete pOld;
        return nullptr;
    }
    CGXCommand* CreateInsertColsCmd(ROWCOL, ROWCOL, CGXStoredSizes* pOld, CObArray*, CObArray*, ROWCOL) override
    {
        delete pOld;
        return nullptr;
    }
    void BeginTransaction(CGXGridCore*, LPCTSTR pszName) override { blocks.push_back(std::string("begin ") + pszName); }
    void CommitTransaction(CGXGridCore*) override { blocks.push_back("commit"); }
    void Rollback(CGXGridCore*) override { blocks.push_back("rollback"); }

    std::vector<Cmd> cmds;
    std::vector<std::string> blocks;

private:
    CGXCommand* Keep(const char* what, ROWCOL nFrom, ROWCOL nTo, CGXStoredSizes* pOld)
    {
        Cmd c{what, nFrom, nTo, {}};
        LONG nUnits;
        for (ROWCOL i = 0; pOld && i < pOld->GetCount(); i++)
            c.old.push_back(pOld->GetSize(i, nUnits) ? (int)nUnits : -1);
        c.sizes.reset(pOld);
        cmds.push_back(c);
        return nullptr;
    }
    // Answering no command leaves the old states with the caller (a leak shows under the sanitizer).
    CGXCommand* KeepBytes(const char* what, ROWCOL nFrom, ROWCOL nTo, CByteArray* pOld)
    {
        Cmd c{what, nFrom, nTo, {}};
        for (INT_PTR i = 0; pOld && i < pOld->GetSize(); i++)
            c.old.push_back(pOld->GetAt(i));
        cmds.push_back(c);
        return nullptr;
    }
};

class ResizeGrid : public CellsGrid {
public:
    ResizeGrid()
    {
        InstallHideCells();
        InstallUserResizeCells();
        InstallFreezeMenuHelper();
        InstallMarkEditHeader();
        InstallOptimizedUpdate();
        pFactory = new RecordingFactory;
        AddFeature(pFactory);
        m_pCommandFactory = pFactory;
        const CRect rect(0, 0, 400, 300);
        SetGridRect(TRUE, &rect);
    }

    // Moves record the block and destination; a throw makes the next move fail by an exception.
    BOOL MoveCols(ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest, UINT, int) override
    {
        return Move("cols", nFrom, nTo, nDest);
    }
    BOOL MoveRows(ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest, UINT, int) override
    {
        return Move("rows", nFrom, nTo, nDest);
    }

    // The right (bottom) border of a header cell, in the middle of its header.
    CPoint ColBorder(ROWCOL nCol) { CRect r = CalcRangeRect(0, nCol, 0, nCol, TRUE); return CPoint(r.right, r.CenterPoint().y); }
    CPoint RowBorder(ROWCOL nRow) { CRect r = CalcRangeRect(nRow, 0, nRow, 0, TRUE); return CPoint(r.CenterPoint().x, r.bottom); }

    // A press at `from`, moves towards `to` and the release there, as the window would send them.
    void Drag(CPoint from, CPoint to)
    {
        OnLButtonDown(0x01, from);
        OnMouseMove(0x01, CPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
        OnMouseMove(0x01, to);
        OnLButtonUp(0, to);
    }

    RecordingFactory* pFactory;
    std::vector<std::string> moves;
    bool bThrowOnMove = false;

private:
    BOOL Move(const char* what, ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest)
    {
        if (bThrowOnMove)
            throw std::runtime_error("move failed");
        moves.push_back(std::string(what) + " " + std::to_string(nFrom) + "-" + std::to_string(nTo) + " to " +
                        std::to_string(nDest));
        return TRUE;
    }
};
