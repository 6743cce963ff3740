/*
 * Binds C++ window objects to system windows and turns the windows' messages into member function
 * calls. Creation arms a per-thread hook that attaches the object and installs AfxWndProc before
 * the first message. From there a message passes through AfxCallWndProc, WindowProc and OnWndMsg,
 * which searches the message maps; unhandled ones go to the window's previous procedure.
 * Per-thread state holds the message being handled, for Default and for reflection to child
 * controls. WM_NCDESTROY undoes the binding and calls PostNcDestroy last, since that may delete
 * the object.
 */
#include <afxwin.h>

#include "handlemap.h"
#include "winstate.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

namespace {

CHandleMap<CWnd>& WndMap()
{
    // Never destroyed: workers may still use it while the process runs its static destructors.
    static CHandleMap<CWnd>* const map =
        new CHandleMap<CWnd>([](CWnd* p, void* h) { p->m_hWnd = (HWND)h; },
                             [](CWnd* p) { p->m_hWnd = nullptr; });
    return *map;
}

// Runs inside CreateWindowEx, before the new window gets its first message. Attaching the object
// here lets its handlers see WM_NCCREATE and WM_CREATE too.
LRESULT CALLBACK CbtFilterHook(int code, WPARAM wParam, LPARAM lParam)
{
    AfxWinThreadState& state = AfxGetWinThreadState();
    if (code != HCBT_CREATEWND || state.pWndInit == nullptr)
        return ::CallNextHookEx(state.hHookCbt, code, wParam, lParam);
    HWND hWnd = (HWND)wParam;
    // For dialogs, windows of other classes that are created first are let through. pWndInit stays
    // set, so the hook keeps waiting for one of the dialog class "#32770".
    if (state.bDialogOnly) {
        char cls[16] = {};
        ::GetClassName(hWnd, cls, sizeof cls);
        if (std::strcmp(cls, "#32770") != 0)
            return ::CallNextHookEx(state.hHookCbt, code, wParam, lParam);
    }
    CWnd* pWnd = state.pWndInit;
    // Cleared before the object's code runs, so that windows created from PreSubclassWindow are
    // not bound to the same object.
    state.pWndInit = nullptr;
    // A hook procedure is a system callback: PreSubclassWindow's exceptions stop here.
    try {
        pWnd->Attach(hWnd);
        pWnd->PreSubclassWindow();
        WNDPROC old = (WNDPROC)::SetWindowLongPtr(hWnd, GWLP_WNDPROC, (LONG_PTR)&AfxWndProc);
        // The previous procedure is kept for DefWindowProc. Storing AfxWndProc itself would make
        // default handling call back into the object without end.
        if (old != &AfxWndProc)
            *pWnd->GetSuperWndProcAddr() = old;
    } catch (CException* e) {
        AfxProcessWndProcException(e, &state.lastSent);
        return 1; // refuses the creation
    } catch (...) {
        AfxProcessWndProcException(nullptr, &state.lastSent);
        return 1;
    }
    return ::CallNextHookEx(state.hHookCbt, code, wParam, lParam);
}

} // namespace

AfxWinThreadState& AfxGetWinThreadState()
{
    // Each thread has its own state, so hooks and current messages of different threads do not mix
    // and need no lock.
    thread_local AfxWinThreadState state;
    return state;
}

// Arms the hook for the next window created on this thread. Pair it with AfxUnhookWindowCreate
// right after the creation call; otherwise a later, unrelated window would be bound to pWnd.
void AfxHookWindowCreate(CWnd* pWnd, BOOL bDialogOnly)
{
    AfxWinThreadState& state = AfxGetWinThreadState();
    // The hook covers the current thread, so no module handle is needed. One that is still
    // installed is used again.
    if (state.hHookCbt == nullptr)
        state.hHookCbt = ::SetWindowsHookEx(WH_CBT, &CbtFilterHook, nullptr, ::GetCurrentThreadId());
    state.pWndInit = pWnd;
    state.bDialogOnly = bDialogOnly;
}

BOOL AfxUnhookWindowCreate()
{
    AfxWinThreadState& state = AfxGetWinThreadState();
    if (state.hHookCbt != nullptr) {
        ::UnhookWindowsHookEx(state.hHookCbt);
        state.hHookCbt = nullptr;
    }
    // A pointer still set means that the hook never saw a matching window. It is cleared so that a
    // later creation cannot pick it up.
    if (state.pWndInit != nullptr) {
        state.pWndInit = nullptr;
        return FALSE; // the window was never created
    }
    return TRUE;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    // A window can keep this procedure after its object has been detached; the system's default
    // handling then answers for it.
    if (pWnd == nullptr)
        return ::DefWindowProc(hWnd, nMsg, wParam, lParam);
    return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

// Makes this message the current one while the object handles it. SendMessageToDescendants and
// HookOnIdle also call it directly, without going through the system.
LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    AfxWinThreadState& state = AfxGetWinThreadState();
    // Handlers often send further messages, which come through here again. Saving and restoring
    // the outer message lets Default work correctly after such a nested call.
    MSG oldState = state.lastSent;
    state.lastSent.hwnd = hWnd;
    state.lastSent.message = nMsg;
    state.lastSent.wParam = wParam;
    state.lastSent.lParam = lParam;
    LRESULT lResult = 0;
    // No exception may unwind through the system's message dispatch.
    try {
        lResult = pWnd->WindowProc(nMsg, wParam, lParam);
    } catch (CException* e) {
        lResult = AfxProcessWndProcException(e, &state.lastSent);
    } catch (...) {
        lResult = AfxProcessWndProcException(nullptr, &state.lastSent);
    }
    // The object may have deleted itself while handling WM_NCDESTROY, so nothing from here on
    // touches pWnd.
    state.lastSent = oldState;
    return lResult;
}

LRESULT AfxProcessWndProcException(CException* e, const MSG* pMsg)
{
    CWinThread* pThread = AfxGetThread();
    // A CException goes to the current thread object first, which gives an application the chance
    // to override the treatment. An exception of unknown type arrives as null and is reported
    // directly.
    if (e != nullptr && pThread != nullptr)
        return pThread->ProcessWndProcException(e, pMsg);
    return AfxInternalProcessWndProcException(e, pMsg);
}

// What the library does with an exception that reached a window procedure: creation fails,
// painting is validated, anything else is reported in a message box (user exceptions were
// already reported where they were raised). The exception is deleted.
LRESULT AfxInternalProcessWndProcException(CException* e, const MSG* pMsg)
{
    // The result -1 for WM_CREATE makes the system destroy the new window, and CreateWindowEx
    // returns null.
    if (pMsg->message == WM_CREATE) {
        if (e) e->Delete();
        return -1;
    }
    // Without validation the area would stay marked for painting, and the system would send
    // WM_PAINT, and with it the failure, again and again.
    if (pMsg->message == WM_PAINT) {
        ::ValidateRect(pMsg->hwnd, nullptr);
        if (e) e->Delete();
        return 0;
    }
    const char* prompt = AFX_TEXT_INTERNAL_FAILURE;
    LRESULT lResult = 0;
    // A null lParam marks a command from a menu or an accelerator; it gets the more fitting text
    // and counts as handled.
    if (pMsg->message == WM_COMMAND && pMsg->lParam == 0) {
        prompt = AFX_TEXT_COMMAND_FAILURE;
        lResult = TRUE;
    }
    if (e == nullptr) {
        AfxMessageBox(prompt, MB_ICONSTOP);
    } else if (e->IsKindOf(RUNTIME_CLASS(CMemoryException))) {
        AfxMessageBox(AFX_TEXT_MEMORY_EXCEPTION, MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
    } else if (!e->IsKindOf(RUNTIME_CLASS(CUserException))) {
        char text[512] = {};
        if (!e->GetErrorMessage(text, sizeof text, nullptr) || text[0] == '\0')
            std::strcpy(text, prompt);
        AfxMessageBox(text, MB_ICONSTOP);
    }
    if (e) e->Delete();
    return lResult;
}

// The special windows for SetWindowPos.
const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

// A window object may exist before or without an application object, so it installs the library
// hooks as well; repeated calls have no further effect.
CWnd::CWnd()
{
    AfxInitWindowLayer();
}

// Wraps a handle without entering it in the handle map. The destructor therefore does not take the
// window for its own and leaves it alone.
CWnd::CWnd(HWND hWnd) : m_hWnd(hWnd)
{
}

CWnd::~CWnd()
{
    if (m_hWnd == nullptr || this == &wndTop || this == &wndBottom || this == &wndTopMost ||
        this == &wndNoTopMost)
        return;
    // Wrappers and temporary objects are not the registered owner of the handle, so destroying
    // them does not destroy the window.
    if (FromHandlePermanent(m_hWnd) == this) {
        // A window must not outlive its object: destroy it (the object's handlers are gone).
        ::DestroyWindow(m_hWnd);
        // Normally OnNcDestroy has cleared the handle by now. If the window could not be
        // destroyed, the map entry must still go, or it would point to a dead object.
        if (m_hWnd != nullptr)
            Detach();
    }
}

// Gives null both for a null object pointer and for an object without a window, so callers can
// pass on an optional parent unchecked.
HWND CWnd::GetSafeHwnd() const
{
    const CWnd* p = Opaque(this);
    return p == nullptr ? nullptr : p->m_hWnd;
}

// May return a temporary object for a window that has none of its own; it lasts until
// DeleteTempMap runs at idle time. Use FromHandlePermanent to ask whether a real object exists.
CWnd* CWnd::FromHandle(HWND hWnd)
{
    return WndMap().FromHandle(hWnd);
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    return hWnd == nullptr ? nullptr : WndMap().LookupPermanent(hWnd);
}

void CWnd::DeleteTempMap()
{
    WndMap().DeleteTemporaries();
}

BOOL CWnd::Attach(HWND hWndNew)
{
    // An object that already has a window must be detached first.
    if (hWndNew == nullptr || m_hWnd != nullptr)
        return FALSE;
    if (FromHandlePermanent(hWndNew) != nullptr)
        return FALSE; // one object per window
    m_hWnd = hWndNew;
    WndMap().SetPermanent(hWndNew, this);
    return TRUE;
}

// Breaks the link between object and window and returns the handle; the window itself lives on.
// The map entry is removed just when it belongs to this object, so a temporary wrapper cannot
// unregister the real owner.
HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (hWnd != nullptr) {
        if (FromHandlePermanent(hWnd) == this)
            WndMap().RemoveHandle(hWnd);
        m_hWnd = nullptr;
    }
    return hWnd;
}

void CWnd::PreSubclassWindow()
{
}

// Takes over a window that already exists. PreSubclassWindow runs with the handle attached but
// before the procedure is exchanged, in the same order as in the creation hook.
BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    WNDPROC old = (WNDPROC)::SetWindowLongPtr(hWnd, GWLP_WNDPROC, (LONG_PTR)&AfxWndProc);
    if (old != &AfxWndProc)
        m_pfnSuper = old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND hWndControl = ::GetDlgItem(pParent->GetSafeHwnd(), (int)nID);
    return hWndControl != nullptr && SubclassWindow(hWndControl);
}

HWND CWnd::UnsubclassWindow()
{
    // The procedure is put back while m_hWnd is still valid; Detach clears it.
    if (m_pfnSuper != nullptr) {
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
        m_pfnSuper = nullptr;
    }
    return Detach();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == nullptr) {
        // Our own general window class.
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    }
    return TRUE;
}

// no
BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, void*)
{
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd->GetSafeHwnd(),
                    (HMENU)(UINT_PTR)nID, nullptr);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd->GetSafeHwnd(),
                    (HMENU)(UINT_PTR)nID, lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x,
                    int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    CREATESTRUCT cs = {};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = (LONG)dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    // The override may change any field or refuse. The creation call below reads its values from
    // cs for this reason, not from the parameters.
    if (!PreCreateWindow(cs)) {
        // No window means no WM_NCDESTROY, so objects that delete themselves get their chance
        // here. The object may be gone after this call.
        PostNcDestroy();
        return FALSE;
    }
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, (DWORD)cs.style, cs.x, cs.y, cs.cx,
                                 cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // Must follow at once, so that the hook cannot catch another window. From here on the code
    // stays off the object, which a failed creation may already have deleted through
    // PostNcDestroy.
    AfxUnhookWindowCreate();
    if (hWnd == nullptr)
        return FALSE;
    return TRUE;
}

BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == nullptr)
        return FALSE;
    // Asked beforehand, because after the call the object may no longer exist.
    BOOL bPermanent = FromHandlePermanent(m_hWnd) == this;
    BOOL bResult = ::DestroyWindow(m_hWnd);
    // A permanent object was detached by WM_NCDESTROY and may have deleted itself in
    // PostNcDestroy: it must not be touched any more. Others only forget the handle.
    if (!bPermanent)
        Detach();
    return bResult;
}

void CWnd::PostNcDestroy()
{
    // Plain windows are owned by their creator; subclasses that allocate themselves delete here.
}

void CWnd::OnNcDestroy()
{
    CWinThread* pThread = AfxGetThread();
    if (pThread != nullptr && pThread->m_pMainWnd == this) {
        // The main window of a thread going away ends that thread's message loop.
        ::PostQuitMessage(0);
        pThread->m_pMainWnd = nullptr;
    }
    if (pThread != nullptr && pThread->m_pActiveWnd == this)
        pThread->m_pActiveWnd = nullptr;
    // Default handling needs both the handle and the previous procedure, so it comes before the
    // two are cleared.
    Default();
    // The procedure is put back just when ours is still on top. If other code has subclassed the
    // window since, overwriting its procedure would cut it off.
    if (m_pfnSuper != nullptr && (WNDPROC)::GetWindowLongPtr(m_hWnd, GWLP_WNDPROC) == &AfxWndProc)
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
    Detach();
    m_pfnSuper = nullptr;
    // Must stay the last statement: an override may delete the object.
    PostNcDestroy();
}

// The message maps get the first chance; a FALSE from OnWndMsg sends the message on to default
// handling.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A procedure returned by SetWindowLongPtr may be a special handle instead of a plain function
    // address, so it has to be called through CallWindowProc.
    if (m_pfnSuper != nullptr)
        return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Passes on the message as it arrived, taken from the thread state. Changed arguments given to a
// base class handler therefore have no effect on the default handling.
LRESULT CWnd::Default()
{
    const MSG& msg = AfxGetWinThreadState().lastSent;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

const MSG* CWnd::GetCurrentMessage()
{
    MSG& msg = AfxGetWinThreadState().lastSent;
    // AfxCallWndProc stores no time or position, so they are filled in on request. The pointer
    // refers to the live thread state, whose content changes with the next message.
    msg.time = ::GetMessageTime();
    DWORD pos = ::GetMessagePos();
    // Coordinates are signed: left of the primary monitor x can be -10, which arrives as 0xFFF6
    // and would read as 65526 without the cast.
    msg.pt.x = (short)LOWORD(pos);
    msg.pt.y = (short)HIWORD(pos);
    return &msg;
}

const AFX_MSGMAP_ENTRY* CWnd::FindMessageEntry(const AFX_MSGMAP* pMap, UINT message)
{
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
        message = WM_CTLCOLOR; // one entry serves every control colour message
    // Goes from the most derived class to its bases, so the first match is the override. A map
    // without a base function ends the search.
    for (; pMap != nullptr; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        // Numbers from 0xC000 on come from RegisterWindowMessage and are not known when the map is
        // compiled. Their entries carry the marker 0xC000 and the address of the variable with the
        // real number, which is compared here.
        if (message >= 0xC000 && message <= 0xFFFF) {
            for (const AFX_MSGMAP_ENTRY* e = pMap->lpEntries; e->nSig != AfxSig_end; ++e) {
                if (e->nMessage == 0xC000 && *(const UINT*)e->nSig == message)
                    return e;
            }
        } else if (const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntry(pMap->lpEntries, message, 0, 0)) {
            return e;
        }
    }
    return nullptr;
}

// Returns TRUE when a handler took the message, with its result in *pResult; FALSE asks WindowProc
// for default handling. Commands and notifications branch off first because they are routed by
// control ID and code.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        if (pResult) *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        NMHDR* pNMHDR = (NMHDR*)lParam;
        if (pNMHDR->hwndFrom == nullptr || !OnNotify(wParam, lParam, &lResult))
            return FALSE;
        if (pResult) *pResult = lResult;
        return TRUE;
    }

    UINT nCtlColor = 0;
    // The seven colour messages are consecutive, so the difference is the control type passed to
    // the handler: WM_CTLCOLORMSGBOX gives 0 and WM_CTLCOLORSTATIC gives 6.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
        nCtlColor = message - WM_CTLCOLORMSGBOX;
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(GetMessageMap(), message);
    if (e == nullptr) {
        // Owner-draw and colour messages may be handled by the child itself.
        if ((message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ||
            message == WM_DRAWITEM || message == WM_MEASUREITEM || message == WM_HSCROLL ||
            message == WM_VSCROLL || message == WM_COMPAREITEM || message == WM_DELETEITEM) {
            // When the map chain reaches CWnd's own map, colour and draw messages find an entry
            // there and are reflected by OnCtlColor and OnDrawItem. Scroll messages have none and
            // are offered to their scroll bar here; for a window's own bars lParam is null.
            HWND hWndChild = nullptr;
            if (message == WM_DRAWITEM)
                hWndChild = ((LPDRAWITEMSTRUCT)lParam)->hwndItem;
            else if (message == WM_HSCROLL || message == WM_VSCROLL || message >= WM_CTLCOLORMSGBOX)
                hWndChild = (HWND)lParam;
            if (hWndChild != nullptr && ReflectLastMsg(hWndChild, &lResult)) {
                if (pResult) *pResult = lResult;
                return TRUE;
            }
        }
        return FALSE;
    }

    CCmdTarget* pT = this;
    // The map stores handlers under one common pointer type. The signature tells which type to
    // cast back to, so a map entry must name the one that its function really has.
    AFX_PMSG pfn = e->pfn;
    // A registered message's entry keeps the message number's address where the signature goes.
    UINT_PTR nSig = e->nMessage == 0xC000 ? (UINT_PTR)AfxSig_lwl : e->nSig;
    // Both halves are sign-extended, because positions can be negative on some monitors or while
    // the mouse is captured.
    auto point = [&](LPARAM l) { return CPoint((short)LOWORD(l), (short)HIWORD(l)); };
    switch (nSig) {
    case AfxSig_vv:
    case AfxSig_v_vv:
        (pT->*pfn)();
        break;
    case AfxSig_lwl:
        lResult = (pT->*AfxPmfCast<LRESULT (CCmdTarget::*)(WPARAM, LPARAM)>(pfn))(wParam, lParam);
        break;
    case AfxSig_is:
        lResult = (pT->*AfxPmfCast<int (CCmdTarget::*)(LPCREATESTRUCT)>(pfn))((LPCREATESTRUCT)lParam);
        break;
    case AfxSig_bD:
        lResult = (pT->*AfxPmfCast<BOOL (CCmdTarget::*)(CDC*)>(pfn))(CDC::FromHandle((HDC)wParam));
        break;
    // Window state or flags in wParam, and two signed numbers in lParam.
    case AfxSig_vwii:
        (pT->*AfxPmfCast<void (CCmdTarget::*)(UINT, int, int)>(pfn))((UINT)wParam, (short)LOWORD(lParam),
                                                                            (short)HIWORD(lParam));
        break;
    case AfxSig_vii:
        (pT->*AfxPmfCast<void (CCmdTarget::*)(int, int)>(pfn))((short)LOWORD(lParam), (short)HIWORD(lParam));
        break;
    case AfxSig_vwp:
        (pT->*AfxPmfCast<void (CCmdTarget::*)(UINT, CPoint)>(pfn))((UINT)wParam, point(lParam));
        break;
    // The keyboard layout: lParam 0x001E0001 becomes repeat count 1 and flags 0x1E.
    case AfxSig_vwww:
        (pT->*AfxPmfCast<void (CCmdTarget::*)(UINT, UINT, UINT)>(pfn))((UINT)wParam, LOWORD(lParam),
                                                                              HIWORD(lParam));
        break;
    // The other window is in wParam here; AfxSig_vWndL below is for messages that carry it in
    // lParam.
    case AfxSig_vWnd:
        (pT->*AfxPmfCast<void (CCmdTarget::*)(CWnd*)>(pfn))(FromHandle((HWND)wParam));
        break;
    case AfxSig_hDWw:
        lResult = (LRESULT)(pT->*AfxPmfCast<HBRUSH (CCmdTarget::*)(CDC*, CWnd*, UINT)>(pfn))(
            CDC::FromHandle((HDC)wParam), FromHandle((HWND)lParam), nCtlColor);
        break;
    case AfxSig_iWww:
        lResult = (pT->*AfxPmfCast<int (CCmdTarget::*)(CWnd*, UINT, UINT)>(pfn))(
            FromHandle((HWND)wParam), LOWORD(lParam), HIWORD(lParam));
        break;
    case AfxSig_bWww:
        lResult = (pT->*AfxPmfCast<BOOL (CCmdTarget::*)(CWnd*, UINT, UINT)>(pfn))(
            FromHandle((HWND)wParam), LOWORD(lParam), HIWORD(lParam));
        break;
    case AfxSig_wv:
        lResult = (pT->*AfxPmfCast<UINT (CCmdTarget::*)()>(pfn))();
        break;
    // The low half of wParam is the scroll code and the high half the position, so the position
    // handed over is limited to 16 bits.
    case AfxSig_vwwSB:
        (pT->*AfxPmfCast<void (CCmdTarget::*)(UINT, UINT, CScrollBar*)>(pfn))(
            LOWORD(wParam), HIWORD(wParam), (CScrollBar*)FromHandle((HWND)lParam));
        break;
    case AfxSig_vTIMER:
        (pT->*AfxPmfCast<void (CCmdTarget::*)(UINT_PTR)>(pfn))((UINT_PTR)wParam);
        break;
    case AfxSig_vb:
        (pT->*AfxPmfCast<void (CCmdTarget::*)(BOOL)>(pfn))((BOOL)wParam);
        break;
    case AfxSig_vbw:
        (pT->*AfxPmfCast<void (CCmdTarget::*)(BOOL, UINT)>(pfn))((BOOL)wParam, (UINT)lParam);
        break;
    case AfxSig_vWp:
        (pT->*AfxPmfCast<void (CCmdTarget::*)(CWnd*, CPoint)>(pfn))(FromHandle((HWND)wParam), point(lParam));
        break;
    case AfxSig_lp:
        lResult = (pT->*AfxPmfCast<LRESULT (CCmdTarget::*)(CPoint)>(pfn))(point(lParam));
        break;
    case AfxSig_vbNCCALC:
        (pT->*AfxPmfCast<void (CCmdTarget::*)(BOOL, NCCALCSIZE_PARAMS*)>(pfn))((BOOL)wParam,
                                                                                      (NCCALCSIZE_PARAMS*)lParam);
        break;
    // The low half of wParam is the first argument and the high half the flag, although the
    // handler receives the window between them.
    case AfxSig_vwWb:
        (pT->*AfxPmfCast<void (CCmdTarget::*)(UINT, CWnd*, BOOL)>(pfn))(LOWORD(wParam), FromHandle((HWND)lParam),
                                                                               (BOOL)HIWORD(wParam));
        break;
    case AfxSig_vs:
        (pT->*AfxPmfCast<void (CCmdTarget::*)(LPCTSTR)>(pfn))((LPCTSTR)lParam);
        break;
    case AfxSig_vws:
        (pT->*AfxPmfCast<void (CCmdTarget::*)(UINT, LPCTSTR)>(pfn))((UINT)wParam, (LPCTSTR)lParam);
        break;
    case AfxSig_bv:
        lResult = (pT->*AfxPmfCast<BOOL (CCmdTarget::*)()>(pfn))();
        break;
    case AfxSig_hv:
        lResult = (LRESULT)(pT->*AfxPmfCast<HCURSOR (CCmdTarget::*)()>(pfn))();
        break;
    case AfxSig_vDRAW:
        (pT->*AfxPmfCast<void (CCmdTarget::*)(int, LPDRAWITEMSTRUCT)>(pfn))((int)wParam, (LPDRAWITEMSTRUCT)lParam);
        // These handlers return nothing, so the answer TRUE for a processed message is supplied
        // here.
        lResult = TRUE;
        break;
    case AfxSig_vMEASURE:
        (pT->*AfxPmfCast<void (CCmdTarget::*)(int, LPMEASUREITEMSTRUCT)>(pfn))((int)wParam,
                                                                                      (LPMEASUREITEMSTRUCT)lParam);
        lResult = TRUE;
        break;
    case AfxSig_vwL:
        (pT->*AfxPmfCast<void (CCmdTarget::*)(UINT, LPARAM)>(pfn))((UINT)wParam, lParam);
        break;
    // The wheel movement is signed: one notch backwards arrives as 0xFF88 and must become -120.
    case AfxSig_bwsp: {
        lResult = (pT->*AfxPmfCast<BOOL (CCmdTarget::*)(UINT, short, CPoint)>(pfn))(
            LOWORD(wParam), (short)HIWORD(wParam), point(lParam));
        break;
    }
    case AfxSig_bHELPINFO:
        lResult = (pT->*AfxPmfCast<BOOL (CCmdTarget::*)(HELPINFO*)>(pfn))((HELPINFO*)lParam);
        break;
    case AfxSig_vMINMAX:
        (pT->*AfxPmfCast<void (CCmdTarget::*)(MINMAXINFO*)>(pfn))((MINMAXINFO*)lParam);
        break;
    case AfxSig_vPOS:
        (pT->*AfxPmfCast<void (CCmdTarget::*)(WINDOWPOS*)>(pfn))((WINDOWPOS*)lParam);
        break;
    case AfxSig_vMENU:
        (pT->*AfxPmfCast<void (CCmdTarget::*)(CMenu*, UINT, BOOL)>(pfn))(CMenu::FromHandle((HMENU)wParam),
                                                                                LOWORD(lParam), (BOOL)HIWORD(lParam));
        break;
    case AfxSig_viSS:
        (pT->*AfxPmfCast<void (CCmdTarget::*)(int, LPSTYLESTRUCT)>(pfn))((int)wParam, (LPSTYLESTRUCT)lParam);
        break;
    case AfxSig_vWndL:
        (pT->*AfxPmfCast<void (CCmdTarget::*)(CWnd*)>(pfn))(FromHandle((HWND)lParam));
        break;
    // An unknown signature cannot be called; the message is treated as unhandled.
    default:
        return FALSE;
    }
    // The handler may have deleted the object, as after WM_NCDESTROY, so just local variables are
    // used from here on.
    if (pResult) *pResult = lResult;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    HWND hWndCtrl = (HWND)lParam;
    int nCode = HIWORD(wParam);
    if (hWndCtrl == nullptr) {
        if (nID == 0)
            return FALSE;
        // The high word is 0 for a menu item and 1 for an accelerator; one fixed code lets the
        // same map entry serve both.
        nCode = CN_COMMAND; // menus and accelerators
    } else {
        // Notifications caused by UpdateData's own writes are not reported.
        if (AfxGetWinThreadState().hLockoutNotifyWindow == m_hWnd)
            return TRUE;
        // The control's own object is asked before this window. This precedes the ID test, so even
        // a control with ID 0 can handle its own notifications.
        if (ReflectLastMsg(hWndCtrl))
            return TRUE;
        if (nID == 0)
            return FALSE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* pNMHDR = (NMHDR*)lParam;
    HWND hWndCtrl = pNMHDR->hwndFrom;
    UINT nID = (UINT)pNMHDR->idFrom;
    int nCode = (int)pNMHDR->code;
    if (AfxGetWinThreadState().hLockoutNotifyWindow == m_hWnd)
        return TRUE;
    if (ReflectLastMsg(hWndCtrl, pResult))
        return TRUE;
    // The handler receives the header and the place for its result through this pair; it lives on
    // the stack and is valid during the call.
    void* extra[2] = {pNMHDR, pResult};
    // The low half holds the notification code and the high half WM_NOTIFY, which keeps these
    // apart from command codes. NM_CLICK (-2) becomes 0x004EFFFE.
    return OnCmdMsg(nID, (int)MAKELONG(nCode, WM_NOTIFY), extra, nullptr);
}

BOOL CWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Offers the current message to the child that caused it. A child without a permanent object has
// no handlers, so FALSE sends the message along the usual path. Call this while that message is
// still being handled, since it is read from the thread state.
BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    CWnd* pWnd = FromHandlePermanent(hWndChild);
    if (pWnd == nullptr)
        return FALSE;
    const MSG& msg = AfxGetWinThreadState().lastSent;
    return pWnd->OnChildNotify(msg.message, msg.wParam, msg.lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case WM_COMMAND: {
        int nCode = HIWORD(wParam);
        // Reflected entries are found under ID 0 and a code shifted by WM_REFLECT_BASE, so they
        // cannot match an ordinary command. The qualified call skips overrides of OnCmdMsg and
        // searches the control's own maps.
        if (CCmdTarget::OnCmdMsg(0, (int)MAKELONG(nCode, WM_REFLECT_BASE + WM_COMMAND), nullptr, nullptr)) {
            if (pResult) *pResult = 1;
            return TRUE;
        }
        return FALSE;
    }
    case WM_NOTIFY: {
        NMHDR* pNMHDR = (NMHDR*)lParam;
        LRESULT dummy = 0;
        // The handler writes its result through the second pointer, so a stand-by variable is
        // supplied when the caller wants none.
        void* extra[2] = {pNMHDR, pResult ? pResult : &dummy};
        return CCmdTarget::OnCmdMsg(0, (int)MAKELONG((int)pNMHDR->code, WM_REFLECT_BASE + WM_NOTIFY), extra,
                                    nullptr);
    }
    default:
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
            message = WM_CTLCOLOR;
        // Reflected messages run through OnWndMsg under a shifted number, so a control can have
        // separate handlers for its own messages and for those returned by the parent.
        if (message == WM_CTLCOLOR || message == WM_DRAWITEM || message == WM_MEASUREITEM ||
            message == WM_HSCROLL || message == WM_VSCROLL || message == WM_COMPAREITEM || message == WM_DELETEITEM)
            return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
        return FALSE;
    }
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

// Asks the target window first, then its parents up to and including hWndStop; the first TRUE ends
// the walk. Windows without a permanent object are passed over. GetParent yields the owner for a
// popup, so the walk can continue from a dialog to its owner.
BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    for (HWND hWnd = pMsg->hwnd; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd != nullptr && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        if (hWnd == hWndStop)
            break;
    }
    return FALSE;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm)
{
    SendMessageToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}

void CWnd::SendMessageToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                    BOOL bOnlyPerm)
{
    for (HWND hWndChild = ::GetTopWindow(hWnd); hWndChild != nullptr;
         hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        // With bOnlyPerm the object is called directly, and windows without one are left out.
        if (!bOnlyPerm) {
            ::SendMessage(hWndChild, message, wParam, lParam);
        } else if (CWnd* pWnd = FromHandlePermanent(hWndChild)) {
            AfxCallWndProc(pWnd, hWndChild, message, wParam, lParam);
        }
        // Descends regardless of whether the child itself got the message, so objects inside a
        // foreign container window are still reached.
        if (bDeep && ::GetTopWindow(hWndChild) != nullptr)
            SendMessageToDescendants(hWndChild, message, wParam, lParam, bDeep, bOnlyPerm);
    }
}

// Removal comes before addition, so a bit named in both ends up set: style 5 with 4 removed and 2
// added becomes 3. Returns FALSE when nothing changes.
BOOL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD dwStyle = (DWORD)::GetWindowLongPtr(hWnd, GWL_STYLE);
    DWORD dwNewStyle = (dwStyle & ~dwRemove) | dwAdd;
    if (dwStyle == dwNewStyle)
        return FALSE;
    ::SetWindowLongPtr(hWnd, GWL_STYLE, (LONG_PTR)dwNewStyle);
    // The system caches frame data, so a change of border or caption needs SWP_FRAMECHANGED in
    // nFlags to show. Size, position, order and activation stay as they are.
    if (nFlags != 0)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD dwStyle = (DWORD)::GetWindowLongPtr(hWnd, GWL_EXSTYLE);
    DWORD dwNewStyle = (dwStyle & ~dwRemove) | dwAdd;
    if (dwStyle == dwNewStyle)
        return FALSE;
    ::SetWindowLongPtr(hWnd, GWL_EXSTYLE, (LONG_PTR)dwNewStyle);
    if (nFlags != 0)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

void CWnd::GetWindowText(CString& rString) const
{
    int nLen = ::GetWindowTextLength(m_hWnd);
    ::GetWindowText(m_hWnd, rString.GetBufferSetLength(nLen), nLen + 1);
    // GetWindowTextLength may report more than the text really has, so the final length is
    // measured from the terminator.
    rString.ReleaseBuffer();
}

// A missing control gives an empty string and 0, the same as a control without text.
int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    rString.Empty();
    HWND hWnd = ::GetDlgItem(m_hWnd, nID);
    if (hWnd != nullptr) {
        int nLen = ::GetWindowTextLength(hWnd);
        ::GetWindowText(hWnd, rString.GetBufferSetLength(nLen), nLen + 1);
        rString.ReleaseBuffer();
    }
    return rString.GetLength();
}

CMenu* CWnd::GetMenu() const
{
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}

BOOL CWnd::SetMenu(CMenu* pMenu)
{
    return ::SetMenu(m_hWnd, pMenu ? pMenu->m_hMenu : nullptr);
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const
{
    return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert));
}

// Treats the rectangle as two points, the upper left corner followed by the lower right one, and
// converts them separately.
void CWnd::ClientToScreen(LPRECT lpRect) const
{
    ::ClientToScreen(m_hWnd, (LPPOINT)lpRect);
    ::ClientToScreen(m_hWnd, ((LPPOINT)lpRect) + 1);
}

void CWnd::ScreenToClient(LPRECT lpRect) const
{
    ::ScreenToClient(m_hWnd, (LPPOINT)lpRect);
    ::ScreenToClient(m_hWnd, ((LPPOINT)lpRect) + 1);
}

// Centres over the given window, else over the parent of a child or the owner of another window,
// and then moves the result back into the allowed area.
void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    HWND hWndCenter = pAlternateOwner ? pAlternateOwner->m_hWnd
                                      : ((GetStyle() & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER));
    RECT rcDlg, rcArea, rcCenter;
    ::GetWindowRect(m_hWnd, &rcDlg);
    if (GetStyle() & WS_CHILD) {
        ::GetClientRect(hWndCenter, &rcArea);
        // A child is positioned in its parent's client coordinates, so the area is mapped to that
        // system and serves as both centre and limit.
        rcCenter = rcArea;
        ::MapWindowPoints(hWndCenter, ::GetParent(m_hWnd), (LPPOINT)&rcCenter, 2);
        rcArea = rcCenter;
    } else {
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &rcArea, 0);
        // A hidden or minimised owner has no useful place on the screen; the work area is used
        // instead.
        if (hWndCenter != nullptr && ::IsWindowVisible(hWndCenter) && !::IsIconic(hWndCenter))
            ::GetWindowRect(hWndCenter, &rcCenter);
        else
            rcCenter = rcArea;
    }
    int w = rcDlg.right - rcDlg.left, h = rcDlg.bottom - rcDlg.top;
    // With a centre from 100 to 500 and a width of 200, x is 300 - 100 = 200.
    int x = (rcCenter.left + rcCenter.right) / 2 - w / 2;
    int y = (rcCenter.top + rcCenter.bottom) / 2 - h / 2;
    // The right and bottom edges are corrected first and the left and top last, so a window larger
    // than the area keeps its upper left corner visible.
    if (x + w > rcArea.right) x = rcArea.right - w;
    if (x < rcArea.left) x = rcArea.left;
    if (y + h > rcArea.bottom) y = rcArea.bottom - h;
    if (y < rcArea.top) y = rcArea.top;
    ::SetWindowPos(m_hWnd, nullptr, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A window with neither owner nor parent has a null handle to look up here.
CWnd* CWnd::GetOwner() const
{
    return FromHandle(::GetWindow(m_hWnd, GW_OWNER) ? ::GetWindow(m_hWnd, GW_OWNER) : ::GetParent(m_hWnd));
}

void CWnd::SetOwner(CWnd* pOwnerWnd)
{
    ::SetWindowLongPtr(m_hWnd, GWLP_HWNDPARENT, (LONG_PTR)pOwnerWnd->GetSafeHwnd());
}

// Climbs as long as the window has WS_CHILD, so it does not go on from a popup to its owner.
// HookPreTranslateMessage relies on this to recognise separate modeless windows.
CWnd* CWnd::GetTopLevelParent() const
{
    HWND hWnd = m_hWnd;
    for (HWND h = hWnd; h != nullptr && (::GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD); h = ::GetParent(h))
        hWnd = ::GetParent(h);
    return FromHandle(hWnd);
}

CWnd* CWnd::GetParentOwner() const
{
    HWND hWnd = m_hWnd;
    while (hWnd != nullptr && (::GetWindowLongPtr(hWnd, GWL_STYLE) & WS_CHILD))
        hWnd = ::GetParent(hWnd);
    return FromHandle(hWnd);
}

// Searches depth first in Z order: a child is tested before its own children, and those before its
// next sibling. With bOnlyPerm a match without a permanent object is skipped and the search goes
// on.
CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const
{
    for (HWND hChild = ::GetTopWindow(m_hWnd); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        if (::GetDlgCtrlID(hChild) == nID) {
            CWnd* p = bOnlyPerm ? FromHandlePermanent(hChild) : FromHandle(hChild);
            if (p != nullptr)
                return p;
        }
        if (::GetTopWindow(hChild) != nullptr) {
            // A wrapper on the stack allows the recursive call without creating an entry in the
            // temporary map.
            CWnd tmp(hChild);
            CWnd* p = tmp.GetDescendantWindow(nID, bOnlyPerm);
            // Clearing the handle makes the wrapper's destructor return at once.
            tmp.m_hWnd = nullptr;
            if (p != nullptr)
                return p;
        }
    }
    return nullptr;
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw)
{
    return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw);
}

int CWnd::GetScrollPos(int nBar) const
{
    return ::GetScrollPos(m_hWnd, nBar);
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    ::SetScrollRange(m_hWnd, nBar, nMinPos, nMaxPos, bRedraw);
}

void CWnd::GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const
{
    ::GetScrollRange(m_hWnd, nBar, lpMinPos, lpMaxPos);
}

BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw)
{
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw);
    return TRUE;
}

// Size and mask are overwritten here, so the caller's values for them do not matter; just the
// fields selected by nMask are filled in.
BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask)
{
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}

int CWnd::GetScrollLimit(int nBar)
{
    int nMin = 0, nMax = 0;
    GetScrollRange(nBar, &nMin, &nMax);
    SCROLLINFO info = {};
    if (GetScrollInfo(nBar, &info, SIF_PAGE)) {
        nMax -= (int)info.nPage - 1;
        if (nMax < nMin) nMax = nMin;
    }
    return nMax;
}

// Despite the name, the bar is shown or hidden, not greyed. SB_BOTH is split into two calls, one
// per direction.
void CWnd::EnableScrollBarCtrl(int nBar, BOOL bEnable)
{
    if (nBar == SB_BOTH) {
        EnableScrollBarCtrl(SB_HORZ, bEnable);
        EnableScrollBarCtrl(SB_VERT, bEnable);
        return;
    }
    ::ShowScrollBar(m_hWnd, nBar, bEnable);
}

CScrollBar* CWnd::GetScrollBarCtrl(int) const
{
    return nullptr; // window scroll bars, not controls
}

// Finds the owner for a dialog: from the parent, or the main window if there is none, up to the
// first window that is not a child. That window goes to pWndTop, while the result is its last
// active popup, so a new dialog opens above one already showing.
CWnd* CWnd::GetSafeOwner(CWnd* pParent, HWND* pWndTop)
{
    HWND hWnd = pParent != nullptr ? pParent->m_hWnd : AfxGetMainWnd()->GetSafeHwnd();
    while (hWnd != nullptr && (::GetWindowLongPtr(hWnd, GWL_STYLE) & WS_CHILD))
        hWnd = ::GetParent(hWnd);
    if (pWndTop != nullptr)
        *pWndTop = hWnd;
    if (hWnd != nullptr)
        hWnd = ::GetLastActivePopup(hWnd);
    return FromHandle(hWnd);
}

void CWnd::DragAcceptFiles(BOOL bAccept)
{
    ::DragAcceptFiles(m_hWnd, bAccept);
}

// Expects the buttons of a group to have consecutive IDs, both ends included. The result 0 means
// that none is checked.
int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton)
{
    for (int nID = nIDFirstButton; nID <= nIDLastButton; nID++) {
        if (IsDlgButtonChecked(nID))
            return nID;
    }
    return 0;
}

// Goes straight to AfxShowMessageBox, so an installed hook sees it, but the default icon of
// CWinApp::DoMessageBox is not added.
int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    if (lpszCaption == nullptr)
        lpszCaption = AfxGetAppName();
    return AfxShowMessageBox(m_hWnd, lpszText, lpszCaption, nType);
}

void CWnd::WinHelp(DWORD_PTR, UINT)
{
    // No help files ship with these programs.
}

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    CCmdUI state;
    CWnd wndTemp;
    for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild != nullptr;
         hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        state.m_nID = (UINT)::GetDlgCtrlID(hWndChild);
        CWnd* pCtrl = FromHandlePermanent(hWndChild);
        if (pCtrl == nullptr) {
            // One reusable wrapper stands for controls without an object, which avoids filling the
            // temporary map on each update. It is re-aimed at the next such control, so handlers
            // must not keep the pointer.
            wndTemp.m_hWnd = hWndChild;
            pCtrl = &wndTemp;
        }
        state.m_pOther = pCtrl;
        // Buttons that are not push buttons only take updates when handled.
        BOOL bDisable = bDisableIfNoHndler;
        if (bDisable && (::SendMessage(hWndChild, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)) {
            // The low four bits of a button's style hold its type as a number, not as separate
            // flags, hence the comparison for equality.
            DWORD dwStyle = (DWORD)::GetWindowLongPtr(hWndChild, GWL_STYLE) & 0x0F;
            if (dwStyle == BS_AUTOCHECKBOX || dwStyle == BS_AUTO3STATE || dwStyle == BS_GROUPBOX ||
                dwStyle == BS_AUTORADIOBUTTON)
                bDisable = FALSE;
        }
        state.DoUpdate(pTarget, bDisable);
    }
    // The wrapper must not be destroyed while it still names a control.
    wndTemp.m_hWnd = nullptr;
}

// Keeps dispatching messages until EndModalLoop clears WF_CONTINUEMODAL, and returns the result
// stored there, or -1 when the program is quitting. While the queue is empty it does idle work;
// otherwise it pumps.
int CWnd::RunModalLoop(DWORD dwFlags)
{
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    // The window is shown when the queue first runs empty, after its initial messages are done,
    // and not if it is already visible.
    BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    HWND hWndParent = ::GetParent(m_hWnd);
    m_nFlags |= (WF_MODALLOOP | WF_CONTINUEMODAL);
    CWinThread* pThread = AfxGetThread();
    MSG localMsg = {};
    MSG* pMsg = pThread ? &pThread->m_msgCur : &localMsg;
    auto pump = [&]() -> BOOL {
        if (pThread != nullptr)
            return pThread->PumpMessage();
        // A thread without a CWinThread (a plain worker showing a wizard): pump here.
        if (!::GetMessage(pMsg, nullptr, 0, 0))
            return FALSE;
        if (!WalkPreTranslateTree(nullptr, pMsg)) {
            ::TranslateMessage(pMsg);
            ::DispatchMessage(pMsg);
        }
        return TRUE;
    };
    auto isIdleMessage = [&](MSG* p) -> BOOL {
        if (pThread != nullptr)
            return pThread->IsIdleMessage(p);
        return p->message != WM_PAINT && p->message != 0x0118 && p->message != WM_MOUSEMOVE &&
               p->message != WM_NCMOUSEMOVE;
    };
    for (;;) {
        // The message is looked at but left in the queue; the pump below removes it.
        while (bIdle && !::PeekMessage(pMsg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (bShowIdle) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            if (!(dwFlags & MLF_NOIDLEMSG) && lIdleCount == 0) {
                if (hWndParent != nullptr)
                    ::SendMessage(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, (LPARAM)m_hWnd);
                // Command-enabled controls are brought up to date once per idle period.
                SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
            }
            // The messages sent above can run handlers that end the loop, so the flag is checked
            // again before going on.
            if (!ContinueModal())
                goto ExitModal;
            // The receiver returns nonzero to ask for another idle pass. The rising count also
            // keeps the update above to the first pass, since that one requires 0.
            if ((dwFlags & MLF_NOKICKIDLE) || !SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, lIdleCount++))
                bIdle = FALSE;
        }
        do {
            if (!ContinueModal())
                goto ExitModal;
            // The pump fails on WM_QUIT. The message is posted again so that the loops outside
            // this one end too.
            if (!pump()) {
                ::PostQuitMessage(0);
                m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
                return -1;
            }
            if (bShowIdle && (pMsg->message == 0x118 || pMsg->message == WM_SYSKEYDOWN)) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            if (!ContinueModal())
                goto ExitModal;
            // A message that can change the state starts a new idle period with the count at 0, so
            // controls are updated again once the queue is empty.
            if (isIdleMessage(pMsg)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessage(pMsg, nullptr, 0, 0, PM_NOREMOVE));
    }
ExitModal:
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    return m_nModalResult;
}

BOOL CWnd::ContinueModal()
{
    return (m_nFlags & WF_CONTINUEMODAL) != 0;
}

void CWnd::EndModalLoop(int nResult)
{
    // The result is stored before the flag is cleared. Without a running loop, this is the whole
    // effect.
    m_nModalResult = nResult;
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        // The loop may be waiting for a message; this empty one wakes it, so that it notices the
        // cleared flag.
        PostMessage(WM_NULL);
    }
}

void CWnd::DoDataExchange(CDataExchange*)
{
}

// Default handlers: the window's previous procedure with the message being handled.
int CWnd::OnCreate(LPCREATESTRUCT) { return (int)Default(); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnNcPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return (BOOL)Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnDeadChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysDeadChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return (BOOL)Default(); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return (int)Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return (BOOL)Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnNcMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnCancelMode() { Default(); }
UINT CWnd::OnGetDlgCode() { return (UINT)Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT)
{
    // A control may colour itself (reflected WM_CTLCOLOR).
    LRESULT lResult = 0;
    // The control's own object may supply the brush; otherwise the default procedure chooses one.
    if (pWnd != nullptr && pWnd->m_hWnd != nullptr && ReflectLastMsg(pWnd->m_hWnd, &lResult))
        return (HBRUSH)lResult;
    return (HBRUSH)Default();
}
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnSysColorChange() { Default(); }
void CWnd::OnWinIniChange(LPCTSTR) { Default(); }
void CWnd::OnSettingChange(UINT, LPCTSTR) { Default(); }
void CWnd::OnPaletteChanged(CWnd*) { Default(); }
BOOL CWnd::OnQueryNewPalette() { return (BOOL)Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return (HCURSOR)Default(); }
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // For menu items hwndItem holds a menu handle instead of a window, so there is no control to
    // reflect to.
    if (lpDrawItemStruct->CtlType != ODT_MENU && ReflectLastMsg(lpDrawItemStruct->hwndItem))
        return;
    Default();
}
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
BOOL CWnd::OnHelpInfo(HELPINFO*) { return (BOOL)Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
void CWnd::OnTimeChange() { Default(); }
void CWnd::OnStyleChanged(int, LPSTYLESTRUCT) { Default(); }
void CWnd::OnStyleChanging(int, LPSTYLESTRUCT) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }

// Just these three messages reach a handler through CWnd itself. The other On functions run when a
// derived class lists them in its map or calls the base version; unlisted messages go to default
// handling directly.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_NCDESTROY()
    ON_WM_CTLCOLOR()
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()
