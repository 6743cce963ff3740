// The pieces the controls that own one window share: font and colours, hiding and focus, the
// mouse's activation rules and find and replace in an edited window or a cell's display text.
#include "GXCellWindow.h"

#include <algorithm>
#include <vector>

#include "CGXControl.h"
#include "CGXGridCore.h"
#include "CGXDrawingAndFormatting.h"
#include "CGXGridParam.h"
#include "CGXProperties.h"
#include "CGXStyle.h"
#include "GXClipboardSupport.h"
#include "GXControlScope.h"
#include "GXDrawHelpers.h"
#include "GXEditRules.h"
#include "GXFindRecord.h"
#include "GXTextLayout.h"

#ifdef _WIN32
#include <afxwin.h>
#endif

namespace {

// SetCurrentCell's flags for a cell a search moves to: no update before the move, scrolled to.
const UINT kFoundCellFlags = 0x24;

} // namespace

GXCellWindow::~GXCellWindow()
{
#ifdef _WIN32
    // SetCellFont made this font and the window only borrows it, so the window must be done with
    // it by now.
    delete m_pFont;
#endif
}

// ---- font and colours ----

BOOL GXCellWindow::SetCellFont(HWND hWnd, CGXGridCore* pGrid, const CGXStyle& style, BOOL bRedraw)
{
#ifdef _WIN32
    LOGFONT lf;
    if (style.GetIncludeFont()) {
        style.GetFont().GetLogFontZoomed(lf, pGrid->GetZoom());
    } else {
        ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
        // The stock font takes the zoom by hand: a height of -11 at zoom 150 becomes -1650 / 100 =
        // -16.
        lf.lfHeight = lf.lfHeight * pGrid->GetZoom() / 100;
    }
    // A rotated cell font is laid flat, because the text in the window runs horizontally.
    lf.lfEscapement = lf.lfOrientation = 0;
    CFont* pNewFont = new CFont;
    // On failure the window and m_pFont keep the old font.
    if (!pNewFont->CreateFontIndirect(&lf)) {
        delete pNewFont;
        return FALSE;
    }
    // The window lets go of the old font before it is deleted.
    if (hWnd != nullptr)
        ::SendMessage(hWnd, WM_SETFONT, (WPARAM)(HFONT)*pNewFont, bRedraw);
    delete m_pFont;
    m_pFont = pNewFont;
    return TRUE;
#else
    (void)hWnd, (void)pGrid, (void)style, (void)bRedraw;
    return FALSE;
#endif
}

BOOL PASCAL GXCellWindow::DirectDeletion(const CGXGridCore* pGrid)
{
    return pGrid->GetParam() != nullptr && pGrid->GetParam()->m_bDirectDeletion;
}

BOOL PASCAL GXCellWindow::IsBlackOnWhite(CGXGridCore* pGrid)
{
    return pGrid != nullptr && pGrid->PrintsBlackAndWhite();
}

COLORREF PASCAL GXCellWindow::BackgroundColor(CGXGridCore* pGrid, const CGXStyle& style)
{
    return IsBlackOnWhite(pGrid) ? RGB(255, 255, 255) : GXResolveColor(style.GetInteriorBrush().GetColor());
}

COLORREF PASCAL GXCellWindow::TextColor(CGXGridCore* pGrid, const CGXStyle& style)
{
    return IsBlackOnWhite(pGrid) ? RGB(0, 0, 0) : GXResolveColor(style.GetTextColor());
}

// ---- the arrow of a combo-box cell ----

CRect PASCAL GXCellWindow::ArrowRect(CGXControl* pControl, ROWCOL nRow, ROWCOL nCol, const CRect& rect,
                                     const CGXStyle* pBoundStyle, BOOL bOtherCells, BOOL bFit, int nMargin,
                                     int& nTextHeight)
{
    CGXGridCore* pGrid = pControl->Grid();
    // The button is 15 pixels wide and ends one pixel inside the cell: for a cell from 0 to 100 it
    // spans 84 to 99. In a narrow cell the left side stops one pixel inside, so a cell from 0 to
    // 10 gives 1 to 9.
    CRect rectButton(std::max(rect.left + 1, rect.right - 16), rect.top, rect.right - 1, rect.bottom - 1);
    CGXStyle* pOwnStyle = nullptr;
    const CGXStyle* pStyle = pBoundStyle;
    // A style is composed only if the caller has none and asks for other cells too. It is borrowed
    // from the grid and must go back before the return.
    if (pStyle == nullptr && bOtherCells) {
        pOwnStyle = pGrid->CreateStyle();
        pGrid->ComposeStyleRowCol(nRow, nCol, pOwnStyle);
        pStyle = pOwnStyle;
    }
#ifdef _WIN32
    // nTextHeight works both ways: 0 asks for a measurement and receives the result, any other
    // value is used as it is. A caller can thus measure once and pass the height on for further
    // cells.
    if (pStyle != nullptr && nTextHeight == 0 && pControl->GridWnd() != nullptr) {
        CClientDC dc(pControl->GridWnd());
        CFont* pOld = pControl->LoadFont(&dc, *pStyle, nullptr);
        TEXTMETRIC tm = {};
        if (::GetTextMetrics(dc.m_hDC, &tm))
            nTextHeight = tm.tmHeight;
        if (pOld != nullptr)
            dc.SelectObject(pOld);
    }
#endif
    // The button shrinks to one text line and follows the vertical alignment. In a cell from 0 to
    // 40 with text height 16 and margin 2, h is min(18, 36) = 18. Centred, the button runs from 0
    // + 11 - 2 = 9 to 9 + 4 - 1 + 18 = 30; bottom-aligned, it runs from 18 to 39. Other alignments
    // leave it at the top.
    if (bFit) {
        int h = rect.Height();
        if (pStyle != nullptr) {
            h = std::min(nTextHeight + 2, rect.Height() - 2 * nMargin);
            if (pStyle->GetIncludeVerticalAlignment()) {
                const DWORD dtVert = pStyle->GetVerticalAlignment();
                if (dtVert == DT_VCENTER)
                    rectButton.top = rectButton.top + (rect.Height() - h) / 2 - nMargin;
                else if (dtVert == DT_BOTTOM)
                    rectButton.top = rect.bottom - 2 * nMargin - h;
            }
        }
        rectButton.bottom = rectButton.top + 2 * nMargin - 1 + h;
    }
    if (pOwnStyle != nullptr)
        pGrid->RecycleStyle(pOwnStyle);
    return rectButton;
}

// ---- the window over the cell ----

BOOL PASCAL GXCellWindow::Hide(CGXGridCore* pGrid, HWND hWnd, UINT nFlags)
{
#ifdef _WIN32
    // The window's own style bit is tested, not IsWindowVisible, which would also report a window
    // as hidden when just its parent is.
    if (hWnd == nullptr || (::GetWindowLong(hWnd, GWL_STYLE) & WS_VISIBLE) == 0)
        return FALSE;
    // Asked before hiding, as the focus may have moved by the time the window is gone. A child of
    // the window holding the focus counts as well.
    const HWND hFocus = ::GetFocus();
    const BOOL bFocus = hFocus != nullptr && (hFocus == hWnd || ::IsChild(hWnd, hFocus));
    // Hiding and SetFocus send focus messages at once, so the flag has to be up before either of
    // them runs.
    GXFlagScope guard(pGrid->m_bIgnoreFocus, TRUE);
    ::HideCaret(hWnd);
    // No SWP_NOSIZE is given, so the window is also shrunk to nothing at the parent's origin.
    if (nFlags & hideMoveAway)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
    ::ShowWindow(hWnd, SW_HIDE);
    if ((nFlags & hideFocusToGrid) && bFocus && pGrid->GetGridHwnd() != nullptr)
        ::SetFocus(pGrid->GetGridHwnd());
    return TRUE;
#else
    (void)pGrid, (void)hWnd, (void)nFlags;
    return FALSE;
#endif
}

void PASCAL GXCellWindow::TakeFocusFromGrid(CGXGridCore* pGrid, HWND hWnd)
{
#ifdef _WIN32
    // The focus is taken only from the grid itself, never from another window the user has moved
    // to.
    if (hWnd == nullptr || ::GetFocus() != pGrid->GetGridHwnd())
        return;
    GXFlagScope guard(pGrid->m_bIgnoreFocus, TRUE);
    ::SetFocus(hWnd);
#else
    (void)pGrid, (void)hWnd;
#endif
}

void PASCAL GXCellWindow::EraseBackground(CGXGridCore* pGrid, HWND hWnd, WPARAM wParam, const CGXStyle* pStyle)
{
#ifdef _WIN32
    const HDC hDC = (HDC)wParam;
    if (hDC == nullptr || hWnd == nullptr)
        return;
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    ::FillRect(hDC, &rc, (HBRUSH)::GetStockObject(WHITE_BRUSH));
    // The white fill stays when there is no style or the grid has no brush for it.
    if (pStyle != nullptr)
        if (CBrush* pBrush = pGrid->LookupBrush(pStyle->GetInteriorBrush()))
            ::FillRect(hDC, &rc, (HBRUSH)pBrush->m_hObject);
#else
    (void)pGrid, (void)hWnd, (void)wParam, (void)pStyle;
#endif
}

BOOL PASCAL GXCellWindow::SwitchActive(CGXControl* pControl, BOOL& bFlag, BOOL bActive, HWND hWnd)
{
    const BOOL bWas = bFlag;
    const BOOL bWnd = hWnd != nullptr;
    // Switching on fetches the cell's style anew, with the flag already set, so that code asking
    // for the state meanwhile finds the control active.
    if (!bWas && bActive && bWnd) {
        bFlag = TRUE;
        pControl->FreeStyle();
        pControl->NeedStyle();
    } else {
        // Without a window the control cannot be active, whatever was asked for.
        bFlag = bActive && bWnd;
    }
    // TRUE is returned only for a real change on a control attached to a cell; otherwise there is
    // nothing to hide or repaint.
    if (!bWnd || bWas == bFlag || !pControl->IsInit())
        return FALSE;
    // The window goes first, so that the cell repainted next is not covered by it.
    if (!bFlag)
        pControl->Hide();
    CGXGridCore* pGrid = pControl->Grid();
    const CRect rect = pGrid->CalcRectFromCell(pControl->GetRow(), pControl->GetCol());
    pGrid->InvalidateGridRect(&rect, FALSE);
    return TRUE;
}

CWnd* PASCAL GXCellWindow::CreatedWnd(const CWnd* pWnd)
{
#ifdef _WIN32
    // An MFC object whose window is not created yet, or is already destroyed, counts as no window.
    if (pWnd != nullptr && pWnd->m_hWnd != nullptr)
        return const_cast<CWnd*>(pWnd);
#else
    (void)pWnd;
#endif
    return nullptr;
}

LRESULT PASCAL GXCellWindow::Send(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
#ifdef _WIN32
    if (hWnd != nullptr)
        return ::SendMessage(hWnd, nMessage, wParam, lParam);
#else
    (void)hWnd, (void)nMessage, (void)wParam, (void)lParam;
#endif
    return 0;
}

// ---- starting to edit with the mouse ----

WORD PASCAL GXCellWindow::ActivationOptions(CGXGridCore* pGrid)
{
    // Without a grid or its parameters no option is set, and ClickActivates then answers FALSE.
    return pGrid != nullptr && pGrid->GetParam() != nullptr ? pGrid->GetParam()->m_wActivateCell : 0;
}

BOOL PASCAL GXCellWindow::ClickActivates(WORD wOptions, BOOL bOnText)
{
    return ((wOptions & activateOnTextClick) && bOnText) || (wOptions & activateOnAnyClick) != 0;
}

int PASCAL GXCellWindow::CharAtPoint(CDC* pDC, const CString& sText, const CRect& rectText, UINT nFormat, CPoint pt)
{
#ifdef _WIN32
    if (!rectText.PtInRect(pt) || sText.IsEmpty())
        return -1;
    // The lines as the cell draws them.
    const int nLen = sText.GetLength();
    // Room for one line per character and one more; the same number is passed on as the limit.
    std::vector<int> starts((size_t)nLen + 1), ends((size_t)nLen + 1);
    const int nLines = GXDrawingAndFormattingInstance()->ComputeLineBreaks(pDC, sText, nLen, rectText, nFormat,
                                                                           starts.data(), ends.data(), nLen + 1);
    TEXTMETRIC tm;
    if (nLines <= 0 || !::GetTextMetrics(pDC->m_hDC, &tm) || tm.tmHeight <= 0)
        return -1;
    const int nTop = GXFirstLineTop(rectText, nLines, tm.tmHeight, nFormat);
    // The test against nTop must come first: integer division rounds toward zero, so a point 3
    // pixels above the text would give -3 / 16 = 0 and pass for the first line.
    if (pt.y < nTop || (pt.y - nTop) / tm.tmHeight >= nLines)
        return -1;
    const int nLine = (pt.y - nTop) / tm.tmHeight;
    LPCTSTR pszLine = (LPCTSTR)sText + starts[nLine];
    const int nCount = ends[nLine] - starts[nLine];
    SIZE size = {0, 0};
    ::GetTextExtentPoint32(pDC->m_hDC, pszLine, nCount, &size);
    const int x = GXLineLeft(rectText, size.cx, nFormat);
    if (pt.x < x)
        return -1;
    // Widths are measured from the start of the line, and the first one passing the point wins:
    // with right edges at 7, 14 and 21, a point 10 pixels in hits index 1. The line's start is
    // added to give an index into the whole text; a point beyond the last character gives -1.
    for (int i = 0; i < nCount; i++) {
        SIZE to = {0, 0};
        ::GetTextExtentPoint32(pDC->m_hDC, pszLine, i + 1, &to);
        if (pt.x < x + to.cx)
            return starts[nLine] + i;
    }
    return -1;
#else
    (void)pDC, (void)sText, (void)rectText, (void)nFormat, (void)pt;
    return -1;
#endif
}

BOOL PASCAL GXCellWindow::Activate(CGXControl* pControl)
{
    if (pControl->IsActive())
        return TRUE;
    // The control may refuse editing here, before its state is touched.
    if (!pControl->OnStartEditing())
        return FALSE;
    pControl->SetActive(TRUE);
    // SetActive can leave the control inactive, for example when SwitchActive finds no window, so
    // the outcome is asked for instead of assumed.
    return pControl->IsActive();
}

// ---- find and replace ----

int PASCAL GXCellWindow::FindInWindowText(CGXControl* pControl, const GXFindRecord& record, ROWCOL nRow, ROWCOL nCol,
                                          const CString& sText, int nSelStart, BOOL bFromSelStart, BOOL bSelect)
{
    // A negative start means no selection and searches from the beginning. With a selection at 4,
    // the search starts at 4 when the present hit may count again, and at 5 when the next one is
    // wanted.
    const int nFrom = nSelStart < 0 ? 0 : (bFromSelStart ? nSelStart : nSelStart + 1);
    const int nPos = GXEditRules::Find(sText, nFrom, record.strFind, record.bCase);
    // Only the cell is scrolled into view here; selecting the hit in the window is left to the
    // caller, which gets the position.
    if (nPos >= 0 && bSelect)
        pControl->Grid()->ScrollCellInView(nRow, nCol, GX_UPDATENOW);
    return nPos;
}

BOOL PASCAL GXCellWindow::FindInCell(CGXControl* pControl, const GXFindRecord& record, ROWCOL nRow, ROWCOL nCol,
                                     BOOL bSelect)
{
    CGXGridCore* pGrid = pControl->Grid();
    CString sText;
    if (record.pStyle != nullptr)
        pControl->GetControlText(sText, nRow, nCol, NULL, *record.pStyle);
    else
        sText = GXCellControlText(pGrid, nRow, nCol, pControl);
    // The text is searched before anything moves, so a cell without a hit leaves the current cell
    // and its editor alone.
    if (GXEditRules::Find(sText, 0, record.strFind, record.bCase) < 0)
        return FALSE;
    if (bSelect) {
        pGrid->ScrollCellInView(nRow, nCol, GX_UPDATENOW);
        // The cell being left kept the user (its text refused): the search ends there, its
        // editor untouched.
        if (!pGrid->SetCurrentCell(nRow, nCol, kFoundCellFlags))
            return TRUE;
        // The move may have attached the control already; a second Init is avoided.
        if (!pControl->IsInitFor(nRow, nCol))
            pControl->Init(nRow, nCol);
        pControl->SetActive(TRUE);
        // Only a control that could become active selects the hit in its window.
        if (pControl->IsActive())
            pControl->FindText(&record, nRow, nCol, TRUE, TRUE);
        pControl->Refresh();
    }
    return TRUE;
}

BOOL PASCAL GXCellWindow::ReplaceAllInCell(CGXControl* pControl, const GXFindRecord& record, ROWCOL nRow,
                                           ROWCOL nCol, const CString* pWindowText, int nFrom, CString& sResult)
{
    CGXGridCore* pGrid = pControl->Grid();
    CGXStyle* pCellStyle = pGrid->CreateStyle();
    pGrid->ComposeStyleRowCol(nRow, nCol, pCellStyle);
    // The style in the record takes precedence, both for reading the text and for storing the
    // result.
    const CGXStyle& style = record.pStyle != nullptr ? *record.pStyle : *pCellStyle;
    CString sText;
    // Text given from the window is used in place of the cell's text, so typing not yet stored
    // takes part in the replacement.
    if (pWindowText != nullptr)
        sText = *pWindowText;
    else
        pControl->GetControlText(sText, nRow, nCol, NULL, style);
    // The start position applies to the window's text only, with a negative one taken as 0; a
    // cell's own text is searched from its beginning.
    const int nCount = GXEditRules::ReplaceAll(sText, pWindowText != nullptr ? std::max(0, nFrom) : 0, record.strFind,
                                               record.strReplace, record.bCase, sResult);
    // A cell that refused the text (read-only) counts as not replaced.
    const BOOL bStored = nCount > 0 && pGrid->SetControlTextRowCol(nRow, nCol, sResult, GX_UPDATENOW, &style);
    // The style goes back only after the store, because the reference used there may point to it.
    pGrid->RecycleStyle(pCellStyle);
    return bStored;
}
