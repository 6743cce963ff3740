/*
 * Supplies the common behaviour of gadgets, small parts of a control that have no window of their
 * own and reach the screen, the mouse capture and notifications through their owner. Input
 * handlers are empty here for derived classes to override. State changes such as SetFocus and
 * SetValue ask the owner for a repaint through Invalidate. Timer ticks come back through a map
 * from timer id to gadget, and all gadgets share one set of colours.
 */
#include "SECDTGadget.h"

#ifdef _WIN32
#include <afxwin.h>
#endif

#include <map>

IMPLEMENT_DYNCREATE(SECDTGadget, CObject)

namespace {

// Timer id -> gadget (the grid's date-time window knows the map and the callback below by these
// names). Timers are thread timers, so only the control's thread touches the map.
std::map<UINT_PTR, SECDTGadget*>& GXGadgetTimerMap() {
    // Allocated once and never deleted, so a gadget destroyed during program exit can still call
    // StopTimer.
    static std::map<UINT_PTR, SECDTGadget*>* map = new std::map<UINT_PTR, SECDTGadget*>;
    return *map;
}

#ifdef _WIN32
void CALLBACK GXGadgetTimerProc(HWND, UINT, UINT_PTR idEvent, DWORD) {
    // Nothing may leave a system callback.
    try {
        SECDTGadget::OnTimerFired(idEvent);
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
}
// Without a window the returned value, not the 1 passed in, identifies the timer; it is the map
// key and what KillTimer needs.
UINT_PTR ThreadSetTimer(UINT nElapse) { return ::SetTimer(nullptr, 1, nElapse, GXGadgetTimerProc); }
void ThreadKillTimer(UINT_PTR id) { ::KillTimer(nullptr, id); }
#else
UINT_PTR ThreadSetTimer(UINT) { return 0; }
void ThreadKillTimer(UINT_PTR) {}
#endif

} // namespace

// Setter and killer belong together: an id from one must be understood by the other, so replace
// both and only while no timer runs.
UINT_PTR (*SECDTGadget::s_pfnSetTimer)(UINT) = ThreadSetTimer;
void (*SECDTGadget::s_pfnKillTimer)(UINT_PTR) = ThreadKillTimer;
SECDTGadget::Colours SECDTGadget::s_colours;

SECDTGadget::SECDTGadget() : m_rect{0, 0, 0, 0} {}

// Without this the map would keep a pointer to a dead gadget and the next tick would call it.
SECDTGadget::~SECDTGadget() { StopTimer(); }

void SECDTGadget::GetText(CString& text) const { text.Empty(); }
void SECDTGadget::CalcSize(CDC*) {}
void SECDTGadget::Draw(CDC*) {}

#ifdef _WIN32
void SECDTGadget::DrawField(CDC* pDC) {
    CString text;
    GetText(text);
    if (m_bFocus) {
        pDC->SetTextColor(s_colours.highlightText);
        pDC->SetBkColor(s_colours.highlight);
    } else if (m_pOwner) {
        pDC->SetTextColor(m_pOwner->GetGadgetTextColor());
        pDC->SetBkColor(GetOwnerBkColor());
    }
    // Only a focused field fills its whole rectangle; otherwise the opaque mode paints the
    // background just behind the text.
    pDC->SetBkMode(OPAQUE);
    CRect r(m_rect);
    if (m_bFocus)
        pDC->FillSolidRect(&r, s_colours.highlight);
    pDC->DrawText(text, &r, DT_CENTER | DT_SINGLELINE | DT_EXTERNALLEADING | DT_NOPREFIX);
}

void SECDTGadget::MeasureFixed() {
    // The full height of the control; as wide as a scroll bar's arrow.
    m_rect.right = m_rect.left + ::GetSystemMetrics(SM_CXVSCROLL);
    m_rect.bottom = m_rect.top - 1;
}
#else
void SECDTGadget::DrawField(CDC*) {}
void SECDTGadget::MeasureFixed() {}
#endif

BOOL SECDTGadget::SetFocus(BOOL bFocus) {
    if (!(m_nStyle & IsSelectable))
        return FALSE;
    // Reduced to TRUE or FALSE so that another non-zero value does not count as a change and cause
    // a repaint.
    bFocus = bFocus ? TRUE : FALSE;
    if (bFocus != m_bFocus) {
        m_bFocus = bFocus;
        Invalidate();
    }
    return TRUE;
}

void SECDTGadget::OnKeyDown(UINT) {}

int SECDTGadget::StepActionForKey(UINT nChar) {
    static const struct {
        UINT key;
        int action;
    } kKeys[] = {
        {0x23, NfyMaximum},  // VK_END
        {0x24, NfyMinimum},  // VK_HOME
        {0x26, NfyIncrease}, // VK_UP
        {0x6B, NfyIncrease}, // VK_ADD
        {0x28, NfyDecrease}, // VK_DOWN
        {0x6D, NfyDecrease}, // VK_SUBTRACT
    };
    for (const auto& k : kKeys)
        if (k.key == nChar)
            return k.action;
    return 0;
}
void SECDTGadget::OnChar(UINT) {}
void SECDTGadget::OnLButtonDown(UINT, int, int) {}
void SECDTGadget::OnLButtonUp(UINT, int, int) {}
void SECDTGadget::OnMouseMove(UINT, int, int) {}
void SECDTGadget::OnCancelMode() {}
void SECDTGadget::OnTimer() {}
void SECDTGadget::OnSysColorChange() {}

void SECDTGadget::SetValue(int nValue) {
    // A blank gadget may already hold the same number, so setting 0 over a blank 0 must still
    // clear the flag and repaint.
    if (nValue != m_nValue || (m_nStyle & IsBlank)) {
        m_nValue = nValue;
        m_nStyle &= ~UINT(IsBlank);
        Invalidate();
    }
}

void SECDTGadget::Invalidate(BOOL bUpdateNow) {
    if (m_pOwner)
        m_pOwner->InvalidateGadget(this, bUpdateNow);
}

void SECDTGadget::CaptureMouse(BOOL bCapture) {
    if (m_pOwner)
        m_pOwner->SetCaptureGadget(this, bCapture);
}

// Needs an owner, unlike the calls around it; DrawField checks for one first.
COLORREF SECDTGadget::GetOwnerBkColor() const { return m_pOwner->GetGadgetBkColor(); }

BOOL SECDTGadget::NotifyOwner(int nCode, int nID, LPARAM lData) {
    return m_pOwner ? m_pOwner->OnGadgetNotify(nCode, nID, lData) : FALSE;
}

BOOL SECDTGadget::StartTimer(UINT nElapse) {
    // Keeps one timer per gadget, which StopTimer relies on as it removes a single entry. If the
    // new timer fails, the old one is gone as well.
    StopTimer();
    UINT_PTR id = s_pfnSetTimer(nElapse);
    if (!id)
        return FALSE;
    GXGadgetTimerMap()[id] = this;
    return TRUE;
}

void SECDTGadget::StopTimer() {
    auto& map = GXGadgetTimerMap();
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it->second == this) {
            // The id is read from the entry, so the timer is killed before the entry is erased.
            s_pfnKillTimer(it->first);
            map.erase(it);
            return;
        }
    }
}

BOOL SECDTGadget::HasTimer() const {
    for (const auto& entry : GXGadgetTimerMap())
        if (entry.second == this)
            return TRUE;
    return FALSE;
}

void SECDTGadget::OnTimerFired(UINT_PTR idEvent) {
    auto& map = GXGadgetTimerMap();
    auto it = map.find(idEvent);
    // A tick whose entry is gone is ignored. OnTimer comes last because it may stop its own timer,
    // which erases the entry the iterator points to.
    if (it != map.end())
        it->second->OnTimer();
}

void SECDTGadget::RefreshColours() {
#ifdef _WIN32
    s_colours.btnFace = ::GetSysColor(COLOR_BTNFACE);
    s_colours.btnShadow = ::GetSysColor(COLOR_BTNSHADOW);
    s_colours.btnHilite = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    s_colours.windowFrame = ::GetSysColor(COLOR_WINDOWFRAME);
    s_colours.windowText = ::GetSysColor(COLOR_WINDOWTEXT);
    s_colours.window = ::GetSysColor(COLOR_WINDOW);
    s_colours.highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    s_colours.highlightText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    s_colours.light3d = ::GetSysColor(COLOR_3DLIGHT);
    s_colours.darkShadow3d = ::GetSysColor(COLOR_3DDKSHADOW);
    s_colours.arrow = ::LoadCursor(nullptr, IDC_ARROW);
    // The low byte is the major Windows version: 3 gives a border of 1, 4 and above give 2.
    s_colours.borderWidth = (LOBYTE(LOWORD(::GetVersion())) >= 4) ? 2 : 1;
#else
    s_colours = Colours{RGB(192, 192, 192), RGB(128, 128, 128), RGB(255, 255, 255), RGB(0, 0, 0),
                        RGB(0, 0, 0),       RGB(255, 255, 255), RGB(0, 0, 128),     RGB(255, 255, 255),
                        RGB(223, 223, 223), RGB(0, 0, 0),       2};
#endif
}
