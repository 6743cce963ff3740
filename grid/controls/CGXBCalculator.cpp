// The calculator window: keypad table and layout, painting through an off-screen bitmap, the
// mouse's press-and-release, typed characters and the Tab, Delete and Enter keys. The arithmetic
// is GXCalcEngine's.
#include "CGXBCalculator.h"

#include <algorithm>

#include "GXGridStrings.h"

#ifdef _WIN32
#include "GXSysColorCache.h"
#endif
#include "GXVirtualKeys.h"

namespace {

const COLORREF kOperatorColor = RGB(0, 0, 128);
const COLORREF kDigitColor = RGB(128, 0, 0);

// One key of the keypad table. A NULL label and NULL keys both stand for the decimal separator,
// which is known only at run time.
struct KeyDef {
    const char* pszLabel; // NULL: the decimal separator
    const char* pszKeys;
    UINT nVirtKey;
    int nWidth;
    int nCode;
    BOOL bNewRow;
    BOOL bDigitColor;
};
// Table order is button order, and "=" has to stay last because CreateButtons gives its image to
// the last button. A digit's code is the digit plus 9 (0 is 9, 7 is 16). The widths in each row
// add up to 4 units.
const KeyDef kKeys[] = {
    {"C", "c", 0, 1, GXCalcEngine::opClearAll, TRUE, FALSE},
    {"CE", "e", 0, 1, GXCalcEngine::opClearEntry, FALSE, FALSE},
    {"<-", "\b", kVkDelete, 1, GXCalcEngine::opDeleteLast, FALSE, FALSE},
    {"%", "%", 0, 1, GXCalcEngine::opPercent, FALSE, FALSE},
    {"7", "7", 0, 1, 16, TRUE, TRUE}, {"8", "8", 0, 1, 17, FALSE, TRUE}, {"9", "9", 0, 1, 18, FALSE, TRUE},
    {"/", "/", 0, 1, GXCalcEngine::opDivide, FALSE, FALSE},
    {"4", "4", 0, 1, 13, TRUE, TRUE}, {"5", "5", 0, 1, 14, FALSE, TRUE}, {"6", "6", 0, 1, 15, FALSE, TRUE},
    {"*", "*", 0, 1, GXCalcEngine::opMultiply, FALSE, FALSE},
    {"1", "1", 0, 1, 10, TRUE, TRUE}, {"2", "2", 0, 1, 11, FALSE, TRUE}, {"3", "3", 0, 1, 12, FALSE, TRUE},
    {"-", "-", 0, 1, GXCalcEngine::opSubtract, FALSE, FALSE},
    {"0", "0", 0, 2, 9, TRUE, TRUE},
    {NULL, NULL, 0, 1, GXCalcEngine::opDecimal, FALSE, TRUE},
    {"+", "+", 0, 1, GXCalcEngine::opAdd, FALSE, FALSE},
    {"", "=", kVkReturn, 4, GXCalcEngine::opEquals, TRUE, FALSE},
};

} // namespace

CGXBCalculator::CGXBCalculator() {}

CGXBCalculator::~CGXBCalculator()
{
#ifdef _WIN32
    // The calculator owns the bitmap; the "=" button only borrows the handle.
    if (m_hEnterImage != nullptr)
        ::DeleteObject(m_hEnterImage);
#endif
}

void CGXBCalculator::BuildKeypad(CGXBCalcBtnArray& buttons, TCHAR cDecimal, LPCTSTR pszEnterLabel)
{
    buttons.clear();
    for (const KeyDef& k : kKeys) {
        // May live on the stack: the button copies its label and keys into its own strings.
        const char szSep[2] = {cDecimal, 0};
        const char* pszLabel = k.pszLabel == NULL ? szSep : (k.nCode == GXCalcEngine::opEquals ? pszEnterLabel : k.pszLabel);
        const char* pszKeys = k.pszKeys == NULL ? szSep : k.pszKeys;
        const COLORREF rgb = k.nCode == GXCalcEngine::opEquals ? RGB(0, 0, 0) : (k.bDigitColor ? kDigitColor : kOperatorColor);
        buttons.emplace_back(new CGXBCalcBtn(pszLabel, pszKeys, k.nVirtKey, k.nWidth, k.nCode, rgb, k.bNewRow));
    }
}

// A value given before the window exists is marked, so that Create keeps it instead of resetting
// the engine.
void CGXBCalculator::SetValue(double d)
{
    m_engine.SetValue(d);
#ifdef _WIN32
    if (m_hWnd == nullptr)
        m_dwState |= stValueSet;
    else
        Invalidate(FALSE);
#endif
}

#ifdef _WIN32
IMPLEMENT_DYNAMIC(CGXBCalculator, CWnd)

CString CGXBCalculator::GetDecimalSeparator()
{
    char sz[8] = {0};
    // Only the first character of the locale's separator is used; a failed or empty answer gives a
    // point.
    if (::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, sz, sizeof(sz)) <= 0 || sz[0] == 0)
        return ".";
    return CString(sz[0]);
}

void CGXBCalculator::TakeDecimalSeparator()
{
    // A separator that is already set wins over the user's locale.
    if (m_strDecimalSeparator.IsEmpty())
        m_strDecimalSeparator = GetDecimalSeparator();
    m_engine.SetDecimalSeparator(m_strDecimalSeparator.IsEmpty() ? '.' : m_strDecimalSeparator[0]);
}

BOOL CGXBCalculator::CreateDisplayFont(CWnd* pOwner)
{
    // WM_GETFONT answers null for a window that uses the system font, hence the stock font below.
    HFONT hBase = pOwner != nullptr && pOwner->m_hWnd != nullptr ? (HFONT)pOwner->SendMessage(WM_GETFONT) : nullptr;
    if (hBase == nullptr)
        hBase = (HFONT)::GetStockObject(SYSTEM_FONT);
    LOGFONT lf;
    if (::GetObject(hBase, sizeof(lf), &lf) == 0)
        return FALSE;
    // An MFC font object must be empty before it takes a new handle; this lets a second Create
    // build the fonts again.
    m_fontButton.DeleteObject();
    m_fontDisplay.DeleteObject();
    lf.lfWeight = FW_BOLD;
    if (!m_fontButton.CreateFontIndirect(&lf))
        return FALSE;
    lf.lfWeight = FW_NORMAL;
    return m_fontDisplay.CreateFontIndirect(&lf);
}

// Builds the keys and works out every size from the fonts: key unit, key places, display, client
// area and the number of digits the engine may show. The separator must have been taken before,
// since a key label and the digit count depend on it.
BOOL CGXBCalculator::CreateButtons(CWnd* pOwner)
{
    if (!CreateDisplayFont(pOwner))
        return FALSE;
    CString sEnter;
    if (!GXLoadGridString(20124, sEnter))
        sEnter = "Enter";
    BuildKeypad(m_buttons, m_engine.GetDecimalSeparator(), sEnter);
    // Loaded once and kept for later calls; without the resource the key shows its text label.
    if (m_hEnterImage == nullptr)
        m_hEnterImage = ::LoadBitmap(::GetModuleHandle(nullptr), MAKEINTRESOURCE(20037));
    if (m_hEnterImage != nullptr)
        m_buttons.back()->m_hImage = m_hEnterImage;

    // Unit size from the button font: 16 x 14 dialog units.
    HDC hDC = ::GetDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, m_fontButton.GetSafeHandle());
    TEXTMETRIC tm;
    ::GetTextMetrics(hDC, &tm);
    SIZE sz;
    ::GetTextExtentPoint32(hDC, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &sz);
    // Average letter width, rounded to the nearest pixel: 338 pixels for the 52 letters give (338
    // + 26) / 52 = 7.
    const int nAvgWidth = (sz.cx + 26) / 52;
    const int nHeight = tm.tmHeight + tm.tmExternalLeading;
    // A dialog unit is a quarter of the average width and an eighth of the height: letters 7 wide
    // and 16 high give keys of 28 by 28 pixels.
    m_nUnitX = ::MulDiv(16, nAvgWidth, 4);
    m_nUnitY = ::MulDiv(14, nHeight, 8);
    ::SelectObject(hDC, m_fontDisplay.GetSafeHandle());
    RECT rcT = {0, 0, 0, 0};
    ::DrawText(hDC, "T", 1, &rcT, DT_CALCRECT | DT_SINGLELINE | DT_RIGHT | DT_EXTERNALLEADING);
    // The four extra pixels make room for the sunken edge above and below the text.
    const int nDisplayHeight = rcT.bottom - rcT.top + 4;

    // The keys row by row under the display.
    int x = m_nLeftMargin, y = m_nTopMargin + nDisplayHeight + m_nVertGap - (m_nUnitY + m_nVertGap);
    int nRight = 0;
    for (auto& p : m_buttons) {
        if (p->StartsRow()) {
            x = m_nLeftMargin;
            // The first key starts a row too, which is why y began one row step above the first
            // row.
            y += m_nUnitY + m_nVertGap;
        }
        p->m_rect = {x, y, x + p->m_nWidth * m_nUnitX, y + m_nUnitY};
        x = p->m_rect.right + m_nHorzGap;
        // The widest row sets the right edge: four single keys have three gaps between them, while
        // "=" is four units wide without a gap.
        nRight = std::max(nRight, (int)p->m_rect.right);
    }
    m_sizeClient = {nRight + m_nLeftMargin, y + m_nUnitY + m_nVertGap};
    m_rectDisplay = {m_nLeftMargin, m_nTopMargin, nRight, m_nTopMargin + nDisplayHeight};

    // What the display holds: digits of "0" beside the separator.
    SIZE szZero, szSep;
    const CString sSep(m_engine.GetDecimalSeparator());
    ::GetTextExtentPoint32(hDC, "0", 1, &szZero);
    ::GetTextExtentPoint32(hDC, sSep, 1, &szSep);
    const int nWidth = m_rectDisplay.right - m_rectDisplay.left;
    // The 4 is the two-pixel inset on both sides, and one digit's width stays spare. A display of
    // 120 with a separator of 4 and digits of 7 gives 112 / 7 - 1 = 15 digits. The test keeps a
    // failed measurement from dividing by zero.
    m_engine.SetCapacity(szZero.cx > 0 ? (nWidth - 4 - szSep.cx) / szZero.cx - 1 : GXCalcEngine::nMaxDigits);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(nullptr, hDC);
    return TRUE;
}

BOOL CGXBCalculator::IsPopup() const { return (GetStyle() & WS_POPUP) != 0; }

BOOL CGXBCalculator::RegisterClass(CString& sClass)
{
    const UINT nStyle = GetClassStyle();
    // The style is part of the name, so windows with different class styles do not share one
    // class.
    sClass.Format("GXCALCULATOR%X", nStyle);
    WNDCLASSA wc;
    const HINSTANCE hInst = ::GetModuleHandle(nullptr);
    // Registering the same name twice would fail, so a class that is already there counts as
    // success.
    if (::GetClassInfoA(hInst, sClass, &wc))
        return TRUE;
    ZeroMemory(&wc, sizeof(wc));
    wc.style = nStyle | CS_DBLCLKS;
    // MFC puts its own window procedure in when the window is created, so the class can name the
    // default one.
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = hInst;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = sClass;
    return ::RegisterClassA(&wc) != 0;
}

SIZE CGXBCalculator::WindowSize(DWORD dwStyle, DWORD dwExStyle) const
{
    // Only the high word holds the general window styles; the low word belongs to the class and
    // must not affect the frame size.
    RECT r = {0, 0, m_sizeClient.cx, m_sizeClient.cy};
    ::AdjustWindowRectEx(&r, dwStyle & 0xFFFF0000, FALSE, dwExStyle);
    SIZE sz = {r.right - r.left, r.bottom - r.top};
    // Two pixels on each side for the raised border, the same amount WM_NCCALCSIZE takes off the
    // client area.
    if (dwStyle & GXCALC_BORDER)
        sz.cx += 4, sz.cy += 4;
    return sz;
}

// The order matters: the separator comes before the engine's text and the keys, and the keys
// before the window size. Only the left and top of rect are used, as the keypad decides the size.
BOOL CGXBCalculator::Create(DWORD dwStyle, const RECT& rect, CWnd* pOwner, UINT nID)
{
    TakeDecimalSeparator();
    GXGetSysColorCache()->Refresh();
    if ((m_dwState & stValueSet) == 0)
        m_engine.Reset();
    else if (!m_engine.IsError())
        m_engine.SetValue(m_engine.GetAccumulator()); // shown with the separator taken now
    if (!CreateButtons(pOwner))
        return FALSE;
    CString sClass;
    if (!RegisterClass(sClass))
        return FALSE;
    const SIZE sz = WindowSize(dwStyle, 0);
    if (!CreateEx(0, sClass, "", dwStyle, rect.left, rect.top, sz.cx, sz.cy,
                  pOwner != nullptr ? pOwner->GetSafeHwnd() : nullptr, (HMENU)(UINT_PTR)nID))
        return FALSE;
    // Cleared only once the window exists, so a value set beforehand survives a failed Create.
    m_dwState &= ~stValueSet;
    return TRUE;
}

// Returns the index of the key under the point, or -1 in the gaps, margins and display. A key's
// right and bottom edges do not belong to it.
int CGXBCalculator::HitTestButton(POINT pt) const
{
    for (size_t i = 0; i < m_buttons.size(); i++)
        if (::PtInRect(&m_buttons[i]->m_rect, pt))
            return (int)i;
    return -1;
}

CString CGXBCalculator::GetDisplayedText() const
{
    if (!m_engine.IsError())
        return m_engine.GetShownText();
    CString s;
    if (!GXLoadGridString(20125, s))
        s = "Error ";
    return s;
}

// Draws the whole background, but the display and the keys only where they touch prcUpdate; a null
// prcUpdate draws everything.
void CGXBCalculator::DrawCalculator(HDC hDC, const RECT* prcUpdate)
{
    const GXSysColorCache* c = GXGetSysColorCache();
    RECT rcClient;
    GetClientRect(&rcClient);
    ::SetBkColor(hDC, c->clrBtnFace);
    ::ExtTextOut(hDC, 0, 0, ETO_OPAQUE, &rcClient, nullptr, 0, nullptr);
    RECT rcTest;
    if (prcUpdate == nullptr || ::IntersectRect(&rcTest, prcUpdate, &m_rectDisplay)) {
        // A copy, because DrawEdge and the inset shrink it while m_rectDisplay must stay as laid
        // out.
        RECT r = m_rectDisplay;
        ::DrawEdge(hDC, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        ::SetBkColor(hDC, c->clrWindow);
        ::ExtTextOut(hDC, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
        ::InflateRect(&r, -2, 0);
        HGDIOBJ hOld = ::SelectObject(hDC, m_fontDisplay.GetSafeHandle());
        ::SetTextColor(hDC, c->clrWindowText);
        ::SetBkMode(hDC, TRANSPARENT);
        const CString s = GetDisplayedText();
        ::DrawText(hDC, s, s.GetLength(), &r,
                   DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_EXTERNALLEADING | DT_NOPREFIX);
        ::SelectObject(hDC, hOld);
    }
    for (auto& p : m_buttons)
        if (prcUpdate == nullptr || ::IntersectRect(&rcTest, prcUpdate, &p->m_rect))
            p->Draw(hDC, (HFONT)m_fontButton.GetSafeHandle());
}

// Runs one operation in the engine, sounds the beep if the engine asks for one and repaints just
// the display. It also works without a window.
BOOL CGXBCalculator::DispatchOperation(int nCode)
{
    const BOOL b = m_engine.Dispatch(nCode);
    if (m_engine.TakeBeep())
        ::MessageBeep((UINT)-1);
    if (m_hWnd != nullptr)
        ::InvalidateRect(m_hWnd, &m_rectDisplay, FALSE);
    return b;
}

void CGXBCalculator::InvalidateButton(int nIndex)
{
    if (nIndex >= 0 && nIndex < (int)m_buttons.size())
        ::InvalidateRect(m_hWnd, &m_buttons[nIndex]->m_rect, FALSE);
}

// A press from the keyboard: the key goes down, its operation runs and the key comes up again.
// Each state is painted at once, as otherwise both changes would merge into one paint and the
// press would not be seen.
void CGXBCalculator::PressButton(int nIndex)
{
    if (nIndex < 0 || nIndex >= (int)m_buttons.size())
        return;
    // Kept in a local, because m_hWnd cannot be read any more if the operation deletes this
    // object.
    const HWND hWnd = m_hWnd;
    m_buttons[nIndex]->SetPressed(TRUE);
    InvalidateButton(nIndex);
    ::UpdateWindow(hWnd);
    DispatchOperation(m_buttons[nIndex]->m_nCode);
    // "=" of a popup may have closed the window (and deleted this object).
    if (!::IsWindow(hWnd) || CWnd::FromHandlePermanent(hWnd) != this)
        return;
    m_buttons[nIndex]->SetPressed(FALSE);
    InvalidateButton(nIndex);
    ::UpdateWindow(hWnd);
}

// Cases that return have dealt with the message fully; those that break hand it on to CWnd.
LRESULT CGXBCalculator::WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    switch (nMessage) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hDC = ::BeginPaint(m_hWnd, &ps);
        RECT rc;
        GetClientRect(&rc);
        HDC hMem = ::CreateCompatibleDC(hDC);
        HBITMAP hBmp = ::CreateCompatibleBitmap(hDC, rc.right, rc.bottom);
        if (hMem != nullptr && hBmp != nullptr) {
            HGDIOBJ hOld = ::SelectObject(hMem, hBmp);
            // Keys outside rcPaint are missing from the bitmap, but the copy below does not wipe
            // them off the screen: the paint DC is clipped to the update region.
            DrawCalculator(hMem, &ps.rcPaint);
            ::BitBlt(hDC, 0, 0, rc.right, rc.bottom, hMem, 0, 0, SRCCOPY);
            ::SelectObject(hMem, hOld);
        } else {
            // Without a memory DC or bitmap the drawing goes straight to the window.
            DrawCalculator(hDC, &ps.rcPaint);
        }
        if (hBmp != nullptr)
            ::DeleteObject(hBmp);
        if (hMem != nullptr)
            ::DeleteDC(hMem);
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        DrawCalculator((HDC)wParam, nullptr);
        return 0;
    case WM_ERASEBKGND:
        // Painting fills the background itself; erasing first would only flicker.
        return TRUE;
    case WM_NCCALCSIZE:
        if (GetStyle() & GXCALC_BORDER) {
            // CWnd works out the client area first, then the border comes off. Both forms of
            // lParam begin with that rectangle, so the cast fits either.
            const LRESULT l = CWnd::WindowProc(nMessage, wParam, lParam);
            ::InflateRect((LPRECT)lParam, -2, -2);
            return l;
        }
        break;
    case WM_NCPAINT:
        if (GetStyle() & GXCALC_BORDER) {
            CWnd::WindowProc(nMessage, wParam, lParam);
            // A window DC has its origin at the window's corner, so the screen rectangle is moved
            // to 0, 0 below.
            HDC hDC = ::GetWindowDC(m_hWnd);
            RECT r;
            ::GetWindowRect(m_hWnd, &r);
            ::OffsetRect(&r, -r.left, -r.top);
            ::DrawEdge(hDC, &r, EDGE_RAISED, BF_RECT);
            ::ReleaseDC(m_hWnd, hDC);
            return 0;
        }
        break;
    case WM_LBUTTONDOWN: {
        if (::GetFocus() != m_hWnd)
            ::SetFocus(m_hWnd);
        // The casts keep the sign: while the mouse is captured, a point left of the window comes
        // as 0xFFFB and means -5.
        const POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
        const int n = HitTestButton(pt);
        if (n >= 0) {
            // The press only captures the mouse and shows the key down; the operation waits for
            // the release.
            m_nCapture = n;
            m_dwState |= stCapture;
            ::SetCapture(m_hWnd);
            m_buttons[n]->SetPressed(TRUE);
            InvalidateButton(n);
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if ((m_dwState & stCapture) && m_nCapture >= 0) {
            const POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
            // The key follows the pointer, up when it leaves and down when it returns; other keys
            // do not react.
            const BOOL bOn = HitTestButton(pt) == m_nCapture;
            if (bOn != m_buttons[m_nCapture]->IsPressed()) {
                m_buttons[m_nCapture]->SetPressed(bOn);
                InvalidateButton(m_nCapture);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if ((m_dwState & stCapture) && m_nCapture >= 0) {
            const POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
            const int n = m_nCapture;
            // The press is cleared before the capture is released and before the operation runs,
            // so messages sent meanwhile find no key held. The operation comes last, as it may end
            // the window.
            m_dwState &= ~stCapture;
            m_nCapture = -1;
            ::ReleaseCapture();
            m_buttons[n]->SetPressed(FALSE);
            InvalidateButton(n);
            // Letting go anywhere else gives up the press.
            if (HitTestButton(pt) == n)
                DispatchOperation(m_buttons[n]->m_nCode);
        }
        return 0;
    case WM_CANCELMODE:
        // The system takes the mouse away, so the held key comes up without its operation.
        if (m_dwState & stCapture) {
            m_dwState &= ~stCapture;
            if (m_nCapture >= 0) {
                m_buttons[m_nCapture]->SetPressed(FALSE);
                InvalidateButton(m_nCapture);
            }
            m_nCapture = -1;
            ::ReleaseCapture();
        }
        break;
    case WM_GETDLGCODE:
        // Keeps a dialog from taking Enter and Tab for itself, which is why WM_KEYDOWN has to pass
        // Tab on.
        return DLGC_WANTALLKEYS | DLGC_WANTCHARS;
    case WM_CHAR: {
        TCHAR ch = (TCHAR)wParam;
        if (m_dwState & stLeadByte) {
            m_dwState &= ~stLeadByte; // a double-byte character presses no key
            return 0;
        }
        // A double-byte character comes as two messages, and its second byte can equal a key's
        // letter, so it has to be skipped.
        if (::IsDBCSLeadByte((BYTE)ch)) {
            m_cLeadByte = (BYTE)ch;
            m_dwState |= stLeadByte;
            return 0;
        }
        // CharLower converts a single character when the pointer's high part is zero; the buttons
        // keep their keys in lower case.
        ch = (TCHAR)(UINT_PTR)::CharLowerA((LPSTR)(UINT_PTR)(BYTE)ch);
        // The keypad's decimal key is the separator whatever character it gives; the other
        // habit's separator is refused aloud (taken as nothing, the digits after it would join
        // the whole number).
        const BOOL bDecimalKey = m_bDecimalKey;
        // Holds for one character only. With a comma as separator, the keypad's point becomes a
        // comma while a typed point beeps.
        m_bDecimalKey = FALSE;
        const TCHAR cSeparator = m_engine.GetDecimalSeparator();
        if (bDecimalKey)
            ch = cSeparator;
        else if ((ch == '.' || ch == ',') && ch != cSeparator) {
            ::MessageBeep((UINT)-1);
            return 0;
        }
        for (size_t i = 0; i < m_buttons.size(); i++)
            if (m_buttons[i]->HasKey(ch)) {
                PressButton((int)i);
                // Leaves at once, since PressButton may have deleted this object and its buttons.
                return 0;
            }
        break;
    }
    case WM_KEYDOWN:
        // Set anew on each key press, so the WM_CHAR that follows knows whether the keypad's
        // decimal key caused it.
        m_bDecimalKey = wParam == VK_DECIMAL;
        // A child window passes the focus on, backwards while Shift is down; in a popup Tab goes
        // on like other keys.
        if (wParam == VK_TAB && !IsPopup()) {
            if (HWND hParent = ::GetParent(m_hWnd))
                ::PostMessage(hParent, WM_NEXTDLGCTL, ::GetKeyState(VK_SHIFT) < 0, 0);
            return 0;
        }
        // Finds Delete and Enter, the keys with a virtual code in the table. Enter's later WM_CHAR
        // matches no button, so "=" runs once.
        for (size_t i = 0; i < m_buttons.size(); i++)
            if (m_buttons[i]->m_nVirtKey != 0 && m_buttons[i]->m_nVirtKey == wParam) {
                PressButton((int)i);
                return 0;
            }
        break;
    case WM_SYSCOLORCHANGE:
        // The shared colours are read again before the repaint that uses them.
        GXGetSysColorCache()->Refresh();
        Invalidate(FALSE);
        break;
    default:
        break;
    }
    return CWnd::WindowProc(nMessage, wParam, lParam);
}
#endif
