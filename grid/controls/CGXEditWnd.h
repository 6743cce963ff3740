// The window part of the edit cell (Windows tree only): an edit window of the grid's "GXEDIT" class
// that offers every message to its CGXEditControl first; what the control does not take goes to
// the edit window's own processing.
#pragma once

#ifdef _WIN32
#include <afxwin.h>

class CGXEditControl;

class CGXEditWnd : public CEdit {
    DECLARE_DYNAMIC(CGXEditWnd)
public:
    explicit CGXEditWnd(CGXEditControl* pControl) : m_pControl(pControl) {}

    // The edit window's own processing of a message, past the control.
    LRESULT CallDefault(UINT nMessage, WPARAM wParam, LPARAM lParam) { return DefWindowProc(nMessage, wParam, lParam); }

protected:
    LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override;

private:
    CGXEditControl* m_pControl;
};
#endif
