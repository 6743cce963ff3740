// Cell access and style composition: stored and composed styles, the style pool, the styles map,
// properties and base styles with undo and redraw, and the control of a control id.
// Entry points: ComposeStyleRowCol, GetValueRowCol, StoreStyleRowCol, GetRegisteredControl,
// RegisterControl.
#include "CGXGridCore.h"

#include <algorithm>
#include <cstdlib>

#include "CGXAbstractControlFactory.h"
#include "CGXControl.h"
#include "CGXData.h"
#include "CGXGridParam.h"
#include "CGXLongOperation.h"
#include "CGXProperties.h"
#include "CGXStyle.h"
#include "CGXStylesMap.h"
#include "GXDrawHelpers.h"
#include "GXFlagScope.h"
#include "GXPooledStyle.h"
#include "CGXCommand.h"

namespace {

// User attribute: the text colour of a cell whose value is a negative number.
const WORD kNegativeColorAttribute = 52797;

// The three base styles the composition adds, read from the styles map at the time of use, so
// that a styles map replaced by any path never leaves the composition with a freed style.
struct HeaderStyles {
    const CGXStyle* pStandard = nullptr;
    const CGXStyle* pColHeader = nullptr;
    const CGXStyle* pRowHeader = nullptr;
};

HeaderStyles LookupHeaderStyles(const CGXStylesMap* pMap)
{
    HeaderStyles styles;
    if (pMap) {
        pMap->LookupStyle(pMap->m_wStyleStandard, styles.pStandard);
        pMap->LookupStyle(pMap->m_wStyleColHeader, styles.pColHeader);
        pMap->LookupStyle(pMap->m_wStyleRowHeader, styles.pRowHeader);
    }
    return styles;
}

void ApplyStyle(CGXStyle& style, const CGXStyle* pOther)
{
    if (pOther)
        style.MergeStyle(*pOther, gxApplyNew);
}

// "A".."Z", "AA".."ZZ", "AAA"...: at most 7 letters for a 32-bit column.
CString ColumnLetters(ROWCOL nCol)
{
    char sz[16];
    char* p = sz + sizeof sz - 1;
    *p = '\0';
    for (ROWCOL n = nCol; n != 0; n = (n - 1) / 26)
        *--p = (char)('A' + (n - 1) % 26);
    return CString(p);
}

// The automatic value of a header cell of row 0 or column 0 that has none of its own.
void ApplyHeaderLabel(const CGXGridParam* pParam, ROWCOL nRow, ROWCOL nCol, CGXStyle& style)
{
    if ((nRow != 0 && nCol != 0) || style.GetIncludeValue())
        return;
    if (nRow == 0 && nCol > 0) {
        if (pParam && pParam->m_bNumberedColHeaders)
            style.SetValue(ColumnLetters(nCol));
    } else if (nCol == 0 && nRow > 0) {
        if (pParam == nullptr || pParam->m_bNumberedRowHeaders)
            style.SetValueULong(nRow);
    }
}

// Cells cut for a direct move show grey until they are pasted or Escape clears the mark.
void ApplyCopiedCellsMark(const CGXGridParam* pParam, ROWCOL nRow, ROWCOL nCol, CGXStyle& style)
{
    if (pParam && pParam->DirectCutEnabled() && pParam->CutPending &&
        pParam->ClipboardRanges.IsCellInList(nRow, nCol))
        style.SetInteriorBrush(CGXBrush().SetPattern(17).SetColor(RGB(192, 192, 192)));
}

// A value that reads as a negative number takes the colour its attribute names.
void ApplyNegativeColor(CGXStyle& style)
{
    if (!style.GetIncludeValue() || !style.HasUserAttribute(kNegativeColorAttribute))
        return;
    if (std::strtod(style.GetValue(), nullptr) < 0.0)
        style.SetTextColor((COLORREF)style.GetUserAttribute(kNegativeColorAttribute).GetLongValue());
}

// The cell being edited keeps what its control shows.
BOOL IsEditedCell(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style)
{
    if (!style.GetIncludeControl() || !pGrid->IsCurrentCell(nRow, nCol))
        return FALSE;
    CGXControl* pControl = pGrid->GetRegisteredControl(style.GetControl());
    return pControl && pControl->IsActive();
}

// Whether a stored row, column or table style (kind GX_ROWCOL_STYLE) or cell style reaches the
// current cell, whose composed style is then cached no more.
BOOL ReachesCurrentCell(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol, int nKind)
{
    if (nKind != GX_ROWCOL_STYLE)
        return pGrid->IsCurrentCell(nRow, nCol);
    ROWCOL nCurRow = 0, nCurCol = 0;
    if (!pGrid->GetCurrentCell(&nCurRow, &nCurCol))
        return FALSE;
    if (nRow != 0)
        return nCurRow == nRow;
    return nCol == 0 || nCurCol == nCol;
}

BOOL IsLockedReadOnly(CGXGridCore* pGrid)
{
    return pGrid->IsLockReadOnly() && pGrid->IsReadOnly();
}

// The styles map or properties of the parameter object take the new content: the old content goes
// to an undo command when one is recorded; a parameter object without one gets its own copy.
template <class T>
void AssignShared(CGXGridCore* pGrid, T* pHeld, const T& src, void (CGXGridParam::*pfnSet)(T*, BOOL),
                  CGXCommand* (CGXCommandFactory::*pfnCreateCmd)(CObject*, int), int ctCmd)
{
    if (pGrid->IsRecordingUndo(ctCmd) && pHeld)
        pGrid->AddCommand((pGrid->m_pCommandFactory->*pfnCreateCmd)(new T(*pHeld), ctCmd), ctCmd);
    if (pHeld)
        *pHeld = src;
    else
        (pGrid->GetParam()->*pfnSet)(new T(src), TRUE);
    pGrid->SetModifiedFlag(TRUE);
}

} // namespace

BOOL CGXGridCore::IsRecordingUndo(int ctCmd) const
{
    return m_pCommandFactory && ctCmd != gxRollback && m_pParam && m_pParam->IsUndoEnabled();
}

// ---- stored styles ----

BOOL CGXGridCore::GetStoredStyleRowCol(ROWCOL nRow, ROWCOL nCol, CGXStyle& style, int mt, int nKind)
{
    CGXData* pData = GetData();
    return pData ? pData->GetStyleRowCol(nRow, nCol, style, mt, nKind) : FALSE;
}

CObArray* CGXGridCore::GetStylesForRange(const CGXRange& range, int nKind, CGXLongOperation* pLongOp)
{
    if (!range.IsCells() || !range.IsValid() || range.bottom < range.top || range.right < range.left)
        return nullptr;
    const unsigned long long nHeight = (unsigned long long)range.bottom - range.top + 1;
    const unsigned long long nWidth = (unsigned long long)range.right - range.left + 1;
    const unsigned long long nCount = nHeight * nWidth;
    if (nCount > GX_MAX_RANGE_STYLES)
        return nullptr;

    CObArray* pStyles = new CObArray;
    try {
        pStyles->SetSize((INT_PTR)nCount);
        unsigned long long nIndex = 0;
        for (ROWCOL nRow = range.top;; nRow++) {
            for (ROWCOL nCol = range.left;; nCol++) {
                CGXStyle* pStyle = CreateStyle();
                if (GetStoredStyleRowCol(nRow, nCol, *pStyle, gxCopy, nKind))
                    pStyles->SetAt((INT_PTR)nIndex, pStyle);
                else
                    RecycleStyle(pStyle);
                nIndex++;
                if (pLongOp)
                    if (pLongOp->StepProgress(nIndex, nCount))
                        AfxThrowUserException();
                if (nCol == range.right)
                    break;
            }
            if (nRow == range.bottom)
                break;
        }
    } catch (...) {
        GXDeleteUndoStyles(pStyles);
        throw;
    }
    return pStyles;
}

BOOL CGXGridCore::StoreStyleRowCol(ROWCOL nRow, ROWCOL nCol, const CGXStyle* pStyle, int mt, int nKind)
{
    if (IsLockedReadOnly(this))
        return FALSE;
    CGXData* pData = GetData();
    if (!pData)
        return FALSE;
    const BOOL bResult = pData->StoreStyleRowCol(nRow, nCol, pStyle, mt, nKind);
    if (!m_bNoDelayedUpdate)
        RecalcRange(CGXRange(nRow, nCol));
    if (ReachesCurrentCell(this, nRow, nCol, nKind))
        EmptyCurrentCellStyle();
    return bResult;
}

// ---- composition ----

void CGXGridCore::ComposeStyleRowCol(ROWCOL nRow, ROWCOL nCol, CGXStyle* pStyle, BOOL bApplyStandard)
{
    if (!pStyle)
        return;
    CGXStyle& style = *pStyle;
    GXGetDrawCounters().nStyleCompositions++;
    GetStoredStyleRowCol(nRow, nCol, style, gxCopy, 0);
    if (m_bValueOnly && style.GetIncludeValue())
        return;

    // Row, column and table styles add what the cell lacks. Row 0 and column 0 have no style of
    // their own: the store answers the table style there, which header cells never get.
    const ROWCOL nHeaderRows = GetHeaderRows(), nHeaderCols = GetHeaderCols();
    if (nCol > nHeaderCols && nRow != 0)
        GetStoredStyleRowCol(nRow, 0, style, gxApplyNew, GX_ROWCOL_STYLE);
    if (nRow > nHeaderRows && nCol != 0) {
        GetStoredStyleRowCol(0, nCol, style, gxApplyNew, GX_ROWCOL_STYLE);
        if (nCol > nHeaderCols)
            GetStoredStyleRowCol(0, 0, style, gxApplyNew, GX_ROWCOL_STYLE);
    }

    const CGXStylesMap* pMap = GetStylesMap();
    if (pMap)
        style.LoadBaseStyles(*pMap);
    const HeaderStyles base = LookupHeaderStyles(pMap);
    if (nRow <= nHeaderRows)
        ApplyStyle(style, base.pColHeader);
    if (nCol <= nHeaderCols)
        ApplyStyle(style, base.pRowHeader);
    ApplyHeaderLabel(m_pParam, nRow, nCol, style);
    if (bApplyStandard)
        ApplyStyle(style, base.pStandard);
    ApplyCopiedCellsMark(m_pParam, nRow, nCol, style);

    if (IsEditedCell(this, nRow, nCol, style))
        return;
    ApplyNegativeColor(style);
}

// A value is composed in a style of its own, so that a nested call (a derived grid or a data
// object asking for another cell while this one is composed) neither empties nor overwrites it;
// the answer is kept in the third scratch style, which nothing else composes into, until the
// next call.
const CString& CGXGridCore::GetValueRowCol(ROWCOL nRow, ROWCOL nCol)
{
    CString strValue;
    {
        PooledStyle style(this);
        GXFlagScope second(m_bComposeFlag2, FALSE);
        GXFlagScope valueOnly(m_bValueOnly, TRUE);
        ComposeStyleRowCol(nRow, nCol, style.Get(), TRUE);
        strValue = style->GetValue();
    }
    if (!m_pStyleScratch3)
        m_pStyleScratch3 = CreateStyle();
    m_pStyleScratch3->m_strValue = strValue;
    return m_pStyleScratch3->GetValue();
}

const CString& CGXGridCore::GetStoredValueRowCol(ROWCOL nRow, ROWCOL nCol)
{
    CString strValue;
    {
        PooledStyle style(this);
        GetStoredStyleRowCol(nRow, nCol, *style, gxOverride, m_nDefaultCellKind);
        strValue = style->GetValue();
    }
    if (!m_pStyleScratch3)
        m_pStyleScratch3 = CreateStyle();
    m_pStyleScratch3->m_strValue = strValue;
    return m_pStyleScratch3->GetValue();
}

// ---- redraw of changed cells ----

void CGXGridCore::RedrawRange(const CGXRange& range, const CGXStyle* pStyle, int mt, int nKind, UINT flags,
                              BOOL bCreateHint)
{
    CGXRange redrawn = range;
    if (!(m_pParam && m_pParam->LockUpdate) && IsGridWindowVisible()) {
        CGXRange spanned;
        if (redrawn.IsCells() && CalcSpannedRangeInView(redrawn, flags, &spanned, 0))
            redrawn.Union(CGXRange(redrawn), spanned);
        RedrawRangeByType(redrawn, flags, FALSE);
    }
    if (HintsWanted(bCreateHint))
        m_pUpdateHintImp->HintRedrawRange(this, redrawn, pStyle, mt, nKind, flags);
}

// ---- styles map, properties and base styles ----

BOOL CGXGridCore::ChangeStylesMap(const CGXStylesMap& stylesMap, UINT flags, int ctCmd)
{
    if (!m_pParam || IsLockedReadOnly(this))
        return FALSE;
    AssignShared(this, GetStylesMap(), stylesMap, &CGXGridParam::SetStylesMap,
                 &CGXCommandFactory::CreateChangeStylesMapCmd, ctCmd);
    LookupBaseStyles(); // the old map's styles are gone
    MarkFloatCellsDirty(CGXRange().SetTable(), -1);
    UpdateStylesMap(flags, TRUE);
    return TRUE;
}

void CGXGridCore::UpdateStylesMap(UINT flags, BOOL bCreateHint)
{
    LookupBaseStyles();
    Redraw(flags, FALSE);
    if (HintsWanted(bCreateHint))
        m_pUpdateHintImp->HintUpdateStylesMap(this);
}

BOOL CGXGridCore::ChangeProperties(const CGXProperties& properties, UINT flags, int ctCmd)
{
    if (!m_pParam || IsLockedReadOnly(this))
        return FALSE;
    AssignShared(this, GetProperties(), properties, &CGXGridParam::SetProperties,
                 &CGXCommandFactory::CreateChangePropertiesCmd, ctCmd);
    UpdateProperties(flags, TRUE);
    return TRUE;
}

void CGXGridCore::UpdateProperties(UINT flags, BOOL bCreateHint)
{
    Redraw(flags, FALSE);
    if (HintsWanted(bCreateHint))
        m_pUpdateHintImp->HintUpdateProperties(this);
}

BOOL CGXGridCore::ChangeBaseStyle(WORD wStyleId, const CGXStyle& style, int mt, UINT flags, int ctCmd)
{
    CGXStylesMap* pMap = GetStylesMap();
    CGXStyle* pBase = nullptr;
    if (!pMap || IsLockedReadOnly(this) || !pMap->LookupStyle(wStyleId, pBase) || !pBase)
        return FALSE;
    if (IsRecordingUndo(ctCmd)) {
        UINT nResourceId = 0;
        LPCTSTR pszName = pMap->GetStyleName(wStyleId, nResourceId);
        AddCommand(m_pCommandFactory->CreateChangeBaseStyleCmd(wStyleId, *pBase, pszName, ctCmd), ctCmd);
    }
    pBase->MergeStyle(style, mt);
    SetModifiedFlag(TRUE);
    MarkFloatCellsDirty(CGXRange().SetTable(), -1);
    UpdateBaseStyle(wStyleId, flags, TRUE);
    return TRUE;
}

void CGXGridCore::UpdateBaseStyle(WORD wStyleId, UINT flags, BOOL bCreateHint)
{
    if (m_bInitDone) {
        LookupBaseStyles();
        FreeObjectCache(); // fonts and brushes of the changed style are made again
    }
    Redraw(flags, FALSE);
    if (HintsWanted(bCreateHint))
        m_pUpdateHintImp->HintUpdateBaseStyle(this, wStyleId);
}

CGXStyle* CGXGridCore::GetStandardStyle()
{
    // Looked up each time: the styles map may have been replaced since the last call.
    CGXStylesMap* pMap = GetStylesMap();
    m_pStandardStyleCache = nullptr;
    if (!pMap || !pMap->LookupStyle(pMap->m_wStyleStandard, m_pStandardStyleCache) || !m_pStandardStyleCache)
        AfxThrowNotSupportedException();
    return m_pStandardStyleCache;
}

CGXStyle* CGXGridCore::GetBaseStyle(WORD wStyleId)
{
    CGXStylesMap* pMap = GetStylesMap();
    CGXStyle* pStyle = nullptr;
    if (!pMap || !pMap->LookupStyle(wStyleId, pStyle) || !pStyle)
        AfxThrowNotSupportedException();
    return pStyle;
}

// ---- controls ----

CGXControl* CGXGridCore::GetRegisteredControl(UINT nID)
{
    nID &= 0xFFFF;
    if (nID == 0)
        return m_pDefaultControl;
    if (nID == m_nLastControlId)
        return m_pLastControl;
    void* pFound = nullptr;
    CGXControl* pControl = nullptr;
    if (m_ControlMap.Lookup((WORD)nID, pFound)) {
        pControl = (CGXControl*)pFound;
    } else {
        CGXAbstractControlFactory* pFactory = GetControlFactory();
        pControl = pFactory ? pFactory->CreateControl(nID, this) : nullptr;
        if (!pControl)
            return m_pDefaultControl; // nothing can be made for the id: the map stays as it is
        RegisterControl((WORD)nID, pControl, FALSE, FALSE);
    }
    m_nLastControlId = nID;
    m_pLastControl = pControl;
    return pControl;
}

void CGXGridCore::RegisterControl(WORD nID, CGXControl* pControl, BOOL bDefault, BOOL bAddName)
{
    void* pOld = nullptr;
    m_ControlMap.Lookup(nID, pOld);
    if (pOld && pOld == m_pLastControl) {
        m_pLastControl = nullptr;
        m_nLastControlId = 0xFFFFFFFF;
    }
    m_ControlMap.SetAt(nID, pControl);
    if (bDefault || !m_pDefaultControl)
        m_pDefaultControl = pControl;

    // A replaced control that is still the default, the current one or registered under another
    // id stays alive (owned until the core goes); the same control again is kept as it is.
    CGXControl* pReplaced = (CGXControl*)pOld;
    if (pReplaced && pReplaced != pControl) {
        if (IsControlInUse(pReplaced)) {
            if (!m_RetiredControls.Find(pReplaced))
                m_RetiredControls.AddTail(pReplaced);
        } else {
            if (POSITION pos = m_RetiredControls.Find(pReplaced))
                m_RetiredControls.RemoveAt(pos);
            delete pReplaced;
        }
    }
    // Last: a missing control name throws, and the map is settled by then.
    if (bAddName && GetStylesMap())
        GetStylesMap()->AddControlName(nID);
}

BOOL CGXGridCore::IsControlInUse(CGXControl* pControl)
{
    if (pControl == m_pDefaultControl || pControl == m_pCurrentControl)
        return TRUE;
    for (POSITION pos = m_ControlMap.GetStartPosition(); pos;) {
        WORD nID = 0;
        void* p = nullptr;
        m_ControlMap.GetNextAssoc(pos, nID, p);
        if (p == pControl)
            return TRUE;
    }
    return FALSE;
}

// FALSE only when the cell refused the text: one that leaves the cell as it was was taken.
BOOL CGXGridCore::SetControlTextRowCol(ROWCOL nRow, ROWCOL nCol, const CString& strText, UINT flags,
                                       const CGXStyle* pStyle)
{
    if (pStyle) {
        CGXControl* pControl = GetRegisteredControl(pStyle->GetControl());
        return pControl && StoredOrUnchanged([&] { return pControl->StoreTextToCells(nRow, nCol, strText, flags, pStyle); });
    }
    PooledStyle style(this);
    ComposeStyleRowCol(nRow, nCol, style.Get(), TRUE);
    CGXControl* pControl = GetRegisteredControl(style->GetControl());
    return pControl &&
           StoredOrUnchanged([&] { return pControl->StoreTextToCells(nRow, nCol, strText, flags, style.Get()); });
}

// ---- the style pool ----

CGXStyle* CGXGridCore::CreateStyle()
{
    if (!m_StylePool.IsEmpty())
        return (CGXStyle*)m_StylePool.RemoveHead();
    return new CGXStyle;
}

void CGXGridCore::RecycleStyle(CGXStyle* pStyle)
{
    if (!pStyle)
        return;
    if (m_StylePool.GetCount() > GX_MAX_RECYCLED_STYLES) {
        delete pStyle;
        return;
    }
    pStyle->Free();
    m_StylePool.AddTail(pStyle);
}

// ---- last visible row and column ----
// Measured on each call: a walk over the rows shown only, and always right after a resize or a
// size change, which a cache kept against the top row alone would miss.

ROWCOL CGXGridCore::CalcLastVisibleRow(BOOL* pbPartial)
{
    BOOL bAllVisible = TRUE;
    const ROWCOL nRow = CalcBottomRowFromRectEx(GetGridRect(), bAllVisible);
    if (pbPartial)
        *pbPartial = !bAllVisible;
    return nRow;
}

ROWCOL CGXGridCore::CalcLastVisibleCol(BOOL* pbPartial)
{
    BOOL bAllVisible = TRUE;
    const ROWCOL nCol = CalcRightColFromRectEx(GetGridRect(), bAllVisible);
    if (pbPartial)
        *pbPartial = !bAllVisible;
    return nCol;
}
