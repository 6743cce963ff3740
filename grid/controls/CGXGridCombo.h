// The drop-down popup of the combo cells that draw their own list: a borderless top-level window
// (not a child of the grid, so it can hang over anything below the cell) that owns the list window
// and paints it in the cell's colours. Windows tree only; the process-wide busy flag exists in both.
#pragma once

#include <afx.h>

#include "GXWindowTypes.h"

class CGXControl;

class CGXGridCombo
#ifdef _WIN32
    : public CWnd
#endif
{
#ifdef _WIN32
    DECLARE_DYNAMIC(CGXGridCombo)
#endif
public:
    // Set while a popup is created or placed: the focus moves of that moment are not the current
    // cell losing the focus.
    static BOOL s_bPopupBusy;

#ifdef _WIN32
    // Creates the popup at the screen rectangle (one pixel wider to the left), owned by the desktop.
    CGXGridCombo(CWnd* pParentWnd, CGXControl* pControl, const CRect& rect);
    ~CGXGridCombo() override;

    // The popup takes the list window and deletes it with itself.
    void SetListBox(CWnd* pListBox) { m_pListBox = pListBox; }
    CWnd* GetListBox() const { return m_pListBox; }
    // The list's background brush and text colour from now on.
    void SetColors(COLORREF rgbText, COLORREF rgbBack);
    CWnd* GetParentWnd() const { return m_pParentWnd; }

protected:
    LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override;

private:
    void ForgetOpenDropDown();
    CWnd* m_pListBox = nullptr;
    CWnd* m_pParentWnd;
    CGXControl* m_pControl;
    BOOL m_bColorsSet = FALSE;
    COLORREF m_rgbText = 0;
    COLORREF m_rgbBack = 0xFFFFFF;
    HBRUSH m_hBrush = nullptr;
#endif
};

// Sets the busy flag for a scope and puts the old value back.
class GXPopupBusyScope {
public:
    GXPopupBusyScope() : m_bOld(CGXGridCombo::s_bPopupBusy) { CGXGridCombo::s_bPopupBusy = TRUE; }
    ~GXPopupBusyScope() { CGXGridCombo::s_bPopupBusy = m_bOld; }
    GXPopupBusyScope(const GXPopupBusyScope&) = delete;
    GXPopupBusyScope& operator=(const GXPopupBusyScope&) = delete;

private:
    BOOL m_bOld;
};
