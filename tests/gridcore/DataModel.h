// A plain model of what a cell store holds, and a comparison of a store with it.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "CGXData.h"

namespace gridtest {

// What the store should hold: values by (row, col); row 0 keys are column styles, col 0 keys
// row styles (kept apart from cells).
struct Model {
    DWORD rows = 0, cols = 0;
    std::map<DWORD, std::string> rowStyles, colStyles;
    std::map<std::pair<DWORD, DWORD>, std::string> cells;

    static DWORD Moved(DWORD k, DWORD from, DWORD to, DWORD dest)
    {
        const DWORD n = to - from + 1;
        if (k >= from && k <= to)
            return dest + (k - from);
        if (dest < from && k >= dest && k < from)
            return k + n;
        if (dest > from && k > to && k <= dest + n - 1)
            return k - n;
        return k;
    }
    template <class F>
    void MapRows(F f)
    {
        std::map<DWORD, std::string> r;
        for (auto& e : rowStyles)
            if (DWORD k = f(e.first))
                r[k] = e.second;
        rowStyles = r;
        std::map<std::pair<DWORD, DWORD>, std::string> c;
        for (auto& e : cells) {
            if (e.first.first == 0) {
                c[e.first] = e.second;
                continue;
            }
            if (DWORD k = f(e.first.first))
                c[{k, e.first.second}] = e.second;
        }
        cells = c;
    }
    template <class F>
    void MapCols(F f)
    {
        std::map<DWORD, std::string> r;
        for (auto& e : colStyles)
            if (DWORD k = f(e.first))
                r[k] = e.second;
        colStyles = r;
        std::map<std::pair<DWORD, DWORD>, std::string> c;
        for (auto& e : cells) {
            if (e.first.second == 0) {
                c[e.first] = e.second;
                continue;
            }
            if (DWORD k = f(e.first.second))
                c[{e.first.first, k}] = e.second;
        }
        cells = c;
    }
    // What a store answers to an insertion: it refuses one that would carry the count past the
    // last row number, or a held style past the last index its arrays hold (0x0FFFFFFF).
    bool InsertFits(bool bRows, DWORD at, DWORD n) const
    {
        if (n > 0xFFFFFFFF - (bRows ? rows : cols))
            return false;
        at = std::max<DWORD>(at, 1);
        unsigned long long last = 0; // the last held line at or after at, 0 when none
        for (const auto& e : bRows ? rowStyles : colStyles)
            if (e.first >= at)
                last = std::max<unsigned long long>(last, e.first);
        for (const auto& e : cells) {
            const DWORD k = bRows ? e.first.first : e.first.second;
            if (k >= at)
                last = std::max<unsigned long long>(last, k);
        }
        return last == 0 || last + n <= 0x0FFFFFFF;
    }
    void InsertRows(DWORD at, DWORD n)
    {
        at = std::max<DWORD>(at, 1);
        MapRows([&](DWORD k) { return k >= at ? k + n : k; });
        rows += n;
    }
    void InsertCols(DWORD at, DWORD n)
    {
        at = std::max<DWORD>(at, 1);
        MapCols([&](DWORD k) { return k >= at ? k + n : k; });
        cols += n;
    }
    // 0 drops the key.
    void RemoveRows(DWORD from, DWORD to)
    {
        if (from < 1)
            from = 1;
        if (from > rows || to < from)
            return;
        const DWORD last = std::min(to, rows), n = last - from + 1;
        MapRows([&](DWORD k) -> DWORD { return k < from ? k : k <= last ? 0 : k - n; });
        rows -= n;
    }
    void RemoveCols(DWORD from, DWORD to)
    {
        if (from < 1)
            from = 1;
        if (from > cols || to < from)
            return;
        const DWORD last = std::min(to, cols), n = last - from + 1;
        MapCols([&](DWORD k) -> DWORD { return k < from ? k : k <= last ? 0 : k - n; });
        cols -= n;
    }
    void MoveRows(DWORD from, DWORD to, DWORD dest)
    {
        if (from == 0 || dest == 0 || to < from)
            return;
        MapRows([&](DWORD k) { return Moved(k, from, to, dest); }); }
    void MoveCols(DWORD from, DWORD to, DWORD dest)
    {
        if (from == 0 || dest == 0 || to < from)
            return;
        MapCols([&](DWORD k) { return Moved(k, from, to, dest); }); }
};

inline std::string Read(CGXData& d, DWORD r, DWORD c, int kind)
{
    CGXStyle s;
    if (!d.GetStyleRowCol(r, c, s, gxCopy, kind))
        return "";
    return (LPCTSTR)s.GetValue();
}

// Every entry the store holds in its arrays, as the model writes it (a held style without a value
// reads ""); "" when they are the model's entries, else the first difference.
inline std::string HeldDiff(CGXData& d, const Model& m)
{
    auto value = [](const CGXStyle* p) { return std::string(p->GetIncludeValue() ? (LPCTSTR)p->GetValue() : ""); };
    std::map<std::pair<DWORD, DWORD>, std::string> cells;
    for (int r = 0; r < d.m_apapCellStyle.GetSize(); r++)
        if (const CGXStylePtrArray* pRow = d.m_apapCellStyle.GetRowAt(r))
            for (int c = 0; c < pRow->GetSize(); c++)
                if (const CGXStyle* p = pRow->GetStyleAt(c))
                    cells[{(DWORD)r, (DWORD)c}] = value(p);
    std::map<DWORD, std::string> rowStyles, colStyles;
    for (int r = 0; r < d.m_apaRowStyles.GetSize(); r++)
        if (const CGXStyle* p = d.m_apaRowStyles.GetStyleAt(r))
            rowStyles[(DWORD)r] = value(p);
    for (int c = 0; c < d.m_apaColStyles.GetSize(); c++)
        if (const CGXStyle* p = d.m_apaColStyles.GetStyleAt(c))
            colStyles[(DWORD)c] = value(p);
    if (cells != m.cells)
        return "held cells differ (" + std::to_string(cells.size()) + " held, " + std::to_string(m.cells.size()) +
            " wanted)";
    if (rowStyles != m.rowStyles)
        return "held row styles differ";
    if (colStyles != m.colStyles)
        return "held column styles differ";
    return "";
}

// "" when the counts match the model, every entry the store holds is the model's and, for counts
// small enough to walk, every addressable entry within the counts (and a margin past them) reads
// as the model says; else the first difference.
inline std::string Diff(CGXData& d, const Model& m)
{
    if (d.GetRowCount() != m.rows || d.GetColCount() != m.cols)
        return "counts " + std::to_string(d.GetRowCount()) + "x" + std::to_string(d.GetColCount()) + " want " +
            std::to_string(m.rows) + "x" + std::to_string(m.cols);
    const std::string held = HeldDiff(d, m);
    if (!held.empty())
        return held;
    auto at = [](const char* what, DWORD a, DWORD b, const std::string& got, const std::string& want) {
        return std::string(what) + " " + std::to_string(a) + "," + std::to_string(b) + ": '" + got + "' want '" + want + "'";
    };
    // Huge counts: the held entries are compared above; read the model's entries back (an entry
    // moved past the counts reads as nothing).
    const DWORD kWalk = 1024;
    if (m.rows > kWalk || m.cols > kWalk) {
        auto want = [&](DWORD r, DWORD c, const std::string& v) { return r <= m.rows && c <= m.cols ? v : ""; };
        for (const auto& e : m.cells) {
            const DWORD r = e.first.first, c = e.first.second;
            if (Read(d, r, c, 0) != want(r, c, e.second))
                return at("cell", r, c, Read(d, r, c, 0), want(r, c, e.second));
        }
        for (const auto& e : m.rowStyles)
            if (Read(d, e.first, 0, GX_ROWCOL_STYLE) != want(e.first, 0, e.second))
                return at("row", e.first, 0, Read(d, e.first, 0, GX_ROWCOL_STYLE), want(e.first, 0, e.second));
        for (const auto& e : m.colStyles)
            if (Read(d, 0, e.first, GX_ROWCOL_STYLE) != want(0, e.first, e.second))
                return at("col", 0, e.first, Read(d, 0, e.first, GX_ROWCOL_STYLE), want(0, e.first, e.second));
        return "";
    }
    for (DWORD r = 0; r <= m.rows + 2; r++) {
        for (DWORD c = 0; c <= m.cols + 2; c++) {
            std::string want;
            if (r <= m.rows && c <= m.cols) {
                auto it = m.cells.find({r, c});
                if (it != m.cells.end())
                    want = it->second;
            }
            const std::string got = Read(d, r, c, 0);
            if (got != want)
                return at("cell", r, c, got, want);
        }
    }
    for (DWORD r = 1; r <= m.rows + 2; r++) {
        auto it = m.rowStyles.find(r);
        const std::string want = r <= m.rows && it != m.rowStyles.end() ? it->second : "";
        const std::string got = Read(d, r, 0, GX_ROWCOL_STYLE);
        if (got != want)
            return at("row", r, 0, got, want);
    }
    for (DWORD c = 1; c <= m.cols + 2; c++) {
        auto it = m.colStyles.find(c);
        const std::string want = c <= m.cols && it != m.colStyles.end() ? it->second : "";
        const std::string got = Read(d, 0, c, GX_ROWCOL_STYLE);
        if (got != want)
            return at("col", 0, c, got, want);
    }
    return "";
}

} // namespace gridtest
