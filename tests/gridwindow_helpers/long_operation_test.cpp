// Long-operation brackets: nesting without the feature, and every call forwarded with its bracket
// when a feature is installed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CGXLongOperation.h"

namespace {

// A CGXLongOperation marks a long operation for as long as it is in scope, and such brackets can
// nest. With nothing installed, it only raises and lowers the level in one shared record, and its
// other calls do nothing visible. With an implementation installed, construction, destruction and
// the calls in between are forwarded with the bracket's address, and the level is left to the
// implementation. Record and installed pointer outlive a test, so each test puts back what it
// changed.
TEST(LongOperation, RecordStartsWithItsDefaults)
{
    GXLongOperationRecord* r = GXGetLongOperationRecord();
    EXPECT_EQ(r->m_dwFirstWait, 750u);
    EXPECT_EQ(r->m_dwInterval, 1500u);
    EXPECT_TRUE(r->m_bAskBeforeAbort);
    EXPECT_STREQ((LPCTSTR)r->m_strProcessing, "Processing...");
    EXPECT_STREQ((LPCTSTR)r->m_strDone, "Done.");
    EXPECT_STREQ((LPCTSTR)r->m_strCancelHint, "Press ESC to cancel");
    EXPECT_STREQ((LPCTSTR)r->m_strAbortQuestion, "Do you want to abort the operation?");
    EXPECT_EQ(r->m_nPercent, -1);
    EXPECT_EQ(r->m_nLevel, 0);
    EXPECT_EQ(r->m_nPercentOwnerLevel, -1);
    // The flags are joined in one expression, so a failure here does not tell which of them was
    // set.
    EXPECT_FALSE(r->m_bWaitCursorShown || r->m_bCancelKey || r->m_bAbortDecided || r->m_bRollbackRequested);
    EXPECT_TRUE(r->m_bAbortAllowed && r->m_bRollbackPossible);
    for (int i = 0; i < GXLongOperationRecord::nMaxLevels; i++) {
        EXPECT_EQ(r->m_apszLevelText[i], nullptr);
        EXPECT_EQ(r->m_abLevelTextCopied[i], 0);
    }
    EXPECT_EQ(r->m_szStatusLine[0], '\0');
    EXPECT_EQ(r->m_nSpinner, 0);
    EXPECT_EQ(r->m_hFrameWnd, (HWND)NULL);
    // The engine start loads the texts again.
    r->m_strDone = "changed";
    GXLoadLongOperationTexts();
    EXPECT_STREQ((LPCTSTR)r->m_strDone, "Done.");
}

TEST(LongOperation, WithoutTheFeatureOnlyTheLevelCounts)
{
    ASSERT_EQ(GXGetLongOperationImp(), nullptr);
    const GXLongOperationRecord* r = GXGetLongOperationRecord();
    {
        // The inner scopes matter: the constructor raises the level, and only the destructor at
        // the closing brace lowers it.
        CGXLongOperation outer;
        EXPECT_EQ(r->m_nLevel, 1);
        {
            CGXLongOperation inner;
            EXPECT_EQ(r->m_nLevel, 2);
            inner.SetStatusText("Storing", TRUE);
            inner.FreeStatusText();
            inner.ProcessMessages();
            EXPECT_FALSE(inner.UpdateStatus());
            // Starts as TRUE so that a call leaving the flag untouched would be caught.
            BOOL bCanceled = TRUE;
            EXPECT_FALSE(inner.DoMessages(bCanceled));
            EXPECT_FALSE(bCanceled) << "no cancel without the feature";
        }
        EXPECT_EQ(r->m_nLevel, 1);
    }
    EXPECT_EQ(r->m_nLevel, 0);
}

// Records each call with the bracket it came from.
class RecordingImp : public CGXAbstractLongOperationImp {
public:
    void Start(CGXLongOperation* p) override { Note("Start", p); }
    void Stop(CGXLongOperation* p) override { Note("Stop", p); }
    void FreeStatusText(CGXLongOperation* p) override { Note("FreeStatusText", p); }
    void SetStatusText(CGXLongOperation* p, LPCTSTR pszText, BOOL bCopy) override
    {
        Note(std::string("SetStatusText ") + pszText + (bCopy ? " copy" : " borrow"), p);
    }
    BOOL DoMessages(CGXLongOperation* p, BOOL& bCanceled) override
    {
        // Notes the flag as it arrives, before overwriting it, which reveals whether the bracket
        // cleared it first.
        Note(bCanceled ? "DoMessages flag set" : "DoMessages flag clear", p);
        bCanceled = cancel;
        return TRUE;
    }
    BOOL UpdateStatus(CGXLongOperation* p) override
    {
        Note("UpdateStatus", p);
        return updateResult;
    }
    void ProcessMessages(CGXLongOperation* p) override { Note("ProcessMessages", p); }

    void Note(const std::string& what, CGXLongOperation* p)
    {
        // Both lists grow together, so equal indexes belong to the same call.
        calls.push_back(what);
        ops.push_back(p);
    }
    std::vector<std::string> calls;
    std::vector<CGXLongOperation*> ops;
    BOOL cancel = FALSE;
    BOOL updateResult = FALSE;
};

TEST(LongOperation, CallsGoToTheInstalledFeature)
{
    RecordingImp imp;
    GXSetLongOperationImp(&imp);
    // Read before the bracket opens, so the test does not depend on the level being 0.
    const LONG nLevel = GXGetLongOperationRecord()->m_nLevel;
    CGXLongOperation* pOp = nullptr;
    {
        CGXLongOperation op;
        // Kept for comparing addresses only; op no longer exists when the list is checked.
        pOp = &op;
        op.SetStatusText("Pasting", FALSE);
        imp.updateResult = TRUE;
        EXPECT_TRUE(op.UpdateStatus());
        // Goes in as TRUE but must be recorded as "flag clear"; the TRUE checked afterwards
        // therefore comes from imp.cancel.
        BOOL bCanceled = TRUE;
        imp.cancel = TRUE;
        EXPECT_TRUE(op.DoMessages(bCanceled));
        EXPECT_TRUE(bCanceled) << "the feature's answer";
        op.ProcessMessages();
        op.FreeStatusText();
        EXPECT_EQ(GXGetLongOperationRecord()->m_nLevel, nLevel) << "the feature keeps the level";
    }
    // Comes after op's scope so that Stop is still recorded, and before imp, a local, is
    // destroyed.
    GXSetLongOperationImp(NULL);
    const std::vector<std::string> expected = {"Start", "SetStatusText Pasting borrow", "UpdateStatus",
                                               "DoMessages flag clear", "ProcessMessages", "FreeStatusText", "Stop"};
    EXPECT_EQ(imp.calls, expected);
    for (CGXLongOperation* p : imp.ops)
        EXPECT_EQ(p, pOp);
}

} // namespace
