// The block command: its members run under one long operation, with drawing held back while
// several run, and the current cell restored once at the end.
#include "CGXBlockCmd.h"

#include <algorithm>

#include "CGXCommandFactory.h"
#include "CGXGridParam.h"
#include "CGXLongOperation.h"
#include "CGXUndoBlockGuard.h"
#include "GXGridStrings.h"

namespace {

// Marks the grid as running a block for a scope; the outermost block carries out the current
// cell restore its members asked for.
class ExecutingBlock {
public:
    explicit ExecutingBlock(CGXGridCore* pGrid) : m_pGrid(pGrid)
    {
        if (m_pGrid->m_nExecutingBlock++ == 0)
            m_pGrid->m_bRestorePending = FALSE;
    }
    ~ExecutingBlock()
    {
        if (--m_pGrid->m_nExecutingBlock == 0 && m_pGrid->m_bRestorePending) {
            m_pGrid->m_bRestorePending = FALSE;
            try {
                m_pGrid->RestoreCurrentCell(m_pGrid->m_nRestoreRow, m_pGrid->m_nRestoreCol, m_pGrid->m_bRestoreSet);
            } catch (CException* e) {
                e->Delete();
            } catch (...) {
            }
        }
    }
    ExecutingBlock(const ExecutingBlock&) = delete;
    ExecutingBlock& operator=(const ExecutingBlock&) = delete;

private:
    CGXGridCore* m_pGrid;
};

CString StatusText(int nMode, const CString& strName)
{
    if (nMode != gxCmdUndo && nMode != gxCmdRedo)
        return strName;
    CString strText;
    GXLoadGridString(nMode == gxCmdRedo ? 20139 : 20140, strText);
    strText.Replace("%1", strName);
    return strText;
}

BOOL RunCommand(CGXGridCore* pGrid, CGXCommand* pCmd, int nMode)
{
    return pGrid->m_pCommandFactory ? pGrid->m_pCommandFactory->ExecuteCommand(pCmd, pGrid, nMode)
                                    : pCmd->Execute(pGrid, nMode);
}

} // namespace

IMPLEMENT_DYNAMIC(CGXBlockCmd, CGXCommand)

CGXBlockCmd::CGXBlockCmd(LPCTSTR pszName) : m_strName(pszName && *pszName ? pszName : "Block") {}

CGXBlockCmd::~CGXBlockCmd()
{
    while (!m_commands.IsEmpty())
        delete m_commands.RemoveHead();
}

BOOL CGXBlockCmd::Execute(CGXGridCore* pGrid, int nMode)
{
    CGXGridParam* pParam = pGrid ? pGrid->GetParam() : nullptr;
    if (!pParam)
        return FALSE;
    GXLongOperationRecord* pRecord = GXGetLongOperationRecord();
    CGXLongOperation theOp;
    const CString strStatus = StatusText(nMode, m_strName);
    theOp.SetStatusText(strStatus, TRUE);

    // The members' opposites go into a new block at the head of the other list.
    CGXBlockCmd* pOpposite = nullptr;
    CObList* pOppositeList = nullptr;
    if (nMode == gxCmdUndo || nMode == gxCmdRedo) {
        pOppositeList = GXGetCommandTarget(pGrid, nMode);
        pOpposite = new CGXBlockCmd(m_strName);
        pOppositeList->AddHead(pOpposite);
    }
    // Takes the new block out of its list again and, when members ran, rolls their changes back.
    auto discardOpposite = [&](BOOL bRollBack) {
        if (!pOpposite)
            return;
        POSITION pos = pOppositeList->Find(pOpposite);
        if (pos)
            pOppositeList->RemoveAt(pos);
        if (bRollBack && !pOpposite->m_commands.IsEmpty())
            RunCommand(pGrid, pOpposite, gxCmdRollback);
        delete pOpposite;
        pOpposite = nullptr;
    };

    BOOL bResult = TRUE;
    try {
        ExecutingBlock executing(pGrid);
        const INT_PTR nCount = m_commands.GetCount();
        // Several members draw once, at the end.
        CGXUpdateLock lock(pGrid, nCount > 1);
        if (nCount > 1) {
            const int nOwner = pRecord->m_nLevel - 1;
            if (pRecord->m_nPercentOwnerLevel < 0 || pRecord->m_nPercentOwnerLevel > nOwner)
                pRecord->m_nPercentOwnerLevel = nOwner;
        }
        unsigned long long nProgress = 0;
        for (POSITION pos = m_commands.GetHeadPosition(); pos && bResult;) {
            CGXCommand* pCmd = static_cast<CGXCommand*>(m_commands.GetNext(pos));
            bResult = RunCommand(pGrid, pCmd, nMode) && bResult;
            nProgress += 100;
            const DWORD dwWait = pRecord->m_bWaitCursorShown ? pRecord->m_dwInterval : pRecord->m_dwFirstWait;
            const DWORD dwBase = pRecord->m_bWaitCursorShown ? theOp.m_dwLastTicks : theOp.m_dwStartTicks;
            if (::GetTickCount() - dwBase > dwWait) {
                if (pRecord->m_nPercentOwnerLevel < 0 || pRecord->m_nLevel - 1 <= pRecord->m_nPercentOwnerLevel)
                    pRecord->m_nPercent = (int)std::min<unsigned long long>(nProgress / (unsigned long long)nCount, 100);
                theOp.UpdateStatus();
            }
        }
        if (!bResult)
            discardOpposite(TRUE);
    } catch (...) {
        discardOpposite(TRUE);
        throw;
    }
    return bResult;
}
