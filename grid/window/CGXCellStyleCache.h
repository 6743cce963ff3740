// The composed styles of cells looked up outside a drawing pass: each cell has a style object of
// its own, so two look-ups never share one answer. A cell asked again is composed afresh into its
// object, so the answer never misses a change made since. The objects live until the grid frees
// its object cache. While an operation or a drawing pass runs, whose code may still hold any answer
// it was given, the cache only grows, and a request to empty it waits until the operation is over;
// between operations it keeps at most kMaxCells cells, the object of the cell asked longest ago
// serving the new one.
#pragma once

#include <deque>
#include <map>
#include <utility>

#include <afx.h>

class CGXStyle;
typedef DWORD ROWCOL;

class CGXCellStyleCache {
public:
    static constexpr size_t kMaxCells = 1024;

    CGXCellStyleCache() = default;
    ~CGXCellStyleCache();
    CGXCellStyleCache(const CGXCellStyleCache&) = delete;
    CGXCellStyleCache& operator=(const CGXCellStyleCache&) = delete;

    // The object of (nRow, nCol), emptied; pCreate makes a new one when the cell has none yet.
    // bHeld: an operation or a pass runs (no object changes cells, none is recycled).
    template <class CREATE, class RECYCLE>
    CGXStyle* Take(ROWCOL nRow, ROWCOL nCol, BOOL bHeld, CREATE pCreate, RECYCLE pRecycle)
    {
        if (!bHeld && m_bEmptyPending)
            Empty(FALSE, pRecycle);
        const Key key(nRow, nCol);
        auto found = m_styles.find(key);
        if (found != m_styles.end())
            return Emptied(found->second);
        CGXStyle* pStyle = nullptr;
        if (!bHeld && m_order.size() >= kMaxCells) {
            const Key oldest = m_order.front();
            m_order.pop_front();
            pStyle = Emptied(m_styles[oldest]);
            m_styles.erase(oldest);
        } else {
            pStyle = pCreate();
        }
        m_styles[key] = pStyle;
        m_order.push_back(key);
        return pStyle;
    }
    // Hands every object to pRecycle and forgets the cells; while held, once the hold is over.
    template <class RECYCLE>
    void Empty(BOOL bHeld, RECYCLE pRecycle)
    {
        m_bEmptyPending = bHeld;
        if (bHeld)
            return;
        for (auto& cell : m_styles)
            pRecycle(cell.second);
        m_styles.clear();
        m_order.clear();
    }
    size_t GetCount() const { return m_styles.size(); }

private:
    using Key = std::pair<ROWCOL, ROWCOL>;
    static CGXStyle* Emptied(CGXStyle* pStyle);

    std::map<Key, CGXStyle*> m_styles;
    std::deque<Key> m_order; // the cells by first look-up
    BOOL m_bEmptyPending = FALSE;
};
