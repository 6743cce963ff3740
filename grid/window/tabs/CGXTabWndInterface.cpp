/*
 * Finds the tab window a sheet sits in and reads or writes labels directly in its beam's tab
 * records. A sheet without a tab window is passed over silently.
 */
#include "CGXTabWndInterface.h"

#ifdef _WIN32
#include "CGXTabWnd.h"

void CGXTabWndInterface::GetSetTabName(CWnd* pSheet, CString& sName, BOOL bSet)
{
    CGXTabWnd* pTabWnd = CGXTabWnd::FromSheet(pSheet);
    if (pTabWnd == nullptr || pTabWnd->m_pBeam == nullptr)
        return;
    CGXTabBeam& beam = pTabWnd->GetBeam();
    const int nTab = beam.FindTab(pSheet);
    if (nTab < 0)
        return;
    if (!bSet) {
        sName = beam.GetTab(nTab).sLabel;
        return;
    }
    beam.GetTab(nTab).sLabel = sName;
    // The width depends on the label, so this follows the assignment and precedes the notice to
    // the sheet.
    beam.AdjustTabSize(nTab);
    pSheet->SendMessage(WM_GX_LABELCHANGED, (WPARAM)nTab, 0);
}

CString& CGXTabWndInterface::GetTabName(CString& sResult, CWnd* pSheet, int nTab)
{
    // Emptied first, so a failed lookup can't hand back the caller's old text.
    sResult.Empty();
    CGXTabWnd* pTabWnd = CGXTabWnd::FromSheet(pSheet);
    if (pTabWnd != nullptr && pTabWnd->m_pBeam != nullptr && nTab >= 0 && nTab < pTabWnd->GetBeam().GetCount())
        sResult = pTabWnd->GetBeam().GetTab(nTab).sLabel;
    return sResult;
}

CGXTabWndInterface* AFXAPI GXGetTabWndInterface()
{
    static CGXTabWndInterface service;
    return &service;
}
#endif
