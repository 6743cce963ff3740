// The window part of the combo-box cell over a system combo box (Windows tree only): a combo-box
// window of the grid's "GXCOMBOBOX" class that offers every message to its CGXComboBoxWnd first;
// what the control does not take goes to the combo box's own processing. The item messages of an
// owner-drawn style, which go to the parent, come back here from the grid window.
#pragma once

#ifdef _WIN32
#include <afxwin.h>

class CGXComboBoxWnd;

class CGXComboBoxWndPart : public CComboBox {
    DECLARE_DYNAMIC(CGXComboBoxWndPart)
public:
    explicit CGXComboBoxWndPart(CGXComboBoxWnd* pControl) : m_pControl(pControl) {}

    // The combo box's own processing of a message, past the control.
    LRESULT CallDefault(UINT nMessage, WPARAM wParam, LPARAM lParam) { return DefWindowProc(nMessage, wParam, lParam); }

protected:
    LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override;
    // Item messages of an owner-drawn style, handed back by the grid window (the parent).
    BOOL OnChildNotify(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    CGXComboBoxWnd* m_pControl;
};
#endif
