/*
 * Lets a cell-move undo record own one engine cells record; detaching passes ownership to the
 * caller.
 */
#include "CGXUndoEngineMoveCellsInfo.h"

IMPLEMENT_DYNAMIC(CGXUndoEngineMoveCellsInfo, CGXDataUndoMoveCellsInfo)

void CGXUndoEngineMoveCellsInfo::AttachEngineInfo(CGXUndoEngineCellsInfo* pInfo)
{
    // Attaching the record already held must not delete it.
    if (pInfo != m_pEngineInfo)
        delete m_pEngineInfo;
    m_pEngineInfo = pInfo;
}

CGXUndoEngineCellsInfo* CGXUndoEngineMoveCellsInfo::DetachEngineInfo()
{
    CGXUndoEngineCellsInfo* p = m_pEngineInfo;
    m_pEngineInfo = nullptr;
    return p;
}
