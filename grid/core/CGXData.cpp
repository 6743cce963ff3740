#include "CGXData.h"

#include <algorithm>

#include "CGXAbstractDataCopyMoveCellsImp.h"
#include "CGXAbstractGridDocSerializeImp.h"
#include "CGXAbstractGridSortMoveDataImp.h"
#include "CGXAbstractNumberFormattingImp.h"
#include "CGXGridGlobals.h"

IMPLEMENT_SERIAL(CGXData, CObject, 0)

namespace {
// Above this an index cannot be held by an array here; storing there is reported as memory
// exhaustion instead of overflowing the array size.
const DWORD kMaxIndex = 0x0FFFFFFF;

int Index(DWORD n)
{
    if (n > kMaxIndex)
        AfxThrowMemoryException();
    return (int)n;
}

// Makes nIndex a valid index of the array, filling with nulls.
void GrowTo(CPtrArray& a, DWORD nIndex)
{
    const int i = Index(nIndex);
    if (i >= a.GetSize())
        a.SetSize(i + 1);
}

// Trailing nulls hold nothing; cutting them off keeps them from counting as entries to move.
void TrimNulls(CPtrArray& a)
{
    INT_PTR n = a.GetSize();
    while (n > 0 && a.GetAt(n - 1) == NULL)
        n--;
    if (n < a.GetSize())
        a.SetSize(n);
}

// As TrimNulls for the rows of cells: a trailing row without any style goes as well.
void TrimRows(CGXStylePtrArrayPtrArray& rows)
{
    INT_PTR n = rows.GetSize();
    for (; n > 0; n--) {
        CGXStylePtrArray* pRow = rows.GetRowAt((int)(n - 1));
        if (pRow == NULL)
            continue;
        TrimNulls(*pRow);
        if (pRow->GetSize() > 0)
            break;
        delete pRow;
        rows.SetAt((int)(n - 1), NULL);
    }
    if (n < rows.GetSize())
        rows.SetSize(n);
}

// Whether nCount nulls can be put at nAt: the entries there must stay at indices an array holds.
bool CanInsertNulls(const CPtrArray& a, DWORD nAt, DWORD nCount)
{
    return nAt >= (DWORD)a.GetSize() || (unsigned long long)a.GetSize() - 1 + nCount <= kMaxIndex;
}

// Null entries at nAt; entries past the end are null already, so a short array stays short.
void InsertNulls(CPtrArray& a, DWORD nAt, DWORD nCount)
{
    if (nCount == 0 || nAt >= (DWORD)a.GetSize())
        return;
    a.InsertAt((int)nAt, NULL, Index(nCount));
}

// Deletes and removes the entries nFrom..nTo that exist.
template <class T>
void RemoveEntries(CPtrArray& a, DWORD nFrom, DWORD nTo)
{
    const DWORD nSize = (DWORD)a.GetSize();
    if (nFrom >= nSize)
        return;
    const DWORD nLast = std::min(nTo, nSize - 1);
    for (DWORD i = nFrom; i <= nLast; i++)
        delete static_cast<T*>(a.GetAt((int)i));
    a.RemoveAt((int)nFrom, (int)(nLast - nFrom + 1));
}

// Moves the block nFrom..nFrom+nCount-1 so that its first entry lands at nDest; entries are moved,
// not copied.
void MoveBlock(CPtrArray& a, DWORD nFrom, DWORD nCount, DWORD nDest)
{
    const DWORD nSize = (DWORD)a.GetSize();
    if (nDest == nFrom || nCount == 0 || (nFrom >= nSize && nDest >= nSize))
        return;
    DWORD nSrc = nFrom;
    DWORD nIns = nDest;
    if (nDest < nFrom)
        nSrc = nFrom + nCount;
    else
        nIns = nDest + nCount;
    a.InsertAt(Index(nIns), NULL, Index(nCount));
    const DWORD nNewSize = (DWORD)a.GetSize();
    for (DWORD i = 0; i < nCount && nSrc + i < nNewSize; i++)
        a.SetAt((int)(nIns + i), a.GetAt((int)(nSrc + i)));
    if (nSrc < nNewSize)
        a.RemoveAt((int)nSrc, (int)std::min(nCount, nNewSize - nSrc));
}

// The number of the rows (columns) from..to that lie inside a count; 0 when none does.
DWORD CountInside(DWORD nFrom, DWORD nTo, DWORD nTotal)
{
    if (nFrom > nTotal || nTo < nFrom)
        return 0;
    return std::min(nTo, nTotal) - nFrom + 1;
}
} // namespace

CGXData::CGXData() : m_nRows(0), m_nCols(0), m_pAppData(GXGetAppData()) {}

CGXData::~CGXData() { DeleteContents(); }

void CGXData::Serialize(CArchive& ar)
{
    if (CGXAbstractGridDocSerializeImp* p = m_pAppData->m_pDocSerializeImp)
        p->SerializeData(this, ar);
}

void CGXData::DeleteContents()
{
    m_apapCellStyle.DeleteAll();
    m_apaRowStyles.DeleteAll();
    m_apaColStyles.DeleteAll();
}

CGXData& CGXData::Assign(const CGXData& src)
{
    if (&src == this)
        return *this;
    m_apapCellStyle = src.m_apapCellStyle;
    m_apaRowStyles = src.m_apaRowStyles;
    m_apaColStyles = src.m_apaColStyles;
    m_nRows = src.m_nRows;
    m_nCols = src.m_nCols;
    return *this;
}

void CGXData::InitParam(CGXGridParam*) {}

DWORD CGXData::GetRowCount() const { return m_nRows; }

DWORD CGXData::GetColCount() const { return m_nCols; }

BOOL CGXData::SetRowCount(DWORD nRows)
{
    const DWORD nCount = GetRowCount();
    if (nRows < nCount)
        return RemoveRows(nRows + 1, nCount);
    if (nRows > nCount)
        return InsertRows(nCount + 1, nRows - nCount);
    return TRUE;
}

BOOL CGXData::SetColCount(DWORD nCols)
{
    const DWORD nCount = GetColCount();
    if (nCols < nCount)
        return RemoveCols(nCols + 1, nCount);
    if (nCols > nCount)
        return InsertCols(nCount + 1, nCols - nCount);
    return TRUE;
}

// An insertion that would carry the count past the last row number (or stored styles past the
// last index an array holds) is refused and changes nothing.
BOOL CGXData::InsertRows(DWORD nRow, DWORD nCount)
{
    if (nCount > 0xFFFFFFFF - m_nRows)
        return FALSE;
    // Row 0 is the header row: nothing is inserted before it.
    nRow = std::max<DWORD>(nRow, 1);
    TrimNulls(m_apaRowStyles);
    TrimRows(m_apapCellStyle);
    if (!CanInsertNulls(m_apaRowStyles, nRow, nCount) || !CanInsertNulls(m_apapCellStyle, nRow, nCount))
        return FALSE;
    InsertNulls(m_apaRowStyles, nRow, nCount);
    InsertNulls(m_apapCellStyle, nRow, nCount);
    m_nRows += nCount;
    return TRUE;
}

BOOL CGXData::InsertCols(DWORD nCol, DWORD nCount)
{
    if (nCount > 0xFFFFFFFF - m_nCols)
        return FALSE;
    nCol = std::max<DWORD>(nCol, 1);
    TrimNulls(m_apaColStyles);
    if (!CanInsertNulls(m_apaColStyles, nCol, nCount))
        return FALSE;
    for (int r = 0; r < m_apapCellStyle.GetSize(); r++) {
        if (CGXStylePtrArray* pRow = m_apapCellStyle.GetRowAt(r)) {
            TrimNulls(*pRow);
            if (!CanInsertNulls(*pRow, nCol, nCount))
                return FALSE;
        }
    }
    InsertNulls(m_apaColStyles, nCol, nCount);
    for (int r = 0; r < m_apapCellStyle.GetSize(); r++)
        if (CGXStylePtrArray* pRow = m_apapCellStyle.GetRowAt(r))
            InsertNulls(*pRow, nCol, nCount);
    m_nCols += nCount;
    return TRUE;
}

BOOL CGXData::RemoveRows(DWORD nFromRow, DWORD nToRow)
{
    // Row 0 is the header row and is never removed.
    nFromRow = std::max<DWORD>(nFromRow, 1);
    const DWORD nRemoved = CountInside(nFromRow, nToRow, m_nRows);
    if (nRemoved == 0)
        return TRUE;
    const DWORD nLast = nFromRow + nRemoved - 1;
    RemoveEntries<CGXStyle>(m_apaRowStyles, nFromRow, nLast);
    RemoveEntries<CGXStylePtrArray>(m_apapCellStyle, nFromRow, nLast);
    m_nRows -= nRemoved;
    return TRUE;
}

BOOL CGXData::RemoveCols(DWORD nFromCol, DWORD nToCol)
{
    nFromCol = std::max<DWORD>(nFromCol, 1);
    const DWORD nRemoved = CountInside(nFromCol, nToCol, m_nCols);
    if (nRemoved == 0)
        return TRUE;
    const DWORD nLast = nFromCol + nRemoved - 1;
    RemoveEntries<CGXStyle>(m_apaColStyles, nFromCol, nLast);
    for (int r = 0; r < m_apapCellStyle.GetSize(); r++)
        if (CGXStylePtrArray* pRow = m_apapCellStyle.GetRowAt(r))
            RemoveEntries<CGXStyle>(*pRow, nFromCol, nLast);
    m_nCols -= nRemoved;
    return TRUE;
}

BOOL CGXData::MoveRows(DWORD nFromRow, DWORD nToRow, DWORD nDestRow)
{
    // The header row neither moves nor takes other rows.
    if (nToRow < nFromRow || nFromRow == 0 || nDestRow == 0)
        return TRUE;
    const DWORD nCount = nToRow - nFromRow + 1;
    if (nDestRow > 0xFFFFFFFF - nCount)
        return FALSE; // the block would reach past the last row number
    MoveBlock(m_apaRowStyles, nFromRow, nCount, nDestRow);
    MoveBlock(m_apapCellStyle, nFromRow, nCount, nDestRow);
    return TRUE;
}

BOOL CGXData::MoveCols(DWORD nFromCol, DWORD nToCol, DWORD nDestCol)
{
    if (nToCol < nFromCol || nFromCol == 0 || nDestCol == 0)
        return TRUE;
    const DWORD nCount = nToCol - nFromCol + 1;
    if (nDestCol > 0xFFFFFFFF - nCount)
        return FALSE;
    MoveBlock(m_apaColStyles, nFromCol, nCount, nDestCol);
    for (int r = 0; r < m_apapCellStyle.GetSize(); r++)
        if (CGXStylePtrArray* pRow = m_apapCellStyle.GetRowAt(r))
            MoveBlock(*pRow, nFromCol, nCount, nDestCol);
    return TRUE;
}

BOOL CGXData::CopyCells(CGXRange rg, DWORD nRow, DWORD nCol)
{
    if (CGXAbstractDataCopyMoveCellsImp* p = m_pAppData->m_pDataCopyMoveCellsImp)
        return p->CopyCells(this, rg, nRow, nCol);
    return FALSE;
}

BOOL CGXData::MoveCells(CGXRange rg, DWORD nRow, DWORD nCol, CGXDataUndoMoveCellsInfo*& pUndoInfo, BOOL bCreateUndoInfo,
                        int nMode)
{
    if (CGXAbstractDataCopyMoveCellsImp* p = m_pAppData->m_pDataCopyMoveCellsImp)
        return p->MoveCells(this, rg, nRow, nCol, pUndoInfo, bCreateUndoInfo, nMode);
    return FALSE;
}

BOOL CGXData::SortRows(const CGXRange& sortRange, const CDWordArray& awOrder)
{
    if (CGXAbstractGridSortMoveDataImp* p = m_pAppData->m_pSortMoveDataImp)
        return p->MoveRows(this, sortRange, awOrder);
    return FALSE;
}

BOOL CGXData::SortCols(const CGXRange& sortRange, const CDWordArray& awOrder)
{
    if (CGXAbstractGridSortMoveDataImp* p = m_pAppData->m_pSortMoveDataImp)
        return p->MoveCols(this, sortRange, awOrder);
    return FALSE;
}

BOOL CGXData::StoreRowColStyle(CGXStylePtrArray& styles, DWORD nIndex, const CGXStyle* pStyle, int mt)
{
    CGXStyle* pStored = nIndex < (DWORD)styles.GetSize() ? styles.GetStyleAt((int)nIndex) : NULL;
    if (pStyle == NULL) {
        // Past the array's end nothing is stored, so there is nothing to clear or grow.
        if (nIndex < (DWORD)styles.GetSize()) {
            delete pStored;
            styles.SetAt((int)nIndex, NULL);
        }
    } else if (pStored != NULL) {
        pStored->MergeStyle(*pStyle, mt);
    } else if (mt != gxExclude) {
        GrowTo(styles, nIndex);
        styles.SetAt((int)nIndex, pStyle->Clone());
    }
    return TRUE;
}

void CGXData::ApplyValueTyping(CGXStyle& stored, const CGXStyle& given, int mt, int nType) const
{
    CGXAbstractNumberFormattingImp* p = m_pAppData->m_pNumberFormattingImp;
    if (p == NULL || mt == gxExclude || nType != GX_VALUE_ENTERED || !given.GetIncludeValue() || given.GetValueType() == 1)
        return;
    double d = 0;
    if (p->GetNumber(given.GetValue(), d))
        stored.SetValueType(1);
}

// A store reaching past the counts raises them, once it has succeeded: a store that runs out of
// memory leaves the counts as they were.
BOOL CGXData::StoreStyleRowCol(DWORD nRow, DWORD nCol, const CGXStyle* pStyle, int mt, int nType)
{
    const BOOL bStored = StoreStyleAt(nRow, nCol, pStyle, mt, nType);
    m_nRows = std::max(m_nRows, nRow);
    m_nCols = std::max(m_nCols, nCol);
    return bStored;
}

BOOL CGXData::StoreStyleAt(DWORD nRow, DWORD nCol, const CGXStyle* pStyle, int mt, int nType)
{
    if (nType == GX_ROWCOL_STYLE) {
        if (nRow != 0)
            return StoreRowColStyle(m_apaRowStyles, nRow, pStyle, mt);
        return StoreRowColStyle(m_apaColStyles, nCol, pStyle, mt);
    }

    if (pStyle == NULL) {
        CGXStylePtrArray* pRow = nRow < (DWORD)m_apapCellStyle.GetSize() ? m_apapCellStyle.GetRowAt((int)nRow) : NULL;
        if (pRow != NULL && nCol < (DWORD)pRow->GetSize()) {
            delete pRow->GetStyleAt((int)nCol);
            pRow->SetAt((int)nCol, NULL);
        }
        return TRUE;
    }

    CGXStylePtrArray* pExisting = nRow < (DWORD)m_apapCellStyle.GetSize() ? m_apapCellStyle.GetRowAt((int)nRow) : NULL;
    if (mt == gxExclude && (pExisting == NULL || nCol >= (DWORD)pExisting->GetSize() || pExisting->GetAt((int)nCol) == NULL))
        return TRUE; // nothing to remove from: the arrays stay as they are

    // Arrays grow to the addressed entry only, not to the counts: a large count set by
    // SetRowCount/SetColCount costs nothing until styles are stored there. An entry no array can
    // hold is refused before anything grows.
    Index(nRow);
    Index(nCol);
    GrowTo(m_apapCellStyle, nRow);
    CGXStylePtrArray* pRow = m_apapCellStyle.GetRowAt((int)nRow);
    if (pRow == NULL) {
        pRow = new CGXStylePtrArray;
        m_apapCellStyle.SetAt((int)nRow, pRow);
    }
    GrowTo(*pRow, nCol);
    CGXStyle* pStored = pRow->GetStyleAt((int)nCol);
    if (pStored != NULL) {
        pStored->MergeStyle(*pStyle, mt);
        ApplyValueTyping(*pStored, *pStyle, mt, nType);
    } else if (mt != gxExclude) {
        CGXStyle* pClone = pStyle->Clone();
        pRow->SetAt((int)nCol, pClone);
        ApplyValueTyping(*pClone, *pStyle, mt, nType);
    }
    return TRUE;
}

BOOL CGXData::GetStyleRowCol(DWORD nRow, DWORD nCol, CGXStyle& style, int mt, int nType)
{
    if (nRow > GetRowCount() || nCol > GetColCount())
        return FALSE;
    const CGXStyle* pStored = NULL;
    if (nType != GX_ROWCOL_STYLE) {
        const CGXStylePtrArray* pRow = nRow < (DWORD)m_apapCellStyle.GetSize() ? m_apapCellStyle.GetRowAt((int)nRow) : NULL;
        if (pRow != NULL && nCol < (DWORD)pRow->GetSize())
            pStored = pRow->GetStyleAt((int)nCol);
    } else if (nRow != 0) {
        if (nRow < (DWORD)m_apaRowStyles.GetSize())
            pStored = m_apaRowStyles.GetStyleAt((int)nRow);
    } else if (nCol < (DWORD)m_apaColStyles.GetSize()) {
        pStored = m_apaColStyles.GetStyleAt((int)nCol);
    }
    if (pStored == NULL)
        return FALSE;
    if (mt == gxCopy)
        style.CopyStyle(*pStored);
    else
        style.MergeStyle(*pStored, mt);
    return TRUE;
}

BOOL CGXData::NeedsEvaluation(DWORD, DWORD)
{
    m_styleScratch.SetValue("");
    return FALSE;
}

void CGXData::OnCellDrawn(DWORD, DWORD, BOOL) {}
void CGXData::RecalcRange(const CGXRange&) {}
void CGXData::Recalc(BOOL) {}
void CGXData::ResetRecalcState() {}
BOOL CGXData::GetPendingError(CString&) { return FALSE; }
CObject* CGXData::GetRecordedCellChanges() { return NULL; }
BOOL CGXData::ApplyRecordedCellChanges(CObject*, BOOL, BOOL) { return FALSE; }
BOOL CGXData::EnableCellChangeRecording(BOOL) { return FALSE; }
void CGXData::PrepareDataRange(const CGXRange&) {}
void CGXData::FinishDataChange(BOOL) {}
BOOL CGXData::DataHookA(DWORD, DWORD, DWORD) { return FALSE; }
BOOL CGXData::DataHookB(DWORD, DWORD) { return FALSE; }
BOOL CGXData::DataHookC(DWORD, DWORD, DWORD) { return FALSE; }

CArchive& AFXAPI GXReadDataObject(CArchive& ar, CGXData*& pData)
{
    pData = static_cast<CGXData*>(ar.ReadObject(RUNTIME_CLASS(CGXData)));
    return ar;
}
