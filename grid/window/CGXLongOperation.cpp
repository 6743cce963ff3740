// The long-operation front: forwards to the installed feature or counts the nesting level; owns
// the process-wide record and the feature's slot.
#include "CGXLongOperation.h"

#include <algorithm>

#include "GXGridStrings.h"

namespace {

// Not owned: nothing here deletes it, and NULL means no feature is installed.
CGXAbstractLongOperationImp* g_pLongOperationImp = NULL;

void LoadTexts(GXLongOperationRecord& r)
{
    GXLoadGridString(20075, r.m_strProcessing);
    GXLoadGridString(20076, r.m_strDone);
    GXLoadGridString(20077, r.m_strCancelHint);
    GXLoadGridString(20081, r.m_strAbortQuestion);
}

} // namespace

CGXAbstractLongOperationImp* AFXAPI GXGetLongOperationImp() { return g_pLongOperationImp; }

void AFXAPI GXSetLongOperationImp(CGXAbstractLongOperationImp* pImp) { g_pLongOperationImp = pImp; }

GXLongOperationRecord* AFXAPI GXGetLongOperationRecord()
{
    // The texts are there from the first use; the engine start loads them again once the
    // program's resources can translate them.
    static GXLongOperationRecord* const pRecord = [] {
        static GXLongOperationRecord record;
        // The record is passed in because calling GXGetLongOperationRecord from here would
        // re-enter the static's initialization.
        LoadTexts(record);
        return &record;
    }();
    return pRecord;
}

void AFXAPI GXLoadLongOperationTexts() { LoadTexts(*GXGetLongOperationRecord()); }

CGXLongOperation::CGXLongOperation()
{
    // The constructor and destructor each look the feature up anew, so it must not be installed or
    // removed while a bracket is open, or the level's increment and decrement would not pair.
    if (CGXAbstractLongOperationImp* imp = GXGetLongOperationImp())
        imp->Start(this);
    else
        GXGetLongOperationRecord()->m_nLevel++;
}

CGXLongOperation::~CGXLongOperation()
{
    if (CGXAbstractLongOperationImp* imp = GXGetLongOperationImp())
        imp->Stop(this);
    else
        GXGetLongOperationRecord()->m_nLevel--;
}

void CGXLongOperation::FreeStatusText()
{
    if (CGXAbstractLongOperationImp* imp = GXGetLongOperationImp())
        imp->FreeStatusText(this);
}

void CGXLongOperation::SetStatusText(LPCTSTR pszText, BOOL bCopyBuffer)
{
    if (CGXAbstractLongOperationImp* imp = GXGetLongOperationImp())
        imp->SetStatusText(this, pszText, bCopyBuffer);
}

BOOL CGXLongOperation::UpdateStatus()
{
    CGXAbstractLongOperationImp* imp = GXGetLongOperationImp();
    return imp ? imp->UpdateStatus(this) : FALSE;
}

BOOL CGXLongOperation::DoMessages(BOOL& bCanceled)
{
    bCanceled = FALSE;
    CGXAbstractLongOperationImp* imp = GXGetLongOperationImp();
    return imp ? imp->DoMessages(this, bCanceled) : FALSE;
}

void CGXLongOperation::ProcessMessages()
{
    if (CGXAbstractLongOperationImp* imp = GXGetLongOperationImp())
        imp->ProcessMessages(this);
}

BOOL CGXLongOperation::StepProgress(unsigned long long nDone, unsigned long long nCount)
{
    GXLongOperationRecord* pRecord = GXGetLongOperationRecord();
    // Unsigned subtraction stays right when the tick count wraps: a start of 0xFFFFFF00 and a
    // present 0x100 give 512 ms, still within the default wait of 750.
    if (::GetTickCount() - m_dwStartTicks <= pRecord->m_dwFirstWait)
        return FALSE;
    // With no owner any level may set the percentage; with owner level 2, levels up to 3 may, and
    // level 4 leaves it alone. A zero nCount is skipped to avoid dividing by it. 50 of 200 gives
    // 25, and 250 of 200 is capped from 125 to 100.
    if (nCount > 0 && (pRecord->m_nPercentOwnerLevel < 0 || pRecord->m_nLevel <= pRecord->m_nPercentOwnerLevel + 1))
        pRecord->m_nPercent = (int)std::min<unsigned long long>(nDone * 100 / nCount, 100);
    BOOL bCanceled = FALSE;
    // The return value is dropped, since it tells only whether messages were processed; the cancel
    // answer comes back in bCanceled.
    DoMessages(bCanceled);
    return bCanceled;
}
