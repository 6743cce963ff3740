/*
 * Keeps the answer of LockExcelFrame at construction and passes it back at destruction.
 */
#include "CGXExcelFrameLock.h"

#include "CGXGridCore.h"

CGXExcelFrameLock::CGXExcelFrameLock(CGXGridCore* pGrid) : m_bPrevious(FALSE), m_pGrid(pGrid)
{
    if (m_pGrid)
        m_bPrevious = m_pGrid->LockExcelFrame(TRUE, TRUE);
}

CGXExcelFrameLock::~CGXExcelFrameLock()
{
    // A non-null grid must outlive this object.
    if (m_pGrid)
        m_pGrid->LockExcelFrame(m_bPrevious, TRUE);
}
