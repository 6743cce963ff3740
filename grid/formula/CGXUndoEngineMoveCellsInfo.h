// The undo record of a cell move on a formula sheet. The grid hands a move's record around as a
// CGXDataUndoMoveCellsInfo (the move command owns it and gives it back to the move that undoes
// it); on a formula sheet the cells the move overwrote, and the formulas that referred to them,
// are engine cells, so this record carries the sheet's own record inside.
#pragma once

#include "CGXDataUndoMoveCellsInfo.h"
#include "CGXUndoEngineCellsInfo.h"

class CGXUndoEngineMoveCellsInfo : public CGXDataUndoMoveCellsInfo {
    DECLARE_DYNAMIC(CGXUndoEngineMoveCellsInfo)
public:
    CGXUndoEngineMoveCellsInfo() : m_pEngineInfo(nullptr) {}
    ~CGXUndoEngineMoveCellsInfo() override { delete m_pEngineInfo; }
    CGXUndoEngineMoveCellsInfo(const CGXUndoEngineMoveCellsInfo&) = delete;
    CGXUndoEngineMoveCellsInfo& operator=(const CGXUndoEngineMoveCellsInfo&) = delete;

    // Takes over the sheet's record; one held before is deleted.
    void AttachEngineInfo(CGXUndoEngineCellsInfo* pInfo);
    // Hands the sheet's record over to the caller (null when it holds none).
    CGXUndoEngineCellsInfo* DetachEngineInfo();

private:
    CGXUndoEngineCellsInfo* m_pEngineInfo;
};
