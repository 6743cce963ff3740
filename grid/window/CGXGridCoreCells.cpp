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
    void* pControl = nullptr;
    return m_ControlMap.Lookup((WORD)nID, pControl) ? (CGXControl*)pControl : m_pDefaultControl;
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
    return m_pStyleStandard;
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
