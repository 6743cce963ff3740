// A grid in a pane of a splitter window: which pane it is, which header lines it shows, which
// shared scroll bars it drives, and the top row (left column) it takes over from the pane beside
// (above or below). Entry points: OnSize and Initialize read the pane; the update-hint feature
// calls SyncTopRow and SyncLeftCol.
#include "CGXGridCore.h"

#ifdef _WIN32
#include <afxext.h>
#endif

namespace {

#ifdef _WIN32
// The pane window of the grid and its splitter: the grid window itself when it is a pane, else
// the grid's view when that is one.
CSplitterWnd* FindSplitter(const CGXGridCore* pGrid, CWnd** ppPane)
{
    for (CWnd* pWnd : {pGrid->GetGridWnd(), pGrid->m_pViewContext})
        if (CSplitterWnd* pSplitter = CSplitterWnd::GetParentSplitter(pWnd)) {
            *ppPane = pWnd;
            return pSplitter;
        }
    *ppPane = nullptr;
    return nullptr;
}
#endif

} // namespace

CWnd* CGXGridCore::GetPaneWnd() const
{
#ifdef _WIN32
    CWnd* pPane = nullptr;
    if (FindSplitter(this, &pPane))
        return pPane;
    return m_pViewContext ? m_pViewContext : m_pGridWnd;
#else
    return m_pGridWnd;
#endif
}

void CGXGridCore::ReadSplitterPane()
{
#ifdef _WIN32
    CWnd* pPane = nullptr;
    m_pSplitterWnd = FindSplitter(this, &pPane);
    m_nSplitRow = m_nSplitCol = 0;
    if (!m_pSplitterWnd || !m_pSplitterWnd->IsChildPane(pPane, &m_nSplitRow, &m_nSplitCol)) {
        m_pSplitterWnd = nullptr;
        m_bDisplayHeaderRow = m_bDisplayHeaderCol = TRUE;
        return;
    }
    m_bDisplayHeaderRow = m_nSplitRow == 0;
    m_bDisplayHeaderCol = m_nSplitCol == 0;
    // A bar the grid window has of its own stays as it is; otherwise the splitter's shared bar
    // decides whether the grid drives one.
    HWND hWnd = GetGridHwnd();
    const LONG_PTR style = hWnd ? ::GetWindowLongPtr(hWnd, GWL_STYLE) : 0;
    for (int nBar : {SB_VERT, SB_HORZ}) {
        if (style & (nBar == SB_VERT ? WS_VSCROLL : WS_HSCROLL))
            continue;
        if (!m_pSplitterWnd->HasSharedBar(nBar))
            SetScrollBarMode(nBar, 0, FALSE);
        else if (GetScrollBarMode(nBar) == 0)
            SetScrollBarMode(nBar, 10, FALSE);
    }
#endif
}

void CGXGridCore::SyncTopRow(ROWCOL nRow, UINT flags)
{
    SetTopRow(nRow, flags, FALSE);
}

void CGXGridCore::SyncLeftCol(ROWCOL nCol, UINT flags)
{
    SetLeftCol(nCol, flags, FALSE);
}
