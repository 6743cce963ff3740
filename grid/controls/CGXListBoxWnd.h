// The window part of the list-box cell (Windows tree only): a list window of the grid's
// "GXLISTBOX" class that offers every message to its CGXListBox first; what the control does not
// take goes to the list window's own processing.
#pragma once

#ifdef _WIN32
#include <afxwin.h>

class CGXListBox;

class CGXListBoxWnd : public CListBox {
    DECLARE_DYNAMIC(CGXListBoxWnd)
public:
    explicit CGXListBoxWnd(CGXListBox* pControl) : m_pControl(pControl) {}

    // The list window's own processing of a message, past the control.
    LRESULT CallDefault(UINT nMessage, WPARAM wParam, LPARAM lParam) { return DefWindowProc(nMessage, wParam, lParam); }

protected:
    LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override;

private:
    CGXListBox* m_pControl;
};
#endif
