/*
 * Sets, tests, combines and archives grid ranges. The type decides which bounds matter: rows use
 * top and bottom, columns use left and right, cells use all four, and a table covers everything.
 * The setters mark a range valid, and Intersect clears that mark when nothing is shared. Intersect
 * and Union choose their rule from the pair of operand types.
 */
#include "CGXRange.h"

#include <algorithm>

// A default range is cell 0,0 but invalid, so it contains no cell until a setter runs.
CGXRange::CGXRange() : rtType(GX_CELLS), top(0), left(0), bottom(0), right(0), m_bValid(FALSE) {}

CGXRange::CGXRange(const CGXRange& src) = default;

CGXRange::CGXRange(const CGXRange* pSrc) : CGXRange()
{
    // A null source leaves the invalid default range.
    if (pSrc != NULL)
        *this = *pSrc;
}

CGXRange::CGXRange(DWORD nRow, DWORD nCol) : CGXRange() { SetCells(nRow, nCol, nRow, nCol); }

CGXRange::CGXRange(DWORD nTop, DWORD nLeft, DWORD nBottom, DWORD nRight) : CGXRange()
{
    SetCells(nTop, nLeft, nBottom, nRight);
}

CGXRange& CGXRange::operator=(const CGXRange& src) = default;

CGXRange& CGXRange::SetCells(DWORD nTop, DWORD nLeft, DWORD nBottom, DWORD nRight)
{
    rtType = GX_CELLS;
    // Corners may come in any order: SetCells(5, 3, 2, 7) stores top 2, left 3, bottom 5, right 7.
    top = std::min(nTop, nBottom);
    bottom = std::max(nTop, nBottom);
    left = std::min(nLeft, nRight);
    right = std::max(nLeft, nRight);
    m_bValid = TRUE;
    return *this;
}

CGXRange& CGXRange::SetRows(DWORD nFrom, DWORD nTo)
{
    rtType = GX_ROWS;
    top = std::min(nFrom, nTo);
    bottom = std::max(nFrom, nTo);
    // The unused bounds are zeroed so that equal row ranges compare equal in operator==, whatever
    // the object held before.
    left = right = 0;
    m_bValid = TRUE;
    return *this;
}

CGXRange& CGXRange::SetCols(DWORD nFrom, DWORD nTo)
{
    rtType = GX_COLS;
    left = std::min(nFrom, nTo);
    right = std::max(nFrom, nTo);
    top = bottom = 0;
    m_bValid = TRUE;
    return *this;
}

// The bounds keep their earlier values; IsCellInRange ignores them for this type.
CGXRange& CGXRange::SetTable()
{
    rtType = GX_TABLE;
    m_bValid = TRUE;
    return *this;
}

// Fills in only the bounds the type leaves open. Rows 2 to 4 expanded with (1, 1, 100, 8) become
// cells (2, 1) to (4, 8). A cell range is unchanged, and so is the valid flag.
CGXRange& CGXRange::ExpandToCells(DWORD nTop, DWORD nLeft, DWORD nBottom, DWORD nRight)
{
    switch (rtType) {
    case GX_ROWS:
        left = nLeft;
        right = nRight;
        break;
    case GX_COLS:
        top = nTop;
        bottom = nBottom;
        break;
    case GX_TABLE:
        top = nTop;
        left = nLeft;
        bottom = nBottom;
        right = nRight;
        break;
    default:
        break;
    }
    rtType = GX_CELLS;
    return *this;
}

BOOL CGXRange::IsCellInRange(DWORD nRow, DWORD nCol) const
{
    if (!m_bValid)
        return FALSE;
    switch (rtType) {
    case GX_TABLE:
        return TRUE;
    case GX_ROWS:
        return top <= nRow && nRow <= bottom;
    case GX_COLS:
        return left <= nCol && nCol <= right;
    default:
        return top <= nRow && nRow <= bottom && left <= nCol && nCol <= right;
    }
}

BOOL CGXRange::Intersect(const CGXRange& a, const CGXRange& b)
{
    // Work on copies: this range may be one of the operands.
    const CGXRange ra(a), rb(b);
    // The table is the neutral operand: the result takes the bounds and type of the other one.
    if (ra.IsTable() || rb.IsTable()) {
        *this = ra.IsTable() ? rb : ra;
        rtType = ra.IsTable() ? rb.rtType : ra.rtType;
        m_bValid = TRUE;
        return m_bValid;
    }
    // Rows and columns always cross: rows 2 to 4 with columns 3 to 5 give cells (2, 3) to (4, 5).
    if ((ra.IsRows() && rb.IsCols()) || (ra.IsCols() && rb.IsRows())) {
        const CGXRange& rows = ra.IsRows() ? ra : rb;
        const CGXRange& cols = ra.IsCols() ? ra : rb;
        rtType = GX_CELLS;
        top = rows.top;
        bottom = rows.bottom;
        left = cols.left;
        right = cols.right;
        m_bValid = TRUE;
        return m_bValid;
    }
    if (ra.IsCols() || rb.IsCols()) { // columns with columns or cells
        // The operand that is not a column range supplies the row bounds and the result type.
        // Columns 2 to 5 with cells (1, 4) to (3, 9) give cells (1, 4) to (3, 5).
        const CGXRange& other = !rb.IsCols() ? rb : (!ra.IsCols() ? ra : rb);
        left = std::max(ra.left, rb.left);
        right = std::min(ra.right, rb.right);
        top = other.top;
        bottom = other.bottom;
        rtType = ra.IsCols() ? rb.rtType : ra.rtType;
        // Disjoint operands leave left greater than right, so the bounds mean nothing when the
        // result is FALSE.
        m_bValid = left <= right;
        return m_bValid;
    }
    if (ra.IsRows() || rb.IsRows()) { // rows with rows or cells
        // The mirror case: rows 2 to 6 with cells (4, 1) to (9, 3) give cells (4, 1) to (6, 3).
        const CGXRange& other = !rb.IsRows() ? rb : (!ra.IsRows() ? ra : rb);
        top = std::max(ra.top, rb.top);
        bottom = std::min(ra.bottom, rb.bottom);
        left = other.left;
        right = other.right;
        rtType = ra.IsRows() ? rb.rtType : ra.rtType;
        m_bValid = top <= bottom;
        return m_bValid;
    }
    rtType = GX_CELLS;
    top = std::max(ra.top, rb.top);
    left = std::max(ra.left, rb.left);
    bottom = std::min(ra.bottom, rb.bottom);
    right = std::min(ra.right, rb.right);
    m_bValid = top <= bottom && left <= right;
    return m_bValid;
}

// The result is the smallest enclosing range, so it can hold cells found in neither operand: cells
// (1, 1) and (3, 3) give a block of nine. Columns 2 to 3 with cells (5, 6) to (7, 8) widen to
// columns 2 to 8.
BOOL CGXRange::Union(const CGXRange& a, const CGXRange& b)
{
    const CGXRange ra(a), rb(b);
    if (ra.IsTable() || rb.IsTable() || (ra.IsRows() && rb.IsCols()) || (ra.IsCols() && rb.IsRows()))
        SetTable();
    else if (ra.IsCols() || rb.IsCols())
        SetCols(std::min(ra.left, rb.left), std::max(ra.right, rb.right));
    else if (ra.IsRows() || rb.IsRows())
        SetRows(std::min(ra.top, rb.top), std::max(ra.bottom, rb.bottom));
    else
        SetCells(std::min(ra.top, rb.top), std::min(ra.left, rb.left), std::max(ra.bottom, rb.bottom),
            std::max(ra.right, rb.right));
    return m_bValid;
}

bool CGXRange::operator==(const CGXRange& o) const
{
    // Valid flags are compared as truth values, since any nonzero BOOL means valid.
    return rtType == o.rtType && top == o.top && left == o.left && bottom == o.bottom && right == o.right
        && (m_bValid != 0) == (o.m_bValid != 0);
}

void AFXAPI GXWriteRange(CArchive& ar, const CGXRange& range)
{
    ar << (DWORD)range.top << (DWORD)range.left << (DWORD)range.bottom << (DWORD)range.right;
    ar << (BYTE)range.rtType << (BYTE)(range.m_bValid ? 1 : 0);
}

void AFXAPI GXReadRange(CArchive& ar, CGXRange& range)
{
    DWORD t, l, b, r;
    BYTE type, valid;
    // Reading into locals first leaves the range untouched if the archive throws midway.
    ar >> t >> l >> b >> r >> type >> valid;
    range.top = t;
    range.left = l;
    range.bottom = b;
    range.right = r;
    range.rtType = type;
    range.m_bValid = valid;
}

CArchive& AFXAPI operator<<(CArchive& ar, const CGXRange& range)
{
    GXWriteRange(ar, range);
    return ar;
}

CArchive& AFXAPI operator>>(CArchive& ar, CGXRange& range)
{
    GXReadRange(ar, range);
    return ar;
}
