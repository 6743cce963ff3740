// A grid for the selection tests: a fixed layout in pixels (header row 20 high, rows 20, header
// column 40 wide, columns 50), the selection, frame and fill features, and a record of the cells
// the selection redraw inverts.
#pragma once

#include "CGXGridCore.h"
#include "CGXGridParam.h"

#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using CellSet = std::set<std::pair<ROWCOL, ROWCOL>>;

template <class Base>
class SelectGridT : public Base {
public:
    template <class... A>
    explicit SelectGridT(A... a) : Base(a...)
    {
    }

    // Sizes in pixels, stored in font units; the features installed even without the engine.
    void SetUp()
    {
        this->StoreDefaultRowHeight(20);
        this->StoreDefaultColWidth(50);
        this->StoreRowHeight(0, 20);
        this->StoreColWidth(0, 40);
        this->InstallUserSelectRange();
        this->InstallExcelLikeFrame();
        this->InstallExcelLikeFill();
    }

    void DrawInvertCell(CDC* pDC, ROWCOL nRow, ROWCOL nCol, const CRect& rect) override
    {
        // The selection's own redraws, not the paint passes.
        if (recordInverted && !this->m_pDrawContext)
            inverted.push_back({nRow, nCol});
        Base::DrawInvertCell(pDC, nRow, nCol, rect);
    }

    // The selection list as text: "C(t,l,b,r)", "R(t,b)", "K(l,r)" (columns), "T"; invalid "-".
    std::string Ranges()
    {
        std::ostringstream os;
        const CGXRangeList& list = this->GetParam()->m_SelRects;
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            const CGXRange* r = list.GetNext(pos);
            if (!os.str().empty())
                os << " ";
            if (!r->IsValid())
                os << "-";
            else if (r->IsTable())
                os << "T";
            else if (r->IsRows())
                os << "R(" << r->top << "," << r->bottom << ")";
            else if (r->IsCols())
                os << "K(" << r->left << "," << r->right << ")";
            else
                os << "C(" << r->top << "," << r->left << "," << r->bottom << "," << r->right << ")";
        }
        return os.str();
    }

    // The selected data cells among rows 1..nRows, columns 1..nCols.
    CellSet Selected(ROWCOL nRows, ROWCOL nCols)
    {
        CellSet cells;
        for (ROWCOL r = 1; r <= nRows; r++)
            for (ROWCOL c = 1; c <= nCols; c++)
                if (this->IsCellInRanges(r, c, this->GetParam()->m_SelRects))
                    cells.insert({r, c});
        return cells;
    }

    // The cells inverted since the last call, each counted once per inversion.
    std::vector<std::pair<ROWCOL, ROWCOL>> TakeInverted()
    {
        std::vector<std::pair<ROWCOL, ROWCOL>> v;
        v.swap(inverted);
        return v;
    }

    bool recordInverted = true;
    std::vector<std::pair<ROWCOL, ROWCOL>> inverted;
};

// The cells whose state differs between two selections.
inline CellSet Changed(const CellSet& a, const CellSet& b)
{
    CellSet out;
    for (const auto& c : a)
        if (!b.count(c))
            out.insert(c);
    for (const auto& c : b)
        if (!a.count(c))
            out.insert(c);
    return out;
}
