// The tab beam: tabs, scroll buttons, clicks and their messages to the owner, double-buffered
// painting. Geometry comes from GXTabLayout. On a double-byte system the tabs use the GUI font.
#include "CGXTabBeam.h"

#ifdef _WIN32
#include <algorithm>
#include "GXAutoCreateWndProc.h"

IMPLEMENT_DYNCREATE(CGXTabBeam, CWnd)

namespace {
const char kBeamClass[] = "CGXTabBeam";

// Window procedure of the registered class. It lets a window made by class name alone get a
// CGXTabBeam object, which the callback then marks as made that way.
LRESULT CALLBACK GXTabBeamProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return GXAutoCreateWndProc<CGXTabBeam>(hWnd, nMsg, wParam, lParam,
                                           [](CGXTabBeam* pBeam) { pBeam->m_bAutoCreated = TRUE; });
}

// Takes a width and a height, not a right and bottom edge. The opaque rectangle of an empty
// ExtTextOut is filled with the background colour, so no brush has to be created; the old
// background colour is put back for later text output.
void FillRect(HDC hDC, int x, int y, int cx, int cy, COLORREF rgb)
{
    const COLORREF old = ::SetBkColor(hDC, rgb);
    RECT r = {x, y, x + cx, y + cy};
    ::ExtTextOut(hDC, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
    ::SetBkColor(hDC, old);
}

// A scoped SelectObject.
class Selected {
public:
    Selected(HDC hDC, HGDIOBJ hObject) : m_hDC(hDC), m_hOld(::SelectObject(hDC, hObject)) {}
    // Puts the old object back. The scope must therefore end before the DC is released or the
    // selected object deleted, which is why callers open a block of their own around it.
    ~Selected() { ::SelectObject(m_hDC, m_hOld); }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC m_hDC;
    HGDIOBJ m_hOld;
};
} // namespace

CGXTabBeam::CGXTabBeam()
{
    // The beam is as high as a horizontal scroll bar and its buttons are square: a height of 17
    // gives buttons 17 wide and an area of 34 for two of them.
    m_nHeight = ::GetSystemMetrics(SM_CYHSCROLL);
    m_nButtonWidth = m_nHeight;
    m_nButtonsArea = 2 * m_nHeight;
    m_hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    CreateColors();
}

CGXTabBeam::~CGXTabBeam()
{
    // The address leaves the set of auto-created objects, so that no entry outlives the object.
    // The tab records are owned by m_Tabs as raw pointers and must be deleted one by one, since
    // RemoveAll only drops the pointers.
    GXAutoCreatedObjects<CGXTabBeam>().erase(this);
    for (int i = 0; i < m_Tabs.GetSize(); i++)
        delete static_cast<CGXTabInfo*>(m_Tabs[i]);
    m_Tabs.RemoveAll();
}

// Only a beam found in the auto-created set deletes itself; any other belongs to the code that
// made it. The erase also takes the entry out, so the destructor's own erase then finds nothing.
void CGXTabBeam::PostNcDestroy()
{
    if (GXAutoCreatedObjects<CGXTabBeam>().erase(this))
        delete this;
}

LPCTSTR CGXTabBeam::RegisterWindowClass(HINSTANCE hInstance)
{
    return GXRegisterAutoCreateClass(hInstance, kBeamClass, GXTabBeamProc);
}

void CGXTabBeam::UnregisterWindowClass(HINSTANCE hInstance) { ::UnregisterClass(kBeamClass, hInstance); }

BOOL CGXTabBeam::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    RegisterWindowClass(AfxGetInstanceHandle());
    if (!CWnd::Create(kBeamClass, "", dwStyle | WS_CHILD, rect, pParentWnd, nID))
        return FALSE;
    CreateFonts();
    // The height in rect is ignored: the window keeps the position and width it was given but gets
    // the beam's own height.
    SetWindowPos(nullptr, 0, 0, rect.right - rect.left, m_nHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CreateColors();
    return TRUE;
}

void CGXTabBeam::MakeBeamFont(LOGFONT& lf, int nHeight, int nWeight, BOOL bDoubleByte)
{
    ZeroMemory(&lf, sizeof lf);
    HGDIOBJ hStock = bDoubleByte ? ::GetStockObject(DEFAULT_GUI_FONT) : nullptr;
    if (bDoubleByte && hStock == nullptr)
        hStock = ::GetStockObject(SYSTEM_FONT);
    // A stock font counts only when GetObject fills the whole LOGFONT. On any other result, and on
    // a system that is not double-byte, the structure is cleared again and set up for Arial.
    if (hStock == nullptr || ::GetObject(hStock, sizeof lf, &lf) != (int)sizeof lf) {
        ZeroMemory(&lf, sizeof lf);
        lf.lfCharSet = ANSI_CHARSET;
        lf.lfClipPrecision = 18;
        lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        lstrcpyn(lf.lfFaceName, "Arial", LF_FACESIZE);
    }
    // Set after either path, so the stock font lends only its face and character set here, not its
    // size. A positive height asks for the cell height: a beam 17 high passes 15, and the text
    // line fits inside it.
    lf.lfHeight = nHeight;
    lf.lfWidth = 0;
    lf.lfWeight = nWeight;
}

void CGXTabBeam::CreateFonts()
{
    const BOOL bDoubleByte = ::GetSystemMetrics(SM_DBCSENABLED) != 0;
    LOGFONT lf;
    MakeBeamFont(lf, m_nHeight - 2, FW_NORMAL, bDoubleByte);
    // The old font must go before the new one is created, because an MFC GDI object may hold only
    // one handle at a time. This also lets the method run again when the height changes.
    m_fontNormal.DeleteObject();
    m_fontNormal.CreateFontIndirect(&lf);
    MakeBeamFont(lf, m_nHeight - 2, FW_BOLD, bDoubleByte);
    m_fontBold.DeleteObject();
    m_fontBold.CreateFontIndirect(&lf);
}

// Reads the system colours again and rebuilds the shared brushes and the pen. Tabs without an
// own-brush flag are drawn with these shared brushes and follow a colour change; the brushes
// stored in each tab record are not touched here.
void CGXTabBeam::CreateColors()
{
    m_rgbCurrentText = ::GetSysColor(COLOR_WINDOWTEXT);
    m_rgbText = ::GetSysColor(COLOR_WINDOWTEXT);
    m_rgbNormal = ::GetSysColor(COLOR_BTNFACE);
    m_rgbSelected = ::GetSysColor(COLOR_WINDOW);
    m_rgbBeam = ::GetSysColor(COLOR_SCROLLBAR);
    m_brNormal.DeleteObject();
    m_brNormal.CreateSolidBrush(m_rgbNormal);
    m_brSelected.DeleteObject();
    m_brSelected.CreateSolidBrush(m_rgbSelected);
    m_brFrame.DeleteObject();
    m_brFrame.CreateSolidBrush(RGB(0, 0, 0));
    m_penShadow.DeleteObject();
    m_penShadow.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
}

// The window that gets the beam's messages: the owner that was set, or else the parent window.
HWND CGXTabBeam::OwnerHwnd() const { return m_hOwner ? m_hOwner : ::GetParent(m_hWnd); }

// Builds a fresh snapshot of the layout values on each call, with one width per tab. A snapshot
// does not follow later changes, so it has to be taken again after the first tab, a width or the
// window size changes. Before the window exists the client width is 0.
GXTabLayout::Beam CGXTabBeam::Geometry() const
{
    GXTabLayout::Beam b;
    for (int i = 0; i < m_nTabs; i++)
        b.widths.push_back(static_cast<CGXTabInfo*>(m_Tabs[i])->nWidth);
    b.nFirst = m_nFirstTab;
    b.nSlant = m_nSlant;
    b.nButtonWidth = m_nButtonWidth;
    b.nButtons = m_nButtons;
    b.bShowButtons = m_bShowButtons != FALSE;
    b.nHeight = m_nHeight;
    CRect rect(0, 0, 0, 0);
    if (m_hWnd)
        ::GetClientRect(m_hWnd, &rect);
    b.nClientWidth = rect.Width();
    return b;
}

int CGXTabBeam::GetTabOffset(int nTab) { return GXTabLayout::TabOffset(Geometry(), nTab); }

int CGXTabBeam::TabFromX(int x) { return GXTabLayout::TabFromX(Geometry(), x); }

int CGXTabBeam::GetLastVisibleTab() { return GXTabLayout::LastVisibleTab(Geometry()); }

// A negative nExpected accepts whichever button is hit. Otherwise only that one button counts and
// a hit on another gives btnNone, which keeps a held button from passing its press to its
// neighbour.
int CGXTabBeam::ButtonFromPoint(int x, int y, int nExpected)
{
    const int nButton = GXTabLayout::ButtonFromPoint(Geometry(), x, y);
    return nExpected < 0 || nButton == nExpected ? nButton : GXTabLayout::btnNone;
}

// ---- tabs ----

void CGXTabBeam::InsertTab(BOOL bAfterCurrent, LPCTSTR pszLabel, CWnd* pSheet, BOOL bDeleteSheet, int nWidth,
                           LPARAM lParam)
{
    CGXTabInfo* pTab = new CGXTabInfo;
    pTab->sLabel = pszLabel ? pszLabel : "";
    pTab->pExtra = pSheet;
    pTab->bDeleteExtra = bDeleteSheet;
    pTab->lParam = lParam;
    pTab->rgbNormal = m_rgbNormal;
    pTab->rgbSelected = m_rgbSelected;
    pTab->brNormal.CreateSolidBrush(m_rgbNormal);
    pTab->brSelected.CreateSolidBrush(m_rgbSelected);
    pTab->nFlags = 0;
    // With three tabs and tab 0 current, the new tab goes to 1 when bAfterCurrent is set and to 3
    // otherwise. It always lands behind the current tab, so m_nCurrent needs no shift.
    int nAt = m_nTabs;
    if (bAfterCurrent && m_nCurrent >= 0)
        nAt = m_nCurrent + 1;
    m_Tabs.InsertAt(nAt, pTab);
    m_nTabs++;
    // A negative width asks for the label to be measured. The tab must already be in the array and
    // counted, since AdjustTabSize ignores an index outside 0..m_nTabs - 1.
    if (nWidth < 0)
        AdjustTabSize(nAt);
    else
        pTab->nWidth = nWidth;
    if (m_hWnd)
        Invalidate(FALSE);
    // The first tab of an empty beam becomes current without any message to the owner.
    if (m_nCurrent < 0) {
        m_nCurrent = nAt;
        ScrollToTab(nAt);
    }
}

void CGXTabBeam::DeleteTab(int nTab)
{
    if (nTab < 0 || nTab >= m_nTabs)
        return;
    const BOOL bCurrent = nTab == m_nCurrent;
    // When the current tab goes, tab 0 takes over and the beam scrolls back to the start. When an
    // earlier tab goes, the current one keeps its place under a lower index: current 3 becomes 2
    // after tab 1 is deleted.
    if (bCurrent) {
        m_nCurrent = 0;
        m_nFirstTab = 0;
    } else if (nTab < m_nCurrent) {
        m_nCurrent--;
    }
    delete static_cast<CGXTabInfo*>(m_Tabs[nTab]);
    m_Tabs.RemoveAt(nTab);
    m_nTabs--;
    if (m_nTabs == 0)
        m_nCurrent = -1;
    // Keeps the first shown tab within the array: with four tabs scrolled to index 3, deleting one
    // leaves three and the first becomes 2. An empty beam gets 0.
    if (m_nFirstTab >= m_nTabs)
        m_nFirstTab = std::max(m_nTabs - 1, 0);
    if (m_hWnd)
        Invalidate(FALSE);
    // The owner shows the sheet of the tab that is current now (none: -1), as after a click.
    if (bCurrent && OwnerHwnd() != nullptr)
        ::SendMessage(OwnerHwnd(), WM_GX_TABACTIVATE, (WPARAM)m_nCurrent, 0);
}

// Measures the label in the bold font, the one the current tab is drawn with, so a tab keeps its
// width when it becomes current. A text 40 wide with a slant of 6 gives a width of 46.
void CGXTabBeam::AdjustTabSize(int nTab)
{
    if (nTab < 0 || nTab >= m_nTabs)
        return;
    CGXTabInfo& tab = GetTab(nTab);
    // Without a window this is the screen's DC, so tabs can be measured before Create; the fonts
    // are then made here on first need.
    HDC hDC = ::GetDC(m_hWnd);
    if (m_fontBold.GetSafeHandle() == nullptr)
        CreateFonts();
    {
        Selected font(hDC, m_fontBold.GetSafeHandle());
        SIZE size = {0, 0};
        ::GetTextExtentPoint32(hDC, tab.sLabel, tab.sLabel.GetLength(), &size);
        tab.nWidth = m_nSlant + size.cx;
    }
    ::ReleaseDC(m_hWnd, hDC);
    if (m_hWnd)
        Invalidate(FALSE);
}

int CGXTabBeam::FindTab(const CWnd* pSheet)
{
    for (int i = 0; i < m_nTabs; i++)
        if (GetTab(i).pExtra == pSheet)
            return i;
    return -1;
}

// Switches from code: unlike a click it neither asks nor tells the owner, and it leaves the bSel
// marks of the tabs alone.
void CGXTabBeam::SetCurSel(int nTab)
{
    if (nTab < 0 || nTab >= m_nTabs || nTab == m_nCurrent)
        return;
    m_nCurrent = nTab;
    ScrollToTab(nTab);
    if (m_hWnd)
        Invalidate(FALSE);
}

void CGXTabBeam::ScrollToTab(int nTab)
{
    const int nFirst = GXTabLayout::FirstToShow(Geometry(), nTab);
    if (nFirst != m_nFirstTab) {
        m_nFirstTab = nFirst;
        if (m_hWnd)
            Invalidate(FALSE);
    }
}

// The label edit is cancelled before anything moves, as the in-place editor would otherwise stay
// where its tab no longer is. The message goes out even when the beam turns out to be at its end.
void CGXTabBeam::ScrollTabs(int nCode)
{
    ::SendMessage(OwnerHwnd(), WM_GX_TABCANCELEDIT, 0, 0);
    const int nFirst = GXTabLayout::ScrollTarget(Geometry(), nCode);
    if (nFirst == m_nFirstTab)
        return;
    m_nFirstTab = nFirst;
    // The buttons' grey state changes with the tabs: the whole strip is redrawn.
    Invalidate(FALSE);
}

// ---- mouse ----

void CGXTabBeam::SelectTabAt(int x, int y)
{
    (void)y;
    const int nTab = GXTabLayout::TabForClick(Geometry(), x);
    if (nTab < 0)
        return;
    // The owner may refuse with a nonzero answer, so it is asked before any state changes.
    if (::SendMessage(OwnerHwnd(), WM_GX_TABCANSWITCH, (WPARAM)nTab, 0) != 0)
        return;
    const BOOL bChanged = nTab != m_nCurrent;
    m_nCurrent = nTab;
    // A click on a tab that is already marked keeps the whole selection; a click outside it clears
    // every mark. The clicked tab needs no mark of its own, because the current tab is painted as
    // selected anyway.
    if (!GetTab(nTab).bSel)
        for (int i = 0; i < m_nTabs; i++)
            GetTab(i).bSel = FALSE;
    ScrollToTab(nTab);
    // The new tab is painted at once, ahead of the posted activation, so the beam does not wait
    // for the owner to show the sheet. The activation is posted even when the tab was current
    // already.
    if (bChanged) {
        Invalidate(FALSE);
        UpdateWindow();
    }
    ::PostMessage(OwnerHwnd(), WM_GX_TABACTIVATE, (WPARAM)nTab, 0);
}

LRESULT CGXTabBeam::OnMsgLButtonDown(WPARAM wParam, LPARAM lParam)
{
    // The coordinates are signed: during capture the mouse can be left of or above the window.
    const int x = (short)LOWORD(lParam), y = (short)HIWORD(lParam);
    const int nButton = ButtonFromPoint(x, y, -1);
    if (nButton != GXTabLayout::btnNone) {
        m_nPressedButton = nButton;
        m_bPressed = TRUE;
        m_bTracking = TRUE;
        // A click scrolls at once; holding the button repeats it.
        ScrollTabs(nButton);
        Invalidate(FALSE);
        UpdateWindow();
        // Runs a message loop of its own and returns when the button is released or the capture is
        // lost. m_bTracking must be set before, since the loop runs only while it is.
        TrackButton(WM_LBUTTONUP);
    } else if ((wParam & (MK_CONTROL | MK_SHIFT)) == 0) {
        SelectTabAt(x, y);
    } else {
        const int nTab = GXTabLayout::TabForClick(Geometry(), x);
        // Shift marks all tabs between the current and the clicked one: with tab 2 current, a
        // click on 5 marks 3, 4 and 5. Otherwise the clicked tab's mark is toggled. Neither
        // changes the current tab or tells the owner.
        if (nTab >= 0 && (wParam & MK_SHIFT) != 0 && m_nCurrent >= 0) {
            for (int i = std::min(nTab, m_nCurrent); i <= std::max(nTab, m_nCurrent); i++)
                if (i != m_nCurrent)
                    GetTab(i).bSel = TRUE;
        } else if (nTab >= 0) {
            GetTab(nTab).bSel = !GetTab(nTab).bSel;
        }
        Invalidate(FALSE);
    }
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    return 0;
}

LRESULT CGXTabBeam::OnMsgLButtonDblClk(WPARAM wParam, LPARAM lParam)
{
    const int x = (short)LOWORD(lParam);
    // Only the current tab's label is edited: a double click on another tab (whose first click
    // was refused by the shown sheet) is a click, not an edit of the tab beside it.
    if (ButtonFromPoint(x, (short)HIWORD(lParam), -1) == GXTabLayout::btnNone &&
        GXTabLayout::TabForClick(Geometry(), x) == m_nCurrent && m_nCurrent >= m_nFirstTab) {
        ::PostMessage(OwnerHwnd(), WM_GX_TABEDITLABEL, (WPARAM)m_nCurrent, 0);
        return 0;
    }
    // A quick second press on a scroll button arrives as a double click and must scroll like a
    // first one.
    return OnMsgLButtonDown(wParam, lParam);
}

LRESULT CGXTabBeam::OnMsgMouseMove(WPARAM, LPARAM lParam)
{
    ::SetCursor(m_hCursor);
    if (!m_bTracking)
        return 0;
    // The test for >= 0 is needed because a negative expected button makes ButtonFromPoint accept
    // any. Off the button the press is lifted but tracking goes on, so moving back presses it
    // again.
    const BOOL bOver = ButtonFromPoint((short)LOWORD(lParam), (short)HIWORD(lParam), m_nPressedButton) ==
                       m_nPressedButton && m_nPressedButton >= 0;
    if (bOver != m_bPressed) {
        m_bPressed = bOver;
        Invalidate(FALSE);
        UpdateWindow();
    }
    return 0;
}

LRESULT CGXTabBeam::OnMsgLButtonUp(WPARAM, LPARAM)
{
    if (m_bTracking && m_bPressed)
        Invalidate(FALSE);
    m_bPressed = FALSE;
    // Clearing this ends the loop in TrackButton, which dispatched this message.
    m_bTracking = FALSE;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    return 0;
}

LRESULT CGXTabBeam::OnMsgCancelMode(WPARAM, LPARAM)
{
    m_bTrackEnded = TRUE;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    return 0;
}

LRESULT CGXTabBeam::OnMsgCaptureChanged(WPARAM, LPARAM lParam)
{
    // lParam is the window that gains the capture; the beam taking it itself does not end
    // tracking.
    if ((HWND)lParam != m_hWnd)
        m_bTrackEnded = TRUE;
    return 0;
}

// TrackButton throws mouse moves away, so the cursor position is read here and passed on as a
// move, which brings m_bPressed up to date before it is tested. Packing to 16 bits keeps negative
// positions, as the handler reads them back as signed.
void CGXTabBeam::RepeatTrackedButton()
{
    POINT pt;
    ::GetCursorPos(&pt);
    ::ScreenToClient(m_hWnd, &pt);
    OnMsgMouseMove(0, MAKELPARAM(pt.x, pt.y));
    if (m_bPressed && m_nPressedButton >= 0) {
        ScrollTabs(m_nPressedButton);
        UpdateWindow();
        // A button that can do no more stops repeating.
        if (!GXTabLayout::CanScroll(Geometry(), m_nPressedButton))
            m_bPressed = FALSE;
    }
}

void CGXTabBeam::TrackButton(UINT nEndMessage)
{
    m_bTrackEnded = FALSE;
    SetCapture();
    // The first repeat comes after 200 ms, the next after 180, 160, 140 and 120, and from then on
    // every 100 ms at the soonest.
    DWORD nDelay = 200;
    DWORD nLast = ::GetTickCount();
    while (m_bTracking && !m_bTrackEnded && ::GetCapture() == m_hWnd) {
        MSG msg;
        if (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // The application's loop must still see it.
                ::PostQuitMessage((int)msg.wParam);
                break;
            }
            // Moves are dropped because each repeat polls the cursor itself.
            if (msg.message == WM_MOUSEMOVE && msg.hwnd == m_hWnd)
                continue;
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
            // Tested after the dispatch, so that the window's own handler has already seen the end
            // message.
            if (msg.message == nEndMessage && msg.hwnd == m_hWnd)
                break;
            continue;
        }
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // is 32 ms. If the delay has not passed, the loop sleeps for the rest of it or until a
        // message comes.
        const DWORD nSince = ::GetTickCount() - nLast;
        if (nSince >= nDelay) {
            RepeatTrackedButton();
            nLast = ::GetTickCount();
            nDelay = std::max<DWORD>(nDelay - 20, 100);
            continue;
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, nDelay - nSince, QS_ALLINPUT);
    }
    if (m_bPressed)
        Invalidate(FALSE);
    // Also needed when the loop ended without a button-up, through WM_QUIT, a cancelled mode or a
    // lost capture.
    m_bTracking = FALSE;
    m_bPressed = FALSE;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

// ---- painting ----

LRESULT CGXTabBeam::OnMsgEraseBkgnd(WPARAM, LPARAM)
{
    return TRUE; // the paint fills everything
}

LRESULT CGXTabBeam::OnMsgPaint(WPARAM, LPARAM)
{
    PAINTSTRUCT ps;
    HDC hDC = ::BeginPaint(m_hWnd, &ps);
    CRect rect;
    GetClientRect(&rect);
    if (rect.Width() > 0 && rect.Height() > 0) {
        HDC hMem = ::CreateCompatibleDC(hDC);
        HBITMAP hBitmap = ::CreateCompatibleBitmap(hDC, rect.Width(), rect.Height());
        {
            // The block ends before the bitmap is deleted, since a bitmap still selected into a DC
            // cannot be deleted.
            Selected bitmap(hMem, hBitmap);
            ::SetBrushOrgEx(hMem, 0, 0, nullptr);
            PaintBeam(CDC::FromHandle(hMem), rect);
            // A limit of 0 or more spares the pixels left of it: with a limit of 50 and a paint
            // rectangle from 0 the copy starts at 49, with one from 80 it starts at 80.
            const int x = m_nRepaintLimit >= 0 ? std::max<int>(m_nRepaintLimit - 1, ps.rcPaint.left) : ps.rcPaint.left;
            ::BitBlt(hDC, x, ps.rcPaint.top, ps.rcPaint.right - x, ps.rcPaint.bottom - ps.rcPaint.top, hMem, x,
                     ps.rcPaint.top, SRCCOPY);
        }
        ::DeleteObject(hBitmap);
        ::DeleteDC(hMem);
    }
    // The limit holds for one paint only.
    m_nRepaintLimit = -1;
    ::EndPaint(m_hWnd, &ps);
    return 0;
}

void CGXTabBeam::PaintBeam(CDC* pDC, const CRect& rect)
{
    HDC hDC = pDC->m_hDC;
    FillRect(hDC, 0, 0, rect.Width(), rect.Height(), ::GetSysColor(COLOR_BTNFACE));
    if (m_bShowButtons) {
        // Button codes are consecutive: a beam with two buttons starts at the previous button, any
        // other count at the first button.
        const int nFirstCode = m_nButtons == 2 ? GXTabLayout::btnPrevious : GXTabLayout::btnFirst;
        for (int i = 0; i < m_nButtons; i++)
            DrawScrollButton(pDC, nFirstCode + i, m_bPressed && m_nPressedButton == nFirstCode + i);
    }
    const int nLeft = GetButtonsAreaWidth();
    FillRect(hDC, nLeft, 1, rect.Width() - nLeft, rect.Height() - 1, m_rgbBeam);
    FillRect(hDC, nLeft, 0, rect.Width() - nLeft, 1, RGB(0, 0, 0));
    if (m_nTabs == 0)
        return;
    const int nLast = GetLastVisibleTab();
    // The tab after the last fully shown one may show in part.
    const int nDrawLast = std::min(nLast + 1, m_nTabs - 1);
    // Drawn from right to left, so that each tab lies over the slanted edge of the one after it.
    // The current tab is left out and drawn last, on top of both neighbours.
    for (int i = nDrawLast; i >= m_nFirstTab; i--)
        if (i != m_nCurrent)
            DrawTab(pDC, i);
    if (m_nCurrent >= m_nFirstTab && m_nCurrent <= nDrawLast)
        DrawTab(pDC, m_nCurrent);
}

void CGXTabBeam::DrawTab(CDC* pDC, int nTab)
{
    if (nTab < 0 || nTab >= m_nTabs)
        return;
    HDC hDC = pDC->m_hDC;
    CGXTabInfo& tab = GetTab(nTab);
    CRect client;
    GetClientRect(&client);
    const int x0 = GetTabOffset(nTab), w = tab.nWidth, s = m_nSlant, h = client.Height() - 1;
    const BOOL bCurrent = nTab == m_nCurrent;
    // A trapezoid with its wide side up: for x0 = 0, a width of 46 and a slant of 6 the top runs
    // from 0 to 58 and the bottom from 6 to 52.
    POINT pts[4] = {{x0, 0}, {x0 + w + 2 * s, 0}, {x0 + w + s, h}, {x0 + s, h}};
    HRGN hRgn = ::CreatePolygonRgn(pts, 4, ALTERNATE);
    CBrush* pFill;
    if (tab.bSel || bCurrent)
        pFill = (tab.nFlags & CGXTabInfo::flagOwnSelectedBrush) ? &tab.brSelected : &m_brSelected;
    else
        pFill = (tab.nFlags & CGXTabInfo::flagOwnNormalBrush) ? &tab.brNormal : &m_brNormal;
    ::FillRgn(hDC, hRgn, (HBRUSH)pFill->GetSafeHandle());
    ::FrameRgn(hDC, hRgn, (HBRUSH)m_brFrame.GetSafeHandle(), 1, 1);
    ::DeleteObject(hRgn);
    if (bCurrent) // joins the sheet above
        FillRect(hDC, x0 + 1, 0, w + 2 * s - 1, 1, m_rgbSelected);
    {
        Selected pen(hDC, m_penShadow.GetSafeHandle());
        ::MoveToEx(hDC, x0 + s + 1, h - 1, nullptr);
        ::LineTo(hDC, x0 + w + s - 1, h - 1);
        ::LineTo(hDC, x0 + w + 2 * s - 2, 0);
    }
    Selected font(hDC, (bCurrent ? m_fontBold : m_fontNormal).GetSafeHandle());
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    const COLORREF rgbOld = ::SetTextColor(hDC, bCurrent ? m_rgbCurrentText : m_rgbText);
    RECT rText = {x0 + s, 0, x0 + s + w, h};
    ::DrawText(hDC, tab.sLabel, tab.sLabel.GetLength(), &rText, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SetTextColor(hDC, rgbOld);
    ::SetBkMode(hDC, nOldMode);
}

void CGXTabBeam::DrawScrollButton(CDC* pDC, int nButton, BOOL bPressed)
{
    HDC hDC = pDC->m_hDC;
    const GXTabLayout::Beam b = Geometry();
    const int x = GXTabLayout::ButtonLeft(b, nButton), cx = m_nButtonWidth, cy = m_nHeight;
    FillRect(hDC, x, 0, cx, cy, ::GetSysColor(COLOR_WINDOWFRAME));
    FillRect(hDC, x + 1, 1, cx - 2, cy - 2, ::GetSysColor(COLOR_BTNFACE));
    if (bPressed) {
        FillRect(hDC, x + 1, 1, cx - 2, 1, ::GetSysColor(COLOR_BTNSHADOW));
        FillRect(hDC, x + 1, 1, 1, cy - 2, ::GetSysColor(COLOR_BTNSHADOW));
    } else {
        FillRect(hDC, x + 1, 1, cx - 2, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
        FillRect(hDC, x + 1, 1, 1, cy - 2, ::GetSysColor(COLOR_BTNHIGHLIGHT));
        FillRect(hDC, x + 1, cy - 3, cx - 2, 2, ::GetSysColor(COLOR_BTNSHADOW));
        FillRect(hDC, x + cx - 3, 1, 2, cy - 2, ::GetSysColor(COLOR_BTNSHADOW));
    }
    // The arrow: one-pixel columns of heights 1, 3, 5, 7 (9 on a tall beam).
    const int nGlyph = cy >= 20 ? 9 : 7;
    const int nColumns = (nGlyph + 1) / 2;
    const BOOL bLeft = nButton == GXTabLayout::btnFirst || nButton == GXTabLayout::btnPrevious;
    const BOOL bBar = nButton == GXTabLayout::btnFirst || nButton == GXTabLayout::btnLast;
    const COLORREF rgb = GXTabLayout::CanScroll(b, nButton) ? RGB(0, 0, 0) : RGB(128, 128, 128);
    const int nShift = bPressed ? 1 : 0;
    // Centres the arrow with its bar, which takes two more columns. On a 17 by 17 first button
    // this gives (17 - 4 - 2) / 2 = 5 across and (17 - 7) / 2 = 5 down; a pressed button shifts
    // both by one.
    const int gx = x + (cx - nColumns - (bBar ? 2 : 0)) / 2 + nShift, gy = (cy - nGlyph) / 2 + nShift;
    int nAt = gx;
    if (bBar && bLeft)
        FillRect(hDC, nAt, gy, 1, nGlyph, rgb), nAt += 2;
    for (int i = 0; i < nColumns; i++) {
        // With a glyph of 7 the left arrow's columns are 1, 3, 5, 7 high and the right arrow's 7,
        // 5, 3, 1.
        const int nHeight = bLeft ? 2 * i + 1 : nGlyph - 2 * i;
        FillRect(hDC, nAt + i, gy + (nGlyph - nHeight) / 2, 1, nHeight, rgb);
    }
    if (bBar && !bLeft)
        FillRect(hDC, nAt + nColumns + 1, gy, 1, nGlyph, rgb);
}

LRESULT CGXTabBeam::OnMsgSysColorChange(WPARAM, LPARAM)
{
    CreateColors();
    Invalidate(FALSE);
    return 0;
}

LRESULT CGXTabBeam::OnMsgWinIniChange(WPARAM, LPARAM)
{
    const int nHeight = ::GetSystemMetrics(SM_CYHSCROLL);
    if (nHeight != m_nHeight) {
        m_nHeight = m_nButtonWidth = nHeight;
        m_nButtonsArea = m_nButtons * nHeight;
        // The fonts depend on the height and must be rebuilt before the tabs are measured with
        // them. Every tab is measured anew, including those inserted with a given width.
        CreateFonts();
        for (int i = 0; i < m_nTabs; i++)
            AdjustTabSize(i);
        Invalidate(FALSE);
    }
    return 0;
}

BEGIN_MESSAGE_MAP(CGXTabBeam, CWnd)
    ON_MESSAGE(WM_PAINT, OnMsgPaint)
    ON_MESSAGE(WM_LBUTTONDOWN, OnMsgLButtonDown)
    ON_MESSAGE(WM_ERASEBKGND, OnMsgEraseBkgnd)
    ON_MESSAGE(WM_MOUSEMOVE, OnMsgMouseMove)
    ON_MESSAGE(WM_LBUTTONUP, OnMsgLButtonUp)
    ON_MESSAGE(WM_LBUTTONDBLCLK, OnMsgLButtonDblClk)
    ON_MESSAGE(WM_SYSCOLORCHANGE, OnMsgSysColorChange)
    ON_MESSAGE(WM_WININICHANGE, OnMsgWinIniChange)
    ON_MESSAGE(WM_CANCELMODE, OnMsgCancelMode)
    ON_MESSAGE(WM_CAPTURECHANGED, OnMsgCaptureChanged)
END_MESSAGE_MAP()
#endif
