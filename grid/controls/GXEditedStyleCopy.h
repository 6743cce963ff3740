// What the check box and the radio buttons with an active state share: while active they edit a
// private copy of their cell's style, and its value reaches the cell only when the grid asks the
// control to store.
#pragma once

#include <afx.h>

#include "CGXControl.h"
#include "CGXGridCore.h"
#include "CGXStyle.h"

class GXEditedStyleCopy {
public:
    // SetActive: bFlag is the control's active flag; turning active starts the edit from a fresh
    // copy of the cell's style.
    static void SetActive(CGXControl* pControl, BOOL& bFlag, BOOL bActive)
    {
        if (bActive && !bFlag) {
            pControl->FreeStyle();
            pControl->NeedStyle();
        }
        bFlag = bActive;
    }

    // Store: when the copy (pStyle) was changed (bModified), the copy's value is stored into the
    // cell; once the grid took it the control stops being active and drops the copy and its
    // modified state. A refused store keeps all three: the user's choice is not lost. The grid's
    // answer is returned; TRUE with nothing to store.
    static BOOL Store(CGXControl* pControl, const CGXStyle* pStyle, BOOL bModified)
    {
        if (pStyle == NULL || !bModified)
            return TRUE;
        const CString sValue = pStyle->GetValue();
        CGXGridCore* pGrid = pControl->Grid();
        if (!pGrid->StoredOrUnchanged(
                [&] { return pGrid->SetValueRange(CGXRange(pControl->GetRow(), pControl->GetCol()), sValue, GX_INVALIDATE); }))
            return FALSE;
        pControl->SetActive(FALSE);
        pControl->FreeStyle();
        pControl->SetModify(FALSE);
        return TRUE;
    }
};
