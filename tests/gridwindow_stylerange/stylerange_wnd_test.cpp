// Under Wine: a style change of 32768 rows is too large to undo, so the grid asks first with a
// real message box; Cancel leaves every cell as it was.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <string>

#include "StyleRangeGrid.h"
#include "../gridwindow_support/ModalBoxAnswer.h"

namespace stylerange_wnd_test {

namespace {

TEST(StyleRangeQuestion, ALargeRangeAsksFirstAndCancelChangesNothing)
{
    StyleRangeGrid grid;
    grid.pFactory->bAskForReal = TRUE;
    grid.GetData()->SetRowCount(40000);
    grid.StoreCell(1, 1, ValueStyle("kept"));

    const CGXStyle value = ValueStyle("new");
    BOOL bResult = TRUE;
    const ModalBoxAnswer answer = AnswerModalBox(
        [&] { bResult = grid.SetStyleRange(CGXRange(1, 1, 32768, 1), &value, gxOverride, 0, nullptr, 0, gxDo); },
        IDCANCEL, 10000);

    EXPECT_EQ(answer.error, "");
    EXPECT_EQ(answer.text, "Operation is too large for the undo buffer. Do you want to continue?");
    EXPECT_FALSE(bResult);
    EXPECT_EQ(grid.Stored(1, 1), "kept");
    EXPECT_EQ(grid.Stored(2, 1), "-");
    EXPECT_EQ(grid.Stored(32768, 1), "-");
    EXPECT_TRUE(grid.pFactory->commands.empty());

    // One row less is collected for undo without a question.
    EXPECT_TRUE(grid.SetStyleRange(CGXRange(1, 1, 32767, 1), &value, gxOverride, 0, nullptr, 0, gxDo));
    ASSERT_EQ(grid.pFactory->commands.size(), 1u);
    EXPECT_EQ(grid.pFactory->commands[0].nStyles, 32767);
    EXPECT_EQ(grid.Stored(32767, 1), "new");
}

} // namespace

}  // namespace stylerange_wnd_test
