// CGXGridWnd: the message map (one line per message, each forwarding to the engine), the window
// procedure of the "CGXGridWnd" class, and Initialize. Painting goes through one routine that
// takes a DC, reached from WM_PAINT and WM_PRINTCLIENT.
#include "CGXGridWnd.h"
#include "CGXGridParam.h"
#include "CGXTabInfo.h"

#include <commdlg.h>
#include <windowsx.h>

#include "GXAutoCreateWndProc.h"

// Lets MFC create the grid from its runtime class, which needs the constructor without arguments.
IMPLEMENT_DYNCREATE(CGXGridWnd, CWnd)

namespace {

// The number is assigned at run time, so the map can't hold it as a constant;
// ON_REGISTERED_MESSAGE refers to this variable instead.
UINT g_nFindReplaceMsg = ::RegisterWindowMessage(FINDMSGSTRING); // "commdlg_FindReplace"

// Mouse messages and the engine operation each goes to.
struct MouseHandler {
    UINT nMessage;
    // A non-zero return means the engine handled the message; zero passes it on to Default.
    BOOL (CGXGridCore::*pfn)(UINT, CPoint);
};
// A mouse message needs both a row here and an entry in the message map. Without the row,
// OnMsgMouse just calls Default; without the map entry, OnMsgMouse is never reached.
const MouseHandler g_mouseHandlers[] = {
    {WM_MOUSEMOVE, &CGXGridCore::OnMouseMove},         {WM_LBUTTONDOWN, &CGXGridCore::OnLButtonDown},
    {WM_LBUTTONUP, &CGXGridCore::OnLButtonUp},         {WM_LBUTTONDBLCLK, &CGXGridCore::OnLButtonDblClk},
    {WM_MBUTTONDOWN, &CGXGridCore::OnMButtonDown},     {WM_MBUTTONUP, &CGXGridCore::OnMButtonUp},
    {WM_MBUTTONDBLCLK, &CGXGridCore::OnMButtonDblClk}, {WM_RBUTTONDOWN, &CGXGridCore::OnRButtonDown},
    {WM_RBUTTONUP, &CGXGridCore::OnRButtonUp},         {WM_RBUTTONDBLCLK, &CGXGridCore::OnRButtonDblClk},
};

} // namespace

LRESULT CALLBACK GXGridWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return GXAutoCreateWndProc<CGXGridWnd>(hWnd, nMsg, wParam, lParam);
}

int GXGridWndProcObjectCount()
{
    return (int)GXAutoCreatedObjects<CGXGridWnd>().size();
}

CGXGridWnd::CGXGridWnd() : CWnd(), CGXGridCore(nullptr)
{
    // The engine base is constructed with a null window and gets its pointer here, once the CWnd
    // base exists.
    SetGridWnd(this);
}

CGXGridWnd::~CGXGridWnd()
{
    // Drops the entry of an object that is deleted without passing through PostNcDestroy. After
    // PostNcDestroy the entry is already gone and this does nothing.
    GXAutoCreatedObjects<CGXGridWnd>().erase(this);
}

void CGXGridWnd::PostNcDestroy()
{
    // Only objects in the auto-created set delete themselves; a grid owned by other code is left
    // to its owner. The entry goes first, and SheetDeletesItself gets the pointer while the object
    // is still whole. Nothing may touch a member after the delete.
    if (GXAutoCreatedObjects<CGXGridWnd>().erase(this)) {
        CGXTabInfo::SheetDeletesItself(this);
        delete this;
    }
}

void CGXGridWnd::Initialize()
{
    // With a window, its scroll styles choose the bar modes and the splitter pane can be read;
    // without one, there is no style to ask, so fixed modes are used. Either way the modes are set
    // before InitGrid runs.
    if (m_hWnd) {
        DWORD dwStyle = GetStyle();
        SetScrollBarMode(SB_VERT, (dwStyle & WS_VSCROLL) ? 10 : 0);
        SetScrollBarMode(SB_HORZ, (dwStyle & WS_HSCROLL) ? 10 : 0);
        ReadSplitterPane();
    } else {
        SetScrollBarMode(SB_VERT, 12);
        SetScrollBarMode(SB_HORZ, 12);
    }
    InitGrid();
}

CScrollBar* CGXGridWnd::GetScrollBarCtrl(int nBar) const
{
    // The engine's own answer comes first; the CWnd lookup is only the fallback when the engine
    // has no bar to offer.
    CScrollBar* pBar = CGXGridCore::GetScrollBarCtrl(nBar);
    return pBar ? pBar : CWnd::GetScrollBarCtrl(nBar);
}

BOOL CGXGridWnd::PreTranslateMessage(MSG* pMsg)
{
    // The engine gets the message before MFC; once it returns non-zero, the base class never sees
    // it.
    return Core()->PreTranslateGridMessage(pMsg) || CWnd::PreTranslateMessage(pMsg);
}

LRESULT CGXGridWnd::WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    // Plug-ins see every message before the message map.
    LRESULT lResult = 0;
    // A non-zero return ends the message here with the plug-in's result, so neither the message
    // map nor the default procedure runs for it.
    if (Core()->DispatchToPlugins(nMessage, wParam, lParam, &lResult))
        return lResult;
    return CWnd::WindowProc(nMessage, wParam, lParam);
}

BOOL CGXGridWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    return Core()->OnGridCommand(wParam, lParam) || CWnd::OnCommand(wParam, lParam);
}

BOOL CGXGridWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The engine is asked first about both the execution and the enabling of commands, since MFC
    // routes its command-UI updates through here too.
    return Core()->OnGridCmdMsg(nID, nCode, pExtra, pHandlerInfo) || CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BEGIN_MESSAGE_MAP(CGXGridWnd, CWnd)
    ON_MESSAGE(WM_PAINT, OnMsgPaint)
    ON_MESSAGE(WM_PRINTCLIENT, OnMsgPrintClient)
    ON_MESSAGE(WM_ERASEBKGND, OnMsgEraseBkgnd)
    ON_MESSAGE(WM_SIZE, OnMsgSize)
    ON_MESSAGE(WM_SHOWWINDOW, OnMsgShowWindow)
    ON_MESSAGE(WM_HSCROLL, OnMsgHScroll)
    ON_MESSAGE(WM_VSCROLL, OnMsgVScroll)
    ON_MESSAGE(WM_KEYDOWN, OnMsgKey)
    ON_MESSAGE(WM_KEYUP, OnMsgKey)
    ON_MESSAGE(WM_CHAR, OnMsgKey)
    ON_MESSAGE(WM_SYSKEYDOWN, OnMsgKey)
    ON_MESSAGE(WM_SYSKEYUP, OnMsgKey)
    ON_MESSAGE(WM_SYSCHAR, OnMsgKey)
    ON_MESSAGE(WM_MOUSEMOVE, OnMsgMouse)
    ON_MESSAGE(WM_LBUTTONDOWN, OnMsgMouse)
    ON_MESSAGE(WM_LBUTTONUP, OnMsgMouse)
    ON_MESSAGE(WM_LBUTTONDBLCLK, OnMsgMouse)
    ON_MESSAGE(WM_MBUTTONDOWN, OnMsgMouse)
    ON_MESSAGE(WM_MBUTTONUP, OnMsgMouse)
    ON_MESSAGE(WM_MBUTTONDBLCLK, OnMsgMouse)
    ON_MESSAGE(WM_RBUTTONDOWN, OnMsgMouse)
    ON_MESSAGE(WM_RBUTTONUP, OnMsgMouse)
    ON_MESSAGE(WM_RBUTTONDBLCLK, OnMsgMouse)
    ON_MESSAGE(WM_SETCURSOR, OnMsgSetCursor)
    ON_MESSAGE(WM_SETFOCUS, OnMsgSetFocus)
    ON_MESSAGE(WM_KILLFOCUS, OnMsgKillFocus)
    ON_MESSAGE(WM_CANCELMODE, OnMsgCancelMode)
    ON_MESSAGE(WM_MOUSEACTIVATE, OnMsgMouseActivate)
    ON_MESSAGE(WM_GETDLGCODE, OnMsgGetDlgCode)
    // Every WM_CTLCOLOR* message is looked up as WM_CTLCOLOR (the single messages' entries were
    // never reached, so no cell control coloured or placed its windows).
    ON_MESSAGE(WM_CTLCOLOR, OnMsgCtlColor)
    ON_MESSAGE(WM_MEASUREITEM, OnMsgOwnerDraw)
    ON_MESSAGE(WM_DRAWITEM, OnMsgOwnerDraw)
    ON_MESSAGE(WM_COMPAREITEM, OnMsgOwnerDraw)
    ON_MESSAGE(WM_DELETEITEM, OnMsgOwnerDraw)
    ON_MESSAGE(WM_DESTROY, OnMsgDestroy)
    ON_MESSAGE(WM_TIMER, OnMsgTimer)
    ON_MESSAGE(WM_SYSCOLORCHANGE, OnMsgSysColorChange)
    ON_MESSAGE(WM_WININICHANGE, OnMsgWinIniChange)
    ON_MESSAGE(WM_GX_GETPARAMWORD, OnMsgGetParamWord)
    ON_MESSAGE(WM_GX_NOTIFYTEXT, OnMsgNotifyText)
    ON_MESSAGE(WM_GX_CANLEAVEGRID, OnMsgCanLeaveGrid)
    ON_MESSAGE(WM_GX_NAVIGATERECORD, OnMsgNavigateRecord)
    ON_MESSAGE(WM_GX_SETPAINTLOCK, OnMsgSetPaintLock)
    ON_REGISTERED_MESSAGE(g_nFindReplaceMsg, OnMsgFindReplace)
END_MESSAGE_MAP()

LRESULT CGXGridWnd::OnMsgPaint(WPARAM, LPARAM)
{
    // Constructed even while painting is locked: BeginPaint validates the update region, and
    // without that Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (!Core()->m_bPaintLock) // released, the lock repaints the whole window
        Core()->PaintGrid(&dc);
    return 0;
}

LRESULT CGXGridWnd::OnMsgPrintClient(WPARAM wParam, LPARAM)
{
    CDC* pDC = CDC::FromHandle((HDC)wParam);
    // The paint lock isn't tested here, so a print request draws even while the screen is locked.
    // The DC belongs to the sender and isn't released.
    Core()->PaintGrid(pDC);
    return 0;
}

LRESULT CGXGridWnd::OnMsgEraseBkgnd(WPARAM, LPARAM)
{
    return TRUE; // the paint routine covers the background
}

LRESULT CGXGridWnd::OnMsgSize(WPARAM wParam, LPARAM lParam)
{
    Core()->OnSize((UINT)wParam, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    return 0;
}

LRESULT CGXGridWnd::OnMsgShowWindow(WPARAM wParam, LPARAM lParam)
{
    Core()->OnShowWindow((BOOL)wParam, (UINT)lParam);
    return Default();
}

LRESULT CGXGridWnd::OnMsgHScroll(WPARAM wParam, LPARAM)
{
    // A zero from the engine hands the message to Default, as in the vertical handler below.
    return Core()->OnHScroll(LOWORD(wParam), HIWORD(wParam), nullptr) ? 0 : Default();
}

LRESULT CGXGridWnd::OnMsgVScroll(WPARAM wParam, LPARAM)
{
    return Core()->OnVScroll(LOWORD(wParam), HIWORD(wParam), nullptr) ? 0 : Default();
}

LRESULT CGXGridWnd::OnMsgKey(WPARAM wParam, LPARAM lParam)
{
    // One handler serves six key messages, so the number must come from the current message. The
    // low word of lParam is the repeat count and the high word holds the key flags. Unhandled
    // system keys must reach Default, or Alt combinations such as Alt+F4 would stop working.
    UINT nMessage = GetCurrentMessage()->message;
    return Core()->ProcessKeys(this, nMessage, (UINT)wParam, LOWORD(lParam), HIWORD(lParam)) ? 0 : Default();
}

LRESULT CGXGridWnd::OnMsgMouse(WPARAM wParam, LPARAM lParam)
{
    UINT nMessage = GetCurrentMessage()->message;
    // The coordinates are signed: with the mouse captured, a point left of the window can arrive
    // as 0xFFFB, which must become -5 and not 65531.
    CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    for (const MouseHandler& h : g_mouseHandlers)
        if (h.nMessage == nMessage)
            return (Core()->*h.pfn)((UINT)wParam, point) ? 0 : Default();
    return Default();
}

LRESULT CGXGridWnd::OnMsgSetCursor(WPARAM wParam, LPARAM lParam)
{
    // TRUE keeps the cursor the engine has set; otherwise Default lets the parent or the window
    // class choose one.
    return Core()->OnSetCursor(CWnd::FromHandle((HWND)wParam), LOWORD(lParam), HIWORD(lParam)) ? TRUE : Default();
}

LRESULT CGXGridWnd::OnMsgSetFocus(WPARAM wParam, LPARAM)
{
    // FromHandle gives null for a null handle, so the engine gets null when no window lost the
    // focus.
    Core()->OnSetFocus(CWnd::FromHandle((HWND)wParam));
    return 0;
}

LRESULT CGXGridWnd::OnMsgKillFocus(WPARAM wParam, LPARAM)
{
    Core()->OnKillFocus(CWnd::FromHandle((HWND)wParam));
    return 0;
}

LRESULT CGXGridWnd::OnMsgCancelMode(WPARAM, LPARAM)
{
    Core()->OnCancelMode();
    // Runs after the engine has ended its own work; the default handling also releases the mouse
    // capture.
    return Default();
}

LRESULT CGXGridWnd::OnMsgMouseActivate(WPARAM wParam, LPARAM lParam)
{
    int nResult = 0;
    // The activation code comes back through nResult and counts only when the engine returns
    // non-zero.
    if (Core()->OnMouseActivate(CWnd::FromHandle((HWND)wParam), LOWORD(lParam), HIWORD(lParam), nResult))
        return nResult;
    return Default();
}

LRESULT CGXGridWnd::OnMsgGetDlgCode(WPARAM, LPARAM lParam)
{
    // The dialog manager passes the key message it is about to route (or nothing).
    const MSG* pMsg = (const MSG*)lParam;
    // The default flags are passed in for the engine to build on. A query without a key message
    // goes in as message 0 and key 0.
    return Core()->GetDlgCodeFor((UINT)Default(), pMsg ? pMsg->message : 0, pMsg ? pMsg->wParam : 0,
                                 ::GetKeyState(VK_SHIFT) < 0);
}

LRESULT CGXGridWnd::OnMsgCtlColor(WPARAM wParam, LPARAM lParam)
{
    // The WM_CTLCOLOR messages are numbered consecutively in the order of the CTLCOLOR_ types, so
    // the difference is the type: WM_CTLCOLOREDIT, 0x0133, less 0x0132 gives 1, CTLCOLOR_EDIT.
    UINT nType = GetCurrentMessage()->message - WM_CTLCOLORMSGBOX;
    HBRUSH hBrush = Core()->OnCtlColor(CDC::FromHandle((HDC)wParam), CWnd::FromHandle((HWND)lParam), nType);
    return hBrush ? (LRESULT)hBrush : Default();
}

LRESULT CGXGridWnd::OnMsgOwnerDraw(WPARAM wParam, LPARAM lParam)
{
    // An owner-drawn cell window (a combo box over the cell and its dropped list) asks its parent,
    // the grid, to measure, draw and compare its items: the cell's window answers through its
    // control. A measure request names the window by id only (it comes while the window is made).
    const UINT nMessage = GetCurrentMessage()->message;
    HWND hChild = nullptr;
    if (nMessage == WM_MEASUREITEM)
        hChild = ::GetDlgItem(m_hWnd, (int)wParam);
    else if (nMessage == WM_DRAWITEM)
        hChild = ((const DRAWITEMSTRUCT*)lParam)->hwndItem;
    else if (nMessage == WM_COMPAREITEM)
        hChild = ((const COMPAREITEMSTRUCT*)lParam)->hwndItem;
    else if (nMessage == WM_DELETEITEM)
        hChild = ((const DELETEITEMSTRUCT*)lParam)->hwndItem;
    LRESULT lResult = 0;
    // Only direct children of the grid are reflected to. For an owner-drawn menu, hwndItem holds a
    // menu handle, which fails the parent test, so the message goes to Default.
    if (lParam != 0 && hChild != nullptr && ::GetParent(hChild) == m_hWnd && ReflectLastMsg(hChild, &lResult))
        return lResult;
    return Default();
}

LRESULT CGXGridWnd::OnMsgDestroy(WPARAM, LPARAM)
{
    // WM_DESTROY reaches a parent before its children are destroyed, so the engine can still use
    // the cell windows here.
    Core()->OnDestroy();
    return Default();
}

LRESULT CGXGridWnd::OnMsgTimer(WPARAM wParam, LPARAM)
{
    // Timers that the engine doesn't claim go on to Default.
    return Core()->OnTimer((UINT_PTR)wParam) ? 0 : Default();
}

LRESULT CGXGridWnd::OnMsgSysColorChange(WPARAM, LPARAM)
{
    Core()->OnSysColorChange();
    return Default();
}

LRESULT CGXGridWnd::OnMsgWinIniChange(WPARAM, LPARAM lParam)
{
    // lParam names the changed settings section and may be null.
    Core()->OnWinIniChange((LPCTSTR)lParam);
    return Default();
}

LRESULT CGXGridWnd::OnMsgGetParamWord(WPARAM, LPARAM)
{
    return Core()->GetParamWord();
}

// The pointer in lParam is used only after AcceptNotifyText has returned it as a text. Without a
// text the title comes from the parameter object, and nothing happens when there is none.
LRESULT CGXGridWnd::OnMsgNotifyText(WPARAM, LPARAM lParam)
{
    // The grid sends this to itself with the text to keep (SendNotifyText); a tab window sends it
    // without one when the sheet's label changed: the document's name follows the label. A text
    // from any other sender is ignored.
    if (CString* pText = Core()->AcceptNotifyText(lParam))
        Core()->NotifyTextFeature(*pText);
    else if (lParam != 0)
        return 0;
    else if (CGXGridParam* pParam = Core()->GetParam())
        Core()->NotifyTextFeature(pParam->m_sTitle);
    return 0;
}

LRESULT CGXGridWnd::OnMsgCanLeaveGrid(WPARAM wParam, LPARAM)
{
    // The answer is inverted: non-zero refuses. A window that doesn't know the message answers 0
    // by default and so raises no objection.
    return !Core()->CanLeaveGrid((BOOL)wParam);
}

LRESULT CGXGridWnd::OnMsgNavigateRecord(WPARAM wParam, LPARAM lParam)
{
    // The default handling runs first and its result is dropped; the sender gets 0 whatever the
    // navigation does.
    Default();
    Core()->NavigateRecord((int)wParam, (ROWCOL)lParam);
    return 0;
}

LRESULT CGXGridWnd::OnMsgSetPaintLock(WPARAM wParam, LPARAM)
{
    // While the lock is set, OnMsgPaint validates the window without drawing, so it must be
    // released for the grid to show changes again.
    Core()->SetPaintLock((BOOL)wParam);
    return 0;
}

LRESULT CGXGridWnd::OnMsgFindReplace(WPARAM, LPARAM lParam)
{
    // For this message lParam points to the dialog's FINDREPLACE structure, which the engine
    // reads.
    Core()->OnFindReplace(lParam);
    return 0;
}
