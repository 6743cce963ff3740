// Command routing through message maps: entries are found in the class's own map before its
// bases', ranges pass the id, update handlers can pass the update on, and the handler-info query
// calls nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qelafx/object.h"
#include "qelafx/exception.h"
#include "qelafx/string.h"
#include "qelafx/cmdtarget.h"

namespace cmdtarget_test {

namespace {

// Stands in for a real menu item or control, so update handlers can be tested without a window.
// The start value -1 differs from both TRUE and FALSE and so marks that Enable was not called.
struct RecordingUI : CCmdUI {
    int enables = 0;
    BOOL lastEnable = -1;
    void Enable(BOOL bOn) override
    {
        ++enables;
        lastEnable = bOn;
        // The override replaces the base Enable, so it has to set this flag itself. It marks the
        // state as decided, which keeps DoUpdate from disabling the command afterwards.
        m_bEnableChanged = TRUE;
    }
};

class CBaseTarget : public CCmdTarget {
public:
    // Handlers of the derived class write to the same list, so it shows the order of calls across
    // both classes.
    std::vector<std::string> calls;
    afx_msg void OnBaseOnly() { calls.push_back("base-only"); }
    afx_msg void OnShared() { calls.push_back("base-shared"); }
    afx_msg void OnUpdateShared(CCmdUI* pCmdUI) { calls.push_back("base-update"); pCmdUI->Enable(TRUE); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseTarget, CCmdTarget)
    ON_COMMAND(100, OnBaseOnly)
    ON_COMMAND(101, OnShared)
    ON_UPDATE_COMMAND_UI(101, OnUpdateShared)
END_MESSAGE_MAP()

class CDerivedTarget : public CBaseTarget {
public:
    BOOL passUpdateOn = FALSE;
    UINT lastRangeId = 0;
    afx_msg void OnShared() { calls.push_back("derived-shared"); }
    afx_msg void OnRange(UINT nID) { lastRangeId = nID; calls.push_back("range"); }
    // The return value decides whether the command counts as handled. For 300 it is TRUE and
    // routing stops; for 301 the call is recorded, but FALSE lets the search go on.
    afx_msg BOOL OnCommandEx(UINT nID) { calls.push_back("ex"); return nID == 300; }
    afx_msg void OnUpdateShared(CCmdUI* pCmdUI)
    {
        calls.push_back("derived-update");
        // Passing the update on leaves Enable to the base handler, so id 101 ends up enabled;
        // otherwise this class disables it and the base is not asked.
        if (passUpdateOn)
            pCmdUI->ContinueRouting();
        else
            pCmdUI->Enable(FALSE);
    }
    DECLARE_MESSAGE_MAP()
};

// Id 101 is also in the base map, and this entry must win. Id 100 is missing here and is found
// only by going on to the base map.
BEGIN_MESSAGE_MAP(CDerivedTarget, CBaseTarget)
    ON_COMMAND(101, OnShared)
    ON_UPDATE_COMMAND_UI(101, OnUpdateShared)
    ON_COMMAND_RANGE(200, 209, OnRange)
    ON_COMMAND_EX(300, OnCommandEx)
    ON_COMMAND_EX(301, OnCommandEx)
END_MESSAGE_MAP()

struct RouteCase {
    const char* name;
    UINT id;
    BOOL handled;
    const char* call; // first recorded call, "" for none
};

class CommandRouting : public ::testing::TestWithParam<RouteCase> {};

TEST_P(CommandRouting, FindsTheMostDerivedHandler)
{
    const RouteCase& c = GetParam();
    CDerivedTarget target;
    // Both ends of the range belong to it: 200 and 209 reach OnRange, 210 finds no entry and gives
    // FALSE.
    EXPECT_EQ(c.handled, target.OnCmdMsg(c.id, CN_COMMAND, nullptr, nullptr));
    if (c.call[0] == '\0') {
        EXPECT_TRUE(target.calls.empty());
    } else {
        ASSERT_FALSE(target.calls.empty());
        // The calls are std::string objects, so this compares the text and not the pointers.
        EXPECT_EQ(c.call, target.calls.front());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandRouting,
    ::testing::Values(RouteCase{"BaseEntryReachedThroughDerived", 100, TRUE, "base-only"},
                      RouteCase{"DerivedOverridesBase", 101, TRUE, "derived-shared"},
                      RouteCase{"RangeFirst", 200, TRUE, "range"},
                      RouteCase{"RangeLast", 209, TRUE, "range"},
                      RouteCase{"PastRange", 210, FALSE, ""},
                      RouteCase{"CommandExAccepts", 300, TRUE, "ex"},
                      RouteCase{"CommandExDeclinesSoRoutingGoesOn", 301, FALSE, "ex"},
                      RouteCase{"Unknown", 999, FALSE, ""}),
    [](const ::testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

TEST(CommandRouting, RangeHandlerGetsTheId)
{
    CDerivedTarget target;
    target.OnCmdMsg(205, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(205u, target.lastRangeId);
}

TEST(CommandRouting, HandlerInfoQueryCallsNothing)
{
    CDerivedTarget target;
    AFX_CMDHANDLERINFO info = {nullptr, nullptr};
    // With an info structure passed in, the search fills in the target and the handler's address
    // instead of calling the handler.
    EXPECT_TRUE(target.OnCmdMsg(100, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(&target, info.pTarget);
    EXPECT_NE(nullptr, info.pmf);
    EXPECT_TRUE(target.calls.empty());
}

TEST(CommandUpdate, DerivedUpdateHandlerWins)
{
    CDerivedTarget target;
    RecordingUI ui;
    ui.m_nID = 101;
    // TRUE asks for commands without a handler to be disabled. Here the FALSE state comes from the
    // derived handler itself, as the recorded call shows.
    EXPECT_TRUE(ui.DoUpdate(&target, TRUE));
    EXPECT_EQ((std::vector<std::string>{"derived-update"}), target.calls);
    EXPECT_EQ(FALSE, ui.lastEnable);
}

TEST(CommandUpdate, ContinueRoutingReachesTheBaseHandler)
{
    CDerivedTarget target;
    target.passUpdateOn = TRUE;
    RecordingUI ui;
    ui.m_nID = 101;
    EXPECT_TRUE(ui.DoUpdate(&target, TRUE));
    // Both handlers ran, derived first, and the state that counts is the one set by the base.
    EXPECT_EQ((std::vector<std::string>{"derived-update", "base-update"}), target.calls);
    EXPECT_EQ(TRUE, ui.lastEnable);
}

TEST(CommandUpdate, UnhandledCommandIsDisabledOnlyWhenAsked)
{
    CDerivedTarget target;
    RecordingUI ui;
    ui.m_nID = 777;
    EXPECT_FALSE(ui.DoUpdate(&target, FALSE));
    EXPECT_EQ(0, ui.enables);
    // Asking for disabling changes the state but not the result, which still says that no update
    // handler was found.
    EXPECT_FALSE(ui.DoUpdate(&target, TRUE));
    EXPECT_EQ(FALSE, ui.lastEnable);
}

TEST(CommandUpdate, CommandWithHandlerButNoUpdateHandlerStaysEnabled)
{
    CDerivedTarget target;
    RecordingUI ui;
    ui.m_nID = 100; // ON_COMMAND only
    // Even with TRUE passed the command is left alone, because the ON_COMMAND entry for 100 shows
    // that something would handle it.
    ui.DoUpdate(&target, TRUE);
    EXPECT_EQ(0, ui.enables);
}

TEST(CommandTarget, RuntimeClassChain)
{
    CDerivedTarget target;
    // The test classes declare no runtime class of their own, so the object answers with the one
    // inherited from CCmdTarget.
    EXPECT_TRUE(target.IsKindOf(RUNTIME_CLASS(CCmdTarget)));
    EXPECT_TRUE(target.IsKindOf(RUNTIME_CLASS(CObject)));
}

} // namespace

}  // namespace cmdtarget_test
