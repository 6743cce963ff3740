// A change of the order of a grid's rows or columns: lines inserted, removed, moved as a block, or
// put into an order of their own by a sort; and where a run of lines stands after it. What the
// parameter object keeps by line beside its range lists (the cells of a pending cut or copy, the
// way back of the frozen block) follows each change through GXFollowLineEdit.
#pragma once

#include <afx.h>

#include <vector>

#include "CGXRange.h"

class CGXGridCore;

typedef DWORD ROWCOL;

class GXLineEdit {
public:
    enum Fate {
        kKept,  // the run's lines are one run still (its bounds tell where)
        kGone,  // every line of the run was removed
        kSplit, // some of its lines went elsewhere (a move or a sort), or it would pass the last line
    };

    static GXLineEdit Inserted(bool bRows, ROWCOL nAt, ROWCOL nCount) { return {kInserted, bRows, nAt, nCount, 0}; }
    static GXLineEdit Removed(bool bRows, ROWCOL nFrom, ROWCOL nTo) { return {kRemoved, bRows, nFrom, nTo - nFrom + 1, 0}; }
    // The block nFrom..nTo moves so that nFrom becomes nDest.
    static GXLineEdit Moved(bool bRows, ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest)
    {
        return {kMoved, bRows, nFrom, nTo - nFrom + 1, nDest};
    }
    static GXLineEdit Sorted(bool bRows, ROWCOL nFrom, ROWCOL nTo) { return {kSorted, bRows, nFrom, nTo - nFrom + 1, 0}; }

    bool Rows() const { return m_bRows; }
    // The first line the change touched: an inserted, removed or sorted line, the moved block's.
    ROWCOL First() const { return m_nFirst; }
    // Where the run nLo..nHi stands after the change; the bounds are updated only when it is kept.
    Fate Follow(ROWCOL& nLo, ROWCOL& nHi) const;

private:
    enum Kind { kInserted, kRemoved, kMoved, kSorted };
    GXLineEdit(Kind kind, bool bRows, ROWCOL nFirst, ROWCOL nCount, ROWCOL nDest)
        : m_kind(kind), m_bRows(bRows), m_nFirst(nFirst), m_nCount(nCount), m_nDest(nDest)
    {
    }
    ROWCOL MovedLine(ROWCOL n) const;

    Kind m_kind;
    bool m_bRows;
    ROWCOL m_nFirst;
    ROWCOL m_nCount;
    ROWCOL m_nDest;
};

// Called by the store step of every insertion, removal, move and sort, once the data changed.
void GXFollowLineEdit(CGXGridCore* pGrid, const GXLineEdit& edit);

// The line-keyed records (the pending cut or copy, the frozen blocks' way back) as a removal found
// them and as it left them. Its undo puts back the first where they are still as the removal left
// them: the lines come back as new ones, and following an insertion cannot tell that a line at a
// run's edge was one of the run's. A pending cut or copy the removal dropped stays dropped.
class GXRemovedLineRecords {
public:
    struct Records {
        std::vector<CGXRange> clipboard;
        WORD wCutPending;
        LONG frozen[2][3]; // rows, columns
    };
    static Records Take(CGXGridCore* pGrid);

    explicit GXRemovedLineRecords(CGXGridCore* pGrid) : m_before(Take(pGrid)), m_after(m_before) {}
    void Removed(CGXGridCore* pGrid) { m_after = Take(pGrid); }
    // After the lines came back; beforeInsert: the records before the insertion followed it.
    void PutBack(CGXGridCore* pGrid, const Records& beforeInsert) const;

private:
    Records m_before, m_after;
};
