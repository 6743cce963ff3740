// The in-place editor of a sheet tab's label: Enter takes the text, Esc or losing the focus
// cancels; both tell the parent (the tab window) and the parent destroys the editor.
#pragma once

#ifdef _WIN32
#include <afxwin.h>

class CGXEditLabelPopup : public CEdit {
public:
    // The object deletes itself when its window is destroyed.
    BOOL CreateEditor(const RECT& rect, CWnd* pParent, LPCTSTR pszText, CFont* pFont, BOOL b3dLook);

protected:
    void PostNcDestroy() override;
    LRESULT OnMsgKeyDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgKeyUpOrChar(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgKillFocus(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgGetDlgCode(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
#endif
