// The check box with a modify state: the edited copy of the cell's style, its storing, and the
// keys and clicks that change it.
#include "CGXCheckBoxEx.h"

#include "CGXGridCore.h"
#include "CGXStyle.h"
#include "GXEditedStyleCopy.h"
#include "GXVirtualKeys.h"

// Clicks and keys edit a private style copy, m_pStyle, rather than the cell itself. Both the
// toggle and Delete end in EditedValueChanged, which sets the modify flag that Store passes on.
// Draw shows the copy while the control is active on that cell.
GX_IMPLEMENT_CONTROL(CGXCheckBoxEx, CGXCheckBox)

namespace {
} // namespace

CGXCheckBoxEx::CGXCheckBoxEx(CGXGridCore* pGrid, BOOL bDraw3d, UINT nScreenBitmapId, UINT nPrintBitmapId)
    : CGXCheckBox(pGrid, bDraw3d, nScreenBitmapId, nPrintBitmapId)
{
}

void CGXCheckBoxEx::SetActive(BOOL bActive) { GXEditedStyleCopy::SetActive(this, m_bActive, bActive); }

BOOL CGXCheckBoxEx::IsActive() { return m_bActive; }

void CGXCheckBoxEx::SetModify(BOOL bModified) { m_bModified = bModified; }

BOOL CGXCheckBoxEx::GetModify() { return m_bModified; }

void CGXCheckBoxEx::Init(ROWCOL nRow, ROWCOL nCol)
{
    CGXCheckBox::Init(nRow, nCol);
    NeedStyle();
    // A flag left from the previous cell would mark this one as changed.
    SetModify(FALSE);
}

BOOL CGXCheckBoxEx::Store() { return GXEditedStyleCopy::Store(this, m_pStyle, GetModify()); }

void CGXCheckBoxEx::Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
                         const CGXStyle* pStandardStyle)
{
    // Other cells drawn through this control keep their own style.
    const BOOL bEdited = IsInitFor(nRow, nCol) && m_bActive && m_pStyle != NULL;
    CGXCheckBox::Draw(pDC, rect, nRow, nCol, bEdited ? *m_pStyle : style, pStandardStyle);
}

void CGXCheckBoxEx::EditedValueChanged()
{
    m_pGrid->RedrawRowCol(m_nRow, m_nCol, m_nRow, m_nCol, GX_UPDATENOW, TRUE);
    SetModify(TRUE);
    OnModifyCell();
}

void CGXCheckBoxEx::OnClickedButton(CGXChild* pChild)
{
    if (!m_bInit)
        return;
    if (!m_bActive) {
        if (!OnStartEditing())
            return;
        // Activation takes a fresh copy of the cell's style, so it must come before the toggle or
        // the new value would be lost.
        SetActive(TRUE);
    }
    if (IsReadOnly() || Style().GetReadOnly())
        return;
    // With the default texts, a tri-state cell goes "1", "0", empty, "1".
    Style().SetValue(ToggledValue(Style()));
    EditedValueChanged();
    CGXControl::OnClickedButton(pChild);
}

BOOL CGXCheckBoxEx::ProcessKeys(CWnd* pSender, UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (CGXCheckBox::ProcessKeys(pSender, nMessage, nChar, nRepCnt, nFlags))
        return TRUE;
    if (nMessage != kWmKeyDown || nChar != kVkDelete || !m_bActive)
        return FALSE;
    // A read-only cell still consumes Delete, leaving its value unchanged.
    if (IsReadOnly() || Style().GetReadOnly())
        return TRUE;
    Style().SetValue("");
    EditedValueChanged();
    return TRUE;
}
