// The drop edit's button: its room cut from the client area, hit tests, the press held with the
// mouse captured, F4 and Alt+Down, and its face drawn through an off-screen bitmap.
#include "CGXBDropEdit.h"

#include <algorithm>

#ifdef _WIN32
#include "GXSysColorCache.h"

IMPLEMENT_DYNAMIC(CGXBDropEdit, CEdit)

namespace {

// An opaque ExtTextOut without text fills the rectangle with the background colour, so no brush
// has to be created and deleted. The old background colour is put back for the caller.
void FillSolid(HDC hDC, int x, int y, int cx, int cy, COLORREF rgb)
{
    const RECT r = {x, y, x + cx, y + cy};
    const COLORREF old = ::SetBkColor(hDC, rgb);
    ::ExtTextOut(hDC, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
    ::SetBkColor(hDC, old);
}

// A one-pixel frame, topLeft on the top and left edges, bottomRight on the others; the rectangle
// shrinks by one pixel.
void Frame3d(HDC hDC, RECT& r, COLORREF topLeft, COLORREF bottomRight)
{
    const int cx = r.right - r.left, cy = r.bottom - r.top;
    if (cx <= 0 || cy <= 0)
        return;
    // The top and left lines stop one pixel short, which leaves the top-right and bottom-left
    // corners to bottomRight. For a 10 by 6 rectangle at 0,0 the top line covers x 0 to 8 and the
    // right line x 9; the rectangle left over is 8 by 4.
    FillSolid(hDC, r.left, r.top, cx - 1, 1, topLeft);
    FillSolid(hDC, r.left, r.top, 1, cy - 1, topLeft);
    FillSolid(hDC, r.right - 1, r.top, 1, cy, bottomRight);
    FillSolid(hDC, r.left, r.bottom - 1, cx, 1, bottomRight);
    ::InflateRect(&r, -1, -1);
}

HBITMAP LoadFaceImage(UINT nID)
{
    if (nID == 0)
        return nullptr;
    // The resource module set for MFC is searched first, then the program file itself.
    HBITMAP h = ::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nID));
    if (h == nullptr)
        h = ::LoadBitmapA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(nID));
    return h;
}

// A null or unreadable bitmap gives 0 by 0.
SIZE BitmapSize(HBITMAP h)
{
    BITMAP bm = {};
    SIZE sz = {0, 0};
    if (h != nullptr && ::GetObject(h, sizeof(bm), &bm) != 0)
        sz.cx = bm.bmWidth, sz.cy = bm.bmHeight;
    return sz;
}

} // namespace

CGXBDropEdit::~CGXBDropEdit()
{
    if (m_hBitmap != nullptr)
        ::DeleteObject(m_hBitmap);
}

BOOL CGXBDropEdit::SetBitmap(UINT nID)
{
    if (m_hBitmap != nullptr)
        ::DeleteObject(m_hBitmap);
    ::SetRectEmpty(&m_rectButton);
    m_hBitmap = LoadFaceImage(nID);
    m_nBitmapID = m_hBitmap != nullptr ? nID : 0;
    // SWP_FRAMECHANGED makes the system send WM_NCCALCSIZE, whose handler works out m_rectButton
    // for the new image. Until then the rectangle is empty, so hit tests fail and nothing is
    // painted.
    if (m_hWnd != nullptr)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

void CGXBDropEdit::SetButtonOnRight(BOOL bRight)
{
    m_nState = bRight ? (m_nState | stRight) : (m_nState & ~stRight);
    if (m_hWnd != nullptr)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

BOOL CGXBDropEdit::HitTestButton(int x, int y, BOOL bClient)
{
    if (m_hWnd == nullptr || ::IsRectEmpty(&m_rectButton))
        return FALSE;
    // The point is brought to screen coordinates and then made relative to the window's corner,
    // the system m_rectButton uses. With the window at 100,50 a screen point 290,60 becomes
    // 190,10.
    POINT pt = {x, y};
    if (bClient)
        ::ClientToScreen(m_hWnd, &pt);
    RECT rcWnd;
    ::GetWindowRect(m_hWnd, &rcWnd);
    pt.x -= rcWnd.left, pt.y -= rcWnd.top;
    return ::PtInRect(&m_rectButton, pt);
}

void CGXBDropEdit::OnButtonClicked()
{
    if (HWND hParent = ::GetParent(m_hWnd))
        ::SendMessage(hParent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(m_hWnd), 0), (LPARAM)m_hWnd);
}

void CGXBDropEdit::DrawButton(HDC hDC, const RECT& rect)
{
    const GXSysColorCache* pColors = GXGetSysColorCache();
    RECT r = rect;
    const BOOL bPressed = (m_nState & stPressed) != 0;
    if (bPressed) {
        Frame3d(hDC, r, pColors->clrBtnShadow, pColors->clrBtnShadow);
    } else {
        Frame3d(hDC, r, pColors->clrBtnFace, pColors->clrWindowFrame);
        Frame3d(hDC, r, pColors->clrBtnHilite, pColors->clrBtnShadow);
    }
    if (r.right > r.left && r.bottom > r.top)
        FillSolid(hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, pColors->clrBtnFace);
    if (m_hBitmap == nullptr)
        return;
    const SIZE sz = BitmapSize(m_hBitmap);
    // The 2 is the width of the two frame lines, and WM_NCCALCSIZE reserves the same 2 pixels on
    // each side of the image. Pressed, the image moves one pixel right and down: a 10-pixel image
    // in a 20-pixel button starts 5 pixels down, or 6 when pressed.
    const int x = rect.left + 2 + m_nLeftMargin + (bPressed ? 1 : 0);
    const int y = rect.top + (rect.bottom - rect.top - sz.cy) / 2 + (bPressed ? 1 : 0);
    if (!IsWindowEnabled()) {
        // Embossed: the image's shape once in the highlight colour, one pixel off, and once in
        // the shadow colour.
        ::DrawStateA(hDC, nullptr, nullptr, (LPARAM)m_hBitmap, 0, x, y, sz.cx, sz.cy, DST_BITMAP | DSS_DISABLED);
        return;
    }
    HDC hMem = ::CreateCompatibleDC(hDC);
    if (hMem == nullptr)
        return;
    HGDIOBJ hOld = ::SelectObject(hMem, m_hBitmap);
    ::BitBlt(hDC, x, y, sz.cx, sz.cy, hMem, 0, 0, SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
}

void CGXBDropEdit::PaintButton()
{
    if (m_hWnd == nullptr || ::IsRectEmpty(&m_rectButton))
        return;
    // A window DC has its origin at the window's top-left corner, so m_rectButton can be used in
    // it unchanged, and it reaches the non-client area where the button lies.
    HDC hDC = ::GetWindowDC(m_hWnd);
    if (hDC == nullptr)
        return;
    const int cx = m_rectButton.right - m_rectButton.left, cy = m_rectButton.bottom - m_rectButton.top;
    HDC hMem = ::CreateCompatibleDC(hDC);
    HBITMAP hBmp = hMem != nullptr ? ::CreateCompatibleBitmap(hDC, cx, cy) : nullptr;
    if (hBmp != nullptr) {
        HGDIOBJ hOld = ::SelectObject(hMem, hBmp);
        const RECT r = {0, 0, cx, cy};
        DrawButton(hMem, r);
        ::BitBlt(hDC, m_rectButton.left, m_rectButton.top, cx, cy, hMem, 0, 0, SRCCOPY);
        ::SelectObject(hMem, hOld);
        ::DeleteObject(hBmp);
    } else {
        // Without an off-screen bitmap the face is drawn directly at its place.
        DrawButton(hDC, m_rectButton);
    }
    if (hMem != nullptr)
        ::DeleteDC(hMem);
    ::ReleaseDC(m_hWnd, hDC);
}

void CGXBDropEdit::RedrawButton() { PaintButton(); }

void CGXBDropEdit::SetPressed(BOOL bPressed)
{
    const BYTE nNew = bPressed ? (m_nState | stPressed) : (m_nState & ~stPressed);
    // Mouse moves during a press call this repeatedly; only a real change repaints.
    if (nNew == m_nState)
        return;
    m_nState = nNew;
    RedrawButton();
}

// TRUE means that lResult is final and the message must not go to the edit again: the cases that
// need the edit's own handling first call CEdit::WindowProc themselves. After FALSE the caller
// passes the message on.
BOOL CGXBDropEdit::DropButtonMessage(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    lResult = 0;
    switch (nMessage) {
    case WM_NCCALCSIZE: {
        // The parameter points to a RECT, or to a structure that begins with one, so this cast
        // holds for both values of wParam.
        RECT* pRect = (RECT*)lParam;
        const RECT rcWindow = *pRect; // the window's rectangle before the frame is taken off
        lResult = CEdit::WindowProc(nMessage, wParam, lParam);
        ::SetRectEmpty(&m_rectButton);
        if (m_hBitmap != nullptr) {
            // Example: a window from 100 to 300, client 102 to 298 after the border, an image 9
            // wide. cx is 1 + 9 + 1 + 4 = 15, the button takes 283 to 298, the client ends at 283,
            // and relative to the window the button is 183 to 198.
            const int cx = m_nLeftMargin + BitmapSize(m_hBitmap).cx + m_nRightMargin + 4;
            RECT rb = *pRect;
            if (m_nState & stRight) {
                // In a window narrower than the button, the button shrinks to the room there is
                // and the client width becomes 0, not negative.
                rb.left = std::max(pRect->left, pRect->right - cx);
                pRect->right = rb.left;
            } else {
                rb.right = std::min(pRect->right, pRect->left + cx);
                pRect->left = rb.right;
            }
            ::OffsetRect(&rb, -rcWindow.left, -rcWindow.top);
            m_rectButton = rb;
        }
        return TRUE;
    }
    case WM_NCHITTEST: {
        lResult = CEdit::WindowProc(nMessage, wParam, lParam);
        // Reported as border so that a press arrives as WM_NCLBUTTONDOWN below. The casts to short
        // keep coordinates negative on a monitor left of or above the primary one.
        if (lResult != HTCLIENT && HitTestButton((short)LOWORD(lParam), (short)HIWORD(lParam), FALSE))
            lResult = HTBORDER;
        return TRUE;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        // A double click counts as another press, so that quick repeated clicks are not lost.
        if ((m_nState & stPressed) == 0 && HitTestButton((short)LOWORD(lParam), (short)HIWORD(lParam), FALSE)) {
            // With the mouse captured, moves and the release arrive as client messages even
            // outside the window, which is why those cases test with bClient TRUE.
            m_nState |= stPressed | stCaptured;
            RedrawButton();
            ::SetCapture(m_hWnd);
            return TRUE;
        }
        return FALSE;
    case WM_MOUSEMOVE:
        if ((m_nState & stCaptured) == 0)
            return FALSE;
        // The button rises while the mouse is dragged off it and goes down again when it returns.
        SetPressed(HitTestButton((short)LOWORD(lParam), (short)HIWORD(lParam), TRUE));
        return TRUE;
    case WM_LBUTTONUP: {
        if ((m_nState & stCaptured) == 0)
            return FALSE;
        const BOOL bOn = HitTestButton((short)LOWORD(lParam), (short)HIWORD(lParam), TRUE);
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED: with the bit still set,
        // that case would treat this normal release as a lost capture.
        m_nState &= ~stCaptured;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        SetPressed(FALSE);
        // The action comes last, when capture and pressed state are already undone, since it may
        // open another window. Releasing off the button cancels the click.
        if (bOn)
            OnButtonClicked();
        return TRUE;
    }
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
        // A lost capture ends the press as well: the button must not stay down.
        if (m_nState & stCaptured) {
            m_nState &= ~stCaptured;
            if (nMessage == WM_CANCELMODE && ::GetCapture() == m_hWnd)
                ::ReleaseCapture();
            SetPressed(FALSE);
        }
        // FALSE lets the edit end its own mouse tracking too.
        return FALSE;
    case WM_NCPAINT:
        // The edit paints its frame first, then the button goes on top.
        lResult = CEdit::WindowProc(nMessage, wParam, lParam);
        PaintButton();
        return TRUE;
    case WM_ENABLE:
        lResult = CEdit::WindowProc(nMessage, wParam, lParam);
        RedrawButton();
        return TRUE;
    case WM_SYSCOLORCHANGE:
        GXGetSysColorCache()->Refresh();
        if (m_nBitmapID != 0) {
            const UINT nID = m_nBitmapID;
            SetBitmap(nID);
        }
        return FALSE;
    case WM_KEYDOWN:
        if (wParam != VK_F4)
            return FALSE;
        // The key acts even without an image; an override that needs a button checks HasButton
        // itself, as CGXBCurrencyEdit does.
        OnButtonClicked();
        return TRUE;
    case WM_SYSKEYDOWN:
        if (wParam != VK_DOWN)
            return FALSE;
        OnButtonClicked();
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT CGXBDropEdit::WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (DropButtonMessage(nMessage, wParam, lParam, lResult))
        return lResult;
    return CEdit::WindowProc(nMessage, wParam, lParam);
}
#endif
