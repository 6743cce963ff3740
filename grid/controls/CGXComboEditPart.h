// The edit child of an editable combo-box cell (Windows tree only), subclassed so that its keys
// pass the cell's key rules first and its focus loss reaches the grid.
#pragma once

#ifdef _WIN32
#include <afxwin.h>

class CGXComboBoxWnd;

class CGXComboEditPart : public CEdit {
    DECLARE_DYNAMIC(CGXComboEditPart)
public:
    explicit CGXComboEditPart(CGXComboBoxWnd* pControl) : m_pControl(pControl) {}

    // The edit's own processing of a message, past the control.
    LRESULT CallDefault(UINT nMessage, WPARAM wParam, LPARAM lParam) { return DefWindowProc(nMessage, wParam, lParam); }

protected:
    LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override;

private:
    CGXComboBoxWnd* m_pControl;
};
#endif
