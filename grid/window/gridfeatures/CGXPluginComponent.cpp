// A plug-in shares the grid window's handle (never in the window layer's handle map, so the grid's
// own object keeps receiving the window's messages) and is handed each of the window's messages by
// the core (DispatchToPlugins) before the grid's own handling.
// Entry points: PlugIn, HandlePluginMessage.
#include "CGXPluginComponent.h"

// The map ends at the command target's: the window layer's default handlers act on the window an
// object owns, and the grid window is not the plug-in's.
BEGIN_MESSAGE_MAP(CGXPluginComponent, CCmdTarget)
END_MESSAGE_MAP()

CGXPluginComponent::~CGXPluginComponent()
{
    m_hWnd = nullptr;
}

BOOL CGXPluginComponent::PlugIn(HWND hWnd)
{
    m_hWnd = hWnd;
    return TRUE;
}

BOOL CGXPluginComponent::HandlePluginMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    m_bHandled = FALSE;
    m_bStop = FALSE;
#ifdef _WIN32
    return OnWndMsg(message, wParam, lParam, pResult);
#else
    (void)message;
    (void)wParam;
    (void)lParam;
    (void)pResult;
    return FALSE;
#endif
}
