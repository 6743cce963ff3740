// What a run of rows (or columns) stores of its sizes: each line's size in units or none (the line
// follows the default size), and its hidden bit. Undo keeps this, not the pixels the lines show
// (0 for a hidden line, the default for one without a size, both at the zoom of the moment), so
// that it puts back exactly what was stored whatever the zoom, the font or the default size are
// by the time it runs.
#pragma once

#include <afx.h>

#include <vector>

class CGXGridCore;
typedef DWORD ROWCOL;

class CGXStoredSizes {
public:
    // What lines nFrom..nTo of the grid's rows (bRows) or columns store now; their hidden bits
    // only with bHidden (an operation that changes no hidden bit leaves them out of its undo).
    CGXStoredSizes(CGXGridCore* pGrid, BOOL bRows, ROWCOL nFrom, ROWCOL nTo, BOOL bHidden);

    BOOL IsRows() const { return m_bRows; }
    BOOL HasHiddenBits() const { return m_bHidden; }
    ROWCOL GetCount() const { return (ROWCOL)m_lines.size(); }
    // The size of the i-th line in units; FALSE when it has none.
    BOOL GetSize(ROWCOL i, LONG& nUnits) const;

    // Puts the sizes back on the lines from nFrom on, and the hidden bits when they were taken
    // (through the grid's hide entries); TRUE when anything changed. Nothing is redrawn or
    // recorded.
    BOOL Store(CGXGridCore* pGrid, ROWCOL nFrom) const;

private:
    struct Line {
        LONG nUnits;
        bool bHasSize;
        bool bHidden;
    };
    BOOL m_bRows;
    BOOL m_bHidden;
    std::vector<Line> m_lines;
};
