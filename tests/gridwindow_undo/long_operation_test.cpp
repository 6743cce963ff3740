// The long-operation feature without a window: the status line's form (percent, hint, spinner,
// bounded to the record's 128 characters), nesting past the record's 64 levels, a percent owner
// silencing inner levels, and the cancel key with each answer of the abort question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CGXLongOperation.h"
#include "CGXLongOperationImp.h"

namespace long_operation_test {

namespace {

std::string Format(LPCTSTR pszText, int nPercent, LPCTSTR pszHint, LPCTSTR pszSpinner, size_t nSize = 128)
{
    std::vector<char> line(nSize, 'X');
    GXFormatLongOperationStatus(line.data(), nSize, pszText, nPercent, pszHint, pszSpinner);
    return line.data();
}

TEST(LongOperationStatus, LineForms)
{
    EXPECT_EQ(Format("Storing cells", 7, nullptr, nullptr), "Storing cells   7%. ");
    EXPECT_EQ(Format("Storing cells", 100, nullptr, nullptr), "Storing cells 100%. ");
    EXPECT_EQ(Format("Pasting", -1, nullptr, "  |"), "Pasting  |");
    EXPECT_EQ(Format("Pasting", 42, "Press ESC to cancel", nullptr), "Pasting  42%.    Press ESC to cancel");
    EXPECT_EQ(Format("Pasting", -1, "Press ESC to cancel", "  -"), "Pasting   Press ESC to cancel  -");
    EXPECT_EQ(Format(nullptr, -1, nullptr, "  /"), "  /");
    // A text longer than the line is cut so that the progress still shows.
    const std::string longText(300, 'a');
    const std::string line = Format(longText.c_str(), 55, "Press ESC to cancel", nullptr);
    EXPECT_EQ(line.size(), 127u);
    EXPECT_EQ(line.substr(line.size() - 29), "  55%.    Press ESC to cancel");
    EXPECT_EQ(Format("abcdef", -1, nullptr, "  -", 6), "ab  -");
}

// The feature with its status line and question answered here. A frame handle that is not null
// lets it show status without a window system.
class TestImp : public CGXLongOperationImp {
public:
    std::vector<std::string> lines;
    std::vector<UINT> asked;
    int answer = 0;

protected:
    void ShowStatusLine(HWND, LPCTSTR psz) override { lines.push_back(psz); }
    int AskAbort(LPCTSTR, UINT nType) override
    {
        asked.push_back(nType);
        return answer;
    }
};

class LongOperationFeature : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = *Rec();
        GXSetLongOperationImp(&m_imp);
        Rec()->m_dwFirstWait = 0;
        Rec()->m_dwInterval = 0;
    }
    void TearDown() override
    {
        GXSetLongOperationImp(nullptr);
        GXLongOperationRecord* r = Rec();
        r->m_dwFirstWait = m_saved.m_dwFirstWait;
        r->m_dwInterval = m_saved.m_dwInterval;
        r->m_bAskBeforeAbort = m_saved.m_bAskBeforeAbort;
        r->m_hFrameWnd = nullptr;
        r->m_nSpinner = 0;
    }
    static GXLongOperationRecord* Rec() { return GXGetLongOperationRecord(); }
    static void FakeFrame() { Rec()->m_hFrameWnd = reinterpret_cast<HWND>(0x1234); }

    TestImp m_imp;
    GXLongOperationRecord m_saved;
};

#ifndef _WIN32
TEST_F(LongOperationFeature, StatusShowsTheTextWithASpinnerThatTurns)
{
    {
        CGXLongOperation op;
        FakeFrame();
        op.SetStatusText("Sorting", TRUE);
        for (int i = 0; i < 5; i++)
            EXPECT_TRUE(op.UpdateStatus());
        Rec()->m_nPercent = 7;
        EXPECT_TRUE(op.UpdateStatus());
        BOOL bCanceled = TRUE;
        EXPECT_TRUE(op.DoMessages(bCanceled));
        EXPECT_FALSE(bCanceled);
    }
    EXPECT_EQ(m_imp.lines, (std::vector<std::string>{"Sorting  -", "Sorting  \\", "Sorting  |", "Sorting  /",
                                                      "Sorting  -", "Sorting   7%. ",
                                                      "Sorting   7%.    Press ESC to cancel"}));
}

TEST_F(LongOperationFeature, AnOuterOwnerSilencesInnerLevels)
{
    CGXLongOperation outer;
    FakeFrame();
    outer.SetStatusText("Undoing Paste ...", TRUE);
    Rec()->m_nPercentOwnerLevel = Rec()->m_nLevel - 1; // what a block with several members does
    {
        CGXLongOperation inner;
        inner.SetStatusText("Storing cells", TRUE);
        EXPECT_STREQ(inner.m_pszStatusText, "Undoing Paste ...");
        m_imp.lines.clear();
        inner.UpdateStatus();
        EXPECT_TRUE(m_imp.lines.empty());
    }
    outer.UpdateStatus();
    ASSERT_EQ(m_imp.lines.size(), 1u);
    EXPECT_EQ(m_imp.lines[0].rfind("Undoing Paste ...", 0), 0u);
}
#endif

// More brackets than the record has levels: the deepest ones keep the 64th level's text and
// nothing beyond the tables is touched; unwinding frees every copy.
TEST_F(LongOperationFeature, NestingBeyondTheTablesIsBounded)
{
    const int kDepth = GXLongOperationRecord::nMaxLevels + 6;
    GXLongOperationRecord* r = Rec();
    const std::string statusLine = r->m_szStatusLine;
    const int nSpinner = r->m_nSpinner;
    std::vector<CGXLongOperation*> ops;
    for (int i = 1; i <= kDepth; i++) {
        ops.push_back(new CGXLongOperation);
        ops.back()->SetStatusText(CString(("level " + std::to_string(i)).c_str()), TRUE);
    }
    EXPECT_EQ(r->m_nLevel, kDepth);
    EXPECT_STREQ(r->m_apszLevelText[63], "level 64");
    EXPECT_STREQ(ops.back()->m_pszStatusText, "level 64");
    for (int i = 0; i < 64; i++)
        EXPECT_EQ(r->m_abLevelTextCopied[i], 1) << i;
    EXPECT_EQ(r->m_szStatusLine, statusLine);
    EXPECT_EQ(r->m_nSpinner, nSpinner);
    EXPECT_EQ(r->m_hFrameWnd, (HWND) nullptr);
    while (!ops.empty()) {
        delete ops.back();
        ops.pop_back();
    }
    EXPECT_EQ(r->m_nLevel, 0);
    for (int i = 0; i < 64; i++)
        EXPECT_EQ(r->m_abLevelTextCopied[i], 0) << i;
}

struct AbortCase {
    const char* name;
    BOOL bAsk;
    BOOL bRollbackPossible;
    int answer;
    UINT nAskedType;   // 0: no question
    BOOL bCanceled;
    BOOL bRollback;
};

class LongOperationAbort : public LongOperationFeature, public ::testing::WithParamInterface<AbortCase> {};

TEST_P(LongOperationAbort, TheCancelKeyAndTheAnswerDecide)
{
    const AbortCase& c = GetParam();
    CGXLongOperation op;
    GXLongOperationRecord* r = Rec();
    r->m_bAskBeforeAbort = c.bAsk;
    r->m_bRollbackPossible = c.bRollbackPossible;
    m_imp.answer = c.answer;
    r->m_bCancelKey = TRUE; // Esc was pressed
    BOOL bCanceled = FALSE;
    EXPECT_TRUE(op.DoMessages(bCanceled));
    EXPECT_EQ(bCanceled, c.bCanceled);
    EXPECT_EQ(r->m_bAbortDecided, c.bCanceled);
    EXPECT_EQ(r->m_bRollbackRequested, c.bRollback);
    EXPECT_EQ(m_imp.asked, c.nAskedType ? std::vector<UINT>{c.nAskedType} : std::vector<UINT>{});
    if (!c.bCanceled) {
        // Going on: a second Esc asks again.
        r->m_bCancelKey = TRUE;
        op.DoMessages(bCanceled);
        EXPECT_EQ(m_imp.asked.size(), 2u);
    } else {
        // Once decided, later calls report nothing more.
        r->m_bCancelKey = TRUE;
        op.DoMessages(bCanceled);
        EXPECT_FALSE(bCanceled);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, LongOperationAbort,
    ::testing::Values(AbortCase{"Retry", TRUE, TRUE, 4 /*IDRETRY*/, 2 /*MB_ABORTRETRYIGNORE*/, TRUE, TRUE},
                      AbortCase{"Abort", TRUE, TRUE, 3 /*IDABORT*/, 2, TRUE, FALSE},
                      AbortCase{"Ignore", TRUE, TRUE, 5 /*IDIGNORE*/, 2, FALSE, FALSE},
                      AbortCase{"Yes", TRUE, FALSE, 6 /*IDYES*/, 4 /*MB_YESNO*/, TRUE, FALSE},
                      AbortCase{"No", TRUE, FALSE, 7 /*IDNO*/, 4, FALSE, FALSE},
                      AbortCase{"Unasked", FALSE, TRUE, 0, 0, TRUE, TRUE}),
    [](const ::testing::TestParamInfo<AbortCase>& info) { return std::string(info.param.name); });

} // namespace

}  // namespace long_operation_test
