// The long-operation feature under Wine with a frame window as the main window: a long fill shows
// its text, the cancel hint and a turning spinner in the frame's status line; Esc, Ctrl+C or
// Ctrl+Break pressed as real keys bring the abort question (answered in the real box): Retry rolls the fill back, Abort keeps
// what was filled as one undo step; the end of the operation shows "Done.".
#include <gtest/gtest.h>

#include <afxwin.h>

#include <string>
#include <vector>

#include "CGXLongOperation.h"
#include "CGXUndoBlockGuard.h"
#include "GXGridEngine.h"
#include "UndoGrid.h"
#include "../gridwindow_support/ClipboardForTest.h"
#include "../gridwindow_support/ModalBoxAnswer.h"
#include "qeluidriver/Keyboard.h"

namespace long_operation_wnd_test {

namespace {

// A frame that keeps every line sent to its status bar.
class StatusFrame : public CFrameWnd {
public:
    std::vector<std::string> lines;
    LRESULT OnSetMessageString(WPARAM, LPARAM lParam)
    {
        lines.push_back(lParam ? (LPCTSTR)lParam : "");
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(StatusFrame, CFrameWnd)
ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
END_MESSAGE_MAP()

struct AbortAnswer {
    const char* name;
    int button;
    bool bRolledBack;
    BOOL bCtrl; // Ctrl held with the key
    UINT vkKey;
};


class LongOperationWnd : public ::testing::TestWithParam<AbortAnswer> {
protected:
    static void SetUpTestSuite() { GXStartGridEngine(); }

    void SetUp() override
    {
        ASSERT_NE(GXGetLongOperationImp(), nullptr);
        if (!AfxGetThread())
            CWinThread::SetCurrent(&m_thread);
        ASSERT_TRUE(m_frame.CreateEx(0, AfxRegisterWndClass(0), "long operation", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                     CRect(80, 80, 480, 280), nullptr, 0));
        m_pOldMain = AfxGetThread()->m_pMainWnd;
        AfxGetThread()->m_pMainWnd = &m_frame;
        ::SetForegroundWindow(m_frame.m_hWnd);
        ::SetFocus(m_frame.m_hWnd);
        GXLongOperationRecord* r = GXGetLongOperationRecord();
        m_dwFirstWait = r->m_dwFirstWait;
        m_dwInterval = r->m_dwInterval;
        r->m_dwFirstWait = 200;
        r->m_dwInterval = 100;
        m_grid.GetData()->SetRowCount(400);
    }
    void TearDown() override
    {
        GXLongOperationRecord* r = GXGetLongOperationRecord();
        r->m_dwFirstWait = m_dwFirstWait;
        r->m_dwInterval = m_dwInterval;
        AfxGetThread()->m_pMainWnd = m_pOldMain;
        m_frame.DestroyWindow();
        if (AfxGetThread() == &m_thread)
            CWinThread::SetCurrent(nullptr);
    }

    CWinThread m_thread;
    CWnd* m_pOldMain = nullptr;
    StatusFrame m_frame;
    UndoGrid m_grid;
    DWORD m_dwFirstWait = 0, m_dwInterval = 0;
};

TEST_P(LongOperationWnd, ACancelKeyAsksAndTheAnswerDecidesAboutTheFilledCells)
{
    ASSERT_EQ(::GetForegroundWindow(), m_frame.m_hWnd);
    BOOL bAborted = FALSE;
    ROWCOL nFilled = 0;
    bool bEscSent = false;
    const ModalBoxAnswer answer = AnswerModalBox(
        [&] {
            CGXLongOperation op;
            op.SetStatusText("Filling cells", TRUE);
            GXGetLongOperationRecord()->m_bRollbackPossible = TRUE; // the fill can undo its part
            CGXUndoBlockGuard block(&m_grid, "Fill", gxDo, TRUE);
            const DWORD dwStart = ::GetTickCount();
            for (ROWCOL r = 1; r <= 400 && ::GetTickCount() - dwStart < 8000; r++) {
                m_grid.SetValueRange(CGXRange(r, 1), "filled");
                nFilled = r;
                BOOL bCanceled = FALSE;
                if (op.DoMessages(bCanceled) && !bEscSent) {
                    // The user presses the key once the status shows.
                    if (GetParam().bCtrl)
                        CtrlChord(GetParam().vkKey);
                    else
                        qel::ui::Keyboard::SendInputKey(GetParam().vkKey);
                    bEscSent = true;
                }
                if (bCanceled) {
                    bAborted = TRUE;
                    break;
                }
                ::Sleep(15);
            }
            if (bAborted)
                block.EndAfterAbort();
            else
                block.Commit();
        },
        GetParam().button, 10000);

    EXPECT_EQ(answer.error, "");
    EXPECT_EQ(answer.text, "Do you want to abort the operation?");
    ASSERT_TRUE(bAborted);
    ASSERT_GT(nFilled, 1u);
    ASSERT_LT(nFilled, 400u);
    for (ROWCOL r = 1; r <= nFilled; r++)
        ASSERT_STREQ(m_grid.GetValueRowCol(r, 1), GetParam().bRolledBack ? "" : "filled") << r;
    EXPECT_EQ(m_grid.GetParam()->LockUpdate, 0);
    EXPECT_EQ(m_grid.UndoList().GetCount(), GetParam().bRolledBack ? 0 : 1);

    // What the status bar showed: the text with the hint and a spinner, then "Done.".
    ASSERT_FALSE(m_frame.lines.empty());
    const std::string first = m_frame.lines[0];
    EXPECT_EQ(first.substr(0, first.size() - 1), "Filling cells   Press ESC to cancel  ") << first;
    EXPECT_NE(std::string("-\\|/").find(first.back()), std::string::npos) << first;
    EXPECT_EQ(m_frame.lines.back(), "Done.");
}

INSTANTIATE_TEST_SUITE_P(Answers, LongOperationWnd,
                         ::testing::Values(AbortAnswer{"EscRetryRollsBack", IDRETRY, true, FALSE, VK_ESCAPE},
                                           AbortAnswer{"EscAbortKeepsTheFilledPart", IDABORT, false, FALSE, VK_ESCAPE},
                                           AbortAnswer{"CtrlCRetryRollsBack", IDRETRY, true, TRUE, 'C'},
                                           AbortAnswer{"CtrlBreakAbortKeepsTheFilledPart", IDABORT, false, TRUE,
                                                       VK_CANCEL}),
                         [](const ::testing::TestParamInfo<AbortAnswer>& info) { return std::string(info.param.name); });

} // namespace

}  // namespace long_operation_wnd_test
