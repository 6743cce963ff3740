// Where a run of lines stands after rows or columns were inserted, removed, moved or sorted, and
// the one call through which the parameter object's line-keyed records follow such a change.
// Entry points: GXLineEdit::Follow, GXFollowLineEdit (from the store steps of CGXGridCoreRowCol,
// CGXGridMoveRowsColsImp and CGXGridSortImp), GXRemovedLineRecords (a removal and its undo).
#include "GXLineEdit.h"

#include <cstring>

#include "CGXGridCore.h"
#include "CGXGridCutPasteImp.h"
#include "CGXGridFreezeMenuHelperImp.h"
#include "CGXGridMoveRowsColsImp.h"
#include "CGXGridParam.h"

ROWCOL GXLineEdit::MovedLine(ROWCOL n) const
{
    return CGXGridMoveRowsColsImp::MovedIndex(n, m_nFirst, m_nFirst + m_nCount - 1, m_nDest);
}

GXLineEdit::Fate GXLineEdit::Follow(ROWCOL& nLo, ROWCOL& nHi) const
{
    const ROWCOL nLast = m_nFirst + m_nCount - 1; // not used for an insertion, where it may wrap
    switch (m_kind) {
    case kInserted:
        if (nHi >= m_nFirst && nHi > 0xFFFFFFFF - m_nCount)
            return kSplit;
        if (nLo >= m_nFirst)
            nLo += m_nCount;
        if (nHi >= m_nFirst)
            nHi += m_nCount; // a run the insertion falls into takes the new lines in
        return kKept;
    case kRemoved:
        if (nLo >= m_nFirst && nHi <= nLast)
            return kGone;
        if (nLo >= m_nFirst)
            nLo = nLo > nLast ? nLo - m_nCount : m_nFirst;
        if (nHi >= m_nFirst)
            nHi = nHi > nLast ? nHi - m_nCount : m_nFirst - 1; // here nLo < m_nFirst
        return kKept;
    case kMoved: {
        const ROWCOL nNewLo = MovedLine(nLo), nNewHi = MovedLine(nHi);
        // The move shifts its pieces by different amounts: a run keeps its length only when its
        // lines stayed together (or it held the whole stretch the move reordered).
        if (nNewHi < nNewLo || nNewHi - nNewLo != nHi - nLo)
            return kSplit;
        nLo = nNewLo;
        nHi = nNewHi;
        return kKept;
    }
    case kSorted:
        // The sorted lines are reordered among themselves: a run beside them or around all of them
        // keeps its lines.
        return nHi < m_nFirst || nLo > nLast || (nLo <= m_nFirst && nLast <= nHi) ? kKept : kSplit;
    }
    return kSplit;
}

void GXFollowLineEdit(CGXGridCore* pGrid, const GXLineEdit& edit)
{
    GXFollowPendingClipboard(pGrid, edit);
    GXFollowFrozenLines(pGrid, edit);
}

GXRemovedLineRecords::Records GXRemovedLineRecords::Take(CGXGridCore* pGrid)
{
    Records records = {};
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam)
        return records;
    for (POSITION pos = pParam->ClipboardRanges.GetHeadPosition(); pos != NULL;)
        records.clipboard.push_back(*pParam->ClipboardRanges.GetNext(pos));
    records.wCutPending = pParam->CutPending;
    std::memcpy(records.frozen[0], pParam->FrozenRowsInfo, sizeof records.frozen[0]);
    std::memcpy(records.frozen[1], pParam->FrozenColsInfo, sizeof records.frozen[1]);
    return records;
}

void GXRemovedLineRecords::PutBack(CGXGridCore* pGrid, const Records& now) const
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam)
        return;
    if (!m_after.clipboard.empty() && now.clipboard == m_after.clipboard && now.wCutPending == m_after.wCutPending) {
        pParam->ClipboardRanges.DeleteAll();
        for (const CGXRange& range : m_before.clipboard)
            pParam->ClipboardRanges.AddTail(new CGXRange(range));
        pParam->CutPending = m_before.wCutPending;
        // The mark takes in the lines that came back.
        if (pParam->CutPending && !pParam->LockUpdate)
            pGrid->InvalidateGridRect(nullptr, TRUE);
    }
    LONG* frozen[2] = {pParam->FrozenRowsInfo, pParam->FrozenColsInfo};
    for (int i = 0; i < 2; i++)
        if (std::memcmp(now.frozen[i], m_after.frozen[i], sizeof now.frozen[i]) == 0)
            std::memcpy(frozen[i], m_before.frozen[i], sizeof m_before.frozen[i]);
}
