// Cell access and style composition: stored and composed styles, the style pool, the styles map,
// properties and base styles with undo and redraw, and the control of a control id.
// Entry points: ComposeStyleRowCol, StoreStyleRowCol, GetRegisteredControl, RegisterControl.
// Not built yet: composition, undo and redraw of these changes (defaults store through the data
// object and answer the obvious).
#include "CGXGridCore.h"

#include "CGXData.h"
#include "CGXGridParam.h"
#include "CGXStyle.h"
#include "CGXStylesMap.h"
#include "GXGridCoreLinks.h"

BOOL CGXGridCore::GetStoredStyleRowCol(ROWCOL nRow, ROWCOL nCol, CGXStyle& style, int mt, int nKind)
{
    CGXData* pData = GetData();
    return pData ? pData->GetStyleRowCol(nRow, nCol, style, mt, nKind) : FALSE;
}

CObArray* CGXGridCore::GetStylesForRange(const CGXRange& range, int nKind, CGXLongOperation* pLongOp)
{
    return nullptr;
}

void CGXGridCore::ComposeStyleRowCol(ROWCOL nRow, ROWCOL nCol, CGXStyle* pStyle, BOOL bApplyStandard)
{
    if (pStyle)
        GetStoredStyleRowCol(nRow, nCol, *pStyle, gxCopy, 0);
}

BOOL CGXGridCore::StoreStyleRowCol(ROWCOL nRow, ROWCOL nCol, const CGXStyle* pStyle, int mt, int nKind)
{
    CGXData* pData = GetData();
    return pData ? pData->StoreStyleRowCol(nRow, nCol, pStyle, mt, nKind) : FALSE;
}

void CGXGridCore::RedrawRange(const CGXRange& range, const CGXStyle* pStyle, int mt, int nKind, UINT flags,
                              BOOL bCreateHint)
{
}

BOOL CGXGridCore::ChangeStylesMap(const CGXStylesMap& stylesMap, UINT flags, int ctCmd) { return FALSE; }
void CGXGridCore::UpdateStylesMap(UINT flags, BOOL bCreateHint) {}
BOOL CGXGridCore::ChangeProperties(const CGXProperties& properties, UINT flags, int ctCmd) { return FALSE; }
void CGXGridCore::UpdateProperties(UINT flags, BOOL bCreateHint) {}

BOOL CGXGridCore::ChangeBaseStyle(WORD wStyleId, const CGXStyle& style, int mt, UINT flags, int ctCmd)
{
    return FALSE;
}

void CGXGridCore::UpdateBaseStyle(WORD wStyleId, UINT flags, BOOL bCreateHint) {}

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
    if (bAddName && GetStylesMap())
        GetStylesMap()->AddControlName(nID);
    if (bDefault || !m_pDefaultControl)
        m_pDefaultControl = pControl;
    // A replaced control that is still the default, the current one or registered under another
    // id stays alive (owned until the core goes); the same control again is kept as it is.
    CGXControl* pReplaced = (CGXControl*)pOld;
    if (!pReplaced || pReplaced == pControl)
        return;
    if (IsControlInUse(pReplaced)) {
        if (!m_RetiredControls.Find(pReplaced))
            m_RetiredControls.AddTail(pReplaced);
        return;
    }
    if (POSITION pos = m_RetiredControls.Find(pReplaced))
        m_RetiredControls.RemoveAt(pos);
#ifdef GX_HAVE_CONTROL
    delete pReplaced;
#endif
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

BOOL CGXGridCore::SetControlTextRowCol(ROWCOL nRow, ROWCOL nCol, const CString& strText, UINT flags,
                                       const CGXStyle* pStyle)
{
    return FALSE;
}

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

CGXStyle* CGXGridCore::GetStandardStyle()
{
    if (!m_pStandardStyleCache) {
        CGXStylesMap* pMap = GetStylesMap();
        if (!pMap || !pMap->LookupStyle(pMap->m_wStyleStandard, m_pStandardStyleCache))
            AfxThrowNotSupportedException();
    }
    return m_pStandardStyleCache;
}

CGXStyle* CGXGridCore::GetBaseStyle(WORD wStyleId)
{
    CGXStylesMap* pMap = GetStylesMap();
    CGXStyle* pStyle = nullptr;
    if (!pMap || !pMap->LookupStyle(wStyleId, pStyle))
        AfxThrowNotSupportedException();
    return pStyle;
}

const CString& CGXGridCore::GetValueRowCol(ROWCOL nRow, ROWCOL nCol)
{
    m_pStyleScratch->Free();
    ComposeStyleRowCol(nRow, nCol, m_pStyleScratch, TRUE);
    return m_pStyleScratch->GetValue();
}

const CString& CGXGridCore::GetStoredValueRowCol(ROWCOL nRow, ROWCOL nCol)
{
    m_pStyleScratch->Free();
    GetStoredStyleRowCol(nRow, nCol, *m_pStyleScratch, gxOverride, m_nDefaultCellKind);
    return m_pStyleScratch->GetValue();
}

ROWCOL CGXGridCore::CalcLastVisibleRow(BOOL* pbPartial)
{
    if (pbPartial)
        *pbPartial = FALSE;
    return GetRowCount();
}

ROWCOL CGXGridCore::CalcLastVisibleCol(BOOL* pbPartial)
{
    if (pbPartial)
        *pbPartial = FALSE;
    return GetColCount();
}
