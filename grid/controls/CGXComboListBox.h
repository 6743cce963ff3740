// The drop-down list of the combo cell: a list window inside the popup that tells its cell, by
// private messages to the cell's edit window, when the user chose an item (click, Enter, Tab),
// cancelled (Escape, Alt+Down), moved the selection by keyboard, or left the list.
#pragma once

#include "GXWindowTypes.h"

// Messages from a drop-down list to its cell's edit window.
enum {
    GXWM_LISTDONE = 0x7AD,      // choice done: store it and close
    GXWM_LISTCANCEL = 0x7B8,    // close without storing; lParam TRUE keeps the control active
    GXWM_LISTCHANGED = 0x7C3,   // selection moved by keyboard: show it, keep the list open
    GXWM_LISTKILLFOCUS = 0x7C4, // the list lost the keyboard focus (posted)
};

#ifdef _WIN32
class CGXComboBox;

// What every drop-down list of a combo cell does alike: its private messages go to the cell's
// edit window (sent, or posted where the list may be gone by the time they arrive), and its
// background is the popup's colour brush.
LRESULT AFXAPI GXSendToComboCell(CGXComboBox* pOwner, UINT nMessage, WPARAM wParam = 0, LPARAM lParam = 0);
void AFXAPI GXPostToComboCell(CGXComboBox* pOwner, UINT nMessage, WPARAM wParam = 0, LPARAM lParam = 0);
// Fills the list's client area with the brush its popup answers for WM_CTLCOLORLISTBOX; FALSE when
// the popup gives none (the list then erases as usual).
BOOL AFXAPI GXEraseComboListBackground(HWND hList, HDC hDC);

class CGXComboListBox : public CListBox {
    DECLARE_DYNAMIC(CGXComboListBox)
public:
    explicit CGXComboListBox(CGXComboBox* pOwner) : m_pOwner(pOwner) {}
    // Forgets a press and a selection in progress (the list is hidden to be shown again later).
    void ClearInputState();

protected:
    LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT OnKeyUp(WPARAM wParam, LPARAM lParam);
    LRESULT SendOwner(UINT nMessage, WPARAM wParam = 0, LPARAM lParam = 0);
    void PostOwner(UINT nMessage, WPARAM wParam = 0, LPARAM lParam = 0);

    BOOL m_bKeyDown = FALSE;
    BOOL m_bMouseDown = FALSE;
    CGXComboBox* m_pOwner;
    int m_nSel = -1;
    int m_nRepeat = 0;
    BOOL m_bAlnum = FALSE;
};
#endif
