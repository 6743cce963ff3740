// The radio buttons with an active state: the layout attributes, the edited copy of the cell's
// style and its storing, Delete, and the size of both layouts.
#include "CGXRadioButtonEx.h"

#include <algorithm>

#include "CGXGridCore.h"
#include "CGXStyle.h"
#include "GXEditedStyleCopy.h"
#include "CGXStylesMap.h"
#include "GXRadioButtons.h"
#include "GXSavedDC.h"
#include "GXVirtualKeys.h"

// Adds an edit session to the radio-button cell: a choice changes the control's own copy of the
// style and reaches the grid when Store is called. Choose and Delete both edit that copy, redraw
// the cell, set the modified flag and report the change through OnModifyCell. Draw shows the copy
// for the active bound cell and the passed style for the others. Two user attributes select the
// arrangement and the side of the texts.
GX_IMPLEMENT_CONTROL(CGXRadioButtonEx, CGXRadioButton)

namespace {
// Edited as a drop-down of the choices whose value is the zero-based index.
const WORD kZeroBasedChoiceCombo = 52532;

// A missing attribute reads as an empty text, which the "1" tests below take as vertical with the
// texts on the left.
CString AttributeOf(const CGXStyle& style, WORD nId)
{
    return style.HasUserAttribute(nId) ? CString(style.GetUserAttribute(nId).GetValue()) : CString();
}
} // namespace

CGXRadioButtonEx::CGXRadioButtonEx(CGXGridCore* pGrid, BOOL bDraw3d) : CGXRadioButton(pGrid, bDraw3d) {}

void AFXAPI CGXRadioButtonEx::RegisterUserAttributes(CGXStylesMap* pStylesMap)
{
    if (pStylesMap == NULL)
        return;
    CGXStyle alignment;
    // The order of the lines matters, since the stored value is the line's index: "Horizontal" is
    // 1, which is what IsHorizontal compares with.
    alignment.SetControl(kZeroBasedChoiceCombo).SetChoiceList("Vertical\nHorizontal");
    pStylesMap->AddUserAttribute(idAlignment, &alignment);
    CGXStyle textAlignment;
    textAlignment.SetControl(kZeroBasedChoiceCombo).SetChoiceList("Left\nRight");
    pStylesMap->AddUserAttribute(idTextAlignment, &textAlignment);
}

BOOL CGXRadioButtonEx::IsHorizontal(const CGXStyle& style) { return AttributeOf(style, idAlignment) == "1"; }

BOOL CGXRadioButtonEx::IsTextRight(const CGXStyle& style) { return AttributeOf(style, idTextAlignment) == "1"; }

BOOL CGXRadioButtonEx::IsCoveredCellTarget() { return TRUE; }

void CGXRadioButtonEx::SetActive(BOOL bActive) { GXEditedStyleCopy::SetActive(this, m_bActive, bActive); }

BOOL CGXRadioButtonEx::IsActive() { return m_bActive; }

void CGXRadioButtonEx::SetModify(BOOL bModified) { m_bModified = bModified; }

BOOL CGXRadioButtonEx::GetModify() { return m_bModified; }

void CGXRadioButtonEx::Init(ROWCOL nRow, ROWCOL nCol)
{
    CGXRadioButton::Init(nRow, nCol);
    // Choose and ProcessKeys write into the style copy, so it is asked for as soon as the cell is
    // bound.
    NeedStyle();
    SetModify(FALSE);
}

BOOL CGXRadioButtonEx::Store() { return GXEditedStyleCopy::Store(this, m_pStyle, GetModify()); }

BOOL CGXRadioButtonEx::BeginEdit()
{
    // OnStartEditing is asked once per session; further choices in an active cell pass straight
    // through.
    if (m_bActive)
        return TRUE;
    if (!OnStartEditing())
        return FALSE;
    SetActive(TRUE);
    return TRUE;
}

void CGXRadioButtonEx::Choose(int nIndex)
{
    // BeginEdit comes first on purpose of order: clicking the button already chosen still
    // activates the cell, but leaves it unmodified.
    if (!BeginEdit() || nIndex == GXRadioValueIndex(Style().GetValue()))
        return;
    CString sValue;
    sValue.Format("%d", nIndex);
    Style().SetValue(sValue);
    m_pGrid->RedrawRowCol(m_nRow, m_nCol, m_nRow, m_nCol, GX_UPDATENOW, TRUE);
    SetModify(TRUE);
    OnModifyCell();
}

void CGXRadioButtonEx::Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
                            const CGXStyle* pStandardStyle)
{
    // The control draws other cells too, so the copy is used only when the cell drawn is the bound
    // one and is being edited.
    const BOOL bEdited = IsInitFor(nRow, nCol) && m_bActive && m_pStyle != NULL;
    CGXRadioButton::Draw(pDC, rect, nRow, nCol, bEdited ? *m_pStyle : style, pStandardStyle);
}

BOOL CGXRadioButtonEx::ProcessKeys(CWnd* pSender, UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (CGXRadioButton::ProcessKeys(pSender, nMessage, nChar, nRepCnt, nFlags))
        return TRUE;
    if (nMessage != kWmKeyDown || nChar != kVkDelete || !m_bActive)
        return FALSE;
    // A read-only cell uses the key up without clearing, so the caller does not treat Delete as
    // unhandled.
    if (IsReadOnly() || Style().GetReadOnly())
        return TRUE;
    Style().SetValue("");
    m_pGrid->RedrawRowCol(m_nRow, m_nCol, m_nRow, m_nCol, GX_UPDATENOW, TRUE);
    SetModify(TRUE);
    OnModifyCell();
    return TRUE;
}

CSize CGXRadioButtonEx::CalcSize(CDC* pDC, ROWCOL, ROWCOL, const CGXStyle& style, const CGXStyle* pStandardStyle,
                                 BOOL bVert)
{
    CSize size(0, 0);
#ifdef _WIN32
    if (pDC && pDC->m_hDC) {
        GXSavedDC saved(pDC->m_hDC);
        LoadFont(pDC, style, pStandardStyle);
        TEXTMETRIC tm = {};
        ::GetTextMetrics(pDC->m_hDC, &tm);
        const int L = std::max<int>(GX_RADIO_MIN_LINE, tm.tmHeight + tm.tmExternalLeading);
        const int G = std::max<int>(GX_RADIO_MIN_LINE, tm.tmMaxCharWidth);
        const CString sAlign = AttributeOf(style, idTextAlignment);
        const std::vector<CString> texts =
            GXRadioButtonTexts(style.GetIncludeChoiceList() ? style.GetChoiceList() : CString());
        int nWidest = 0, nSum = 0;
        for (const CString& t : texts) {
            SIZE extent = {0, 0};
            ::GetTextExtentPoint32A(pDC->m_hDC, t, t.GetLength(), &extent);
            // Each item is its text, the button and a gap; texts that are not on the right reserve
            // one widest character and 3 pixels, the others 2 pixels.
            const int nItem = extent.cx + GX_RADIO_BUTTON_WIDTH + (sAlign != "1" ? G + 3 : 2);
            nWidest = std::max(nWidest, nItem);
            nSum += nItem;
        }
        if (IsHorizontal(style)) {
            // Side by side, the widths add up and the height is one line.
            size = CSize(bVert ? std::max(nSum, G) : nSum, L);
        } else {
            // One under the other, the widest item counts. All lines enter the height only when
            // bVert is set: three choices with a line of 16 give 48, otherwise 16.
            size = CSize(std::max(G, nWidest), bVert ? L * (int)texts.size() : L);
        }
        if (sAlign == "0")
            size.cx -= G + 4;
    }
#else
    (void)pDC;
    (void)pStandardStyle;
    (void)bVert;
#endif
    return AddBorders(CSize(size.cx + 4, size.cy + 4), style);
}
