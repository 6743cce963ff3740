// The cell control base: defaults for every step the grid asks of a control, the child list, the
// validation of entered values, choice-list lookup and the plain-text clipboard. Natively the
// clipboard is empty and nothing is drawn; the rules run against the grid core alone.
#include "CGXControl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "CGXAbstractNumberFormattingImp.h"
#include "CGXCellTipBase.h"
#include "GXDoubleByte.h"
#include "CGXChild.h"
#include "CGXDrawContext.h"
#include "CGXDrawingAndFormatting.h"
#include "CGXGridCore.h"
#include "CGXGridGlobals.h"
#include "CGXGridParam.h"
#include "CGXProperties.h"
#include "CGXStyle.h"
#include "CGXStylesMap.h"
#include "GXControlClipboard.h"
#include "GXDrawHelpers.h"
#include "GXPooledStyle.h"
#include "GXSysColorCache.h"

// Written out by hand: schema 0xFFFF marks a class that is not serialized, and the NULL base class
// ends the walk in IsKindOf.
const AFX_DATA CRuntimeClass CGXControl::classCGXControl = {"CGXControl", sizeof(CGXControl), 0xFFFF, NULL, NULL,
                                                             NULL};

namespace {

// A text as a number: through the installed number formatting (which knows thousands separators
// and currency), else the whole text, blanks aside, must be one finite decimal number.
BOOL ReadNumber(LPCTSTR pszText, double& d)
{
    if (pszText == NULL || *pszText == 0)
        return FALSE;
    // With a formatter installed its verdict is final: a text it rejects is not tried again as a
    // plain decimal.
    if (CGXAbstractNumberFormattingImp* imp = GXGetAppData()->m_pNumberFormattingImp) {
        double v = 0;
        // NaN is neither below nor above a bound, so it would slip through the comparisons in
        // OnValidate; it is refused here together with infinity.
        if (!imp->GetNumber(pszText, v) || !std::isfinite(v))
            return FALSE;
        d = v;
        return TRUE;
    }
    char* end = NULL;
    const double v = std::strtod(pszText, &end);
    // strtod leaves end at the start when it converts nothing, as for "abc".
    if (end == pszText)
        return FALSE;
    while (*end == ' ' || *end == '\t')
        end++;
    // Whatever follows the number and its blanks spoils it: "12 " reads as 12, "12x" fails at the
    // x. A number too large for a double, such as "1e999", comes back infinite and fails too.
    if (*end != 0 || !std::isfinite(v))
        return FALSE;
    d = v;
    return TRUE;
}

// A bound given by a validation attribute; absent when the cell has none or its text is no number
// (a bound that cannot be read does not bind).
BOOL ReadBound(const CGXStyle& style, WORD nId, double& d)
{
    // On FALSE d keeps the caller's value, so the result must be checked before d is used as a
    // bound.
    if (!style.HasUserAttribute(nId))
        return FALSE;
    const CString sBound = style.GetUserAttribute(nId).GetValue();
    return ReadNumber(sBound, d);
}

// The next line of a choice list starting at p: its length and where the line after it starts
// (NULL after the last line). A line ends at CR LF, CR or LF; a final line end starts no line.
LPCTSTR NextChoiceLine(LPCTSTR p, int& nLen)
{
    // For "a\r\nb\n" the first call gives length 1 and the address of b, the second length 1 and
    // NULL. An empty line in the middle, as in "a\n\nb", is an item of length 0.
    LPCTSTR q = p;
    while (*q != 0 && *q != '\r' && *q != '\n')
        q++;
    nLen = (int)(q - p);
    if (*q == 0)
        return NULL;
    // CR LF is one line end; taken as two, it would put an empty item between each pair of lines.
    if (q[0] == '\r' && q[1] == '\n')
        q++;
    q++;
    return *q == 0 ? NULL : q;
}



} // namespace

// No cell is bound until Init sets m_bInit; the row and column given here are just the largest
// ROWCOL. The grid pointer is used later without a NULL test.
CGXControl::CGXControl(CGXGridCore* pGrid)
    : m_pGrid(pGrid), m_nRow((ROWCOL)-1), m_nCol((ROWCOL)-1), m_pStyle(NULL), m_bInit(FALSE), m_pChildList(NULL),
      m_pChildFocus(NULL), m_pCellTip(NULL)
{
}

CGXControl::~CGXControl()
{
    // Deleted directly and not handed back through FreeStyle, so this step needs no call on the
    // grid.
    delete m_pStyle;
    // Children still in the list belong to the control. One taken out with RemoveChild before is
    // no longer reached here.
    if (m_pChildList != NULL) {
        for (POSITION pos = m_pChildList->GetHeadPosition(); pos != NULL;)
            delete static_cast<CGXChild*>(m_pChildList->GetNext(pos));
        delete m_pChildList;
    }
    delete m_pCellTip;
}

CRuntimeClass* CGXControl::GetRuntimeClass() const { return RUNTIME_CLASS(CGXControl); }

BOOL CGXControl::IsKindOf(const CRuntimeClass* pClass) const
{
    // The walk starts at the class GetRuntimeClass names, so a class counts as its own kind. A
    // NULL pClass matches nothing, because the loop ends before comparing NULL.
    for (const CRuntimeClass* p = GetRuntimeClass(); p != NULL; p = p->m_pBaseClass)
        if (p == pClass)
            return TRUE;
    return FALSE;
}

CRuntimeClass* CGXControl::GetWndRuntimeClass() { return NULL; }

CWnd* CGXControl::GetWndPtr() const { return NULL; }

BOOL CGXControl::IsWndKindOf(const CRuntimeClass* pClass)
{
    // The window class counts once the window exists: a control that names a class but has no
    // window yet answers FALSE.
    const CRuntimeClass* pWndClass = GetWndPtr() != NULL ? GetWndRuntimeClass() : NULL;
    return pWndClass != NULL && pClass != NULL && pWndClass->IsDerivedFrom(pClass);
}

// ---- choice lists ----

BOOL CGXControl::GetChoiceListItem(CString& strResult, LPCTSTR pszChoiceList, int nIndex)
{
    strResult.Empty();
    // An empty list has no items, not one empty item. In "One\r\nTwo" index 1 gives "Two", while
    // index 2 runs off the end and returns FALSE with an empty result.
    if (nIndex < 0 || pszChoiceList == NULL || *pszChoiceList == 0)
        return FALSE;
    LPCTSTR p = pszChoiceList;
    for (int i = 0; p != NULL; i++) {
        int nLen = 0;
        LPCTSTR pNext = NextChoiceLine(p, nLen);
        if (i == nIndex) {
            strResult = CString(p, nLen);
            return TRUE;
        }
        p = pNext;
    }
    return FALSE;
}

int CGXControl::FindChoiceListItem(CString& strResult, LPCTSTR pszText, LPCTSTR pszChoiceList, BOOL bExact)
{
    strResult.Empty();
    if (pszText == NULL || pszChoiceList == NULL || *pszChoiceList == 0)
        return -1;
    const int nTextLen = (int)std::strlen(pszText);
    LPCTSTR p = pszChoiceList;
    for (int i = 0; p != NULL; i++) {
        int nLen = 0;
        LPCTSTR pNext = NextChoiceLine(p, nLen);
        // Equal bytes over the text's length also meet at the same character boundaries, so a
        // byte comparison is a multi-byte one.
        const BOOL bMatch = bExact ? (nLen == nTextLen && std::strncmp(p, pszText, nLen) == 0)
                                   : (nLen >= nTextLen && std::strncmp(p, pszText, nTextLen) == 0);
        if (bMatch) {
            strResult = CString(p, nLen);
            return i;
        }
        p = pNext;
    }
    return -1;
}

// ---- children ----

void CGXControl::AddChild(CGXChild* pChild)
{
    // The control takes ownership of the child and deletes it in its destructor, so the same child
    // must not be added twice.
    if (pChild == NULL)
        return;
    if (m_pChildList == NULL)
        m_pChildList = new CPtrList(10);
    // The order of adding is the index order of GetChild, the drawing order and the hit-test
    // order. Where two children overlap, the one added first gets the mouse although the later one
    // is drawn over it.
    m_pChildList->AddTail(pChild);
}

void CGXControl::RemoveChild(CGXChild* pChild)
{
    if (m_pChildList == NULL || pChild == NULL)
        return;
    // The child is unhooked but not deleted; from here on the caller has to free it.
    if (POSITION pos = m_pChildList->Find(pChild))
        m_pChildList->RemoveAt(pos);
    // Without this, later mouse and key messages would still go to a child the caller may have
    // deleted.
    if (m_pChildFocus == pChild)
        m_pChildFocus = NULL;
}

CGXChild* CGXControl::GetChild(int nIndex)
{
    if (m_pChildList == NULL || nIndex < 0 || nIndex >= (int)m_pChildList->GetCount())
        return NULL;
    return static_cast<CGXChild*>(m_pChildList->GetAt(m_pChildList->FindIndex(nIndex)));
}

int CGXControl::GetChildCount() { return m_pChildList != NULL ? (int)m_pChildList->GetCount() : 0; }

CGXChild* CGXControl::GetActiveChild() { return m_pChildFocus; }

void CGXControl::SetActiveChild(CGXChild* pChild)
{
    // Only a child of this control can take the mouse.
    if (pChild != NULL && (m_pChildList == NULL || m_pChildList->Find(pChild) == NULL))
        return;
    m_pChildFocus = pChild;
}

// The hook in which a derived control places its children. It runs on Init, before drawing and
// before the hit tests, so an override must bear being repeated and must not add the same children
// again on each call.
void CGXControl::OnInitChildren(ROWCOL, ROWCOL, const CRect&) {}

void CGXControl::LayOutBoundChildren()
{
    // Drawing lays the children out in every cell it draws; the mouse means the bound cell's.
    if (m_bInit && m_pChildList != NULL)
        OnInitChildren(m_nRow, m_nCol, m_pGrid->CalcRectFromCell(m_nRow, m_nCol));
}

CGXChild* CGXControl::HitChild(CPoint pt)
{
    // The first child in list order that contains the point wins.
    if (m_pChildList == NULL)
        return NULL;
    for (POSITION pos = m_pChildList->GetHeadPosition(); pos != NULL;) {
        CGXChild* pChild = static_cast<CGXChild*>(m_pChildList->GetNext(pos));
        if (pChild->HitTest(pt.x, pt.y))
            return pChild;
    }
    return NULL;
}

// ---- user attributes ----

void AFXAPI CGXControl::RegisterUserAttributes(CGXStylesMap* pStylesMap)
{
    // The warning, maximum and minimum ids registered here are the ones OnValidate looks up in the
    // cell's style.
    if (pStylesMap == NULL)
        return;
    CGXStyle warning;
    warning.SetWrapText(TRUE).SetAutoSize(TRUE);
    pStylesMap->AddUserAttribute(idValidWarning, &warning);

    CGXStyle bound;
    bound.SetControl(52519).SetWrapText(FALSE); // spin edit
    pStylesMap->AddUserAttribute(idValidMax, &bound);
    pStylesMap->AddUserAttribute(idValidMin, &bound);

    CGXStyle rtl;
    rtl.SetControl(52523).SetVerticalAlignment(DT_VCENTER); // 3-D check box
    pStylesMap->AddUserAttribute(idRtlReading, &rtl);
}

// ---- state and binding ----

void CGXControl::SetActive(BOOL) {}

// The base has no edit state: it is neither active nor modified. The text checks in OnValidate
// therefore need a control that overrides both IsActive and GetModify.
BOOL CGXControl::IsActive() { return FALSE; }

BOOL CGXControl::KeepVisibleOnScroll() { return FALSE; }

void CGXControl::SetModify(BOOL) {}

BOOL CGXControl::GetModify() { return FALSE; }

void CGXControl::NeedStyle()
{
    // The style is composed once and then kept, so a change made in the grid afterwards is not
    // seen until FreeStyle drops it. An unbound control has no cell to compose and leaves m_pStyle
    // NULL.
    if (m_pStyle != NULL || !m_bInit)
        return;
    m_pStyle = m_pGrid->CreateStyle();
    m_pGrid->ComposeStyleRowCol(m_nRow, m_nCol, m_pStyle);
}

void CGXControl::FreeStyle()
{
    if (m_pStyle == NULL)
        return;
    // The style came from the grid's pool: it goes back there.
    CGXStyle* pStyle = m_pStyle;
    // The member is cleared before the style is handed back, so nothing that runs during
    // RecycleStyle can still reach the pooled object through this control.
    m_pStyle = NULL;
    m_pGrid->RecycleStyle(pStyle);
}

CGXStyle& CGXControl::Style()
{
    NeedStyle();
    if (m_pStyle == NULL)
        m_pStyle = m_pGrid->CreateStyle(); // unbound: an empty style answers
    // The reference holds until the next FreeStyle, which Init, Reset and StoreStyleRowCol call;
    // do not keep it across them.
    return *m_pStyle;
}

void CGXControl::Init(ROWCOL nRow, ROWCOL nCol)
{
    m_nRow = nRow;
    m_nCol = nCol;
    // Set before the calls below, so that overrides of SetActive and SetModify already find the
    // new cell bound.
    m_bInit = TRUE;
    SetActive(FALSE);
    SetModify(FALSE);
    // NeedStyle keeps whatever style is there, so the old cell's style, or the empty one of an
    // unbound control, must go before Style() is asked about the new cell.
    FreeStyle();
    // The same child objects serve each cell in turn; a child pressed in the old cell must not go
    // on receiving the mouse in the new one.
    m_pChildFocus = NULL;
    OnInitChildren(nRow, nCol, m_pGrid->CalcRectFromCell(nRow, nCol));
}

void CGXControl::Reset()
{
    // The repaint has to be requested first: Refresh does nothing once m_bInit is cleared, and the
    // flags tested here are reset below.
    if (GetModify() || IsActive())
        Refresh();
    Hide();
    SetModify(FALSE);
    SetActive(FALSE);
    FreeStyle();
    // The row and column keep their old values; m_bInit alone tells whether they mean anything.
    m_bInit = FALSE;
}

BOOL CGXControl::Store() { return FALSE; }

BOOL CGXControl::OnValidate()
{
    // A cell that was not edited is not measured against its bounds, so an out-of-range value
    // stored by program does not trap the user in the cell.
    if (m_bInit && IsActive() && GetModify()) {
        CString sText;
        GetCurrentText(sText);
        // An emptied cell passes here whatever its bounds are; for it the grid's OnValidateCell
        // alone decides.
        if (!sText.IsEmpty()) {
            const CGXStyle& style = Style();
            double dMin = 0, dMax = 0;
            const BOOL bMin = ReadBound(style, idValidMin, dMin);
            const BOOL bMax = ReadBound(style, idValidMax, dMax);
            // One bound is enough to demand a number, and both bounds are inclusive. With minimum
            // 1 and maximum 10 the text "10" passes, while "11" and "ten" are refused.
            if (bMin || bMax) {
                // A text that is no number cannot lie within numeric bounds.
                double d = 0;
                const BOOL bNumber = ReadNumber(sText, d);
                if (!bNumber || (bMin && d < dMin) || (bMax && d > dMax)) {
                    // A cell without a warning of its own hands the grid an empty text, and the
                    // entry is refused all the same.
                    const CString sWarning = style.HasUserAttribute(idValidWarning)
                                                 ? style.GetUserAttribute(idValidWarning).GetValue()
                                                 : CString();
                    m_pGrid->SetWarningText(sWarning);
                    return FALSE;
                }
            }
            // The control's own rule runs after the bounds. When it refuses, no warning text is
            // set here.
            if (!ValidateString(sText))
                return FALSE;
        }
    }
    // The grid has the last word, and it is also asked when the control is inactive or unmodified.
    return OnValidateCell();
}

BOOL CGXControl::OnStartEditing() { return m_pGrid->OnStartEditing(m_nRow, m_nCol); }

void CGXControl::OnModifyCell()
{
    // The control must set its modified flag before calling this, otherwise the grid is not told.
    if (GetModify())
        m_pGrid->OnModifyCell(m_nRow, m_nCol);
}

BOOL CGXControl::OnCancelEditing()
{
    // The grid may refuse to cancel; the cell is then not repainted and the edit goes on.
    const BOOL bCancel = m_pGrid->OnCancelEditing(m_nRow, m_nCol);
    if (bCancel)
        Refresh();
    return bCancel;
}

void CGXControl::OnCanceledEditing()
{
    m_pGrid->OnCanceledEditing(m_nRow, m_nCol);
    Refresh();
}

BOOL CGXControl::OnEndEditing() { return m_pGrid->OnEndEditing(m_nRow, m_nCol); }

BOOL CGXControl::OnLeftCell(ROWCOL nOldRow, ROWCOL nOldCol, ROWCOL nNewRow, ROWCOL nNewCol)
{
    return m_pGrid->OnLeftCell(nOldRow, nOldCol, nNewRow, nNewCol);
}

BOOL CGXControl::OnValidateCell() { return m_pGrid->OnValidateCell(m_nRow, m_nCol); }

// ---- geometry and drawing ----

CRect CGXControl::GetCellRect(ROWCOL nRow, ROWCOL nCol, LPRECT rectItem, const CGXStyle* pStyle)
{
    // The borders come from the nearest style at hand: the one passed in, then the cached one of
    // the bound cell, and last a style composed for this call. Passing a known style saves
    // composing one.
    const CRect rect = rectItem != NULL ? CRect(*rectItem) : m_pGrid->CalcRectFromCell(nRow, nCol);
    if (pStyle != NULL)
        return m_pGrid->SubtractBorders(rect, *pStyle);
    if (IsInitFor(nRow, nCol))
        return m_pGrid->SubtractBorders(rect, Style());
    // Borrowed from the pool for this one calculation, so it has to be recycled before the method
    // returns.
    CGXStyle* pCellStyle = m_pGrid->CreateStyle();
    m_pGrid->ComposeStyleRowCol(nRow, nCol, pCellStyle);
    const CRect rectInner = m_pGrid->SubtractBorders(rect, *pCellStyle);
    m_pGrid->RecycleStyle(pCellStyle);
    return rectInner;
}

CSize CGXControl::AddBorders(CSize size, const CGXStyle& style) { return m_pGrid->AddBorders(size, style); }

CSize CGXControl::CalcSize(CDC*, ROWCOL, ROWCOL, const CGXStyle&, const CGXStyle*, BOOL) { return CSize(0, 0); }

BOOL CGXControl::CanFloatCell(ROWCOL, ROWCOL, const CGXStyle&, BOOL) { return FALSE; }

BOOL CGXControl::HasValueText(ROWCOL, ROWCOL, const CGXStyle& style) { return !style.GetValue().IsEmpty(); }

void CGXControl::Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style, const CGXStyle*)
{
    // The count is 0 while m_pChildList is still NULL, so this test also guards the loop below.
    if (GetChildCount() == 0)
        return;
    OnInitChildren(nRow, nCol, rect);
    // Tells the children whether the drawn cell is the current one, which says nothing about which
    // child has the focus.
    const BOOL bCurrent = m_pGrid->IsCurrentCell(nRow, nCol);
    for (POSITION pos = m_pChildList->GetHeadPosition(); pos != NULL;)
        static_cast<CGXChild*>(m_pChildList->GetNext(pos))->DrawWithStyle(pDC, bCurrent, style);
}

// ---- values ----

void CGXControl::GetCurrentText(CString& strResult)
{
    if (!m_bInit) {
        strResult.Empty();
        return;
    }
    // SetValue may have put a value into the cached style that the grid does not hold, so that
    // style is asked first. The member is tested directly, because calling Style() would compose a
    // style just for this question.
    if (m_pStyle != NULL && m_pStyle->GetIncludeValue())
        strResult = m_pStyle->GetValue();
    else
        strResult = m_pGrid->GetValueRowCol(m_nRow, m_nCol);
}

BOOL CGXControl::SetCurrentText(const CString& str)
{
    if (!m_bInit)
        return FALSE;
    // Writes to the grid's cell, whereas SetValue changes the cached style.
    return m_pGrid->SetValueRange(CGXRange(m_nRow, m_nCol), str);
}

BOOL CGXControl::GetValue(CString& strResult)
{
    if (!m_bInit)
        return FALSE;
    const CGXStyle& style = Style();
    // FALSE tells a cell without a value from one whose value is an empty text.
    if (!style.GetIncludeValue())
        return FALSE;
    strResult = style.GetValue();
    return TRUE;
}

void CGXControl::SetValue(LPCTSTR pszRawValue)
{
    if (!m_bInit)
        return;
    CGXStyle& style = Style();
    // The value goes into the cached style, not through SetValueRange into the cell.
    // GetCurrentText then returns it until the style is freed.
    style.SetValue(pszRawValue != NULL ? pszRawValue : "");
    m_pGrid->UpdateFloatCellsForStyle(CGXRange(m_nRow, m_nCol), &style, gxOverride, 0, GX_INVALIDATE);
}

BOOL CGXControl::GetControlText(CString& strResult, ROWCOL, ROWCOL, LPCTSTR pszRawValue, const CGXStyle& style)
{
    LPCTSTR pszValue = pszRawValue != NULL ? pszRawValue : (LPCTSTR)style.GetValue();
    // Without a format in the style the value is shown just as it is.
    strResult = style.GetIncludeFormat() ? GXFormatText(style, pszValue) : CString(pszValue);
    return TRUE;
}

BOOL CGXControl::StoreTextToCells(ROWCOL nRow, ROWCOL nCol, const CString& str, UINT nFlags, const CGXStyle*)
{
    // Tabs part the columns and line ends the rows. "a\tb\nc" stored at row 2, column 3 puts a in
    // (2,3), b in (2,4) and c in (3,3). Pieces beyond the last row or column are dropped.
    const ROWCOL nRows = m_pGrid->GetRowCount();
    const ROWCOL nCols = m_pGrid->GetColCount();
    BOOL bStored = FALSE;
    LPCTSTR p = str;
    // An empty text still makes one pass with one empty field, so it empties the first cell if
    // that cell may change.
    for (ROWCOL r = nRow; p != NULL && r <= nRows; r++) {
        int nLen = 0;
        LPCTSTR pNext = NextChoiceLine(p, nLen);
        const CString sLine(p, nLen);
        int nStart = 0;
        for (ROWCOL c = nCol; c <= nCols; c++) {
            int nTab = sLine.Find('\t', nStart);
            const int nEnd = nTab < 0 ? sLine.GetLength() : nTab;
            // A copy for each cell, because TextToValue may rewrite it in place. A field it
            // refuses is skipped and the next one still goes to its own column.
            CString sField = sLine.Mid(nStart, nEnd - nStart);
            // The store may throw (a failing grid or command); the style goes back to the pool then too.
            PooledStyle cellStyle(m_pGrid);
            m_pGrid->ComposeStyleRowCol(r, c, cellStyle.Get());
            // Pieces for cells that may not change are left out, as typing into them would be.
            if (!cellStyle->GetReadOnly() && TextToValue(sField, r, c, cellStyle.Get()))
                bStored |= m_pGrid->SetValueRange(CGXRange(r, c), sField, nFlags);
            // A field without a tab behind it is the last of its line. "a\t" therefore has two
            // fields, and the empty second one is stored as well.
            if (nTab < 0)
                break;
            nStart = nTab + 1;
        }
        p = pNext;
    }
    // TRUE as soon as one cell took its piece, even if others were left out.
    return bStored;
}

// In the base the text is the value; a control that shows something else than it stores converts
// here, or returns FALSE to refuse the text.
BOOL CGXControl::TextToValue(CString&, ROWCOL, ROWCOL, const CGXStyle*) { return TRUE; }

BOOL CGXControl::StoreStyleRowCol(ROWCOL nRow, ROWCOL nCol, const CGXStyle* pStyle, int mtType, int nType,
                                  const CGXStyle* pOldStyle)
{
    // The read-only grid is tested before the single cell, whose old style may have to be composed
    // when the caller passes none.
    if (IsReadOnly() || (GuardsReadOnlyCells() && IsCellReadOnly(nRow, nCol, pOldStyle)))
        return FALSE;
    const BOOL bStored = m_pGrid->StoreStyleRowCol(nRow, nCol, pStyle, mtType, nType);
    // The control caches the style of the bound cell alone, so a store to another cell leaves
    // nothing to bring up to date.
    if (!IsInitFor(nRow, nCol))
        return bStored;
    if (IsActive()) {
        // The edit takes the value only when the store changed it: a style with a value, a copy
        // (mode 2, which also starts the edit afresh) or no style. Any other style (a colour for an
        // edited cell) leaves the typed text and its modified flag; the cell is only drawn anew.
        const BOOL bValueStored = pStyle == NULL || mtType == gxCopy || pStyle->GetIncludeValue();
        // Read before SetValue and Refresh, whose overrides could disturb the flag, and put back
        // as the last step.
        const BOOL bModified = mtType == gxCopy ? FALSE : GetModify();
        // The cached style predates the store; once freed, the next Style() composes the cell with
        // what the grid holds now.
        FreeStyle();
        if (bValueStored) {
            // Copied out first, because SetValue writes into the very style object the value comes
            // from.
            const CString sValue = Style().GetValue();
            SetValue(sValue);
        }
        Refresh();
        SetModify(bModified);
    } else {
        // With no edit to preserve, binding the cell afresh drops the old style, the flags and the
        // child focus in one go.
        Init(nRow, nCol);
    }
    return bStored;
}

BOOL CGXControl::UpdateStyleFromText(ROWCOL nRow, ROWCOL nCol, CGXStyle& style)
{
    // For the bound cell the current text replaces the value in the caller's style; for other
    // cells the style stays as it came. The answer is FALSE in both cases, so the text reaches the
    // caller through style.
    if (IsInitFor(nRow, nCol)) {
        CString sText;
        GetCurrentText(sText);
        style.SetValue(sText);
    }
    return FALSE;
}

void CGXControl::Hide() {}

void CGXControl::Refresh()
{
    // Reset clears m_bInit, after which the row and column no longer stand for a cell to repaint.
    if (!m_bInit)
        return;
    const CRect rect = m_pGrid->CalcRectFromCell(m_nRow, m_nCol);
    m_pGrid->InvalidateGridRect(&rect);
}

// ---- mouse ----

BOOL CGXControl::OnMouseMove(UINT nFlags, CPoint pt)
{
    // Moves matter to the child that was pressed; without one the children need not be laid out at
    // all.
    if (m_pChildFocus == NULL)
        return FALSE;
    LayOutBoundChildren();
    // Tested again because the layout runs an override, which may remove the child and so clear
    // the focus.
    return m_pChildFocus != NULL && m_pChildFocus->OnMouseMove(nFlags, pt);
}

BOOL CGXControl::OnMouseMoveOver(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt)
{
    if (m_pChildList != NULL) {
        // The pointer may be over another cell than the bound one, so the children are moved into
        // that cell for the test. The other mouse handlers lay them out anew for the bound cell
        // before using them.
        OnInitChildren(nRow, nCol, m_pGrid->CalcRectFromCell(nRow, nCol));
        CGXChild* pChild = HitChild(pt);
        if (pChild != NULL && pChild->OnMouseMoveOver(nFlags, pt))
            return TRUE;
    }
    // Reached when the control has no children, when none is hit or when the hit one declines.
    return m_pGrid->OnMouseMoveOver(nRow, nCol, nFlags, pt);
}

// The press decides which child has the mouse: the hit child becomes the focus, and a press beside
// the children clears it. OnMouseMove, the release handlers and ProcessKeys then work with that
// child.
#define GX_BUTTON_DOWN(name)                              \
    BOOL CGXControl::name(UINT nFlags, CPoint pt)         \
    {                                                     \
        LayOutBoundChildren();                            \
        m_pChildFocus = HitChild(pt);                     \
        return m_pChildFocus != NULL && m_pChildFocus->name(nFlags, pt); \
    }
// The release goes to the child that took the press, even if the pointer has left it, so that it
// can end its pressed state. The child argument is evaluated after the layout, so a focus cleared
// by the layout is seen as NULL.
#define GX_BUTTON_FORWARD(name, child)                    \
    BOOL CGXControl::name(UINT nFlags, CPoint pt)         \
    {                                                     \
        LayOutBoundChildren();                            \
        CGXChild* pChild = child;                         \
        return pChild != NULL && pChild->name(nFlags, pt); \
    }
GX_BUTTON_DOWN(OnLButtonDown)
GX_BUTTON_DOWN(OnMButtonDown)
GX_BUTTON_DOWN(OnRButtonDown)
GX_BUTTON_FORWARD(OnLButtonUp, m_pChildFocus)
GX_BUTTON_FORWARD(OnMButtonUp, m_pChildFocus)
GX_BUTTON_FORWARD(OnRButtonUp, m_pChildFocus)
// A double click no child takes goes to the grid's operation for the cell.
#define GX_BUTTON_DBLCLK(name, gridname)                                  \
    BOOL CGXControl::name(UINT nFlags, CPoint pt)                         \
    {                                                                     \
        LayOutBoundChildren();                                            \
        CGXChild* pChild = HitChild(pt);                                  \
        if (pChild != NULL && pChild->name(nFlags, pt))                   \
            return TRUE;                                                  \
        return m_bInit && m_pGrid->gridname(m_nRow, m_nCol, nFlags, pt); \
    }
GX_BUTTON_DBLCLK(OnLButtonDblClk, OnLButtonDblClkRowCol)
GX_BUTTON_DBLCLK(OnMButtonDblClk, OnMButtonDblClkRowCol)
GX_BUTTON_DBLCLK(OnRButtonDblClk, OnRButtonDblClkRowCol)
#undef GX_BUTTON_DOWN
#undef GX_BUTTON_FORWARD
#undef GX_BUTTON_DBLCLK

BOOL CGXControl::OnGridMouseActivate(CWnd*, UINT, UINT, int&) { return FALSE; }

BOOL CGXControl::IsCoveredCellTarget() { return FALSE; }

// ---- keys ----

BOOL CGXControl::ProcessKeys(CWnd*, UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // A child holding a lead byte answers TRUE, so the control never sees that half of the
    // character.
    if (m_pChildFocus != NULL && m_pChildFocus->ProcessKeys(nMessage, nChar, nRepCnt, nFlags))
        return TRUE;
    // WM_KEYDOWN (0x100) through WM_SYSDEADCHAR (0x107), in message order.
    typedef BOOL (CGXControl::*KeyHandler)(UINT, UINT, UINT);
    // Indexed by nMessage - 0x100, so the entries must keep this order: 0x104, WM_SYSKEYDOWN,
    // picks entry 4, OnGridSysKeyDown.
    static const KeyHandler kHandlers[] = {
        &CGXControl::OnGridKeyDown,  &CGXControl::OnGridKeyUp,      &CGXControl::OnGridChar,
        &CGXControl::OnGridDeadChar, &CGXControl::OnGridSysKeyDown, &CGXControl::OnGridSysKeyUp,
        &CGXControl::OnGridSysChar,  &CGXControl::OnGridSysDeadChar,
    };
    // Keeps the index within the eight entries; 0x108 is already refused.
    if (nMessage < 0x100 || nMessage >= 0x100 + sizeof(kHandlers) / sizeof(kHandlers[0]))
        return FALSE;
    // The held lead byte lives in members, because its trail byte comes with a later call. When
    // GXCharToString returns FALSE, the character goes on to OnGridChar through the table.
    if (nMessage == 0x102) { // WM_CHAR: a two-byte character arrives as its lead byte and the next
        CString sChar;
        if (GXCharToString(nChar, sChar, m_bLeadBytePending, m_nLeadByte))
            // A held lead byte is not taken: the grid holds it too and gets the character when
            // the control does not take it.
            return !m_bLeadBytePending && OnGridDoubleByteChar(sChar, nRepCnt, nFlags);
    }
    return (this->*kHandlers[nMessage - 0x100])(nChar, nRepCnt, nFlags);
}

// The base takes no key. FALSE from these handlers becomes the answer of ProcessKeys, so its
// caller knows that the key is still free.
BOOL CGXControl::OnGridKeyDown(UINT, UINT, UINT) { return FALSE; }
BOOL CGXControl::OnGridKeyUp(UINT, UINT, UINT) { return FALSE; }
BOOL CGXControl::OnGridChar(UINT, UINT, UINT) { return FALSE; }
BOOL CGXControl::OnGridDoubleByteChar(const CString&, UINT, UINT) { return FALSE; }
BOOL CGXControl::OnGridDeadChar(UINT, UINT, UINT) { return FALSE; }
BOOL CGXControl::OnGridSysKeyDown(UINT, UINT, UINT) { return FALSE; }
BOOL CGXControl::OnGridSysKeyUp(UINT, UINT, UINT) { return FALSE; }
BOOL CGXControl::OnGridSysChar(UINT, UINT, UINT) { return FALSE; }
BOOL CGXControl::OnGridSysDeadChar(UINT, UINT, UINT) { return FALSE; }

// ---- clipboard ----

BOOL CGXControl::CanChangeCell()
{
    // The order matters: Style() on an unbound control would create an empty style, which knows
    // nothing of a cell.
    return m_bInit && !IsReadOnly() && !Style().GetReadOnly();
}

// The grid pastes its own style format itself when it can.
static BOOL GridPastesStyles(CGXGridCore* pGrid)
{
#ifdef _WIN32
    return GXGridPastesStyles(pGrid);
#else
    (void)pGrid;
    return FALSE;
#endif
}

BOOL CGXControl::Copy()
{
    // Only an edit in progress has a text of its own to copy; otherwise the caller learns that
    // nothing was put on the clipboard.
    if (!IsActive())
        return FALSE;
    CString sText;
    GetCurrentText(sText);
    return CopyTextToClipboard(sText);
}

BOOL CGXControl::CopyTextToClipboard(const CString& sText)
{
#ifdef _WIN32
    GXClipboardScope clipboard(m_pGrid->GetGridHwnd());
    if (!clipboard.IsOpen())
        return FALSE;
    // When the scope is not its own, the clipboard is not emptied, so the formats already placed
    // there stay beside the text.
    if (clipboard.IsOwn())
        ::EmptyClipboard();
    return GXWriteClipboardText(CF_TEXT, sText);
#else
    (void)sText;
    return FALSE;
#endif
}

BOOL CGXControl::Paste()
{
    // FALSE here leaves the paste to the grid; taking the plain text first would lose the styles.
    if (GridPastesStyles(m_pGrid))
        return FALSE;
#ifdef _WIN32
    CString sText;
    if (!GXReadPastedText(m_pGrid->GetGridHwnd(), sText))
        return FALSE;
    // A cell that may not change takes nothing: the paste did not happen.
    if (!CanChangeCell() || !ValidatePaste(sText))
        return FALSE;
    // ReplaceSel reports nothing, so TRUE means that the text was accepted for the cell, not that
    // the grid confirmed storing it.
    ReplaceSel(sText);
    return TRUE;
#else
    return FALSE;
#endif
}

BOOL CGXControl::Cut()
{
    if (IsActive()) {
        // The text is removed after the copy has succeeded, so a clipboard that cannot be opened
        // costs the user nothing.
        if (!Copy())
            return FALSE;
        ReplaceSel("");
        return TRUE;
    }
    if (!CanChangeCell())
        return FALSE;
    return m_pGrid->SetValueRange(CGXRange(m_nRow, m_nCol), "");
}

BOOL CGXControl::CanCopy() { return m_bInit; }

BOOL CGXControl::CanCut() { return m_bInit && !Style().GetReadOnly(); }

BOOL CGXControl::CanPaste()
{
    // Answers as Paste does: where the grid pastes its own format, the control offers no paste.
    if (GridPastesStyles(m_pGrid))
        return FALSE;
    if (!CanChangeCell())
        return FALSE;
#ifdef _WIN32
    return ::IsClipboardFormatAvailable(CF_TEXT) || ::IsClipboardFormatAvailable(CF_OEMTEXT);
#else
    return FALSE;
#endif
}

BOOL CGXControl::GetCopyText(ROWCOL nRow, ROWCOL nCol, LPCTSTR pszValue, const CGXStyle& style, CString& strResult)
{
    // What the cell shows; a cell whose display hides its text says otherwise.
    return GetControlText(strResult, nRow, nCol, pszValue, style);
}

BOOL CGXControl::GetChoiceCopyText(ROWCOL nRow, ROWCOL nCol, LPCTSTR pszValue, const CGXStyle& style,
                                   CString& strResult)
{
    const CString sValue = pszValue != NULL ? CString(pszValue) : style.GetValue();
    if (!GetControlText(strResult, nRow, nCol, sValue, style)) {
        // A value that names no choice (set by program, loaded) is copied as itself: its empty
        // text pasted back would empty the cell it reaches.
        strResult = sValue;
        return TRUE;
    }
    // The shown text is copied when it leads back to the same value; otherwise the value itself
    // is. If values 1 and 2 both show as "Red" and "Red" reads back as 1, value 2 is copied as
    // "2". The test works on a copy, since TextToValue may rewrite its argument.
    CString sBack = strResult;
    if (!TextToValue(sBack, nRow, nCol, &style) || sBack != sValue)
        strResult = sValue;
    return TRUE;
}

// ---- find and replace ----

BOOL CGXControl::FindText(const void* pFindState, ROWCOL nRow, ROWCOL nCol, BOOL bCurrentPos, BOOL bSetCell)
{
    // The find feature is optional; without it no cell reports a hit.
    CGXGridFindReplaceImp* pFind = m_pGrid->m_pFindReplaceImp;
    return pFind ? pFind->FindTextInCell(this, pFindState, nRow, nCol, bCurrentPos, bSetCell) : FALSE;
}

void CGXControl::ReplaceSel(LPCTSTR pszReplaceText)
{
    if (!CanChangeCell())
        return;
    // Without a selection of its own, a Replace replaces the hit its search found in the cell.
    CGXGridFindReplaceImp* pFind = m_pGrid->m_pFindReplaceImp;
    // Without a found hit to replace, the whole value of the cell is replaced. NULL counts as an
    // empty text, so it empties the cell.
    if (!pFind || !pFind->ReplaceFoundText(this, pszReplaceText))
        m_pGrid->SetValueRange(CGXRange(m_nRow, m_nCol), pszReplaceText != NULL ? pszReplaceText : "");
}

BOOL CGXControl::GetComparableValue(ROWCOL, ROWCOL, const CGXStyle& style, CString& strResult)
{
    // A cell without a value compares as an empty text and is not left out.
    strResult = style.GetIncludeValue() ? style.GetValue() : CString();
    return TRUE;
}

BOOL CGXControl::ReplaceAll(const void* pFindState, ROWCOL nRow, ROWCOL nCol)
{
    // Like FindText, this reports FALSE when the grid has no find feature.
    CGXGridFindReplaceImp* pFind = m_pGrid->m_pFindReplaceImp;
    return pFind ? pFind->ReplaceAllInCell(this, pFindState, nRow, nCol) : FALSE;
}

// The base has no selection, so its whole current text stands for one.
void CGXControl::GetSelectedText(CString& strResult) { GetCurrentText(strResult); }

// ---- notifications ----

void CGXControl::OnClickedButton(CGXChild*)
{
    if (m_bInit)
        m_pGrid->OnClickedButtonRowCol(m_nRow, m_nCol);
}

BOOL CGXControl::OnCommand(WPARAM, LPARAM) { return FALSE; }

LRESULT CGXControl::OnGridScroll(UINT nMessage, WPARAM, LPARAM, LRESULT lResult)
{
    const BOOL bScroll = nMessage == 0x114 || nMessage == 0x115; // WM_HSCROLL, WM_VSCROLL
    // Without an active edit there is nothing of the control to move or hide.
    if (!bScroll || !m_bInit || !IsActive())
        return lResult;
    // Frozen rows do not scroll and so stay in view. Others must lie between the top row and the
    // last visible one, both included: with rows 5 to 20 in view, row 20 is shown and an unfrozen
    // row 3 is not.
    const BOOL bRowShown = m_pGrid->IsFrozenRow(m_nRow) ||
                           (m_nRow >= m_pGrid->GetTopRow() && m_nRow <= m_pGrid->CalcLastVisibleRow());
    const BOOL bColShown = m_pGrid->IsFrozenCol(m_nCol) ||
                           (m_nCol >= m_pGrid->GetLeftCol() && m_nCol <= m_pGrid->CalcLastVisibleCol());
    // Both directions must hold: a visible row is no help when the column has scrolled away.
    if (bRowShown && bColShown)
        Refresh();
    else
        Hide();
    // The grid's own result is passed on unchanged; the control just follows the scroll.
    return lResult;
}

HBRUSH CGXControl::OnGridCtlColor(CDC*, CWnd*, UINT) { return NULL; }

void CGXControl::OnGridWinIniChange(LPCTSTR pszSection)
{
    // The count is 0 without a child list, so the loop needs no NULL test.
    for (int i = 0; i < GetChildCount(); i++)
        GetChild(i)->OnGridWinIniChange(pszSection);
}

void CGXControl::OnGridSysColorChange()
{
    for (int i = 0; i < GetChildCount(); i++)
        GetChild(i)->OnGridSysColorChange();
}

void CGXControl::OnGridCancelMode()
{
    // After the mode is cancelled a button release may never arrive, so the children must leave
    // their pressed state now.
    for (int i = 0; i < GetChildCount(); i++)
        GetChild(i)->CancelPress();
}

BOOL CGXControl::IsReadOnly()
{
    // A read-only grid refuses changes only while its lock is on; with the lock lifted a program
    // can still write.
    return m_pGrid->IsLockReadOnly() && m_pGrid->IsReadOnly();
}

BOOL CGXControl::GuardsReadOnlyCells()
{
    // Either condition is enough. With the lock lifted, a count above zero in m_nUserCellChanges
    // still makes StoreStyleRowCol respect read-only cells.
    return m_pGrid->IsLockReadOnly() || m_pGrid->m_nUserCellChanges > 0;
}

BOOL CGXControl::IsCellReadOnly(ROWCOL nRow, ROWCOL nCol, const CGXStyle* pCellStyle)
{
    // The given style is trusted to describe the cell as it stands, which saves composing one; the
    // cell itself is not consulted.
    if (pCellStyle != NULL)
        return pCellStyle->GetReadOnly();
    PooledStyle composed(m_pGrid);
    m_pGrid->ComposeStyleRowCol(nRow, nCol, composed.Get());
    return composed->GetReadOnly();
}

UINT CGXControl::NeedsTip(ROWCOL nRow, ROWCOL nCol, const CGXStyle& style)
{
    return m_pCellTip != NULL ? m_pCellTip->NeedsTip(nRow, nCol, style) : 0;
}

int CGXControl::GetTipKind(ROWCOL nRow, ROWCOL nCol, const CGXStyle& style)
{
    // Without a tip object the answer matches neither kind of tip window, 1 or 2.
    return m_pCellTip != NULL ? m_pCellTip->GetTipKind(nRow, nCol, style) : 0x7FFFFFFF;
}

void CGXControl::ShowTip(ROWCOL nRow, ROWCOL nCol, const CGXStyle& style, CWnd* pTipWnd)
{
    if (m_pCellTip != NULL)
        m_pCellTip->ShowTip(nRow, nCol, style, pTipWnd);
}

BOOL CGXControl::OnGridPreTranslateMessage(tagMSG*) { return FALSE; }

// The base accepts what was typed. An override that returns FALSE makes OnValidate fail before the
// grid is asked.
BOOL CGXControl::ValidateString(const CString&) { return TRUE; }

// An override that returns FALSE stops Paste before the cell is touched.
BOOL CGXControl::ValidatePaste(const CString&) { return TRUE; }

void CGXControl::OnInvalidText(const CString&) {}

BOOL CGXControl::MarkEditHeader(ROWCOL nRow, ROWCOL nCol, const CGXStyle&)
{
    return m_pGrid->m_pMarkEditHeaderImp != NULL && m_pGrid->m_pMarkEditHeaderImp->IsHeaderMarked(m_pGrid, nRow, nCol);
}

// ---- grid services ----

CWnd* CGXControl::GridWnd() const { return m_pGrid->GetGridWnd(); }

CFont* CGXControl::LoadFont(CDC* pDC, const CGXStyle& style, const CGXStyle* pStandardStyle)
{
    return m_pGrid->LoadFont(pDC, style, pStandardStyle);
}

void CGXControl::NotifyGridKillFocus(CWnd* pNewWnd)
{
    CWnd* pGridWnd = GridWnd();
    // Focus that moves to the grid window or one of its children stays within the grid and is not
    // reported. NULL, when no window is named as the receiver, counts as leaving.
    if (pNewWnd != NULL && (pNewWnd == pGridWnd || m_pGrid->IsGridWindowChild(pNewWnd)))
        return;
    m_pGrid->OnKillFocus(pNewWnd);
}

void CGXControl::AddRectToGridList(const CRect& rect)
{
    m_pGrid->AddRectToGridList(rect);
}

CString AFXAPI CGXControl::GXFormatText(const CGXStyle& style, LPCTSTR pszValue)
{
    // The style's value type is passed along only when the style's own value is formatted, that is
    // for NULL; a text given by the caller goes in with type 0.
    return ::GXFormatText(style, pszValue, pszValue != NULL ? 0 : style.GetValueType());
}

// ---- drawing ----

// The current-cell frame: the grid property "Current Cell." names one of the markings; "No
// Border." (or a name not known) draws nothing.
void CGXControl::DrawFrame(CDC* pDC, const CRect& rect, const CGXStyle&)
{
    CGXProperties* pProperties = m_pGrid->GetProperties();
    // Only the value 1 of m_wHideCurrentCell suppresses the frame; other values let it be drawn.
    if (pDC == NULL || pProperties == NULL || rect.IsRectEmpty() || m_pGrid->m_wHideCurrentCell == 1)
        return;
    const CGXStyle& marking = pProperties->GetUserPropertyStyle(CGXProperties::idCurrentCell);
    int nKind = -1; // 0 invert thin, 1 invert thick, 2 thin border, 3 thick border
    // The position in m_asMarkingNames is the kind itself, so the first four names must stay in
    // the order given above.
    for (int i = 0; i < 4 && nKind < 0; i++)
        if (marking.GetValue() == pProperties->m_asMarkingNames[i])
            nKind = i;
    if (nKind < 0)
        return;
    // A frame never overlaps itself in a cell narrower than two widths.
    int nWidth = nKind % 2 == 0 ? 1 : 2;
    // Half the smaller side is the limit: a thick frame in a cell 3 pixels high becomes 3 / 2 = 1
    // wide, and a cell 1 pixel high gets 0 and no frame.
    nWidth = std::min(nWidth, std::min(rect.Width(), rect.Height()) / 2);
    if (nWidth <= 0)
        return;
    // The top and bottom strips take the corners and the side strips fit between them. No pixel is
    // covered twice, which matters for the inverting kinds: a second inversion would bring the old
    // colour back. For (0,0,10,6) and width 2 the left strip is (0,2,2,4).
    const CRect sides[4] = {
        CRect(rect.left, rect.top, rect.right, rect.top + nWidth),
        CRect(rect.left, rect.bottom - nWidth, rect.right, rect.bottom),
        CRect(rect.left, rect.top + nWidth, rect.left + nWidth, rect.bottom - nWidth),
        CRect(rect.right - nWidth, rect.top + nWidth, rect.right, rect.bottom - nWidth),
    };
    // The marking's text colour serves as the border colour, black when it sets none. The
    // inverting kinds make no use of it.
    const COLORREF rgb = marking.GetIncludeTextColor() ? marking.GetResolvedTextColor() : RGB(0, 0, 0);
    for (const CRect& side : sides) {
        if (nKind < 2)
            GXInvertRectClipped(pDC, side, CRect());
        else
            GXFillSolidRect(pDC, side, rgb);
    }
}

void CGXControl::DrawBackground(CDC* pDC, const CRect& rect, const CGXStyle& style, BOOL bErase)
{
    if (pDC == NULL || rect.IsRectEmpty())
        return;
    // Without bErase the borders the grid draws are left alone. A cell the pass painted with
    // its row is not filled again.
    const CGXDrawContext* pPass = m_pGrid->m_pDrawContext;
    if (!pPass || !pPass->IsRowBackground(pDC, rect, &style)) {
        const CRect rectFill = bErase ? rect : m_pGrid->SubtractBorders(rect, style, FALSE);
        m_pGrid->DrawPatternBitmap(pDC, rectFill, style.GetInteriorBrush());
    }
    // Drawn after the fill, which would cover it, and also for a cell whose background was painted
    // with its row.
    if (style.GetDraw3dFrame() != 0)
        Draw3dFrame(pDC, rect, 1);
}

void CGXControl::Draw3dFrame(CDC* pDC, const CRect& rect, int nWidth)
{
    // The highlight colour is passed before the shadow colour; swapping them would reverse the
    // relief of the frame.
    const GXSysColorCache* pColors = GXGetSysColorCache();
    GXDrawingAndFormattingInstance()->Draw3dFrame(pDC, rect.left, rect.top, rect.right, rect.bottom, nWidth,
                                                  pColors->clrBtnHilite, pColors->clrBtnShadow);
}
