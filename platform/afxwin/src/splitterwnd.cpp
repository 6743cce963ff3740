// The static splitter window: pane layout, pane lookup and the scroll bars the panes share.
#include <afxext.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

CSplitterWnd::CSplitterWnd() = default;

CSplitterWnd::~CSplitterWnd()
{
    // The window goes while the bars' objects still exist: destroying it detaches them.
    if (m_hWnd)
        DestroyWindow();
}

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID)
{
    // One object serves one window, and nMaxPanes limits both directions because pane ids are
    // built from it.
    if (!pParentWnd || !pParentWnd->m_hWnd || m_hWnd || nRows < 1 || nCols < 1 || nRows > nMaxPanes ||
        nCols > nMaxPanes)
        return FALSE;
    // Stored before the window is created, since a WM_SIZE during creation can already run
    // RecalcLayout, which reads these counts and flags.
    m_nRows = nRows;
    m_nCols = nCols;
    m_bHasVScroll = (dwStyle & WS_VSCROLL) != 0;
    m_bHasHScroll = (dwStyle & WS_HSCROLL) != 0;
    CRect client;
    pParentWnd->GetClientRect(&client);
    // The scroll styles are taken out because they ask for shared bar controls here, not for bars
    // of the splitter window itself. WS_CLIPCHILDREN keeps the background fill off the panes.
    const DWORD dwOwn = (dwStyle & ~(WS_VSCROLL | WS_HSCROLL)) | WS_CHILD | WS_CLIPCHILDREN;
    if (!CWnd::Create(nullptr, "", dwOwn, client, pParentWnd, nID))
        return FALSE;
    const CRect none(0, 0, 0, 0);
    for (int row = 0; m_bHasVScroll && row < nRows; row++) {
        // Each row gets a vertical bar and, below, each column a horizontal one. They start with
        // an empty rectangle that RecalcLayout replaces, and their ids carry the index that
        // ForwardScroll reads back.
        m_vBars[row] = std::make_unique<CScrollBar>();
        if (!m_vBars[row]->Create(WS_CHILD | WS_VISIBLE | SBS_VERT, none, this, AFX_IDW_VSCROLL_FIRST + row))
            return FALSE;
    }
    for (int col = 0; m_bHasHScroll && col < nCols; col++) {
        m_hBars[col] = std::make_unique<CScrollBar>();
        if (!m_hBars[col]->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, none, this, AFX_IDW_HSCROLL_FIRST + col))
            return FALSE;
    }
    RecalcLayout();
    return TRUE;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const
{
    if (!m_hWnd || row < 0 || col < 0 || row >= m_nRows || col >= m_nCols)
        return nullptr;
    // Panes are not stored anywhere: a pane is whichever child window has the id for this row and
    // column. The result is null until such a child exists, and it may be a temporary wrapper, so
    // don't keep the pointer.
    HWND hPane = ::GetDlgItem(m_hWnd, IdFromRowCol(row, col));
    return hPane ? CWnd::FromHandle(hPane) : nullptr;
}

BOOL CSplitterWnd::IsChildPane(const CWnd* pWnd, int* pRow, int* pCol) const
{
    HWND hWnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    // Only direct children count; a window nested deeper inside a pane is not found.
    if (!m_hWnd || !hWnd || ::GetParent(hWnd) != m_hWnd)
        return FALSE;
    const int nId = ::GetDlgCtrlID(hWnd) - AFX_IDW_PANE_FIRST;
    // Undoes the id numbering: an offset of 2 * nMaxPanes + 1 is row 2, column 1.
    const int row = nId / nMaxPanes, col = nId % nMaxPanes;
    // Children whose ids lie outside the current grid are rejected before pRow or pCol is written.
    if (nId < 0 || row >= m_nRows || col >= m_nCols)
        return FALSE;
    if (pRow)
        *pRow = row;
    if (pCol)
        *pCol = col;
    return TRUE;
}

CScrollBar* CSplitterWnd::GetScrollBarCtrl(const CWnd* pWnd, int nBar) const
{
    int row = 0, col = 0;
    if (!IsChildPane(pWnd, &row, &col))
        return nullptr;
    // The result is null if CreateStatic was not asked for bars of this direction. The splitter
    // keeps ownership of the bar.
    if (nBar == SB_VERT)
        return m_vBars[row].get();
    if (nBar == SB_HORZ)
        return m_hBars[col].get();
    return nullptr;
}

void CSplitterWnd::RecalcLayout()
{
    if (!m_hWnd || m_nRows < 1 || m_nCols < 1)
        return;
    CRect client;
    GetClientRect(&client);
    const int cxBar = m_bHasVScroll ? ::GetSystemMetrics(SM_CXVSCROLL) : 0;
    const int cyBar = m_bHasHScroll ? ::GetSystemMetrics(SM_CYHSCROLL) : 0;
    // Gaps lie only between panes, hence one fewer than the columns; the lower bound of 0 avoids
    // negative sizes in a tiny window.
    const int cxPanes = std::max(0, client.Width() - cxBar - nGap * (m_nCols - 1));
    const int cyPanes = std::max(0, client.Height() - cyBar - nGap * (m_nRows - 1));
    // Equal shares; the last row (column) takes what the division leaves.
    const auto start = [](int i, int nTotal, int n) { return i * (nTotal / n) + i * nGap; };
    // With 100 pixels for 3 panes the extents are 33, 33 and 100 - 66 = 34, and the starts are 0,
    // 33 + nGap and 66 + 2 * nGap.
    const auto extent = [](int i, int nTotal, int n) { return i == n - 1 ? nTotal - i * (nTotal / n) : nTotal / n; };
    for (int row = 0; row < m_nRows; row++) {
        const int y = start(row, cyPanes, m_nRows), cy = extent(row, cyPanes, m_nRows);
        for (int col = 0; col < m_nCols; col++) {
            const int x = start(col, cxPanes, m_nCols), cx = extent(col, cxPanes, m_nCols);
            // A cell without a pane is skipped and its space stays empty.
            if (CWnd* pPane = GetPane(row, col))
                pPane->MoveWindow(x, y, cx, cy, TRUE);
            // The horizontal bars depend on the column alone, so they are placed once, during the
            // first row's pass.
            if (row == 0 && m_hBars[col])
                m_hBars[col]->MoveWindow(x, client.bottom - cyBar, cx, cyBar, TRUE);
        }
        if (m_vBars[row])
            m_vBars[row]->MoveWindow(client.right - cxBar, y, cxBar, cy, TRUE);
    }
    Invalidate(TRUE);
}

CSplitterWnd* CSplitterWnd::GetParentSplitter(const CWnd* pWnd)
{
    HWND hWnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    HWND hParent = hWnd ? ::GetParent(hWnd) : nullptr;
    auto* pSplitter = hParent ? dynamic_cast<CSplitterWnd*>(CWnd::FromHandlePermanent(hParent)) : nullptr;
    // Being a child of a splitter is not enough: the window must hold a place in the grid, which
    // its scroll bars, for instance, do not.
    return pSplitter && pSplitter->IsChildPane(pWnd, nullptr, nullptr) ? pSplitter : nullptr;
}

void CSplitterWnd::ForwardScroll(UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool bVert = message == WM_VSCROLL;
    // Turns the bar's id back into its row or column. A null lParam comes from a window's own
    // standard bar, not a control, and is dropped by the next test.
    const int nIndex = ::GetDlgCtrlID((HWND)lParam) - (bVert ? AFX_IDW_VSCROLL_FIRST : AFX_IDW_HSCROLL_FIRST);
    if (!lParam || nIndex < 0 || nIndex >= (bVert ? m_nRows : m_nCols))
        return;
    // Every pane of the bar's row (column) scrolls by the bar.
    const int nPanes = bVert ? m_nCols : m_nRows;
    for (int i = 0; i < nPanes; i++)
        if (CWnd* pPane = bVert ? GetPane(nIndex, i) : GetPane(i, nIndex))
            pPane->SendMessage(message, wParam, lParam);
}

LRESULT CSplitterWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        RecalcLayout();
        // Leaves the switch so the base class sees the new size too, unlike the scroll messages,
        // which end here.
        break;
    case WM_VSCROLL:
    case WM_HSCROLL:
        ForwardScroll(message, wParam, lParam);
        return 0;
    case WM_ERASEBKGND: {
        // The gaps between the panes.
        CRect client;
        // The whole client area is filled, but clipping of child windows leaves only the gaps to
        // be painted.
        GetClientRect(&client);
        ::FillRect((HDC)wParam, &client, ::GetSysColorBrush(COLOR_BTNFACE));
        return TRUE;
    }
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
