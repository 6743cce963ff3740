// The rich edit cell's window (Windows tree only): a platform rich edit window that offers every
// message to its CGXRichEditCtrl first; the rest goes to the rich edit's own processing.
#pragma once

#ifdef _WIN32
#include <afxwin.h>

class CGXRichEditCtrl;

class CGXRichEditWnd : public CWnd {
    DECLARE_DYNAMIC(CGXRichEditWnd)
public:
    explicit CGXRichEditWnd(CGXRichEditCtrl* pControl) : m_pControl(pControl) {}

    LRESULT CallDefault(UINT nMessage, WPARAM wParam, LPARAM lParam) { return DefWindowProc(nMessage, wParam, lParam); }

protected:
    LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override;

private:
    CGXRichEditCtrl* m_pControl;
};
#endif
