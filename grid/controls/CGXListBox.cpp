// The list-box cell: inactive cells drawn as lines with the value inverted, the list window over
// the active one, the keys it keeps and the keys it hands to the grid, storing the selected line.
// Entry points: Init, Draw, Store, ProcessKeys and OnLButtonUp (the grid's side) and OnWndMessage
// (the window's messages). Natively there is no window: the control is never active and draws
// nothing.
#include "CGXListBox.h"

#include <algorithm>
#include <vector>

#include "CGXDrawingAndFormatting.h"
#include "CGXGridCore.h"
#include "CGXGridParam.h"
#include "CGXListBoxWnd.h"
#include "CGXStatic.h"
#include "CGXStyle.h"
#include "GXChoiceList.h"
#include "GXCellWindow.h"
#include "GXControlScope.h"
#include "GXDrawHelpers.h"
#include "GXVirtualKeys.h"

GX_IMPLEMENT_CONTROL(CGXListBox, CGXControl)

namespace {

const UINT kLbnSelChange = 1;
const UINT kLbSelectString = 0x018C;

} // namespace

CGXListBox::CGXListBox(CGXGridCore* pGrid, UINT nID) : CGXControl(pGrid), m_nID(nID)
{
#ifdef _WIN32
    m_rgbHighlight = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
#endif
}

CGXListBox::~CGXListBox()
{
#ifdef _WIN32
    if (m_pWnd != nullptr) {
        if (m_pWnd->m_hWnd != nullptr && ::IsWindow(m_pWnd->m_hWnd))
            m_pWnd->DestroyWindow();
        delete m_pWnd;
    }
#endif
}

// ---- pure rules ----

int PASCAL CGXListBox::FirstDrawnLine(int nSelected, int nCellHeight, int nLineHeight)
{
    if (nSelected < 0 || nLineHeight <= 0)
        return 0;
    const int nFit = std::max(1, nCellHeight / nLineHeight);
    return std::max(0, nSelected + 1 - nFit);
}

BOOL PASCAL CGXListBox::KeyGoesToGrid(UINT nChar, BOOL bCtrl)
{
    if (bCtrl)
        return TRUE;
    switch (nChar) {
    case kVkTab:
    case kVkReturn:
    case kVkEscape:
    case kVkLeft:
    case kVkRight:
    case kVkDelete:
        return TRUE;
    default:
        return nChar >= kVkF1 && nChar <= kVkF24;
    }
}

// ---- the window, through a few helpers (natively none exists) ----

HWND CGXListBox::GetListHwnd() const
{
#ifdef _WIN32
    return m_pWnd != nullptr ? m_pWnd->m_hWnd : nullptr;
#else
    return nullptr;
#endif
}

GX_IMPLEMENT_CELL_WINDOW(CGXListBox, CGXListBoxWnd, m_pWnd)

LRESULT CGXListBox::SendList(UINT nMessage, WPARAM wParam, LPARAM lParam) const
{
    return GXCellWindow::Send(GetListHwnd(), nMessage, wParam, lParam);
}

BOOL CGXListBox::IsWndVisible() const
{
#ifdef _WIN32
    HWND hWnd = GetListHwnd();
    return hWnd != nullptr && (::GetWindowLong(hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
#else
    return FALSE;
#endif
}

CString CGXListBox::SelectedText() const
{
    CString s;
#ifdef _WIN32
    const int nSel = (int)SendList(LB_GETCURSEL);
    if (nSel < 0)
        return s;
    const int nLen = (int)SendList(LB_GETTEXTLEN, (WPARAM)nSel);
    if (nLen > 0) {
        std::vector<char> buf((size_t)nLen + 1, 0);
        const int nGot = (int)SendList(LB_GETTEXT, (WPARAM)nSel, (LPARAM)buf.data());
        if (nGot > 0)
            s = CString(buf.data(), std::min(nGot, nLen));
    }
#endif
    return s;
}

// ---- state ----

void CGXListBox::SetActive(BOOL bActive)
{
    GXCellWindow::SwitchActive(this, m_bActive, bActive, GetListHwnd());
}

BOOL CGXListBox::IsActive() { return m_bActive; }

void CGXListBox::SetModify(BOOL bModified) { m_bModified = bModified; }

BOOL CGXListBox::GetModify() { return m_bModified; }

void CGXListBox::Init(ROWCOL nRow, ROWCOL nCol)
{
    CGXControl::Init(nRow, nCol);
    if (GetListHwnd() == nullptr)
        CreateControl();
    NeedStyle();
    SetActive(FALSE);
    FillList();
    SetModify(FALSE);
}

BOOL CGXListBox::Store()
{
    if (!m_bInit)
        return TRUE;
    if (!CanChangeCell()) {
        // A read-only cell keeps nothing the user did.
        Init(m_nRow, m_nCol);
        SetModify(FALSE);
        Refresh();
    }
    const CString sText = SelectedText();
    SetActive(FALSE);
    if (!m_bModified)
        return TRUE;
    FreeStyle();
    const BOOL bStored =
        m_pGrid->StoredOrUnchanged([&] { return m_pGrid->SetValueRange(CGXRange(m_nRow, m_nCol), sText, GX_INVALIDATE); });
    if (bStored)
        SetModify(FALSE);
    return bStored;
}

// ---- geometry ----

CRect CGXListBox::GetCellRect(ROWCOL nRow, ROWCOL nCol, LPRECT rectItem, const CGXStyle* pStyle)
{
    CRect rect = CGXControl::GetCellRect(nRow, nCol, rectItem, pStyle);
    const int m = CGXStatic::TextMargin();
    rect.left += m;
    rect.right -= m / 2;
    return rect;
}

CSize CGXListBox::AddBorders(CSize size, const CGXStyle& style)
{
    const int m = CGXStatic::TextMargin();
    return m_pGrid->AddBorders(CSize(size.cx + m / 2 + m, size.cy), style);
}

CSize CGXListBox::CalcSize(CDC* pDC, ROWCOL, ROWCOL, const CGXStyle& style, const CGXStyle* pStandardStyle, BOOL)
{
    int nWidest = 0, nHeight = 0;
#ifdef _WIN32
    if (pDC != nullptr && pDC->m_hDC != nullptr) {
        CFont* pOld = LoadFont(pDC, style, pStandardStyle);
        for (const CString& sLine : GXChoiceListLines(style.GetChoiceList())) {
            SIZE size = {0, 0};
            // An empty line is as high as any other.
            const CString sMeasured = sLine.IsEmpty() ? CString(" ") : sLine;
            ::GetTextExtentPoint32(pDC->m_hDC, sMeasured, sMeasured.GetLength(), &size);
            nWidest = std::max(nWidest, sLine.IsEmpty() ? 0 : (int)size.cx);
            nHeight += size.cy;
        }
        if (pOld != nullptr)
            pDC->SelectObject(pOld);
    }
#else
    (void)pDC;
    (void)pStandardStyle;
#endif
    return AddBorders(CSize(nWidest + 4, nHeight + 4), style);
}

// ---- values ----

void CGXListBox::GetCurrentText(CString& strResult)
{
    // Until the user picks a line, the cell's value stands, whether or not it is one of the lines.
    if (m_bActive && m_bModified)
        strResult = SelectedText();
    else
        CGXControl::GetCurrentText(strResult);
}

BOOL CGXListBox::SetCurrentText(const CString& str)
{
    if (!m_bInit)
        return FALSE;
    if (!m_bActive)
        SetActive(TRUE);
    if (ValidateString(str)) {
        SendList(kLbSelectString, (WPARAM)-1, (LPARAM)(LPCTSTR)str);
        SetModify(TRUE);
        OnModifyCell();
    }
    return TRUE;
}

// ---- the grid's keys and mouse ----

BOOL CGXListBox::ActivateFromGrid()
{
    if (GetListHwnd() == nullptr || !m_bInit)
        return FALSE;
    return GXCellWindow::Activate(this);
}

BOOL CGXListBox::ProcessKeys(CWnd* pSender, UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!m_bInit || nMessage != kWmKeyDown)
        return FALSE;
    NeedStyle();
    const BOOL bModifierOnly = nChar == kVkShift || nChar == kVkControl || nChar == kVkMenu;
    if (bModifierOnly || KeyGoesToGrid(nChar, GXKeyHeld(kVkControl)) || !ActivateFromGrid())
        return FALSE;
    CGXControl::ProcessKeys(pSender, nMessage, nChar, nRepCnt, nFlags);
    // The window lies over the cell first: a page key pages by the list's height, which a window
    // not yet placed does not have.
    if (!m_pGrid->ScrollCellInView(m_nRow, m_nCol, GX_UPDATENOW))
        Refresh();
    m_pGrid->UpdateGridWindow();
    // The key that activated the cell moves the selection as it would in the window.
    SendList(kWmKeyDown, (WPARAM)nChar, (LPARAM)((nRepCnt & 0xFFFF) | ((nFlags & 0xFFFF) << 16)));
    return TRUE;
}

BOOL CGXListBox::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const HWND hList = GetListHwnd();
    if (hList == nullptr || (HIWORD(wParam) != kLbnSelChange) || (HWND)lParam != hList || !m_bInit)
        return FALSE;
    if (!CanChangeCell()) {
        // The selection goes back to the cell's value.
        FillList();
        return TRUE;
    }
    SetModify(TRUE);
    OnModifyCell();
    return TRUE;
}

// ---- the rest of the control: the window's side (Windows tree) ----

#ifdef _WIN32

BOOL CGXListBox::CreateControl()
{
    CWnd* pParent = m_pGrid->GetGridWnd();
    if (pParent == nullptr || pParent->m_hWnd == nullptr)
        return FALSE;
    if (m_pWnd == nullptr)
        m_pWnd = new CGXListBoxWnd(this);
    const DWORD dwStyle = WS_CHILD | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY;
    // The grid's list class is registered when the engine starts; without it the system class serves.
    return m_pWnd->CreateEx(0, "GXLISTBOX", "", dwStyle, CRect(0, 0, 0, 0), pParent, m_nID) ||
           m_pWnd->CreateEx(0, "LISTBOX", "", dwStyle, CRect(0, 0, 0, 0), pParent, m_nID);
}

void CGXListBox::FillList()
{
    if (GetListHwnd() == nullptr || !m_bInit)
        return;
    const CGXStyle& style = Style();
    SendList(LB_RESETCONTENT);
    for (const CString& sLine : GXChoiceListLines(style.GetChoiceList()))
        SendList(LB_ADDSTRING, 0, (LPARAM)(LPCTSTR)sLine);
    CString sText;
    GetControlText(sText, m_nRow, m_nCol, NULL, style);
    if (sText.IsEmpty())
        return;
    // The line equal to the value (letter case too: lines may differ only in case) wins over one
    // that only begins with it.
    CString sLine;
    const int nExact = GXFindInChoiceList(sText, -1, style.GetChoiceList(), FALSE, sLine, TRUE);
    if (nExact >= 0)
        SendList(LB_SETCURSEL, (WPARAM)nExact);
    else
        SendList(LB_SELECTSTRING, (WPARAM)-1, (LPARAM)(LPCTSTR)sText);
}

void CGXListBox::Hide()
{
    // The keyboard stays with the grid.
    GXCellWindow::Hide(m_pGrid, GetListHwnd(), GXCellWindow::hideMoveAway | GXCellWindow::hideFocusToGrid);
}

void CGXListBox::Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
                      const CGXStyle* pStandardStyle)
{
    const COLORREF rgbInterior = GXCellWindow::BackgroundColor(m_pGrid, style);

    if (IsInitFor(nRow, nCol) && m_bActive && !m_pGrid->IsPrinting() && GetListHwnd() != nullptr) {
        Hide();
        // The list measures its lines in the font it holds when it is filled.
        m_window.SetCellFont(GetListHwnd(), m_pGrid, style);
        DrawBackground(pDC, rect, style, TRUE);
        // The window lies in the grid window's client coordinates, whatever the DC's are.
        CRect rectClientCell = m_pGrid->CalcRectFromCell(nRow, nCol);
        CRect r = GetCellRect(nRow, nCol, &rectClientCell, &style);
        if (style.GetHorizontalAlignment() == DT_RIGHT)
            r.right += 1;
        m_rgbBackground = rgbInterior;
        // What the user picked stays; an untouched list shows the cell's value again.
        if (!m_bModified)
            FillList();
        m_pWnd->MoveWindow(r, FALSE);
        m_pWnd->ShowWindow(SW_SHOW);
        m_pWnd->Invalidate();
        m_pWnd->UpdateWindow();
        GXCellWindow::TakeFocusFromGrid(m_pGrid, GetListHwnd());
        CGXControl::Draw(pDC, rect, nRow, nCol, style, pStandardStyle);
        AddRectToGridList(r);
        return;
    }

    if (pDC == nullptr || pDC->m_hDC == nullptr || rect.Width() < 2 || rect.Height() < 2)
        return;
    HDC hDC = pDC->m_hDC;
    CFont* pOldFont = LoadFont(pDC, style, pStandardStyle);
    const COLORREF rgbText = GXCellWindow::TextColor(m_pGrid, style);
    DrawBackground(pDC, rect, style);
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    const COLORREF rgbOldBk = ::SetBkColor(hDC, rgbInterior);
    const COLORREF rgbOldText = ::SetTextColor(hDC, rgbText);

    const DWORD dtHorz = style.GetHorizontalAlignment();
    const DWORD dtVert = style.GetVerticalAlignment();
    const UINT nFormat = DT_SINGLELINE | DT_NOPREFIX | (UINT)(dtHorz & (DT_CENTER | DT_RIGHT)) |
                         (UINT)(dtVert & (DT_VCENTER | DT_BOTTOM));
    TEXTMETRIC tm = {};
    ::GetTextMetrics(hDC, &tm);
    const int lh = std::max(1, (int)(tm.tmHeight + tm.tmExternalLeading));
    const CRect rectText = GetCellRect(nRow, nCol, &rect, &style);

    const std::vector<CString> lines = GXChoiceListLines(style.GetChoiceList());
    const CString& sValue = style.GetValue();
    int nSelected = -1;
    for (int i = 0; i < (int)lines.size() && nSelected < 0; i++)
        if (lines[i] == sValue)
            nSelected = i;
    const int nFirst = FirstDrawnLine(nSelected, rect.bottom - rectText.top, lh);
    CRect rectLine(rectText.left + 2, rectText.top, rectText.right, rectText.top + lh);
    for (int i = nFirst; i < (int)lines.size(); i++) {
        // The first line is drawn even in a cell lower than a line; the others only where they fit.
        if (i > nFirst && rectLine.bottom > rect.bottom)
            break;
        GXDrawingAndFormattingInstance()->DrawFormattedText(pDC, lines[i], lines[i].GetLength(), rectLine, nFormat);
        if (lines[i] == sValue)
            GXInvertRectClipped(pDC, rectLine, rect);
        rectLine.OffsetRect(0, lh);
    }

    ::SetTextColor(hDC, rgbOldText);
    ::SetBkColor(hDC, rgbOldBk);
    ::SetBkMode(hDC, nOldMode);
    CGXControl::Draw(pDC, rect, nRow, nCol, style, pStandardStyle);
    if (pOldFont != nullptr)
        pDC->SelectObject(pOldFont);
}

BOOL CGXListBox::OnLButtonUp(UINT nFlags, CPoint pt)
{
    // Any click option activates: the click itself picks the line.
    if ((nFlags & MK_RBUTTON) || !GXCellWindow::ClickActivates(GXCellWindow::ActivationOptions(m_pGrid), TRUE))
        return TRUE;
    if (!m_bActive && ActivateFromGrid()) {
        Refresh();
        // The window must lie over the cell before the click is replayed in it.
        m_pGrid->UpdateGridWindow();
        const CRect rectText = GetCellRect(m_nRow, m_nCol, NULL, &Style());
        const LPARAM lPoint = MAKELPARAM(pt.x - rectText.left, pt.y - rectText.top);
        ::PostMessage(GetListHwnd(), WM_LBUTTONDOWN, (WPARAM)(nFlags | MK_LBUTTON), lPoint);
        ::PostMessage(GetListHwnd(), WM_LBUTTONUP, (WPARAM)(nFlags & ~MK_LBUTTON), lPoint);
    }
    CGXControl::OnLButtonUp(nFlags, pt);
    return TRUE;
}

BOOL CGXListBox::OnLButtonDblClk(UINT nFlags, CPoint pt)
{
    if (!m_bActive && GXCellWindow::DoubleClickActivates(GXCellWindow::ActivationOptions(m_pGrid)) &&
        ActivateFromGrid()) {
        Refresh();
        return TRUE;
    }
    return CGXControl::OnLButtonDblClk(nFlags, pt);
}

// ---- the window's messages ----

BOOL CGXListBox::OnWndMessage(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    switch (nMessage) {
    case WM_GETDLGCODE:
        lResult = m_pWnd->CallDefault(nMessage, wParam, lParam) | DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS;
        return TRUE;
    case WM_KEYDOWN:
        lResult = 0;
        if (m_bInit)
            m_pGrid->ScrollCellInView(m_nRow, m_nCol, GX_UPDATENOW);
        if (KeyGoesToGrid((UINT)wParam, GXKeyHeld(VK_CONTROL))) {
            m_pGrid->ProcessKeys(m_pWnd, nMessage, (UINT)wParam, LOWORD(lParam), HIWORD(lParam));
            return TRUE;
        }
        return FALSE;
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        // The grid sees these first; the list only what the grid leaves.
        lResult = 0;
        if (!m_pGrid->ProcessKeys(m_pWnd, nMessage, (UINT)wParam, LOWORD(lParam), HIWORD(lParam)))
            lResult = m_pWnd->CallDefault(nMessage, wParam, lParam);
        return TRUE;
    case WM_ERASEBKGND:
        GXCellWindow::EraseBackground(m_pGrid, m_pWnd->m_hWnd, wParam, m_pStyle);
        lResult = TRUE;
        return TRUE;
    case WM_KILLFOCUS:
        lResult = m_pWnd->CallDefault(nMessage, wParam, lParam);
        NotifyGridKillFocus(CWnd::FromHandle((HWND)wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

#else // natively there is no window: nothing is created, filled, moved or shown

BOOL CGXListBox::CreateControl() { return FALSE; }
void CGXListBox::FillList() {}
void CGXListBox::Hide() {}
void CGXListBox::Draw(CDC*, CRect, ROWCOL, ROWCOL, const CGXStyle&, const CGXStyle*) {}
BOOL CGXListBox::OnLButtonUp(UINT nFlags, CPoint pt) { return CGXControl::OnLButtonUp(nFlags, pt) || TRUE; }
BOOL CGXListBox::OnLButtonDblClk(UINT nFlags, CPoint pt) { return CGXControl::OnLButtonDblClk(nFlags, pt); }
BOOL CGXListBox::OnWndMessage(UINT, WPARAM, LPARAM, LRESULT&) { return FALSE; }

#endif
