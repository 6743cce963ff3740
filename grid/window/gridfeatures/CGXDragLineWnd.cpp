// The drag line's window: created on the first need of a drag, painted by the core's drag-line
// painter (or with its pen), destroyed at the drop or cancel.
#include "CGXDragLineWnd.h"

#include "CGXGridCore.h"
#include "CGXProperties.h"

#ifdef _WIN32

// The window is reused: the first call creates it, later calls only move and repaint it. FALSE
// means that the grid window has no handle, rect is empty or the creation failed.
BOOL GXShowDragLine(CGXGridCore* pGrid, const CRect& rect, UINT nFlags, ROWCOL nIndex)
{
    CWnd* pGridWnd = pGrid->GetGridWnd();
    if (!pGridWnd || !pGridWnd->m_hWnd || rect.IsRectEmpty())
        return FALSE;
    if (!pGrid->m_pDragLineWnd) {
        auto* pLine = new CGXDragLineWnd(pGrid);
        const CGXProperties* pProps = pGrid->GetProperties();
        pLine->m_pen = CGXPen(PS_SOLID, 1, pProps && pProps->GetColorCount() > 3 ? pProps->GetColor(3) : RGB(0, 0, 0));
        if (!pLine->Create(pGridWnd)) {
            delete pLine;
            return FALSE;
        }
        // Stored only once the window exists, so after a failed creation the pointer is still null
        // and the next call tries again.
        pGrid->m_pDragLineWnd = pLine;
    }
    CGXDragLineWnd* pLine = pGrid->m_pDragLineWnd;
    // The painter's values must be in place before UpdateWindow, which sends WM_PAINT at once
    // instead of leaving it to wait behind other messages.
    pLine->m_bPainter = TRUE;
    pLine->m_nPaintFlags = nFlags;
    pLine->m_nPaintIndex = nIndex;
    pLine->MoveWindow(rect, FALSE);
    pLine->Invalidate(FALSE);
    pLine->ShowWindow(SW_SHOW);
    pLine->UpdateWindow();
    return TRUE;
}

void GXHideDragLine(CGXGridCore* pGrid)
{
    if (pGrid->m_pDragLineWnd && pGrid->m_pDragLineWnd->m_hWnd)
        pGrid->m_pDragLineWnd->ShowWindow(SW_HIDE);
}

void GXDestroyDragLine(CGXGridCore* pGrid)
{
    // The window object deletes itself with its window.
    if (CGXDragLineWnd* pLine = pGrid->m_pDragLineWnd) {
        // Cleared before DestroyWindow, because PostNcDestroy deletes the object during that call;
        // pLine must not be used afterwards.
        pGrid->m_pDragLineWnd = nullptr;
        if (pLine->m_hWnd)
            pLine->DestroyWindow();
        else
            delete pLine;
    }
}

BOOL CGXDragLineWnd::Create(CWnd* pParent)
{
    // MFC returns the same class name for the same arguments, so this can run for each new window.
    LPCTSTR pszClass = AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(nullptr, IDC_ARROW));
    return CWnd::CreateEx(0, pszClass, "", WS_CHILD, CRect(0, 0, 1, 1), pParent, 0);
}

LRESULT CGXDragLineWnd::WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (nMessage != WM_PAINT)
        return CWnd::WindowProc(nMessage, wParam, lParam);
    PAINTSTRUCT ps;
    HDC hDC = ::BeginPaint(m_hWnd, &ps);
    RECT rect;
    ::GetClientRect(m_hWnd, &rect);
    if (m_bPainter && m_pGrid) {
        m_pGrid->PaintDragLine(CDC::FromHandle(hDC), rect.left, rect.top, rect.right - rect.left,
                               rect.bottom - rect.top, m_nPaintFlags, m_nPaintIndex, 0);
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    // LineTo leaves out its end point, so the end lies one pixel past the window along the line.
    // At 200 by 1 pixels it is (200, 0), which paints x from 0 to 199.
    LOGPEN lp;
    HPEN hPen = ::CreatePenIndirect(&m_pen.GetLogPen(lp));
    HGDIOBJ hOld = ::SelectObject(hDC, hPen);
    // A line of the window's length: its width or height is one pixel.
    ::MoveToEx(hDC, rect.left, rect.top, nullptr);
    ::LineTo(hDC, rect.right - 1 + (rect.bottom - rect.top == 1), rect.bottom - 1 + (rect.right - rect.left == 1));
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hPen);
    ::EndPaint(m_hWnd, &ps);
    return 0;
}

void CGXDragLineWnd::PostNcDestroy()
{
    delete this;
}

#else

BOOL GXShowDragLine(CGXGridCore*, const CRect&, UINT, ROWCOL) { return FALSE; }
void GXHideDragLine(CGXGridCore*) {}
void GXDestroyDragLine(CGXGridCore*) {}

#endif
