// The currency edit window: value and format operations over the edit model, the window class,
// painting (background, colours, separator line, selection), the caret, keys, mouse selection,
// clipboard, undo, the context menu and the drop-down calculator.
#include "CGXBCurrencyEdit.h"

#include <algorithm>
#include <cmath>

#ifdef _WIN32
#include <cstring>

#include "CGXBPopupCalculator.h"
#endif

// ---- value, format and selection ----

void CGXBCurrencyEdit::SetValue(double dSigned, BOOL bRedraw) { SetValue(std::fabs(dSigned), dSigned < 0, bRedraw); }

// Takes the sign apart from the magnitude and sends no EN_UPDATE or EN_CHANGE itself. With bRedraw
// FALSE the picture and the caret stay as they were until a later UpdateView.
void CGXBCurrencyEdit::SetValue(double dMagnitude, BOOL bNegative, BOOL bRedraw)
{
    m_model.SetValue(dMagnitude, bNegative);
    if (bRedraw)
        UpdateView();
}

void CGXBCurrencyEdit::SetFormat(const Format& format)
{
    if (m_model.SetFormat(format))
        UpdateView();
}

BOOL CGXBCurrencyEdit::SetSel(int nStart, int nEnd)
{
    if (!m_model.SetSel(nStart, nEnd))
        return FALSE;
    UpdateView();
    return TRUE;
}

void CGXBCurrencyEdit::SetCaretPosition(int nIndex, BOOL bUpdateSelection)
{
    m_model.MoveCaret(nIndex, bUpdateSelection);
    UpdateView();
}

// The read-only state is held twice, in the model and as ES_READONLY on the window. Both are
// changed here because IsReadOnly asks the window once there is one, while the model has just its
// own flag.
void CGXBCurrencyEdit::SetReadOnly(BOOL bReadOnly)
{
    m_model.m_bReadOnly = bReadOnly;
#ifdef _WIN32
    if (m_hWnd != nullptr) {
        const LONG lStyle = ::GetWindowLong(m_hWnd, GWL_STYLE);
        ::SetWindowLong(m_hWnd, GWL_STYLE, bReadOnly ? (lStyle | ES_READONLY) : (lStyle & ~ES_READONLY));
    }
#endif
    UpdateView();
}

BOOL CGXBCurrencyEdit::IsReadOnly() const
{
#ifdef _WIN32
    // The window style wins over the model's flag, so a style changed directly with SetWindowLong
    // is seen here too.
    if (m_hWnd != nullptr)
        return (::GetWindowLong(m_hWnd, GWL_STYLE) & ES_READONLY) != 0;
#endif
    return m_model.m_bReadOnly;
}

void CGXBCurrencyEdit::SetAlignment(int nAlign)
{
    // Out-of-range values are clamped, not refused: 5 becomes 2 (right) and -1 becomes 0 (left).
    m_nAlign = std::max(0, std::min(nAlign, 2));
    UpdateView();
}

void CGXBCurrencyEdit::SetWindowTextNoParse(LPCTSTR pszText)
{
    m_model.SetTextNoParse(pszText);
    UpdateView();
}

#ifndef _WIN32

// Without a window there is nothing to repaint; the empty body lets the shared methods above call
// it in both trees.
void CGXBCurrencyEdit::UpdateView() {}

#else

IMPLEMENT_DYNAMIC(CGXBCurrencyEdit, CGXBDropEdit)

BOOL CGXBCurrencyEdit::s_bOpeningCalculator = FALSE;

namespace {

const char kClassName[] = "CGXBCurrencyEdit";

// The alignment table: 0, 1, 2 as edit styles.
const DWORD kAlignStyles[3] = {ES_LEFT, ES_CENTER, ES_RIGHT};

struct MenuItem {
    UINT nID; // 0: a separator
    const char* pszText;
};
// CreateContextMenu appends these in this order. The text after a tab is just the shortcut shown
// beside the item; the keys themselves are handled in OnKeyDown.
const MenuItem kMenu[] = {
    {CGXBCurrencyEdit::idUndo, "&Undo\tCtrl+Z"}, {0, nullptr},
    {CGXBCurrencyEdit::idCut, "Cu&t\tCtrl+X"},   {CGXBCurrencyEdit::idCopy, "&Copy\tCtrl+C"},
    {CGXBCurrencyEdit::idPaste, "&Paste\tCtrl+V"}, {CGXBCurrencyEdit::idClear, "&Delete\tDelete"},
    {0, nullptr},
    {CGXBCurrencyEdit::idSelectAll, "Select &All"},
};

// GetKeyState sets the high bit of a SHORT for a held key, which makes the value negative. It
// gives the state as of the message being handled, not of the moment of the call.
BOOL KeyHeld(int nVirtKey) { return ::GetKeyState(nVirtKey) < 0; }

// A DC of the window with its font selected for measuring.
class FontDC {
public:
    FontDC(HWND hWnd, HFONT hFont) : m_hWnd(hWnd), m_hDC(::GetDC(hWnd))
    {
        // The same fallback font as in Paint, so that measured widths agree with the drawn ones
        // when no font was set.
        if (m_hDC != nullptr)
            m_hOld = ::SelectObject(m_hDC, hFont != nullptr ? (HGDIOBJ)hFont : ::GetStockObject(DEFAULT_GUI_FONT));
    }
    ~FontDC()
    {
        // The old font goes back before the release, so the DC no longer holds the window's font
        // and its owner can delete it.
        if (m_hDC != nullptr) {
            ::SelectObject(m_hDC, m_hOld);
            ::ReleaseDC(m_hWnd, m_hDC);
        }
    }
    // Not copyable: two destructors would release the same DC.
    FontDC(const FontDC&) = delete;
    FontDC& operator=(const FontDC&) = delete;
    HDC Get() const { return m_hDC; }

private:
    HWND m_hWnd;
    HDC m_hDC;
    HGDIOBJ m_hOld = nullptr;
};

int FontHeight(HDC hDC)
{
    TEXTMETRIC tm = {};
    ::GetTextMetrics(hDC, &tm);
    return tm.tmHeight;
}

} // namespace

BOOL PASCAL CGXBCurrencyEdit::RegisterWindowClass()
{
    const HINSTANCE hInst = ::GetModuleHandleA(nullptr);
    WNDCLASSA wc;
    // A class name can be registered once per module, so a second window finds the class here and
    // counts that as success.
    if (::GetClassInfoA(hInst, kClassName, &wc))
        return TRUE;
    ZeroMemory(&wc, sizeof(wc));
    // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive. The two redraw bits repaint everything
    // after a resize, because centred and right-aligned text moves with the width.
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    // There is no system edit control under this class, which is why WindowProc answers the EM_
    // and clipboard messages itself. MFC hooks the window during CreateEx, so messages reach
    // WindowProc before this default procedure.
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = hInst;
    wc.hCursor = ::LoadCursor(nullptr, IDC_IBEAM);
    wc.lpszClassName = kClassName;
    return ::RegisterClassA(&wc) != 0;
}

BOOL CGXBCurrencyEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!RegisterWindowClass())
        return FALSE;
    dwStyle &= ~(DWORD)(ES_MULTILINE | ES_UPPERCASE | ES_LOWERCASE | ES_PASSWORD | ES_AUTOVSCROLL | ES_WANTRETURN);
    // If both bits are given, right wins over centre. This and the read-only flag are taken from
    // the style before the window exists, so they already hold for messages sent during creation.
    m_nAlign = (dwStyle & ES_RIGHT) ? 2 : ((dwStyle & ES_CENTER) ? 1 : 0);
    m_model.m_bReadOnly = (dwStyle & ES_READONLY) != 0;
    return CreateEx(0, kClassName, "", dwStyle, rect, pParentWnd, nID);
}

// ---- painting ----

void CGXBCurrencyEdit::UpdateView()
{
    if (m_hWnd == nullptr)
        return;
    // WM_SETREDRAW off holds back the repaint but not the caret. No erase is asked for, because
    // Paint fills the background itself.
    if (m_bRedraw)
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
    PlaceCaret();
}

// The line of text in client coordinates: between the margins, one font height tall from the top
// border. Paint works out the same rectangle from its own DC, so a change here must be made there
// as well, or caret and mouse no longer match the text.
RECT CGXBCurrencyEdit::TextRect() const
{
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    rc.left += m_nLeftMargin;
    rc.right -= m_nRightMargin;
    rc.top = ::GetSystemMetrics(SM_CYBORDER);
    FontDC dc(m_hWnd, m_hFont);
    rc.bottom = rc.top + (dc.Get() != nullptr ? FontHeight(dc.Get()) : 0);
    return rc;
}

// With a rectangle from 2 to 102, a border of 1 and text 40 wide, left alignment starts at 3,
// centre at 2 + 60 / 2 = 32 and right at 102 - 1 - 40 = 61. Right-aligned text wider than the room
// starts before the left edge.
int CGXBCurrencyEdit::TextStart(const RECT& rectText, int cxText) const
{
    const int cxBorder = ::GetSystemMetrics(SM_CXBORDER);
    switch (m_nAlign) {
    case 1: return rectText.left + (rectText.right - rectText.left - cxText) / 2;
    case 2: return rectText.right - cxBorder - cxText;
    default: return rectText.left + cxBorder;
    }
}

int CGXBCurrencyEdit::Extent(HDC hDC, int n) const
{
    const CString& s = m_model.GetText();
    // Out-of-range counts are cut to the text, so 0 or less gives width 0 and a count past the end
    // gives the full width. Caret, selection and mouse all measure through here and so agree on
    // positions.
    n = std::max(0, std::min(n, s.GetLength()));
    SIZE sz = {0, 0};
    if (n > 0)
        ::GetTextExtentPoint32A(hDC, s, n, &sz);
    return sz.cx;
}

void CGXBCurrencyEdit::EraseBackground(HDC hDC, const RECT& rect)
{
    // A disabled window shows the button face whatever the format says. Otherwise the format's own
    // background comes first, even when read-only, and the system colours serve when it has none.
    COLORREF rgb = 0;
    if (!IsWindowEnabled())
        rgb = ::GetSysColor(COLOR_BTNFACE);
    else if (!m_model.GetFormat().GetBackgroundColor(rgb))
        rgb = ::GetSysColor(IsReadOnly() ? COLOR_BTNFACE : COLOR_WINDOW);
    HBRUSH hBrush = ::CreateSolidBrush(rgb);
    RECT r = rect;
    ::InflateRect(&r, 1, 1);
    ::FillRect(hDC, &r, hBrush);
    ::DeleteObject(hBrush);
}

// LineTo leaves out its end point, so running to bottom + 1 covers the full height.
void CGXBCurrencyEdit::DrawSeparatorLine(HDC hDC, int x, const RECT& rectClient)
{
    const COLORREF rgb = IsReadOnly() ? ::GetSysColor(COLOR_BTNSHADOW) : m_model.GetFormat().m_clrSeparatorLine;
    HPEN hPen = ::CreatePen(PS_SOLID, 1, rgb);
    HGDIOBJ hOld = ::SelectObject(hDC, hPen);
    ::MoveToEx(hDC, x, rectClient.top, nullptr);
    ::LineTo(hDC, x, rectClient.bottom + 1);
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hPen);
}

void CGXBCurrencyEdit::Paint(HDC hDC)
{
    RECT rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    // The whole client area must be filled first: WM_ERASEBKGND paints nothing, and the memory
    // bitmap starts with no defined content. Text and then selection go on top in that order.
    EraseBackground(hDC, rcClient);
    const Format& format = m_model.GetFormat();
    COLORREF rgbText = 0;
    if (!IsWindowEnabled()) {
        rgbText = ::GetSysColor(COLOR_GRAYTEXT);
        // GetSysColor gives 0 for COLOR_GRAYTEXT when the display has no solid gray; the shadow
        // colour then keeps disabled text apart from black.
        if (rgbText == 0)
            rgbText = ::GetSysColor(COLOR_BTNSHADOW);
    } else if (!(GetValue() < 0 ? format.GetNegativeColor(rgbText) : format.GetPositiveColor(rgbText))) {
        rgbText = ::GetSysColor(COLOR_WINDOWTEXT);
    }
    HGDIOBJ hOldFont = ::SelectObject(hDC, m_hFont != nullptr ? (HGDIOBJ)m_hFont : ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(hDC, TRANSPARENT);
    ::SetTextColor(hDC, rgbText);

    // A copy, because the separator may be blanked for drawing while the model's text must keep
    // it.
    CString sShown = m_model.GetText();
    RECT rcText;
    {
        rcText = rcClient;
        rcText.left += m_nLeftMargin;
        rcText.right -= m_nRightMargin;
        rcText.top = ::GetSystemMetrics(SM_CYBORDER);
        rcText.bottom = rcText.top + FontHeight(hDC);
    }
    const int x0 = TextStart(rcText, Extent(hDC, sShown.GetLength()));
    const int nSep = format.m_bDecimalSeparatorLine ? format.FindDecimalSeparator(sShown) : -1;
    if (nSep >= 0) {
        // The separator is drawn as a line in the middle of a blank.
        SIZE szBlank = {0, 0};
        ::GetTextExtentPoint32A(hDC, " ", 1, &szBlank);
        // With text starting at 10, 21 pixels before the separator and a blank 4 wide, the line
        // stands at 10 + 21 + 2 = 33.
        const int x = x0 + Extent(hDC, nSep) + szBlank.cx / 2;
        sShown.SetAt(nSep, ' ');
        DrawSeparatorLine(hDC, x, rcClient);
    }
    ::TextOutA(hDC, x0, rcText.top, sShown, sShown.GetLength());
    // The selection shows just while the window has the focus. It is a second pass over the
    // finished text: the fill covers the plain characters, and the separator line where it crosses
    // it, then the selected piece is drawn again in the highlight colour.
    if (m_model.HasSelection() && ::GetFocus() == m_hWnd) {
        int a = 0, b = 0;
        m_model.GetSelRange(a, b);
        RECT rcSel = {x0 + Extent(hDC, a), rcText.top, x0 + Extent(hDC, b), rcText.bottom};
        HBRUSH hBrush = ::CreateSolidBrush(::GetSysColor(COLOR_HIGHLIGHT));
        ::FillRect(hDC, &rcSel, hBrush);
        ::DeleteObject(hBrush);
        ::SetTextColor(hDC, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
        ::TextOutA(hDC, rcSel.left, rcText.top, (LPCTSTR)sShown + a, b - a);
    }
    ::SelectObject(hDC, hOldFont);
}

// ---- caret ----

void CGXBCurrencyEdit::CreateCaretAt(int nIndex)
{
    // The system caret is shared by the windows of a thread, so it is made when the focus arrives
    // and destroyed when it leaves. It is created hidden and is placed before it is shown, so it
    // does not flash at an old position.
    FontDC dc(m_hWnd, m_hFont);
    if (dc.Get() == nullptr)
        return;
    ::CreateCaret(m_hWnd, nullptr, ::GetSystemMetrics(SM_CXBORDER), FontHeight(dc.Get()));
    m_bCaret = TRUE;
    if (nIndex != m_model.GetCaret())
        m_model.MoveCaret(nIndex, FALSE);
    PlaceCaret();
    ::ShowCaret(m_hWnd);
}

void CGXBCurrencyEdit::RemoveCaret()
{
    // The flag keeps this from destroying a caret that another window of the thread has made.
    if (!m_bCaret)
        return;
    ::DestroyCaret();
    m_bCaret = FALSE;
}

void CGXBCurrencyEdit::PlaceCaret()
{
    if (!m_bCaret || m_hWnd == nullptr)
        return;
    FontDC dc(m_hWnd, m_hFont);
    if (dc.Get() == nullptr)
        return;
    const RECT rcText = TextRect();
    // The start depends on the full text width, so with centre or right alignment an edit moves
    // the caret even when its index is unchanged. With x0 = 59 and 25 pixels before the caret it
    // stands at 84.
    const int x0 = TextStart(rcText, Extent(dc.Get(), m_model.GetText().GetLength()));
    ::SetCaretPos(x0 + Extent(dc.Get(), m_model.GetCaret()), rcText.top);
}

int CGXBCurrencyEdit::CharFromPoint(int x)
{
    FontDC dc(m_hWnd, m_hFont);
    const int n = m_model.GetText().GetLength();
    if (dc.Get() == nullptr)
        return n;
    const int x0 = TextStart(TextRect(), Extent(dc.Get(), n));
    for (int i = 0; i < n; i++) {
        // The mean of a character's two edges is its centre, and a click left of it goes before
        // the character. For one from 10 to 18 the centre is 14: x = 13 gives its index, x = 14
        // goes on to the next. Past the last centre the result is the text length.
        const int nCentre = x0 + (Extent(dc.Get(), i) + Extent(dc.Get(), i + 1)) / 2;
        if (nCentre > x)
            return i;
    }
    return n;
}

// ---- edits and notifications ----

void CGXBCurrencyEdit::Notify(UINT nCode)
{
    // Same form as a standard edit's notification: control id and code in wParam, window in
    // lParam. It is sent, not posted, so the parent's handler has finished before the edit goes
    // on.
    if (HWND hParent = ::GetParent(m_hWnd))
        ::SendMessage(hParent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(m_hWnd), nCode), (LPARAM)m_hWnd);
}

void CGXBCurrencyEdit::OnTextChanged()
{
    // EN_UPDATE goes out before the repaint is requested and EN_CHANGE after it, as a standard
    // edit orders them.
    Notify(EN_UPDATE);
    UpdateView();
    Notify(EN_CHANGE);
}

void CGXBCurrencyEdit::Apply(BOOL bChanged)
{
    // An unchanged text still needs UpdateView, since the caret or selection may have moved.
    // Without a window there is no parent to tell.
    if (bChanged && m_hWnd != nullptr)
        OnTextChanged();
    else
        UpdateView();
}

BOOL PASCAL CGXBCurrencyEdit::ReadClipboardText(HWND hWnd, CString& strText)
{
    // Emptied first, so that a failed read leaves an empty string and not the caller's old text.
    strText.Empty();
    if (!::IsClipboardFormatAvailable(CF_TEXT) || !::OpenClipboard(hWnd))
        return FALSE;
    BOOL bOk = FALSE;
    if (HANDLE hData = ::GetClipboardData(CF_TEXT)) {
        const SIZE_T nSize = ::GlobalSize(hData);
        if (const char* p = static_cast<const char*>(::GlobalLock(hData))) {
            // The length is counted up to the first zero or the end of the block, so a text with
            // no terminator is read too. A 16-byte block holding "12.50" and a zero gives 5. The
            // handle stays the clipboard's: it is unlocked but not freed.
            SIZE_T n = 0;
            while (n < nSize && n < 0x7FFFFFFF && p[n] != 0) // never past the block
                n++;
            strText = CString(p, (int)n);
            ::GlobalUnlock(hData);
            bOk = TRUE;
        }
    }
    ::CloseClipboard();
    return bOk;
}

void CGXBCurrencyEdit::Copy()
{
    const CString sText = m_model.GetSelectedText();
    if (sText.IsEmpty() || !::OpenClipboard(m_hWnd))
        return;
    // The extra byte together with GMEM_ZEROINIT is the terminator CF_TEXT needs; memcpy copies
    // just the characters. If the allocation fails, the old clipboard content is left alone.
    HGLOBAL hData = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, (SIZE_T)sText.GetLength() + 1);
    if (hData != nullptr) {
        if (char* p = static_cast<char*>(::GlobalLock(hData))) {
            std::memcpy(p, (LPCTSTR)sText, (size_t)sText.GetLength());
            ::GlobalUnlock(hData);
        }
        ::EmptyClipboard();
        // On success the system owns the block and it must not be freed here; on failure it is
        // still ours.
        if (::SetClipboardData(CF_TEXT, hData) == nullptr)
            ::GlobalFree(hData);
    }
    ::CloseClipboard();
}

void CGXBCurrencyEdit::Cut()
{
    if (IsReadOnly() || !m_model.HasSelection())
        return;
    // Copy reads the selection, so it has to run before the deletion.
    Copy();
    DeleteChar();
}

void CGXBCurrencyEdit::Paste()
{
    CString sClip;
    if (IsReadOnly() || !ReadClipboardText(m_hWnd, sClip))
        return;
    InsertText(PrepareClipboardText(sClip));
}

// ---- context menu ----

HMENU CGXBCurrencyEdit::CreateContextMenu()
{
    HMENU hMenu = ::CreatePopupMenu();
    if (hMenu == nullptr)
        return nullptr;
    CString sClip;
    const BOOL bClip = ReadClipboardText(m_hWnd, sClip);
    // The item states are worked out on a copy carrying the window's read-only style, so opening
    // the menu does not alter the live model. A null text tells the model that no clipboard text
    // could be read, which differs from an empty one.
    GXCurrencyEditModel model = m_model;
    model.m_bReadOnly = IsReadOnly();
    const GXCurrencyMenuState st = model.GetMenuState(bClip ? (LPCTSTR)sClip : nullptr);
    for (const MenuItem& item : kMenu) {
        if (item.nID == 0) {
            ::AppendMenuA(hMenu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        BOOL bEnabled = FALSE;
        switch (item.nID) {
        case idUndo: bEnabled = st.bUndo; break;
        case idCut: bEnabled = st.bCut; break;
        case idCopy: bEnabled = st.bCopy; break;
        case idPaste: bEnabled = st.bPaste; break;
        case idClear: bEnabled = st.bDelete; break;
        // Select All is the one id of kMenu without a case of its own.
        default: bEnabled = st.bSelectAll; break;
        }
        ::AppendMenuA(hMenu, MF_STRING | (bEnabled ? MF_ENABLED : MF_GRAYED), item.nID, item.pszText);
    }
    return hMenu;
}

void CGXBCurrencyEdit::ShowContextMenu(POINT ptClient)
{
    HMENU hMenu = CreateContextMenu();
    if (hMenu == nullptr)
        return;
    POINT pt = ptClient;
    ::ClientToScreen(m_hWnd, &pt);
    // TPM_RETURNCMD hands the choice back instead of posting it, so the menu is destroyed before
    // the command runs.
    const UINT nCmd = (UINT)::TrackPopupMenu(hMenu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                                             pt.x, pt.y, 0, m_hWnd, nullptr);
    DestroyContextMenu(hMenu);
    // Messages are dispatched while the menu is open, so the window may be gone by now. The
    // command is sent with lParam 0, which is how WM_COMMAND in WindowProc knows it as the menu's.
    if (nCmd != 0 && ::IsWindow(m_hWnd))
        ::SendMessage(m_hWnd, WM_COMMAND, nCmd, 0);
}

// ---- calculator ----

BOOL CGXBCurrencyEdit::ShowCalculator()
{
    // One popup calculator at a time, whichever edit opened it.
    if (m_hWnd == nullptr || CGXBPopupCalculator::GetOpen() != nullptr)
        return FALSE;
    // A local object, so the shared flag is cleared on each return path below, the failed Create
    // included.
    struct Opening {
        Opening() { s_bOpeningCalculator = TRUE; }
        ~Opening() { s_bOpeningCalculator = FALSE; }
    } opening;
    RECT rc;
    ::GetWindowRect(m_hWnd, &rc);
    auto* pCalc = new CGXBPopupCalculator;
    pCalc->m_bAutoDelete = TRUE;
    // Set before Create, or the calculator would take the locale's separator in place of this
    // field's.
    pCalc->m_strDecimalSeparator = CString(m_model.GetFormat().m_cDecimalSeparator);
    pCalc->SetValue(m_model.GetMagnitude());
    if (!pCalc->Create(WS_POPUP | WS_VISIBLE | GXCALC_BORDER | GXCALC_CLOSEONEQUALS, rc, this)) {
        // With no window there is nothing through which the popup could delete itself, so it is
        // freed here.
        if (pCalc->m_hWnd == nullptr)
            delete pCalc;
        return FALSE;
    }
    pCalc->SetValue(GetValue());
    pCalc->m_hOwnerWnd = m_hWnd;
    return TRUE;
}

// ---- keys ----

void CGXBCurrencyEdit::OnKeyDown(UINT nChar)
{
    const BOOL bShift = KeyHeld(VK_SHIFT), bCtrl = KeyHeld(VK_CONTROL);
    const int nCaret = m_model.GetCaret();
    switch (nChar) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END: {
        const int nLength = m_model.GetText().GetLength();
        // Left at the start asks for -1 and Right at the end for one past the length; the bounds
        // are left to MoveCaret. Shift extends the selection.
        const int nTo = nChar == VK_LEFT ? nCaret - 1 : nChar == VK_RIGHT ? nCaret + 1 : nChar == VK_HOME ? 0 : nLength;
        m_model.MoveCaret(nTo, bShift);
        UpdateView();
        break;
    }
    case VK_DELETE:
        if (bShift)
            Cut();
        else
            DeleteChar();
        break;
    case VK_BACK:
        Backspace();
        break;
    case VK_INSERT:
        if (bCtrl)
            Copy();
        else if (bShift)
            Paste();
        else
            ToggleOverwrite();
        break;
    case 'C':
    case 'V':
    case 'X':
    case 'Z':
        // The letters are virtual key codes, so without Ctrl nothing happens here and the
        // character comes as WM_CHAR. With Ctrl the command is posted and runs after this key
        // message.
        if (bCtrl)
            ::PostMessage(m_hWnd, nChar == 'C' ? WM_COPY : nChar == 'V' ? WM_PASTE : nChar == 'X' ? WM_CUT : WM_UNDO, 0, 0);
        break;
    case VK_F2:
        if (HasButton())
            ShowCalculator();
        break;
    default:
        break;
    }
}

BOOL CGXBCurrencyEdit::OnSysKeyDown(UINT nChar)
{
    // Shift+F10 acts as a right click in the middle of the window. Returning TRUE keeps it from
    // the default handling, which would raise WM_CONTEXTMENU and open the menu again.
    if (nChar == VK_F10 && KeyHeld(VK_SHIFT)) {
        RECT rc;
        ::GetClientRect(m_hWnd, &rc);
        ::PostMessage(m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(rc.right / 2, rc.bottom / 2));
        return TRUE;
    }
    if (nChar == VK_BACK) {
        ::PostMessage(m_hWnd, WM_UNDO, 0, 0);
        return TRUE;
    }
    return FALSE;
}

// ---- messages ----

LRESULT CGXBCurrencyEdit::WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (DropButtonMessage(nMessage, wParam, lParam, lResult))
        return lResult;
    switch (nMessage) {
    case WM_GETDLGCODE:
        // In a dialog this brings arrows and characters here instead of letting them move the
        // focus or press mnemonics.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETTEXT: {
        const char* pszText = lParam != 0 ? (const char*)lParam : "";
        // In parse mode a text the model refuses changes nothing and the sender gets FALSE.
        // Neither way sends EN_UPDATE or EN_CHANGE from here.
        if (m_bParseOnSetText) {
            if (!m_model.SetText(pszText))
                return FALSE;
            UpdateView();
            return TRUE;
        }
        m_model.SetTextNoParse(pszText);
        UpdateView();
        return TRUE;
    }
    case WM_GETTEXT: {
        if (wParam == 0 || lParam == 0)
            return 0;
        const CString& s = m_model.GetText();
        // The buffer size includes the terminator: with room for 5, "12.50" is returned as "12.5"
        // and the result is 4. A size of 0 was turned away above, as it would make n -1.
        const int n = std::min((int)wParam - 1, s.GetLength());
        std::memcpy((char*)lParam, (LPCTSTR)s, (size_t)n);
        ((char*)lParam)[n] = 0;
        return n;
    }
    case WM_GETTEXTLENGTH:
        return m_model.GetText().GetLength();
    case WM_SETFONT:
        m_hFont = (HFONT)wParam;
        // The caret's height comes from the font, so it has to be made anew. Its index is passed
        // back unchanged, so the model's caret does not move.
        if (m_bCaret) {
            RemoveCaret();
            CreateCaretAt(m_model.GetCaret());
        }
        if (LOWORD(lParam) && m_bRedraw)
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return (LRESULT)m_hFont;
    case WM_SETREDRAW:
        m_bRedraw = wParam != 0;
        if (m_bRedraw)
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return 0;
    case EM_GETSEL: {
        int a = 0, b = 0;
        m_model.GetSelRange(a, b);
        if (wParam != 0)
            *(DWORD*)wParam = (DWORD)a;
        if (lParam != 0)
            *(DWORD*)lParam = (DWORD)b;
        // The result packs both ends into 16 bits each, so larger positions give -1; the two
        // pointers have already received the full values.
        if (a >= 65535 || b >= 65535)
            return -1;
        return MAKELRESULT(a, b);
    }
    case EM_SETSEL:
        SetSel((int)wParam, (int)lParam);
        return 0;
    case EM_SCROLLCARET:
        return 0;
    case EM_SETREADONLY:
        SetReadOnly(wParam != 0);
        return TRUE;
    case EM_CANUNDO:
        return m_model.CanUndo();
    case EM_EMPTYUNDOBUFFER:
        m_model.EmptyUndo();
        return 0;
    case EM_UNDO:
    case WM_UNDO:
        Undo();
        return TRUE;
    case EM_SETMARGINS:
        if (wParam & EC_USEFONTINFO) {
            FontDC dc(m_hWnd, m_hFont);
            TEXTMETRIC tm = {};
            if (dc.Get() != nullptr)
                ::GetTextMetrics(dc.Get(), &tm);
            m_nLeftMargin = m_nRightMargin = tm.tmAveCharWidth;
        } else {
            if (wParam & EC_LEFTMARGIN)
                m_nLeftMargin = LOWORD(lParam);
            if (wParam & EC_RIGHTMARGIN)
                m_nRightMargin = HIWORD(lParam);
        }
        UpdateView();
        return 0;
    case EM_GETMARGINS:
        return MAKELRESULT(m_nLeftMargin, m_nRightMargin);
    case WM_CUT:
        Cut();
        return 0;
    case WM_COPY:
        Copy();
        return 0;
    case WM_PASTE:
        Paste();
        return 0;
    case WM_CLEAR:
        Clear();
        return 0;
    case WM_COMMAND:
        // A nonzero lParam is a control's notification, not a menu choice, and goes to the base
        // class.
        if (lParam != 0)
            break;
        switch (LOWORD(wParam)) {
        case idUndo: Undo(); return 0;
        case idCut: Cut(); return 0;
        case idCopy: Copy(); return 0;
        case idPaste: Paste(); return 0;
        case idClear: Clear(); return 0;
        case idSelectAll: SetSel(0, -1); return 0;
        default: break;
        }
        break;
    case GXWM_CALCRESULT: {
        if (IsReadOnly())
            return TRUE;
        // The old text is kept for comparison, so a result that leaves the text the same refreshes
        // the view without EN_CHANGE. A read-only field answers TRUE without taking the result.
        const CString sOld = m_model.GetText();
        if (lParam == 0 || !m_model.ReplaceText((LPCTSTR)lParam))
            return FALSE;
        Apply(m_model.GetText() != sOld);
        return TRUE;
    }
    case WM_SETFOCUS:
        CreateCaretAt(m_model.GetCaret());
        // Everything is selected on focus, after the caret exists so that UpdateView can place it.
        // The parent is told last and finds the final selection.
        SetSel(0, -1);
        Notify(EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // A start of -1 drops the selection, as with EM_SETSEL; the mouse press below uses it too.
        m_model.SetSel(-1, 0);
        RemoveCaret();
        UpdateView();
        Notify(EN_KILLFOCUS);
        return 0;
    case WM_ERASEBKGND:
        // Claims the erase as done; Paint fills the background, so the window does not flicker
        // between the two.
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hDC = ::BeginPaint(m_hWnd, &ps);
        // BeginPaint and EndPaint run even when redraw is off: they validate the window, and
        // without them WM_PAINT would keep coming.
        if (hDC != nullptr && m_bRedraw) {
            RECT rc;
            ::GetClientRect(m_hWnd, &rc);
            HDC hMem = ::CreateCompatibleDC(hDC);
            // At least 1 by 1, since a window of zero size gives no usable bitmap. If no bitmap
            // can be had, painting goes straight to the screen.
            HBITMAP hBmp = hMem != nullptr ? ::CreateCompatibleBitmap(hDC, std::max(1L, rc.right), std::max(1L, rc.bottom)) : nullptr;
            if (hBmp != nullptr) {
                HGDIOBJ hOld = ::SelectObject(hMem, hBmp);
                Paint(hMem);
                ::BitBlt(hDC, 0, 0, rc.right, rc.bottom, hMem, 0, 0, SRCCOPY);
                ::SelectObject(hMem, hOld);
                ::DeleteObject(hBmp);
            } else {
                Paint(hDC);
            }
            if (hMem != nullptr)
                ::DeleteDC(hMem);
        }
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_CHAR: {
        // WM_KEYDOWN sets the flag and the character that follows takes it and clears it, so one
        // press of the keypad's decimal key counts once, whatever character the keyboard layout
        // gives it.
        const BOOL bDecimalKey = m_bDecimalKey;
        m_bDecimalKey = FALSE;
        // Control characters are dropped because their keys were handled as WM_KEYDOWN: Backspace
        // arrives here as 8, Ctrl+C as 3 and Ctrl+Backspace as 127.
        if (wParam >= 32 && wParam != 127)
            Apply(bDecimalKey ? m_model.TypeDecimalKey() : m_model.TypeChar((TCHAR)wParam));
        if (m_model.TakeBeep())
            ::MessageBeep(MB_ICONEXCLAMATION);
        return 0;
    }
    case WM_KEYDOWN:
        // Left to the default handling, so that pressing a modifier does not reset the decimal-key
        // flag.
        if (wParam == VK_SHIFT || wParam == VK_CONTROL)
            break;
        m_bDecimalKey = wParam == VK_DECIMAL;
        OnKeyDown((UINT)wParam);
        return 0;
    case WM_SYSKEYDOWN:
        if (OnSysKeyDown((UINT)wParam))
            return 0;
        break;
    case WM_LBUTTONDOWN: {
        if (::GetFocus() != m_hWnd) {
            // The focus's select-all is not to be seen: the click places the caret.
            m_bRedraw = FALSE;
            ::SetFocus(m_hWnd);
            m_bRedraw = TRUE;
        }
        // Removes the select-all that gaining the focus has just made; the caret set next is where
        // a drag starts from.
        m_model.SetSel(-1, 0);
        m_model.MoveCaret(CharFromPoint((short)LOWORD(lParam)), FALSE);
        m_bMouseSelecting = TRUE;
        ::SetCapture(m_hWnd);
        UpdateView();
        return 0;
    }
    case WM_MOUSEMOVE:
        if (m_bMouseSelecting) {
            // The cast to short matters: with the mouse captured, x is negative left of the
            // window, and unsigned it would read as far to the right.
            m_model.MoveCaret(CharFromPoint((short)LOWORD(lParam)), TRUE);
            UpdateView();
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        if (m_bMouseSelecting) {
            // Cleared before ReleaseCapture, which itself sends WM_CAPTURECHANGED to this window.
            m_bMouseSelecting = FALSE;
            if (::GetCapture() == m_hWnd)
                ::ReleaseCapture();
            int nFirst = -1, nLast = -1;
            const int nCaret = m_model.GetCaret();
            const BOOL bNumber = m_model.GetFormat().FindNumber(m_model.GetText(), nFirst, nLast);
            // A plain click outside the number selects everything. With the number at 2 to 6,
            // carets 2 to 7 stay as placed, because 7 is just behind its last character, while 0,
            // 1 or 8 select all.
            if (!m_model.HasSelection() && (!bNumber || nCaret < nFirst || nCaret > nLast + 1))
                m_model.SetSel(0, -1);
            UpdateView();
            return 0;
        }
        break;
    case WM_CAPTURECHANGED:
        // Losing the capture to another window ends the drag; what was selected so far stays.
        m_bMouseSelecting = FALSE;
        break;
    case WM_LBUTTONDBLCLK:
        SetSel(0, -1);
        return 0;
    case WM_RBUTTONUP: {
        const POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
        ShowContextMenu(pt);
        return 0;
    }
    case WM_CONTEXTMENU: {
        POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
        // The keyboard's menu key sends -1, -1 in place of a position, so the menu opens in the
        // middle. Real positions come in screen coordinates and are converted.
        if (pt.x == -1 && pt.y == -1) {
            RECT rc;
            ::GetClientRect(m_hWnd, &rc);
            pt.x = rc.right / 2, pt.y = rc.bottom / 2;
        } else {
            ::ScreenToClient(m_hWnd, &pt);
        }
        ShowContextMenu(pt);
        return 0;
    }
    default:
        break;
    }
    return CEdit::WindowProc(nMessage, wParam, lParam);
}
#endif
