// What the scrolling tests add to a grid: hidden rows and columns as the parameter object's hidden
// bits (as the hidden-cells feature keeps them) and a veto on top-row changes a test can set.
#pragma once

#include "CGXGridCore.h"
#include "CGXGridParam.h"
#include "../gridwindow_cells/CellsGrid.h"

#include <vector>

template <class Base>
class ScrollGridOf : public Base {
public:
    BOOL IsRowHidden(ROWCOL nRow) override { return Bit(this->GetParam()->m_abHiddenRows, nRow); }
    BOOL IsColHidden(ROWCOL nCol) override { return Bit(this->GetParam()->m_abHiddenCols, nCol); }
    BOOL CanChangeTopRow(ROWCOL nNewTop) override
    {
        asked.push_back(nNewTop);
        return !veto;
    }

    void HideRows(ROWCOL nFrom, ROWCOL nTo)
    {
        CByteArray& bits = this->GetParam()->m_abHiddenRows;
        if ((INT_PTR)(nTo / 8) >= bits.GetSize())
            bits.SetSize(nTo / 8 + 1);
        for (ROWCOL n = nFrom; n <= nTo; ++n)
            bits[n / 8] |= (BYTE)(1 << (n % 8));
    }

    BOOL veto = FALSE;
    std::vector<ROWCOL> asked;

private:
    static BOOL Bit(const CByteArray& bits, ROWCOL n)
    {
        return (INT_PTR)(n / 8) < bits.GetSize() && (bits[n / 8] >> (n % 8)) & 1;
    }
};
