// The currency cell's window (Windows tree only): the currency edit window that offers every
// message to its CGXCurrencyEdit first and tells it about each change of the amount.
#pragma once

#ifdef _WIN32
#include "CGXBCurrencyEdit.h"

class CGXCurrencyEdit;

class CGXCurrencyEditWnd : public CGXBCurrencyEdit {
    DECLARE_DYNAMIC(CGXCurrencyEditWnd)
public:
    explicit CGXCurrencyEditWnd(CGXCurrencyEdit* pControl) : m_pControl(pControl) {}

    // The window's own processing of a message, past the control.
    LRESULT CallDefault(UINT nMessage, WPARAM wParam, LPARAM lParam)
    {
        return CGXBCurrencyEdit::WindowProc(nMessage, wParam, lParam);
    }

protected:
    LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override;
    void OnTextChanged() override;

private:
    CGXCurrencyEdit* m_pControl;
};
#endif
