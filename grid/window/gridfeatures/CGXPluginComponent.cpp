// A plug-in takes the grid window's handle as its own (attached, never owned, so that destroying a
// plug-in never destroys the grid window) and is handed each of the window's messages by the core
// (DispatchToPlugins) before the grid's own handling. A handler may set "handled" (the grid does
// not handle the message) or "stop" (no further plug-in sees it); both are cleared before each
// message.
// Entry points: PlugIn, HandlePluginMessage.
#include "CGXPluginComponent.h"

CGXPluginComponent::~CGXPluginComponent()
{
    m_hPluginWnd = nullptr; // detached: the window is the grid's
}

BOOL CGXPluginComponent::PlugIn(HWND hWnd)
{
    m_hPluginWnd = hWnd;
    return TRUE;
}

void CGXPluginComponent::HandlePluginMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    m_bHandled = FALSE;
    m_bStop = FALSE;
    OnPluginMessage(message, wParam, lParam, pResult);
}

void CGXPluginComponent::OnPluginMessage(UINT, WPARAM, LPARAM, LRESULT*) {}
