/*
 * Routes commands, command updates and notifications to handler methods through chained message
 * maps. OnCmdMsg turns the incoming code into a message and code pair, searches the object's own
 * map and then its base maps, and passes each match to AfxDispatchCmdMsg, which casts the stored
 * member pointer to the form named by the entry's signature. CCmdUI::DoUpdate sends itself through
 * the same route and may then probe for a command handler to decide whether to disable the item.
 * The wait cursor calls go to one process-wide hook held in an atomic pointer.
 */
#include "qelafx/cmdtarget.h"

#include <atomic>

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace {
std::atomic<AFX_WAITCURSOR_PROC> g_waitCursorProc{nullptr};
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The root map has only the terminating entry and a null base link, so a walk up the chain
    // finds nothing here and ends.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, (AFX_PMSG)0}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

CCmdTarget::CCmdTarget() = default;
CCmdTarget::~CCmdTarget() = default;

const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg, UINT nCode,
                                            UINT nID)
{
    // The first match wins and both ends of the ID range count: an entry for 100 to 105 accepts
    // 100 and 105 but not 106. The scan has no length, so each table must end with AfxSig_end.
    for (; lpEntry->nSig != AfxSig_end; ++lpEntry) {
        if (lpEntry->nMessage == nMsg && lpEntry->nCode == nCode && nID >= lpEntry->nID &&
            nID <= lpEntry->nLastID)
            return lpEntry;
    }
    return nullptr;
}

BOOL AfxDispatchCmdMsg(CCmdTarget* pTarget, UINT nID, int nCode, AFX_PMSG pfn, void* pExtra,
                       UINT_PTR nSig, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // With pHandlerInfo set this is only a query: the handler is recorded but not called, and the
    // signature is not checked.
    if (pHandlerInfo != nullptr) {
        pHandlerInfo->pTarget = pTarget;
        pHandlerInfo->pmf = pfn;
        return TRUE;
    }
    switch (nSig) {
    case AfxSig_vv:
        (pTarget->*pfn)();
        return TRUE;
    case AfxSig_bw:
        return (pTarget->*AfxPmfCast<BOOL (CCmdTarget::*)(UINT)>(pfn))(nID);
    case AfxSig_vw:
        (pTarget->*AfxPmfCast<void (CCmdTarget::*)(UINT)>(pfn))(nID);
        return TRUE;
    case AfxSig_cmdui: {
        // Command-update handlers may pass the update on by asking to continue routing.
        CCmdUI* pCmdUI = static_cast<CCmdUI*>(pExtra);
        // The flag starts cleared so that only this handler can set it. It is read into the result
        // and cleared again, so a later handler starts afresh.
        pCmdUI->m_bContinueRouting = FALSE;
        (pTarget->*AfxPmfCast<void (CCmdTarget::*)(CCmdUI*)>(pfn))(pCmdUI);
        BOOL bResult = !pCmdUI->m_bContinueRouting;
        pCmdUI->m_bContinueRouting = FALSE;
        return bResult;
    }
    case AfxSig_vNMHDRpl: {
        // The handler gets the caller's own LRESULT pointer, so what it stores there reaches the
        // caller directly.
        auto* p = static_cast<void**>(pExtra); // {NMHDR*, LRESULT*}
        (pTarget->*AfxPmfCast<void (CCmdTarget::*)(tagNMHDR*, LRESULT*)>(pfn))(
            static_cast<tagNMHDR*>(p[0]), static_cast<LRESULT*>(p[1]));
        return TRUE;
    }
    case AfxSig_bNMHDRpl: {
        auto* p = static_cast<void**>(pExtra);
        return (pTarget->*AfxPmfCast<BOOL (CCmdTarget::*)(tagNMHDR*, LRESULT*)>(pfn))(
            static_cast<tagNMHDR*>(p[0]), static_cast<LRESULT*>(p[1]));
    }
    case AfxSig_vwNMHDRpl: {
        auto* p = static_cast<void**>(pExtra);
        (pTarget->*AfxPmfCast<void (CCmdTarget::*)(UINT, tagNMHDR*, LRESULT*)>(pfn))(
            nID, static_cast<tagNMHDR*>(p[0]), static_cast<LRESULT*>(p[1]));
        return TRUE;
    }
    case AfxSig_bwNMHDRpl: {
        auto* p = static_cast<void**>(pExtra);
        return (pTarget->*AfxPmfCast<BOOL (CCmdTarget::*)(UINT, tagNMHDR*, LRESULT*)>(pfn))(
            nID, static_cast<tagNMHDR*>(p[0]), static_cast<LRESULT*>(p[1]));
    }
    default:
        // An unknown signature counts as not handled, so OnCmdMsg goes on searching.
        return FALSE;
    }
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Commands and updates travel as WM_COMMAND entries; notifications from WM_NOTIFY carry their
    // code with the high word marking WM_NOTIFY (see CWnd::OnNotify).
    UINT nMsg = WM_COMMAND;
    // Any other code is split: 0x004E0005 gives message 0x4E and code 5, while 0x0300 has a zero
    // high word and stays a WM_COMMAND entry with code 0x0300.
    if (nCode != (int)CN_COMMAND && nCode != (int)CN_UPDATE_COMMAND_UI) {
        nMsg = (UINT)HIWORD(nCode);
        nCode = LOWORD(nCode);
        if (nMsg == 0)
            nMsg = WM_COMMAND;
    }
    // The walk goes from the most derived map to the base, so a derived class's entry is tried
    // before an inherited one.
    for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap != nullptr;
         pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        const AFX_MSGMAP_ENTRY* lpEntry = pMap->lpEntries;
        while ((lpEntry = AfxFindMessageEntry(lpEntry, nMsg, (UINT)nCode, nID)) != nullptr) {
            if (AfxDispatchCmdMsg(this, nID, nCode, lpEntry->pfn, pExtra, lpEntry->nSig, pHandlerInfo))
                return TRUE;
            // An update handler that asked to continue routing: keep searching this map first.
            ++lpEntry;
        }
    }
    return FALSE;
}

void AfxSetWaitCursorProc(AFX_WAITCURSOR_PROC pfn)
{
    g_waitCursorProc.store(pfn);
}

void CCmdTarget::BeginWaitCursor()
{
    // The pointer is loaded once, so the test and the call use the same hook even if another
    // thread replaces it in between. The hook gets 1 to begin, -1 to end and 0 to restore.
    if (AFX_WAITCURSOR_PROC p = g_waitCursorProc.load())
        p(1);
}

void CCmdTarget::EndWaitCursor()
{
    if (AFX_WAITCURSOR_PROC p = g_waitCursorProc.load())
        p(-1);
}

void CCmdTarget::RestoreWaitCursor()
{
    if (AFX_WAITCURSOR_PROC p = g_waitCursorProc.load())
        p(0);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF)
        return TRUE; // separators and invalid ids are never updated
    // Cleared before routing, so that afterwards it tells whether a handler called Enable itself;
    // such a choice is not overridden below, even if the handler asked to continue routing.
    m_bEnableChanged = FALSE;
    BOOL bResult = pTarget->OnCmdMsg(m_nID, (int)CN_UPDATE_COMMAND_UI, this, nullptr);
    if (!bResult && bDisableIfNoHndler && !m_bEnableChanged) {
        // A command nobody handles is disabled, unless some target handles the command itself.
        AFX_CMDHANDLERINFO info = {nullptr, nullptr};
        // Passing info makes this a lookup, so the command does not run while its menu item or
        // button is being updated.
        if (!pTarget->OnCmdMsg(m_nID, (int)CN_COMMAND, this, &info))
            Enable(FALSE);
    }
    return bResult;
}

#ifndef _WIN32
// Without a window layer there is nothing to show: the update only records that it happened.
void CCmdUI::Enable(BOOL)
{
    m_bEnableChanged = TRUE;
}
void CCmdUI::SetCheck(int) {}
void CCmdUI::SetRadio(BOOL) {}
void CCmdUI::SetText(LPCTSTR) {}
#endif
