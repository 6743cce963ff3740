// A static splitter window: a fixed grid of rows x columns panes, each pane a child window with the
// id IdFromRowCol(row, column), laid out side by side with a thin gap between them. With
// WS_VSCROLL (WS_HSCROLL) the splitter keeps one vertical scroll bar per pane row along its right
// edge (one horizontal bar per pane column along its bottom) that the panes of that row (column)
// share; a pane without bars of its own asks GetScrollBarCtrl for its shared bar. The shared bar's
// scroll messages go to every pane of its row (column).
#pragma once

#include <memory>

#include "qelafx/controls.h"
#include "qelafx/wnd.h"

#ifndef AFX_IDW_PANE_FIRST
#define AFX_IDW_PANE_FIRST 0xE900
#define AFX_IDW_PANE_LAST 0xE9FF
#define AFX_IDW_HSCROLL_FIRST 0xEA00
#define AFX_IDW_VSCROLL_FIRST 0xEA10
#endif

class CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)
public:
    enum { nMaxPanes = 16, nGap = 4 };

    CSplitterWnd();
    ~CSplitterWnd() override;

    // Creates the splitter window over the parent's client area (row and column counts 1 to 16).
    // The panes are created afterwards as the splitter's children with IdFromRowCol(row, column).
    BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                      UINT nID = AFX_IDW_PANE_FIRST);

    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    int IdFromRowCol(int row, int col) const { return AFX_IDW_PANE_FIRST + row * nMaxPanes + col; }
    // The pane at row and column, or null outside the splitter or before the pane was created.
    CWnd* GetPane(int row, int col) const;
    // Whether pWnd is a pane of this splitter; its row and column when it is.
    BOOL IsChildPane(const CWnd* pWnd, int* pRow, int* pCol) const;
    // The shared bar of a pane: the vertical bar of its row (nBar SB_VERT) or the horizontal bar of
    // its column (SB_HORZ); null when the splitter has no such bar or pWnd is no pane.
    CScrollBar* GetScrollBarCtrl(const CWnd* pWnd, int nBar) const;
    BOOL HasSharedBar(int nBar) const { return nBar == SB_VERT ? m_bHasVScroll : m_bHasHScroll; }
    // Places the panes and the shared bars in the client area.
    virtual void RecalcLayout();

    // The splitter whose pane pWnd is, or null.
    static CSplitterWnd* GetParentSplitter(const CWnd* pWnd);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ForwardScroll(UINT message, WPARAM wParam, LPARAM lParam);

    int m_nRows = 0;
    int m_nCols = 0;
    BOOL m_bHasVScroll = FALSE;
    BOOL m_bHasHScroll = FALSE;
    std::unique_ptr<CScrollBar> m_vBars[nMaxPanes];
    std::unique_ptr<CScrollBar> m_hBars[nMaxPanes];
};
