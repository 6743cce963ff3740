// A style taken from the grid's style pool for the length of one call and given back on every
// exit, exceptions included: a pooled style lost on the way out would never be freed.
#pragma once

#include "CGXGridCore.h"

class CGXStyle;

class PooledStyle {
public:
    explicit PooledStyle(CGXGridCore* pGrid) : m_pGrid(pGrid), m_pStyle(pGrid->CreateStyle()) {}
    ~PooledStyle() { m_pGrid->RecycleStyle(m_pStyle); }
    PooledStyle(const PooledStyle&) = delete;
    PooledStyle& operator=(const PooledStyle&) = delete;
    CGXStyle* operator->() const { return m_pStyle; }
    CGXStyle& operator*() const { return *m_pStyle; }
    CGXStyle* Get() const { return m_pStyle; }

private:
    CGXGridCore* m_pGrid;
    CGXStyle* m_pStyle;
};
