// A grid for the mouse tests: a fixed layout in pixels (header row 20 high, rows 20, header column
// 40 wide, columns 50), a grid rectangle of 400 x 300, and a record of what the button handlers
// hand on (clicks with their event flags, current-cell moves). Also a resize feature that takes
// nothing, so that resize cursors show.
#pragma once

#include "CGXData.h"
#include "CGXGridCore.h"
#include "CGXGridParam.h"

#include <ostream>
#include <string>
#include <vector>

class IdleResizeFeature : public CGXGridUserResizeCellsImp {
public:
    BOOL OnMouseMove(CGXGridCore*, CPoint, UINT) override { return FALSE; }
    BOOL OnLButtonDown(CGXGridCore*, CPoint, UINT, int, ROWCOL, ROWCOL) override { return FALSE; }
    void OnLButtonUp(CGXGridCore*, CPoint, UINT) override {}
    BOOL OnLButtonDblClk(CGXGridCore*, CPoint, UINT, int, ROWCOL, ROWCOL) override { return FALSE; }
    BOOL OnStartTracking(CGXGridCore*, ROWCOL, ROWCOL, int) override { return FALSE; }
    void OnMoveTracking(CGXGridCore*, ROWCOL, ROWCOL, int, CSize) override {}
    void OnCancelTracking(CGXGridCore*) override {}
    void OnEndTracking(CGXGridCore*, ROWCOL, ROWCOL, int, CSize) override {}
};

// One call of a cell-hit operation: button ('L', 'M', 'R'), press cell, cell, event flags.
struct Click {
    char button;
    ROWCOL pressRow, pressCol, row, col;
    WORD events;
    bool operator==(const Click& o) const
    {
        return button == o.button && pressRow == o.pressRow && pressCol == o.pressCol && row == o.row &&
               col == o.col && events == o.events;
    }
};

inline std::ostream& operator<<(std::ostream& os, const Click& c)
{
    return os << c.button << " (" << c.pressRow << "," << c.pressCol << ") -> (" << c.row << "," << c.col
              << ") events 0x" << std::hex << c.events << std::dec;
}

template <class Base>
class MouseGridT : public Base {
public:
    template <class... A>
    explicit MouseGridT(A... a) : Base(a...)
    {
    }

    // Sizes in pixels, stored in font units.
    void SetUpSizes()
    {
        this->StoreDefaultRowHeight(20);
        this->StoreDefaultColWidth(50);
        this->StoreRowHeight(0, 20);
        this->StoreColWidth(0, 40);
    }

    BOOL OnLButtonClickedRowCol(ROWCOL pr, ROWCOL pc, ROWCOL r, ROWCOL c, CPoint pt, UINT f, WORD w) override
    {
        clicks.push_back({'L', pr, pc, r, c, w});
        return refuseClicks ? FALSE : Base::OnLButtonClickedRowCol(pr, pc, r, c, pt, f, w);
    }
    BOOL OnMButtonClickedRowCol(ROWCOL pr, ROWCOL pc, ROWCOL r, ROWCOL c, CPoint pt, UINT f, WORD w) override
    {
        clicks.push_back({'M', pr, pc, r, c, w});
        return refuseClicks ? FALSE : Base::OnMButtonClickedRowCol(pr, pc, r, c, pt, f, w);
    }
    BOOL OnRButtonClickedRowCol(ROWCOL pr, ROWCOL pc, ROWCOL r, ROWCOL c, CPoint pt, UINT f, WORD w) override
    {
        clicks.push_back({'R', pr, pc, r, c, w});
        return refuseClicks ? FALSE : Base::OnRButtonClickedRowCol(pr, pc, r, c, pt, f, w);
    }
    BOOL SetCurrentCell(ROWCOL nRow, ROWCOL nCol, UINT flags) override
    {
        log.push_back("SetCurrentCell " + std::to_string((long long)(int)nRow) + " " +
                      std::to_string((long long)(int)nCol));
        return Base::SetCurrentCell(nRow, nCol, flags);
    }
    BOOL OnLButtonDblClkRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint point, UINT nHit) override
    {
        log.push_back("DblClk " + std::to_string(nRow) + " " + std::to_string(nCol));
        return Base::OnLButtonDblClkRowCol(nRow, nCol, nFlags, point, nHit);
    }
    void BeginAutoScroll(BOOL bCapture, BOOL bVert, BOOL bHorz) override
    {
        log.push_back(std::string("BeginAutoScroll") + (bVert ? " vert" : "") + (bHorz ? " horz" : ""));
        Base::BeginAutoScroll(bCapture, bVert, bHorz);
    }

    std::vector<Click> clicks;
    std::vector<std::string> log;
    bool refuseClicks = false;
};
