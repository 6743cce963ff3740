// The radio-button cell: drawing through the group functions of GXRadioButtons, the choice by a
// click or the space key, and the size a group needs. Natively nothing is drawn or measured.
#include "CGXRadioButton.h"

#include <algorithm>
#include <cstdlib>

#include "CGXGridCore.h"
#include "CGXProperties.h"
#include "CGXStyle.h"
#include "GXDrawHelpers.h"
#include "GXPooledStyle.h"
#include "GXRadioButtons.h"
#include "CGXGridDC.h"
#include "GXSavedDC.h"
#include "GXVirtualKeys.h"

// Draws a group of radio buttons from a cell's choice list and turns clicks, the space key and
// pasted text into the zero-based index kept as the cell's value. Draw and ButtonAt work out the
// same inner rectangle and load the cell's font, so that what is clicked matches what was painted.
// Both input paths end in Choose, which writes the value to the grid. The layout questions and
// Choose are virtual, so a derived cell can change the arrangement or hold the choice back.
GX_IMPLEMENT_CONTROL(CGXRadioButton, CGXControl)

namespace {

CString ValueOf(const CGXStyle& style) { return style.GetIncludeValue() ? style.GetValue() : CString(); }
CString ChoicesOf(const CGXStyle& style) { return style.GetIncludeChoiceList() ? style.GetChoiceList() : CString(); }
} // namespace

CGXRadioButton::CGXRadioButton(CGXGridCore* pGrid, BOOL bDraw3d) : CGXControl(pGrid), m_bDraw3d(bDraw3d) {}

BOOL CGXRadioButton::IsHorizontal(const CGXStyle&) { return FALSE; }

BOOL CGXRadioButton::IsTextRight(const CGXStyle&) { return TRUE; }

// The layout functions take the text's side as a string: "1" puts it right of the button, "0"
// left. An attribute the style does not hold goes in as an empty text.
int CGXRadioButton::DrawGroup(CDC* pDC, const CRect& rect, const CGXStyle& style)
{
    const CString sAlign = IsTextRight(style) ? "1" : "0";
    return IsHorizontal(style) ? DrawRadioButtonsHorz(pDC, rect, ValueOf(style), ChoicesOf(style), m_bDraw3d, sAlign)
                               : DrawRadioButtons(pDC, rect, ValueOf(style), ChoicesOf(style), m_bDraw3d, sAlign);
}

void CGXRadioButton::Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
                          const CGXStyle* pStandardStyle)
{
#ifdef _WIN32
    if (!pDC || !pDC->m_hDC)
        return;
    GXSavedDC saved(pDC->m_hDC);
    LoadFont(pDC, style, pStandardStyle);
    COLORREF rgbText = GXResolveColor(style.GetTextColor());
    COLORREF rgbBack = GXResolveColor(style.GetInteriorBrush().GetColor());
    // On a black-and-white print the style's colours give way to black on white before they reach
    // the device.
    if (m_pGrid->PrintsBlackAndWhite()) {
        rgbText = RGB(0, 0, 0);
        rgbBack = RGB(255, 255, 255);
    }
    DrawBackground(pDC, rect, style);
    ::SetBkMode(pDC->m_hDC, TRANSPARENT);
    ::SetTextColor(pDC->m_hDC, rgbText);
    ::SetBkColor(pDC->m_hDC, rgbBack);
    // Drawn in the same inner rectangle the clicks are tested in.
    m_nCount = DrawGroup(pDC, GetCellRect(nRow, nCol, &rect, &style), style);
    CGXControl::Draw(pDC, rect, nRow, nCol, style, pStandardStyle);
#else
    (void)pDC;
    (void)rect;
    (void)nRow;
    (void)nCol;
    (void)pStandardStyle;
    // The group function still runs with no device, so m_nCount is set here as well.
    m_nCount = DrawGroup(NULL, CRect(), style);
#endif
}

int CGXRadioButton::ButtonAt(const CGXStyle& style, CPoint pt)
{
    const CRect inner = GetCellRect(m_nRow, m_nCol, NULL, &style);
    const CString sAlign = IsTextRight(style) ? "1" : "0";
    CGXGridDC dc(m_pGrid);
    CDC* pDC = dc.Get();
    int nHit = -1;
    {
#ifdef _WIN32
        // The font has to be the one Draw uses, because the hit areas depend on the measured
        // texts. The block ends the saved state while the grid's DC is still held.
        GXSavedDC saved(pDC ? pDC->m_hDC : NULL);
        if (pDC && pDC->m_hDC)
            LoadFont(pDC, style, NULL);
#endif
        nHit = IsHorizontal(style) ? HitTestRadioButtonsHorz(pDC, inner, ChoicesOf(style), pt, sAlign)
                                   : HitTestRadioButtons(pDC, inner, ChoicesOf(style), pt, sAlign);
    }
    return nHit;
}

void CGXRadioButton::Choose(int nIndex)
{
    // Picking the present choice returns before OnStartEditing is asked, so it neither starts an
    // edit nor stores anything.
    if (nIndex == GXRadioValueIndex(ValueOf(Style())) || !OnStartEditing())
        return;
    CString sValue;
    sValue.Format("%d", nIndex);
    m_pGrid->SetValueRange(CGXRange(m_nRow, m_nCol), sValue, GX_UPDATENOW);
}

BOOL CGXRadioButton::OnLButtonUp(UINT nFlags, CPoint pt)
{
    if (m_bInit && m_pGrid->m_bClickFlag40) {
        // On a read-only cell the release ends here and the base class does not see it; a release
        // that merely misses the buttons still goes on to the base.
        if (IsReadOnly() || Style().GetReadOnly())
            return FALSE;
        const int nHit = ButtonAt(Style(), pt);
        if (nHit >= 0) {
            Choose(nHit);
            OnClickedButton(NULL);
        }
    }
    CGXControl::OnLButtonUp(nFlags, pt);
    return TRUE;
}

BOOL CGXRadioButton::ProcessKeys(CWnd* pSender, UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (CGXControl::ProcessKeys(pSender, nMessage, nChar, nRepCnt, nFlags))
        return TRUE;
    if (nMessage != kWmChar || nChar != ' ' || !m_bInit)
        return FALSE;
    if (IsReadOnly() || Style().GetReadOnly())
        return FALSE;
    // The buttons are counted from the cell's own choice list, so the key works before any paint.
    const int nCount = (int)GXRadioButtonTexts(ChoicesOf(Style())).size();
    // With no choices the key is used up without any change.
    if (nCount == 0)
        return TRUE;
    const int nNext = GXRadioValueIndex(ValueOf(Style())) + 1;
    // With three choices, index 2 makes nNext 3, which wraps to 0; an index of -1 makes it 0, the
    // first button.
    Choose(nNext <= 0 || nNext >= nCount ? 0 : nNext);
    return TRUE;
}

BOOL CGXRadioButton::TextToValue(CString& str, ROWCOL nRow, ROWCOL nCol, const CGXStyle* pOldStyle)
{
    CString sText = str;
    sText.Trim();
    if (sText.IsEmpty()) {
        str.Empty();
        return TRUE;
    }
    PooledStyle composed(m_pGrid);
    if (pOldStyle == NULL) {
        m_pGrid->ComposeStyleRowCol(nRow, nCol, composed.Get());
        pOldStyle = composed.Get();
    }
    const std::vector<CString> texts = GXRadioButtonTexts(pOldStyle->GetChoiceList());
    int nIndex = -1;
    // Nine digits at most keep the number below the int limit, so atoi cannot overflow.
    bool bDigits = sText.GetLength() <= 9;
    for (int i = 0; bDigits && i < sText.GetLength(); i++)
        bDigits = sText[i] >= '0' && sText[i] <= '9';
    // An index wins over an equal text: with the choices "1" and "2", a pasted "1" means the
    // second button. With "10" and "20", a pasted "20" is no valid index and is then found as a
    // text, giving "1".
    if (bDigits && std::atoi(sText) < (int)texts.size())
        nIndex = std::atoi(sText);
    for (size_t i = 0; nIndex < 0 && i < texts.size(); i++)
        if (texts[i].CompareNoCase(sText) == 0)
            nIndex = (int)i;
    // str has not been touched at this point, so a refused text comes back as it was.
    if (nIndex < 0)
        return FALSE;
    str.Format("%d", nIndex);
    return TRUE;
}

CSize CGXRadioButton::CalcSize(CDC* pDC, ROWCOL, ROWCOL, const CGXStyle& style, const CGXStyle* pStandardStyle,
                               BOOL)
{
    CSize size(0, 0);
#ifdef _WIN32
    if (pDC && pDC->m_hDC) {
        GXSavedDC saved(pDC->m_hDC);
        LoadFont(pDC, style, pStandardStyle);
        const std::vector<GXRadioItem> items =
            GXMeasureRadioButtons(pDC, CRect(0, 0, 0, 0), GXRadioButtonTexts(ChoicesOf(style)), FALSE, TRUE);
        for (const GXRadioItem& item : items) {
            size.cx = std::max<int>(size.cx, item.rectHit.Width() - GX_RADIO_BUTTON_WIDTH); // the text
            size.cy += item.rectHit.Height();
        }
    }
#else
    (void)pDC;
    (void)pStandardStyle;
#endif
    // The button's width was taken off each item and comes back once here, within the 22. A widest
    // text of 50 and three lines of 16 give 72 by 52 before the borders.
    return AddBorders(CSize(size.cx + 22, size.cy + 4), style);
}
