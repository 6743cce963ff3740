// The grid in a child window: one object is both the window (CWnd) and the engine (CGXGridCore).
// The message map only forwards each window message to the matching core operation.
#pragma once

#include <afxwin.h>

#include "CGXGridCore.h"

class CGXGridWnd : public CWnd, public CGXGridCore {
    DECLARE_DYNCREATE(CGXGridWnd)
public:
    CGXGridWnd();
    ~CGXGridWnd() override;

    // After the window exists (created, or a subclassed dialog control): scroll-bar modes from the
    // window's scroll styles, then InitGrid.
    virtual void Initialize();
    virtual void InitGrid() { InitGridCore(); }

    // The core's answer first, then the class layer's.
    CScrollBar* GetScrollBarCtrl(int nBar) const override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // The engine half, for calls whose names both halves have.
    CGXGridCore* Core() { return this; }

    CScrollBar* m_pScrollBarCtrl = nullptr;
    BOOL m_bGridWndFlag = FALSE;
    DWORD m_dwGridWndValue = 0;

protected:
    LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    LRESULT OnMsgPaint(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgPrintClient(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgEraseBkgnd(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgSize(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgShowWindow(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgHScroll(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgVScroll(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgKey(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgMouse(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgSetCursor(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgSetFocus(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgKillFocus(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgCancelMode(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgMouseActivate(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgGetDlgCode(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgCtlColor(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgOwnerDraw(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgDestroy(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgTimer(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgSysColorChange(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgWinIniChange(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgGetParamWord(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgNotifyText(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgCanLeaveGrid(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgNavigateRecord(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgSetPaintLock(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgFindReplace(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

// The window procedure of the "CGXGridWnd" class: a window created by class name (for example
// from a dialog template) gets a CGXGridWnd of its own on its first message, deleted again when
// the window is destroyed.
LRESULT CALLBACK GXGridWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
// How many grid objects the procedure has created that are still alive.
int GXGridWndProcObjectCount();
