// The base of the cell-tip windows (Windows tree only): a hidden top-most pop-up that never takes
// the activation or the mouse, with its kind (1 text tip, 2 bitmap tip). The grid's tip handling
// creates, shows and hides the windows; the cell tip of the cell fills and places them.
#pragma once

#ifdef _WIN32
#include <afxwin.h>

class CGXCellTipWnd : public CWnd {
public:
    enum { kindText = 1, kindBitmap = 2 };

    explicit CGXCellTipWnd(int nKind) : m_nKind(nKind) {}

    int GetKind() const { return m_nKind; }
    // The pop-up, hidden, owned by the window (the grid window).
    BOOL CreateTip(CWnd* pOwner);

protected:
    LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override;
    // The client area's content; the base fills it with the tip colour and frames it in black.
    virtual void PaintTip(CDC* pDC, const CRect& rectClient);

    int m_nKind;
};
#endif
