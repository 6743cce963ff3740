#include "CGXUndoEngineCellsInfo.h"

#include "CGXFormulaSheet.h"

IMPLEMENT_DYNAMIC(CGXUndoEngineCellsInfo, CObject)

CGXUndoEngineCellsInfo::CGXUndoEngineCellsInfo(unsigned nSheet, unsigned nEpoch)
    : m_pCells(nullptr), m_pDisplaced(nullptr), m_range(), m_bRecalc(FALSE), m_pNames(nullptr), m_nSheet(nSheet),
      m_nEpoch(nEpoch)
{
}

CGXUndoEngineCellsInfo::~CGXUndoEngineCellsInfo()
{
    // The cells live in the engine's pool blocks: when the sheet was cleared or deleted since,
    // they went with their blocks and only the pointers are left.
    const int h = CGXFormulaSheet::EngineOfRecord(m_nSheet, m_nEpoch);
    for (GX_CELL* list : {m_pCells, m_pDisplaced}) {
        while (h && list) {
            GX_CELL* next = list->next;
            GXFreeCell(h, list);
            list = next;
        }
    }
    // Restored cells may still point at a name record: a live sheet retires it.
    GX_SHEET* s = h ? GXGetSheet(h) : nullptr;
    while (m_pNames) {
        GX_RANGE_NAME* next = m_pNames->next;
        if (s) {
            m_pNames->next = s->retiredNames;
            s->retiredNames = m_pNames;
        } else {
            GXFree(m_pNames->name);
            GXFree(m_pNames);
        }
        m_pNames = next;
    }
}

size_t CGXUndoEngineCellsInfo::GetCellCount() const
{
    size_t n = 0;
    for (const GX_CELL* c = m_pCells; c; c = c->next)
        ++n;
    for (const GX_CELL* c = m_pDisplaced; c; c = c->next)
        ++n;
    return n;
}
