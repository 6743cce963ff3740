// Frozen and header rows and columns, the top row and left column, and the mapping between grid
// and client rows and columns.
// Entry points: SetFrozenRows, SetTopRow, GetClientRow, GetRow.
// Not built yet: the Store/Update split with undo and redraw (defaults read and store the counts).
// After the core's first commit these bodies belong to the geometry work; leave them as they are
// here otherwise.
#include "CGXGridCore.h"

#include "CGXGridParam.h"

BOOL CGXGridCore::SetFrozenRows(ROWCOL nFrozenRows, ROWCOL nHeaderRows, UINT flags, int ctCmd)
{
    ROWCOL nOldFrozen = GetFrozenRows(), nOldHeader = GetHeaderRows();
    if (!StoreFrozenRows(nFrozenRows, nHeaderRows))
        return FALSE;
    UpdateFrozenRows(nOldFrozen, nOldHeader, flags, TRUE);
    return TRUE;
}

BOOL CGXGridCore::SetFrozenCols(ROWCOL nFrozenCols, ROWCOL nHeaderCols, UINT flags, int ctCmd)
{
    ROWCOL nOldFrozen = GetFrozenCols(), nOldHeader = GetHeaderCols();
    if (!StoreFrozenCols(nFrozenCols, nHeaderCols))
        return FALSE;
    UpdateFrozenCols(nOldFrozen, nOldHeader, flags, TRUE);
    return TRUE;
}

ROWCOL CGXGridCore::GetFrozenRows() { return m_pParam ? (ROWCOL)m_pParam->m_nFrozenRows : 0; }
ROWCOL CGXGridCore::GetFrozenCols() { return m_pParam ? (ROWCOL)m_pParam->m_nFrozenCols : 0; }
ROWCOL CGXGridCore::GetHeaderRows() { return m_pParam ? (ROWCOL)m_pParam->m_nHeaderRows : 0; }
ROWCOL CGXGridCore::GetHeaderCols() { return m_pParam ? (ROWCOL)m_pParam->m_nHeaderCols : 0; }

BOOL CGXGridCore::StoreFrozenRows(ROWCOL nFrozenRows, ROWCOL nHeaderRows)
{
    if (!m_pParam)
        return FALSE;
    m_pParam->m_nFrozenRows = (LONG)nFrozenRows;
    m_pParam->m_nHeaderRows = (LONG)nHeaderRows;
    SetModifiedFlag(TRUE);
    return TRUE;
}

BOOL CGXGridCore::StoreFrozenCols(ROWCOL nFrozenCols, ROWCOL nHeaderCols)
{
    if (!m_pParam)
        return FALSE;
    m_pParam->m_nFrozenCols = (LONG)nFrozenCols;
    m_pParam->m_nHeaderCols = (LONG)nHeaderCols;
    SetModifiedFlag(TRUE);
    return TRUE;
}

void CGXGridCore::UpdateFrozenRows(ROWCOL, ROWCOL, UINT, BOOL)
{
    m_nTopRow = m_nTopRow > GetFrozenRows() ? m_nTopRow : GetFrozenRows() + 1;
}

void CGXGridCore::UpdateFrozenCols(ROWCOL, ROWCOL, UINT, BOOL)
{
    m_nLeftCol = m_nLeftCol > GetFrozenCols() ? m_nLeftCol : GetFrozenCols() + 1;
}

void CGXGridCore::SetTopRow(ROWCOL nRow, UINT flags, BOOL bCreateHint)
{
    ROWCOL nCount = GetRowCount();
    nRow = nRow < 1 ? 1 : (nCount > 0 && nRow > nCount ? nCount : nRow);
    if (nRow <= GetFrozenRows())
        nRow = GetFrozenRows() + 1;
    (m_bPrinting ? m_nPrintTopRow : m_nTopRow) = nRow;
}

void CGXGridCore::SetLeftCol(ROWCOL nCol, UINT flags, BOOL bCreateHint)
{
    ROWCOL nCount = GetColCount();
    nCol = nCol < 1 ? 1 : (nCount > 0 && nCol > nCount ? nCount : nCol);
    if (nCol <= GetFrozenCols())
        nCol = GetFrozenCols() + 1;
    (m_bPrinting ? m_nPrintLeftCol : m_nLeftCol) = nCol;
}

BOOL CGXGridCore::IsFrozenRow(ROWCOL nRow) { return nRow >= 1 && nRow <= GetFrozenRows(); }
BOOL CGXGridCore::IsFrozenCol(ROWCOL nCol) { return nCol >= 1 && nCol <= GetFrozenCols(); }
ROWCOL CGXGridCore::GetClientRow(ROWCOL nRow) { return nRow; }
ROWCOL CGXGridCore::GetClientCol(ROWCOL nCol) { return nCol; }
ROWCOL CGXGridCore::GetRow(ROWCOL nClientRow) { return nClientRow; }
ROWCOL CGXGridCore::GetCol(ROWCOL nClientCol) { return nClientCol; }
