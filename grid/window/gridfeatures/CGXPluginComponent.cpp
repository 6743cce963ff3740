// A plug-in shares the grid window's handle (never in the window layer's handle map, so the grid's
// own object keeps receiving the window's messages) and is handed each of the window's messages by
// the core (DispatchToPlugins) before the grid's own handling.
// Entry points: PlugIn, HandlePluginMessage.
#include "CGXPluginComponent.h"

#include "CGXGridCore.h"

// The map ends at the command target's: the window layer's default handlers act on the window an
// object owns, and the grid window is not the plug-in's.
BEGIN_MESSAGE_MAP(CGXPluginComponent, CCmdTarget)
END_MESSAGE_MAP()

CGXPluginComponent::~CGXPluginComponent()
{
    if (m_pPluginGrid)
        m_pPluginGrid->RemovePlugin(this);
    m_hWnd = nullptr;
}

BOOL CGXPluginComponent::PlugIn(HWND hWnd)
{
    m_hWnd = hWnd;
    return TRUE;
}

#ifdef _WIN32
// Commands and notifications reach the plug-in's own handlers only: reflecting them to the grid's
// child controls is the grid's, done once when it handles the message (a reflected handler would
// otherwise run twice).
BOOL CGXPluginComponent::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    int nCode = lParam == 0 ? CN_COMMAND : HIWORD(wParam);
    return nID != 0 && OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CGXPluginComponent::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* pNMHDR = (NMHDR*)lParam;
    void* extra[2] = {pNMHDR, pResult};
    return OnCmdMsg((UINT)pNMHDR->idFrom, (int)MAKELONG((int)pNMHDR->code, WM_NOTIFY), extra, nullptr);
}
#endif

BOOL CGXPluginComponent::HandlePluginMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    m_bHandled = FALSE;
    m_bStop = FALSE;
#ifdef _WIN32
    // A message the map does not name is not the plug-in's: the window layer would reflect an
    // owner-draw, colour or scroll message to the grid's child control, which the grid does itself.
    if (message != WM_COMMAND && message != WM_NOTIFY && FindMessageEntry(GetMessageMap(), message) == nullptr)
        return FALSE;
    return OnWndMsg(message, wParam, lParam, pResult);
#else
    (void)message;
    (void)wParam;
    (void)lParam;
    (void)pResult;
    return FALSE;
#endif
}
