// The drop-down list of the check-list combo cell: a check list (a click on an item's box or the
// space bar toggles it) that tells its cell when the user leaves it; every way out keeps the checks.
#pragma once

#include "GXWindowTypes.h"

#ifdef _WIN32
class CGXCheckListComboBox;

class CGXCheckListComboLBox : public CCheckListBox {
    DECLARE_DYNAMIC(CGXCheckListComboLBox)
public:
    explicit CGXCheckListComboLBox(CGXCheckListComboBox* pOwner) : m_pOwner(pOwner) {}

protected:
    LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT SendOwner(UINT nMessage, WPARAM wParam = 0, LPARAM lParam = 0);
    void PostOwner(UINT nMessage, WPARAM wParam = 0, LPARAM lParam = 0);

    BOOL m_bKeyDown = FALSE;
    BOOL m_bMouseDown = FALSE;
    CGXCheckListComboBox* m_pOwner;
    int m_nSel = -1;
    BOOL m_bAlnum = FALSE;
};
#endif
