// What the clipboard, copy-move, find and sort features share: progress of their loops, the packed
// block that a range list makes, the header rules that turn selected ranges into cells, the text a
// cell shows, and the grid's own texts.
#pragma once

#include <afx.h>
#include <afxcoll.h>

#include "CGXControl.h"
#include "CGXGridCore.h"
#include "CGXGridParam.h"
#include "CGXLongOperation.h"
#include "CGXRangeList.h"
#include "CGXStyle.h"
#include "GXGridStrings.h"

inline CString GXClipText(UINT nID)
{
    CString s;
    GXLoadGridString(nID, s);
    return s;
}

// Lets messages through whenever the wait interval has passed and reports the percentage done;
// TRUE when the user asked to cancel.
class GXLoopProgress {
public:
    explicit GXLoopProgress(CGXLongOperation& op) : m_op(op), m_dwLast(::GetTickCount()) {}
    BOOL Step(unsigned long long nDone, unsigned long long nTotal)
    {
        GXLongOperationRecord* pRecord = GXGetLongOperationRecord();
        const DWORD dwNow = ::GetTickCount();
        const DWORD dwWait = m_bFirst ? pRecord->m_dwFirstWait : pRecord->m_dwInterval;
        if (dwNow - m_dwLast < dwWait)
            return FALSE;
        m_bFirst = FALSE;
        m_dwLast = dwNow;
        if (nTotal > 0 && (pRecord->m_nPercentOwnerLevel < 0 || pRecord->m_nLevel <= pRecord->m_nPercentOwnerLevel + 1))
            pRecord->m_nPercent = (int)(nDone * 100 / nTotal > 100 ? 100 : nDone * 100 / nTotal);
        BOOL bCanceled = FALSE;
        m_op.DoMessages(bCanceled);
        return bCanceled;
    }

private:
    CGXLongOperation& m_op;
    DWORD m_dwLast;
    BOOL m_bFirst = TRUE;
};

// The block a range list makes: sorted, merged runs of rows and of columns, crossed; the rows and
// columns between runs are left out.
struct GXPackedBlock {
    CDWordArray awRowStart, awRowEnd, awColStart, awColEnd;
    unsigned long long nRows = 0, nCols = 0;

    BOOL Build(CGXGridCore* pGrid, const CGXRangeList& list)
    {
        nRows = nCols = 0;
        if (!list.GetRowSpans(pGrid->GetRowCount(), awRowStart, awRowEnd, FALSE) ||
            !list.GetColSpans(pGrid->GetColCount(), awColStart, awColEnd, FALSE))
            return FALSE;
        for (INT_PTR i = 0; i < awRowStart.GetSize(); i++)
            nRows += (unsigned long long)awRowEnd[i] - awRowStart[i] + 1;
        for (INT_PTR i = 0; i < awColStart.GetSize(); i++)
            nCols += (unsigned long long)awColEnd[i] - awColStart[i] + 1;
        return nRows > 0 && nCols > 0;
    }
    // Calls f(row, col) for every cell, rows outer; stops when f answers FALSE. A run may start at
    // the header row or column 0 and end at 0xFFFFFFFF: each loop ends on reaching its run's end.
    template <class F>
    BOOL ForEach(F f) const
    {
        for (INT_PTR i = 0; i < awRowStart.GetSize(); i++)
            for (ROWCOL r = awRowStart[i];; r++) {
                for (INT_PTR j = 0; j < awColStart.GetSize(); j++)
                    for (ROWCOL c = awColStart[j];; c++) {
                        if (!f(r, c))
                            return FALSE;
                        if (c == awColEnd[j])
                            break;
                    }
                if (r == awRowEnd[i])
                    break;
            }
        return TRUE;
    }
};

// The first row (column) the clipboard takes when the headers are left out.
inline ROWCOL GXClipFirstRow(CGXGridCore* pGrid)
{
    return (pGrid->ClipboardFlags & CGXGridCore::ClipIncludeRowHeaders) ? 0 : pGrid->GetHeaderRows() + 1;
}
inline ROWCOL GXClipFirstCol(CGXGridCore* pGrid)
{
    return (pGrid->ClipboardFlags & CGXGridCore::ClipIncludeColHeaders) ? 0 : pGrid->GetHeaderCols() + 1;
}

// Every range becomes a cell range (rows, columns and the table reach the counts; headers by the
// flags) unless both header flags are set.
inline void GXPrepareClipboardRanges(CGXGridCore* pGrid, CGXRangeList& list)
{
    const DWORD both = CGXGridCore::ClipIncludeRowHeaders | CGXGridCore::ClipIncludeColHeaders;
    if ((pGrid->ClipboardFlags & both) == both)
        return;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        CGXRange* pRange = list.GetNext(pos);
        pRange->ExpandToCells(GXClipFirstRow(pGrid), GXClipFirstCol(pGrid), pGrid->GetRowCount(),
                              pGrid->GetColCount());
    }
}

// The grid refuses changes: it is read-only and its parameter object locks it.
inline BOOL GXIsGridLockedReadOnly(CGXGridCore* pGrid)
{
    return pGrid->IsLockReadOnly() && pGrid->IsReadOnly();
}

// Whether a cell of a block is read-only: a user's clear, cut or paste leaves such a cell alone.
inline BOOL GXHoldsReadOnlyCell(CGXGridCore* pGrid, const CGXRange& block)
{
    CGXStyle* pStyle = pGrid->CreateStyle();
    BOOL bFound = FALSE;
    try {
        for (ROWCOL r = block.top; !bFound; r++) {
            for (ROWCOL c = block.left; !bFound; c++) {
                pStyle->Free();
                pGrid->ComposeStyleRowCol(r, c, pStyle);
                bFound = pStyle->GetReadOnly();
                if (c == block.right)
                    break;
            }
            if (r == block.bottom)
                break;
        }
    } catch (...) {
        pGrid->RecycleStyle(pStyle);
        throw;
    }
    pGrid->RecycleStyle(pStyle);
    return bFound;
}

// The text a cell shows: the value of its composed style through pControl, else through the
// control the style names. The style's value stands without a control, and with bValueOnFailure
// also when the control gives no text.
inline CString GXCellControlText(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol, CGXControl* pControl = NULL,
                                 BOOL bValueOnFailure = FALSE)
{
    CGXStyle* pStyle = pGrid->CreateStyle();
    CString strText;
    try {
        pGrid->ComposeStyleRowCol(nRow, nCol, pStyle);
        if (pControl == NULL)
            pControl = pGrid->GetRegisteredControl(pStyle->GetControl());
        if (pControl == NULL || (!pControl->GetControlText(strText, nRow, nCol, NULL, *pStyle) && bValueOnFailure))
            strText = pStyle->GetValue();
    } catch (...) {
        pGrid->RecycleStyle(pStyle);
        throw;
    }
    pGrid->RecycleStyle(pStyle);
    return strText;
}
