// The spin edit cell: its arrows' place, the bounds read from the cell and the step.
#include "CGXSpinEdit.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "CGXArrowButton.h"
#include "CGXDrawingAndFormatting.h"
#include "CGXGridCore.h"
#include "CGXStyle.h"
#include "CGXStylesMap.h"
#include "GXNumberFields.h"

// Steps a cell's integer text when one of two child arrow buttons is clicked. The bounds come from
// the cell's user attributes and are read again at each click, so the step works on the bound
// cell's current style. The click handler starts editing if needed, checks that the text can be
// stepped, writes the new number into the edit window and finally passes the click to the base
// class.
GX_IMPLEMENT_CONTROL(CGXSpinEdit, CGXEditControl)

namespace {

// On FALSE, n is left untouched, so the caller's default stays in place. An attribute that is
// present but empty counts as absent.
BOOL ReadAttribute(const CGXStyle& style, WORD nId, long& n)
{
    if (!style.HasUserAttribute(nId))
        return FALSE;
    const CString s = style.GetUserAttribute(nId).GetValueText();
    if (s.IsEmpty())
        return FALSE;
    n = GXNumberFields::LeadingInt(s);
    return TRUE;
}

} // namespace

CGXSpinEdit::CGXSpinEdit(CGXGridCore* pGrid, UINT nID)
    : CGXEditControl(pGrid, nID), m_pUpButton(new CGXUpArrowButton(this)), m_pDownButton(new CGXDownArrowButton(this))
{
    AddChild(m_pUpButton);
    AddChild(m_pDownButton);
}

void AFXAPI CGXSpinEdit::RegisterUserAttributes(CGXStylesMap* pStylesMap)
{
    if (pStylesMap == NULL)
        return;
    CGXStyle number;
    number.SetControl(idControl).SetWrapText(FALSE);
    pStylesMap->AddUserAttribute(idMinValue, &number);
    pStylesMap->AddUserAttribute(idMaxValue, &number);
    pStylesMap->AddUserAttribute(idStartValue, &number);
    CGXStyle check;
    check.SetControl(52523).SetHorizontalAlignment(DT_CENTER).SetVerticalAlignment(DT_VCENTER); // 3-D check box
    pStylesMap->AddUserAttribute(idWrapValue, &check);
}

GXSpinBounds PASCAL CGXSpinEdit::ReadBounds(const CGXStyle& style)
{
    GXSpinBounds b;
    long nWrap = 0;
    b.bWrap = ReadAttribute(style, idWrapValue, nWrap) && nWrap != 0;
    b.bHasMin = ReadAttribute(style, idMinValue, b.nMin);
    b.bHasMax = ReadAttribute(style, idMaxValue, b.nMax);
    b.bHasStart = ReadAttribute(style, idStartValue, b.nStart);
    return b;
}

// With bounds 1 to 10, "10" stepped up gives 1 when wrapping and stays 10 otherwise. Wrapping
// needs both bounds; with only one, the value stops there. A number already outside is pulled in:
// "50" stepped down becomes 49, then 10.
long PASCAL CGXSpinEdit::StepValue(const CString& sText, BOOL bUp, const GXSpinBounds& b)
{
    long long n = 0;
    // The start value replaces the step in both directions, but is still clamped below.
    if (b.bHasStart && sText.IsEmpty()) {
        n = b.nStart;
    } else {
        n = GXNumberFields::LeadingInt(sText);
        if (bUp) {
            if (!b.bHasMax || n < b.nMax)
                n = n + 1;
            else if (b.bWrap && b.bHasMin)
                n = b.nMin;
        } else {
            if (!b.bHasMin || n > b.nMin)
                n = n - 1;
            else if (b.bWrap && b.bHasMax)
                n = b.nMax;
        }
    }
    // The maximum is applied last, so it wins if the minimum is larger.
    if (b.bHasMin)
        n = std::max<long long>(n, b.nMin);
    if (b.bHasMax)
        n = std::min<long long>(n, b.nMax);
    return (long)std::min<long long>(std::max<long long>(n, INT_MIN), INT_MAX);
}

BOOL PASCAL CGXSpinEdit::CanStep(const CString& sText)
{
    double d = 0;
    // "3.7" parses as 3.7 but its leading integer is 3, so it is refused; text that does not parse
    // as a number is accepted.
    return !GXDrawingAndFormattingInstance()->ParseNumber(sText, d, NULL, NULL) ||
           d == (double)GXNumberFields::LeadingInt(sText);
}

void CGXSpinEdit::Init(ROWCOL nRow, ROWCOL nCol)
{
    CGXEditControl::Init(nRow, nCol);
    m_pUpButton->Invalidate();
    m_pDownButton->Invalidate();
    NeedStyle();
}

void CGXSpinEdit::OnInitChildren(ROWCOL, ROWCOL, const CRect& rect)
{
    CRect column(rect.right - 15, rect.top + 1, rect.right - 1, rect.bottom - 1);
    // In a cell narrower than the column, the buttons are clipped to the cell.
    if (!column.IntersectRect(&column, &rect))
        column.SetRectEmpty();
    // An odd height gives the spare pixel to the down button: 19 splits into 9 and 10.
    const int nHalf = column.Height() / 2;
    m_pUpButton->SetRect(CRect(column.left, column.top, column.right, column.top + nHalf));
    m_pDownButton->SetRect(CRect(column.left, column.top + nHalf, column.right, column.bottom));
}

CRect CGXSpinEdit::GetCellRect(ROWCOL nRow, ROWCOL nCol, LPRECT rectItem, const CGXStyle* pStyle)
{
    CRect rect = CGXStatic::GetCellRect(nRow, nCol, rectItem, pStyle);
    rect.right -= kButtonRoom;
    return rect;
}

CSize CGXSpinEdit::AddBorders(CSize size, const CGXStyle& style)
{
    CSize sized = CGXStatic::AddBorders(size, style);
    sized.cx += kButtonRoom;
    return sized;
}

BOOL CGXSpinEdit::OnLButtonDown(UINT nFlags, CPoint pt)
{
    if (m_bInit)
        m_bounds = ReadBounds(Style());
    return CGXEditControl::OnLButtonDown(nFlags, pt);
}

void CGXSpinEdit::OnClickedButton(CGXChild* pChild)
{
    if (pChild != m_pUpButton && pChild != m_pDownButton) {
        CGXEditControl::OnClickedButton(pChild);
        return;
    }
    // Remembered before SetActive changes it, because it selects the kind of repaint at the end.
    const BOOL bWasActive = IsActive();
    if (!bWasActive && !OnStartEditing())
        return;
    SetActive(TRUE);
    const CString sText = GetWndText();
    NeedStyle();
    // The bound cell's own bounds, also for a click that no press in this cell came before (the
    // space bar on an arrow).
    m_bounds = ReadBounds(Style());
    if (!CanStep(sText)) {
        m_pGrid->Beep();
    } else if (CanChangeCell()) {
        const long n = StepValue(sText, pChild == m_pUpButton, m_bounds);
        char sz[24];
        std::snprintf(sz, sizeof sz, "%ld", n);
        SetWndText(sz);
        SetModify(TRUE);
        OnModifyCell();
        // Selects the whole number, so that typing replaces it.
        SetSel(0, -1);
    }
    if (!bWasActive)
        Refresh();
    else
        UpdateEditWindow();
    // Reached even when the step was refused, but not when editing could not start.
    CGXEditControl::OnClickedButton(pChild);
}
