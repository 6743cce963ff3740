// The base of the grid's plug-ins: window objects that see the grid window's messages before the
// grid does, without subclassing it. A plug-in takes the grid window's handle as its own without
// owning the window, and handles the messages through its message map like any window.
#pragma once

#include <afx.h>

#include "GXWindowTypes.h"
#include "qelafx/cmdtarget.h"

#ifdef _WIN32
using CGXPluginWndBase = CWnd;
#else
// Without a window system no window message reaches a plug-in; only the map's tables exist.
using CGXPluginWndBase = CCmdTarget;
#endif

class CGXGridCore;

class CGXPluginComponent : public CGXPluginWndBase {
public:
    CGXPluginComponent() = default;
    // Lets go of the grid window's handle first: destroying a plug-in never destroys the window.
    // A plug-in destroyed while its grid lives takes itself out of the grid's list.
    ~CGXPluginComponent() override;

    // Takes the window's handle as its own; TRUE.
    virtual BOOL PlugIn(HWND hWnd);
    // Clears both flags and dispatches the message through the plug-in's message map; answers
    // whether a handler took it. The flags a handler sets tell the grid what to do next.
    virtual BOOL HandlePluginMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    HWND GetPluginHwnd() const { return m_hWnd; }

    BOOL m_bHandled = FALSE; // set by a handler: the grid does not handle the message itself
    BOOL m_bStop = FALSE;    // set by a handler: no further plug-in sees the message
    CGXGridCore* m_pPluginGrid = nullptr; // the grid whose list holds the plug-in (the grid sets it)

#ifdef _WIN32
protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

public:
#else
    HWND m_hWnd = nullptr;
#endif

    DECLARE_MESSAGE_MAP()
};
