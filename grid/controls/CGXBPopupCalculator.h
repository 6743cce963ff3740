// The drop-down calculator: a calculator in a popup window under an edit, starting with the edit's
// value. "=" by Enter (or Alt+Down) sends the result text to the owner window (private message
// 0x7E3, the text's address in lParam; never in the error state) and closes; Escape or losing the
// focus closes without a result. Created with new and deleting itself when its window goes.
#pragma once

#include <functional>

#include "CGXBCalculator.h"

// The result message a drop-down calculator sends its owner.
#define GXWM_CALCRESULT 0x07E3

class CGXBPopupCalculator : public CGXBCalculator {
public:
    CGXBPopupCalculator() = default;

    BOOL m_bAutoDelete = FALSE;
    // The window that receives the result, and gets the focus back when the popup closes.
    HWND m_hOwnerWnd = nullptr;
    // Takes the result instead of a message when set (a cell control has no window of its own).
    std::function<void(LPCTSTR)> m_onResult;

#ifdef _WIN32
    DECLARE_DYNAMIC(CGXBPopupCalculator)
    // A popup at the bottom-left of rect (screen coordinates), kept inside the work area; takes
    // the focus.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pOwner);
    BOOL DispatchOperation(int nCode) override;
    UINT GetClassStyle() override { return CS_SAVEBITS; }
    void NotifyOwner();
    // The popup that is open now, or NULL.
    static CGXBPopupCalculator* GetOpen() { return s_pOpen; }

protected:
    LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    // "=" with the result sent, then the window goes.
    void Accept();
    void ReturnFocusToOwner();

private:
    BOOL m_bClosing = FALSE;
    static CGXBPopupCalculator* s_pOpen;
#endif
};
