// The one-pixel window that shows where dragged rows or columns would land: a hidden child of the
// grid window, moved to the boundary under the mouse. It paints itself (through the core's drag-line
// painter), so the grid below needs no repaint when it moves (its class saves the bits it covers). Windows only; the
// core keeps a pointer to it.
#pragma once

#include <afx.h>

#include "GXWindowTypes.h"

class CGXGridCore;
typedef DWORD ROWCOL;

// The grid's drag line (the core's m_pDragLineWnd): made on first need, moved onto rect, shown and
// painted at once by the core's PaintDragLine with flags (1 a column boundary, 2 a row boundary)
// and the line's index; hidden; destroyed. Nothing without a window system.
BOOL GXShowDragLine(CGXGridCore* pGrid, const CRect& rect, UINT nFlags, ROWCOL nIndex);
void GXHideDragLine(CGXGridCore* pGrid);
void GXDestroyDragLine(CGXGridCore* pGrid);

#ifdef _WIN32
#include <afxwin.h>

#include "CGXPen.h"

class CGXDragLineWnd : public CWnd {
public:
    explicit CGXDragLineWnd(CGXGridCore* pGrid) : m_pGrid(pGrid) {}
    // Creates it hidden at (0, 0), one pixel square; the object deletes itself with its window.
    using CWnd::Create;
    BOOL Create(CWnd* pParent);

    CGXGridCore* m_pGrid;
    CGXPen m_pen;
    // The values the core's painter gets; without them the window draws a line with its pen.
    BOOL m_bPainter = FALSE;
    UINT m_nPaintFlags = 0;
    ROWCOL m_nPaintIndex = 0;

protected:
    LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
};
#endif
