// The cell control base against a fake grid core: child lists and mouse routing, validation
// bounds, choice-list lookup, the read-only rules of the clipboard operations, the user-attribute
// registration and the class-record chain.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "CGXCellTipBase.h"
#include "CGXGridGlobals.h"
#include "CGXGridParam.h"
#include "CGXNumberFormattingImp.h"
#include "CGXStylesMap.h"
#include "CGXUserAttribute.h"
#include "GXDoubleByte.h"
#include "FakeGridCore.h"

using namespace controltest;

// Two control classes with their own records (outside the anonymous namespace: records are
// registered by name).
class DerivedControl : public CGXControl {
    // The class gets a record of its own, so GetRuntimeClass answers "DerivedControl" instead of
    // the base's name. The last test of the suite relies on it.
    GX_DECLARE_CONTROL(DerivedControl)
public:
    using CGXControl::CGXControl;
};
// The second argument names the base record. IsKindOf needs that link to get from DerivedControl
// to CGXControl.
GX_IMPLEMENT_CONTROL(DerivedControl, CGXControl)

class OtherControl : public CGXControl {
    // A sibling of DerivedControl under the same base. It lets the class test show that sharing an
    // ancestor is not enough for IsKindOf.
    GX_DECLARE_CONTROL(OtherControl)
public:
    using CGXControl::CGXControl;
};
GX_IMPLEMENT_CONTROL(OtherControl, CGXControl)

namespace {

// GoogleTest builds a new fixture for each test, so stored values, counters and cell styles start
// empty. Controls are locals of the test body and are therefore destroyed before the grid they
// point to.
class ControlTest : public ::testing::Test {
protected:
    FakeGridCore grid;
};

// ---- children ----

TEST_F(ControlTest, BaseControlWithoutChildrenCountsNoneAndIgnoresTheMouse)
{
    CGXControl control(&grid);
    control.Init(3, 2);
    EXPECT_EQ(0, control.GetChildCount());
    EXPECT_EQ(nullptr, control.GetChild(0));
    EXPECT_EQ(nullptr, control.GetActiveChild());
    // The point lies inside the rectangle the fake computes for row 3, column 2 (x from 100 to
    // 150, y from 60 to 80), so the refusals below do not come from missing the cell.
    const CPoint pt(110, 65);
    EXPECT_FALSE(control.OnMouseMove(0, pt));
    EXPECT_FALSE(control.OnMouseMoveOver(3, 2, 0, pt));
    EXPECT_FALSE(control.OnLButtonDown(0, pt));
    EXPECT_FALSE(control.OnMButtonDown(0, pt));
    EXPECT_FALSE(control.OnRButtonDown(0, pt));
    EXPECT_FALSE(control.OnLButtonUp(0, pt));
    EXPECT_FALSE(control.OnMButtonUp(0, pt));
    EXPECT_FALSE(control.OnRButtonUp(0, pt));
    EXPECT_FALSE(control.OnLButtonDblClk(0, pt));
    EXPECT_FALSE(control.OnMButtonDblClk(0, pt));
    EXPECT_FALSE(control.OnRButtonDblClk(0, pt));
    EXPECT_FALSE(control.ProcessKeys(nullptr, 0x100, ' ', 1, 0));
    // Declining an event must also leave the cell alone: neither a value nor a style was written.
    EXPECT_TRUE(grid.valueStores.empty());
    EXPECT_EQ(0, grid.styleStores);
}

TEST_F(ControlTest, ChildListAddsRemovesAndRoutesTheMouseToTheChildHit)
{
    std::vector<std::string> log;
    int deleted = 0;
    // Held by pointer so that the test can destroy the control at a chosen moment and then read
    // the counter. The log and the counter are declared earlier because the children write to them
    // until they die.
    auto control = std::make_unique<CGXControl>(&grid);
    auto* left = new RecordingChild(control.get(), CRect(0, 0, 10, 10), &log, &deleted);
    // The gap between x = 10 and x = 20 is deliberate: the press at x = 15 further down has to
    // miss both children.
    auto* right = new RecordingChild(control.get(), CRect(20, 0, 30, 10), &log, &deleted);
    left->name = "left";
    right->name = "right";
    control->AddChild(left);
    control->AddChild(right);
    ASSERT_EQ(2, control->GetChildCount());
    EXPECT_EQ(left, control->GetChild(0));
    EXPECT_EQ(right, control->GetChild(1));
    // Only 0 and 1 are valid here. One past the end and a negative index both give null instead of
    // reading outside the list.
    EXPECT_EQ(nullptr, control->GetChild(2));
    EXPECT_EQ(nullptr, control->GetChild(-1));

    // A press makes the child under it active; the release and moves go to that child.
    EXPECT_TRUE(control->OnLButtonDown(0, CPoint(25, 5)));
    EXPECT_EQ(right, control->GetActiveChild());
    EXPECT_TRUE(right->IsActiveChild());
    EXPECT_FALSE(left->IsActiveChild());
    // The point (2,2) lies in the left child, yet the move and the release go to the right one:
    // after a press the active child gets them wherever the mouse is.
    EXPECT_TRUE(control->OnMouseMove(0, CPoint(2, 2)));
    EXPECT_TRUE(control->OnLButtonUp(0, CPoint(2, 2)));
    // Hovering and double clicks go by position instead, so (5,5) reaches the left child while the
    // right one is still active. The space key afterwards goes to the active child, which shows
    // that the double click did not change it.
    EXPECT_TRUE(control->OnMouseMoveOver(1, 1, 0, CPoint(5, 5)));
    EXPECT_TRUE(control->OnLButtonDblClk(0, CPoint(5, 5)));
    EXPECT_TRUE(control->ProcessKeys(nullptr, 0x100, ' ', 1, 0));
    EXPECT_EQ((std::vector<std::string>{"right:ldown", "right:move", "right:lup", "left:over", "left:ldbl",
                                         "right:space"}),
              log);

    // A press beside every child leaves no child active.
    EXPECT_FALSE(control->OnRButtonDown(0, CPoint(15, 5)));
    EXPECT_EQ(nullptr, control->GetActiveChild());
    // The release is over the right child but reaches nobody, because releases follow the active
    // child and there is none now.
    EXPECT_FALSE(control->OnLButtonUp(0, CPoint(25, 5)));

    // Only a child of the control can become active.
    RecordingChild stranger(control.get(), CRect(), &log, &deleted);
    // The stranger names this control as its owner but was never passed to AddChild. Membership in
    // the child list decides, not the owner pointer.
    control->SetActiveChild(&stranger);
    EXPECT_EQ(nullptr, control->GetActiveChild());
    control->SetActiveChild(left);
    EXPECT_EQ(left, control->GetActiveChild());

    // Removing the active child clears it and hands the child back to the caller.
    control->RemoveChild(left);
    EXPECT_EQ(1, control->GetChildCount());
    EXPECT_EQ(nullptr, control->GetActiveChild());
    EXPECT_EQ(right, control->GetChild(0));
    // The test owns the removed child from here on and has to delete it. This is the first of the
    // two deletions counted at the end.
    delete left;

    log.clear();
    control->OnGridSysColorChange();
    control->OnGridCancelMode();
    EXPECT_EQ((std::vector<std::string>{"right:syscolor", "right:cancel"}), log);

    // The control deletes the children it still has.
    control.reset();
    // One deletion is the left child's, done by the test, the other the right child's, done by the
    // control. The stranger is a local that is still alive here, so it is not counted.
    EXPECT_EQ(2, deleted);
}

// Each key message reaches its handler; other messages reach none.
TEST_F(ControlTest, ProcessKeysDispatchesEachKeyMessage)
{
    struct Keys : CGXControl {
        using CGXControl::CGXControl;
        std::string seen;
        // Appends handler name, character and a blank, so one string shows which handlers ran, in
        // which order and with which key. The TRUE it returns is what ProcessKeys is expected to
        // pass on.
        BOOL Note(const char* s, UINT nChar)
        {
            seen += std::string(s) + (char)nChar + " ";
            return TRUE;
        }
        BOOL OnGridKeyDown(UINT c, UINT, UINT) override { return Note("down", c); }
        BOOL OnGridKeyUp(UINT c, UINT, UINT) override { return Note("up", c); }
        BOOL OnGridChar(UINT c, UINT, UINT) override { return Note("char", c); }
        BOOL OnGridDeadChar(UINT c, UINT, UINT) override { return Note("dead", c); }
        BOOL OnGridSysKeyDown(UINT c, UINT, UINT) override { return Note("sysdown", c); }
        BOOL OnGridSysKeyUp(UINT c, UINT, UINT) override { return Note("sysup", c); }
        BOOL OnGridSysChar(UINT c, UINT, UINT) override { return Note("syschar", c); }
        BOOL OnGridSysDeadChar(UINT c, UINT, UINT) override { return Note("sysdead", c); }
    } control(&grid);
    // The range runs from WM_KEYDOWN to WM_SYSDEADCHAR. Each message carries its own letter, 'a'
    // plus its offset: 0x102 is sent with 'c' and must leave "charc" in the string, so a swapped
    // handler would show.
    for (UINT m = 0x100; m <= 0x107; m++)
        EXPECT_TRUE(control.ProcessKeys(nullptr, m, 'a' + (m - 0x100), 1, 0));
    // The values directly below and above the range are refused, which pins both ends of the
    // dispatch. Neither 'x' may appear in the string below.
    EXPECT_FALSE(control.ProcessKeys(nullptr, 0x0FF, 'x', 1, 0));
    EXPECT_FALSE(control.ProcessKeys(nullptr, 0x108, 'x', 1, 0));
    EXPECT_EQ("downa upb charc deadd sysdowne sysupf syscharg sysdeadh ", control.seen);
}

// The control tells the grid what happens to its cell; a derived grid answers.
TEST(ControlTellsTheGrid, LeftCellCanceledEditingMouseOverAndDoubleClicksReachTheGrid)
{
    struct Grid : FakeGridCore {
        std::vector<std::string> seen;
        void Note(const char* s, ROWCOL r, ROWCOL c) { seen.push_back(std::string(s) + " " + std::to_string(r) + "," + std::to_string(c)); }
        // Writes two entries, the cell being left and the cell being entered, so a mix-up of the
        // two pairs would show. It answers FALSE where the mouse handlers below answer TRUE, so
        // the control has to hand on the grid's answer and not a fixed one.
        BOOL OnLeftCell(ROWCOL r, ROWCOL c, ROWCOL nr, ROWCOL nc) override
        {
            Note("left", r, c);
            Note("for", nr, nc);
            return FALSE;
        }
        void OnCanceledEditing(ROWCOL r, ROWCOL c) override { Note("canceled", r, c); }
        BOOL OnMouseMoveOver(ROWCOL r, ROWCOL c, UINT, CPoint) override
        {
            Note("over", r, c);
            return TRUE;
        }
        BOOL OnLButtonDblClkRowCol(ROWCOL r, ROWCOL c, UINT, CPoint, UINT) override
        {
            Note("ldbl", r, c);
            return TRUE;
        }
        BOOL OnMButtonDblClkRowCol(ROWCOL r, ROWCOL c, UINT, CPoint, UINT) override
        {
            Note("mdbl", r, c);
            return TRUE;
        }
        BOOL OnRButtonDblClkRowCol(ROWCOL r, ROWCOL c, UINT, CPoint, UINT) override
        {
            Note("rdbl", r, c);
            return TRUE;
        }
    } grid;
    CGXControl control(&grid);
    // OnCanceledEditing is called without a cell, so the 3,2 recorded for it has to come from this
    // binding.
    control.Init(3, 2);
    const CPoint pt(110, 65);
    EXPECT_FALSE(control.OnLeftCell(3, 2, 4, 5)); // the grid's answer
    control.OnCanceledEditing();
    EXPECT_TRUE(control.OnMouseMoveOver(3, 2, 0, pt));
    EXPECT_TRUE(control.OnLButtonDblClk(0, pt));
    EXPECT_TRUE(control.OnMButtonDblClk(0, pt));
    EXPECT_TRUE(control.OnRButtonDblClk(0, pt));
    EXPECT_EQ(grid.seen, (std::vector<std::string>{"left 3,2", "for 4,5", "canceled 3,2", "over 3,2", "ldbl 3,2",
                                                   "mdbl 3,2", "rdbl 3,2"}));
}

// A two-byte character typed as two WM_CHAR messages reaches the control as one character; the
// lead byte alone is not taken, so the grid holds it too when the control declines.
TEST_F(ControlTest, ProcessKeysJoinsATwoByteCharacter)
{
    struct Keys : CGXControl {
        using CGXControl::CGXControl;
        CString dbcs;
        std::string chars;
        // Takes the joined character as a string of two bytes. OnGridChar below collects single
        // characters apart from it, so half a pair arriving there would be noticed.
        BOOL OnGridDoubleByteChar(const CString& s, UINT, UINT) override
        {
            dbcs = s;
            return TRUE;
        }
        BOOL OnGridChar(UINT c, UINT, UINT) override
        {
            chars += (char)c;
            return TRUE;
        }
    } control(&grid);
    // In code page 932 the byte 0x82 is a lead byte and 0xA0 can follow it as the trail byte.
    // Setting the page explicitly keeps the test independent of the machine's own code page.
    GXSetLeadByteCodePage(932);
    EXPECT_FALSE(control.ProcessKeys(nullptr, 0x102, 0x82, 1, 0)); // lead byte held
    EXPECT_TRUE(control.ProcessKeys(nullptr, 0x102, 0xA0, 1, 0));
    // A plain character straight after the pair shows that the held lead byte was used up and is
    // not joined to the next key.
    EXPECT_TRUE(control.ProcessKeys(nullptr, 0x102, 'x', 1, 0));
    // The code page is set through a free function and not on the control, so it would outlast
    // this test if it were not set to 0 again.
    GXSetLeadByteCodePage(0);
    EXPECT_STREQ(control.dbcs, "\x82\xA0");
    EXPECT_EQ(control.chars, "x");
}

TEST_F(ControlTest, DrawLaysOutAndDrawsEachChildMarkedForTheCurrentCell)
{
    std::vector<std::string> log;
    int deleted = 0;
    CGXControl control(&grid);
    // The control deletes this child when it goes out of scope. The counter the child's destructor
    // raises is declared before the control and so is still there at that time.
    auto* child = new RecordingChild(&control, CRect(0, 0, 5, 5), &log, &deleted);
    child->name = "button";
    control.AddChild(child);
    CGXStyle style;
    control.Draw(nullptr, CRect(0, 0, 50, 20), 4, 4, style, nullptr);
    // Making 4,4 the current cell is the only difference between the two draws, so it alone turns
    // "draw" into "draw-current".
    grid.StoreCurrentCell(TRUE, 4, 4);
    control.Draw(nullptr, CRect(0, 0, 50, 20), 4, 4, style, nullptr);
    EXPECT_EQ((std::vector<std::string>{"button:draw", "button:draw-current"}), log);
}

TEST_F(ControlTest, InitBindsTheCellAndResetUnbindsIt)
{
    EditingControl control(&grid);
    EXPECT_FALSE(control.IsInit());
    // An unbound control reports its row as -1 converted to ROWCOL, which is a marker and not a
    // usable row.
    EXPECT_EQ((ROWCOL)-1, control.GetRow());
    // Type binds the cell and also sets the active and modified flags, which gives the following
    // Init something to clear.
    control.Type(2, 3, "x");
    EXPECT_TRUE(control.IsInitFor(2, 3));
    EXPECT_FALSE(control.IsInitFor(3, 2));
    control.Init(5, 6);
    // The flags live in the derived class, so binding to another cell can clear them only through
    // the virtual SetActive and SetModify. An edit begun in 2,3 must not carry over to 5,6.
    EXPECT_FALSE(control.IsActive());
    EXPECT_FALSE(control.GetModify());
    EXPECT_TRUE(control.IsInitFor(5, 6));
    control.Reset();
    EXPECT_FALSE(control.IsInit());
}

// ---- validation ----

struct BoundsCase {
    // Becomes part of the GoogleTest name, so it has to be unique within the table and consist of
    // letters and digits only.
    const char* name;
    const char* min;  // null: no attribute
    const char* max;
    const char* typed;
    // What the fake's OnValidateCell returns if it is asked.
    BOOL gridAnswer;
    BOOL expected;
    bool warned;      // the warning text is the cell's message
    // Whether OnValidateCell runs at all: a bound that refuses ends the validation before the grid
    // is consulted.
    bool gridAsked;
};

class ValidateBoundsTest : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(ValidateBoundsTest, BoundsRefuseWithTheCellsWarningOrLeaveItToTheGrid)
{
    const BoundsCase& c = GetParam();
    FakeGridCore grid;
    grid.validateAnswer = c.gridAnswer;
    CGXStyle& cell = grid.Cell(4, 2);
    // A null leaves the attribute unset, while an empty string sets it with no text. The
    // EmptyMaximum case depends on that difference.
    if (c.min != nullptr)
        cell.SetUserAttribute(CGXControl::idValidMin, c.min);
    if (c.max != nullptr)
        cell.SetUserAttribute(CGXControl::idValidMax, c.max);
    // Set in every case, also where no warning is expected. An empty warning text then means that
    // the message was not used, not that there was none.
    cell.SetUserAttribute(CGXControl::idValidWarning, "Enter 10 to 20.");

    EditingControl control(&grid);
    control.Type(4, 2, c.typed);
    EXPECT_EQ(c.expected, control.OnValidate());
    EXPECT_EQ(c.warned ? "Enter 10 to 20." : "", std::string((LPCTSTR)grid.m_strWarningText));
    EXPECT_EQ(c.gridAsked ? 1 : 0, grid.validateCalls);
}

// In the rows where a bound refuses, the grid would answer TRUE, so the FALSE can only come from
// the bound. Several texts are picked to expose sloppy reading: "9.99" would pass a minimum of 10
// if rounded, "5x" would pass a maximum of 20 if read as 5, and an empty maximum taken as 0 would
// refuse 50.
const BoundsCase kBounds[] = {
    {"BelowMinimum", "10", nullptr, "9", TRUE, FALSE, true, false},
    {"AtMinimum", "10", nullptr, "10", TRUE, TRUE, false, true},
    {"AboveMaximum", "10", "20", "21", TRUE, FALSE, true, false},
    {"WithinBoundsGridRefuses", "10", "20", "15", FALSE, FALSE, false, true},
    {"NoBoundsGridAgrees", nullptr, nullptr, "9", TRUE, TRUE, false, true},
    {"NoBoundsGridRefuses", nullptr, nullptr, "9", FALSE, FALSE, false, true},
    {"FractionBelowMinimum", "10", nullptr, "9.99", TRUE, FALSE, true, false},
    {"NegativeAboveMaximum", nullptr, "-5", "-4", TRUE, FALSE, true, false},
    // A text that is no number is not read as 0 and let through.
    {"TextIsNoNumber", "-5", nullptr, "abc", TRUE, FALSE, true, false},
    {"TrailingGarbage", nullptr, "20", "5x", TRUE, FALSE, true, false},
    {"BlanksAroundNumber", "10", nullptr, " 12 ", TRUE, TRUE, false, true},
    // A bound that is no number binds nothing (it is not taken as 0 either).
    {"MinimumIsNoNumber", "abc", nullptr, "-3", TRUE, TRUE, false, true},
    {"EmptyMaximum", nullptr, "", "50", TRUE, TRUE, false, true},
    {"EmptyTextGoesToGrid", "10", nullptr, "", TRUE, TRUE, false, true},
};
// The lambda names each case after its row, so a failure report ends in "BelowMinimum" and not in
// an index that shifts when rows are added.
INSTANTIATE_TEST_SUITE_P(Cases, ValidateBoundsTest, ::testing::ValuesIn(kBounds),
                         [](const ::testing::TestParamInfo<BoundsCase>& info) { return info.param.name; });

TEST_F(ControlTest, ValidateLeavesAnUneditedCellToTheGrid)
{
    grid.Cell(1, 1).SetUserAttribute(CGXControl::idValidMin, "10");
    EditingControl control(&grid);
    control.Type(1, 1, "9");
    // The typed 9 is below the minimum of 10 and would be refused by it. Without the modified flag
    // the bounds are skipped, and the single call counted below shows that the refusal is the
    // grid's.
    control.modified = FALSE;
    grid.validateAnswer = FALSE;
    EXPECT_FALSE(control.OnValidate());
    EXPECT_EQ(1, grid.validateCalls);
    EXPECT_TRUE(grid.m_strWarningText.IsEmpty());
}

TEST_F(ControlTest, ValidateReadsNumbersThroughTheInstalledFormatting)
{
    CGXNumberFormattingImp formatting;
    // A reference to the pointer in the application-wide data, so assigning to it changes the
    // formatting for every control and not just for this one.
    CGXAbstractNumberFormattingImp*& slot = GXGetAppData()->m_pNumberFormattingImp;
    CGXAbstractNumberFormattingImp* old = slot;
    slot = &formatting;
    grid.Cell(1, 1).SetUserAttribute(CGXControl::idValidMax, "999");
    EditingControl control(&grid);
    // Read as 1000, the grouped text exceeds the maximum of 999, while 998 below stays within it.
    control.Type(1, 1, "1,000");
    EXPECT_FALSE(control.OnValidate());
    control.Type(1, 1, "998");
    EXPECT_TRUE(control.OnValidate());
    // The installed object is a local of this test, so the old pointer has to go back before it is
    // destroyed. Otherwise later tests would reach a dead object.
    slot = old;
}

// A control's own string check refuses after the bounds agree.
TEST_F(ControlTest, ValidateAsksTheControlsStringCheck)
{
    struct Picky : EditingControl {
        using EditingControl::EditingControl;
        // Refuses 13 only. That is above the minimum of 10, so the bounds agree and the refusal
        // must come from here.
        BOOL ValidateString(const CString& s) override { return s != "13"; }
    } control(&grid);
    grid.Cell(1, 1).SetUserAttribute(CGXControl::idValidMin, "10");
    control.Type(1, 1, "13");
    EXPECT_FALSE(control.OnValidate());
    // The control's own check runs before the grid's: after its refusal the grid has not been
    // asked. The accepted 14 then brings the count to one.
    EXPECT_EQ(0, grid.validateCalls);
    control.Type(1, 1, "14");
    EXPECT_TRUE(control.OnValidate());
    EXPECT_EQ(1, grid.validateCalls);
}

// ---- choice lists ----

struct FindCase {
    const char* name;
    const char* text;
    const char* list;
    BOOL exact;
    // Zero-based line number, or -1 if no line matches.
    int index;
    // What the output string holds afterwards: the whole matching line even for a prefix match,
    // and empty on a miss.
    const char* line;
};

class FindChoiceTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindChoiceTest, FindsTheFirstMatchingLine)
{
    const FindCase& c = GetParam();
    FakeGridCore grid;
    CGXControl control(&grid);
    // Starts with old content so that a miss which leaves the output untouched fails the test.
    CString line = "stale";
    EXPECT_EQ(c.index, control.FindChoiceListItem(line, c.text, c.list, c.exact));
    EXPECT_EQ(c.line, std::string((LPCTSTR)line));
}

const FindCase kFinds[] = {
    {"EmptyList", "a", "", FALSE, -1, ""},
    {"EmptyListEmptyText", "", "", TRUE, -1, ""},
    {"ExactMatch", "Two", "One\nTwo\nThree", TRUE, 1, "Two"},
    {"ExactNeedsTheWholeLine", "Tw", "One\nTwo\nThree", TRUE, -1, ""},
    {"PrefixMatch", "Th", "One\nTwo\nThree", FALSE, 2, "Three"},
    {"PrefixFirstOfSeveral", "T", "One\nTwo\nThree", FALSE, 1, "Two"},
    {"PrefixLongerThanLine", "Threes", "One\nTwo\nThree", FALSE, -1, ""},
    {"CaseCounts", "two", "One\nTwo", TRUE, -1, ""},
    {"CrLfLines", "Beta", "Alpha\r\nBeta\r\n", TRUE, 1, "Beta"},
    {"EmptyLineExact", "", "a\n\nb", TRUE, 1, ""},
};
INSTANTIATE_TEST_SUITE_P(Cases, FindChoiceTest, ::testing::ValuesIn(kFinds),
                         [](const ::testing::TestParamInfo<FindCase>& info) { return info.param.name; });

TEST_F(ControlTest, ChoiceListItemByIndex)
{
    CGXControl control(&grid);
    CString s = "stale";
    // The list mixes both kinds of line end on purpose. They count alike, and item 0 further down
    // must come back as "One" without the carriage return.
    EXPECT_TRUE(control.GetChoiceListItem(s, "One\r\nTwo\nThree\n", 2));
    EXPECT_EQ("Three", std::string((LPCTSTR)s));
    EXPECT_TRUE(control.GetChoiceListItem(s, "One\r\nTwo\nThree\n", 0));
    EXPECT_EQ("One", std::string((LPCTSTR)s));
    // A final line end starts no further item; negative or too large indexes give nothing.
    for (int n : {3, -1, 1000}) {
        // Refilled in each pass, so that the check for an empty string proves this call cleared it
        // and not an earlier one.
        s = "stale";
        EXPECT_FALSE(control.GetChoiceListItem(s, "One\r\nTwo\nThree\n", n)) << n;
        EXPECT_TRUE(s.IsEmpty());
    }
    EXPECT_FALSE(control.GetChoiceListItem(s, "", 0));
    EXPECT_FALSE(control.GetChoiceListItem(s, nullptr, 0));
}

// ---- clipboard rules ----

TEST_F(ControlTest, ReadOnlyCellsRefusePasteAndCutButCopy)
{
    grid.Cell(2, 2).SetReadOnly(TRUE);
    CGXControl control(&grid);
    // Without a bound cell there is nothing to copy from or paste into, so both are refused before
    // read-only matters.
    EXPECT_FALSE(control.CanCopy());
    EXPECT_FALSE(control.CanPaste());
    control.Init(2, 2);
    EXPECT_TRUE(control.CanCopy());
    EXPECT_FALSE(control.CanCut());
    EXPECT_FALSE(control.CanPaste());
    control.Init(2, 3);
    EXPECT_TRUE(control.CanCut());
#ifndef _WIN32
    // Natively there is no clipboard: nothing to paste into a writable cell either. (Under Windows
    // the clipboard belongs to the whole session; the clipboard test checks it there.)
    EXPECT_FALSE(control.CanPaste());
#endif
}

TEST_F(ControlTest, ReplaceAndCutStoreOnlyIntoWritableCells)
{
    grid.Cell(2, 2).SetReadOnly(TRUE).SetValue("keep");
    grid.Cell(2, 3).SetValue("old");
    CGXControl control(&grid);
    control.Init(2, 2);
    // ReplaceSel gives no answer here, so its refusal shows only in the count below: of the two
    // replacements just the one for 2,3 was stored.
    control.ReplaceSel("new");
    EXPECT_FALSE(control.Cut());
    control.Init(2, 3);
    control.ReplaceSel("new");
    ASSERT_EQ(1u, grid.valueStores.size());
    EXPECT_EQ("new", grid.valueStores[0].text);
    EXPECT_TRUE(control.Cut());
    ASSERT_EQ(2u, grid.valueStores.size());
    // Cutting stores an empty text into the bound cell, through the same SetValueRange that the
    // replacement used.
    EXPECT_EQ("", grid.valueStores[1].text);
    EXPECT_EQ(3u, grid.valueStores[1].col);
}

// The grid's read-only switch counts only while its locking is on.
TEST_F(ControlTest, ReadOnlyGridLocksOnlyWithLocking)
{
    CGXControl control(&grid);
    grid.readOnly = TRUE;
    EXPECT_FALSE(control.IsReadOnly()); // no parameter object: no locking
    CGXGridParam* pParam = new CGXGridParam;
    grid.SetParam(pParam, TRUE);
    EXPECT_FALSE(control.IsReadOnly());
    // Both switches are needed. The read-only flag alone did not lock the control above, and
    // locking without the flag does not do so below.
    pParam->m_nLockReadOnly = 1;
    EXPECT_TRUE(control.IsReadOnly());
    grid.readOnly = FALSE;
    EXPECT_FALSE(control.IsReadOnly());
}

// ---- values ----

TEST_F(ControlTest, StoreTextToCellsSpreadsLinesAndFieldsWithinTheGrid)
{
    grid.rowCount = 3;
    grid.colCount = 3;
    grid.Cell(2, 3).SetReadOnly(TRUE);
    CGXControl control(&grid);
    // The text starts at 2,2, tabs move one column right and line ends go back to column 2 one row
    // down. So a, b, c fall on 2,2 to 2,4, d and e on 3,2 and 3,3, f on row 4 and g on row 5.
    // Fields that cannot be stored are dropped, and the answer is still TRUE.
    EXPECT_TRUE(control.StoreTextToCells(2, 2, "a\tb\tc\r\nd\te\nf\ng", 0, nullptr));
    std::vector<std::string> stored;
    for (const auto& s : grid.valueStores)
        stored.push_back(std::to_string(s.row) + "," + std::to_string(s.col) + "=" + s.text);
    // Row 2 column 3 is read-only, column 4 and row 4 lie outside the grid.
    EXPECT_EQ((std::vector<std::string>{"2,2=a", "3,2=d", "3,3=e"}), stored);
}

TEST_F(ControlTest, ValuesComeFromTheBoundCellsStyle)
{
    grid.Cell(1, 1).SetValue("42");
    CGXControl control(&grid);
    CString s;
    EXPECT_FALSE(control.GetValue(s));
    control.Init(1, 1);
    EXPECT_TRUE(control.GetValue(s));
    EXPECT_EQ("42", std::string((LPCTSTR)s));
    // The control is not being edited, so its current text is the value stored in the cell.
    control.GetCurrentText(s);
    EXPECT_EQ("42", std::string((LPCTSTR)s));
    control.Init(1, 2); // no value stored
    EXPECT_FALSE(control.GetValue(s));
    // The cell is passed in, so the answer for 1,1 is right although the control is bound to 1,2
    // at this point.
    EXPECT_TRUE(control.HasValueText(1, 1, grid.Cell(1, 1)));
    EXPECT_FALSE(control.HasValueText(1, 2, grid.Cell(1, 2)));
}

TEST_F(ControlTest, StoreStyleKeepsTheEditGoingOnTheBoundCell)
{
    grid.Cell(2, 2).SetReadOnly(TRUE);
    EditingControl control(&grid);
    CGXStyle style;
    style.SetValue("7");
    // A read-only cell refuses while the grid locks it or a user's action runs; code changes it
    // otherwise.
    CGXGridParam* pParam = new CGXGridParam;
    grid.SetParam(pParam, TRUE);
    // One row per combination: the grid's lock, the counter of user changes in progress, and
    // whether the read-only cell accepts the style.
    struct Guard {
        LONG nLock;
        int nUserChanges;
        BOOL bStored;
    };
    // Either condition alone blocks the store. The accepting row comes last, which also leaves
    // both values at 0 for the rest of the test.
    for (const Guard& g : {Guard{1, 0, FALSE}, Guard{0, 1, FALSE}, Guard{0, 0, TRUE}}) {
        pParam->m_nLockReadOnly = g.nLock;
        grid.m_nUserCellChanges = g.nUserChanges;
        // The fake's counter keeps running across the passes, so each pass compares with its own
        // starting value.
        const int nStoresBefore = grid.styleStores;
        EXPECT_EQ(control.StoreStyleRowCol(2, 2, &style, gxOverride, 0, nullptr), g.bStored) << g.nLock;
        EXPECT_EQ(grid.styleStores - nStoresBefore, g.bStored ? 1 : 0) << g.nLock;
    }
    grid.styleStores = 0;

    // The bound, active control takes the stored value and stays modified...
    control.Type(3, 3, "typed");
    EXPECT_TRUE(control.StoreStyleRowCol(3, 3, &style, gxOverride, 0, nullptr));
    // Showing the new value in the control must not write it back to the grid, which would count
    // as a second store.
    EXPECT_EQ(1, grid.styleStores);
    CString s;
    ASSERT_TRUE(control.GetValue(s));
    EXPECT_EQ("7", std::string((LPCTSTR)s));
    EXPECT_TRUE(control.GetModify());
    // ...except after a copy, which starts the edit afresh.
    style.SetValue("8");
    EXPECT_TRUE(control.StoreStyleRowCol(3, 3, &style, gxCopy, 0, nullptr));
    EXPECT_FALSE(control.GetModify());
    ASSERT_TRUE(control.GetValue(s));
    EXPECT_EQ("8", std::string((LPCTSTR)s));

    // An inactive control bound to the cell binds itself again and sees the new value.
    control.active = FALSE;
    style.SetValue("9");
    EXPECT_TRUE(control.StoreStyleRowCol(3, 3, &style, gxOverride, 0, nullptr));
    ASSERT_TRUE(control.GetValue(s));
    EXPECT_EQ("9", std::string((LPCTSTR)s));
    // Another cell is stored without touching the binding.
    EXPECT_TRUE(control.StoreStyleRowCol(5, 5, &style, gxOverride, 0, nullptr));
    // The store into 5,5 went through the same control, but the binding stays on 3,3.
    EXPECT_TRUE(control.IsInitFor(3, 3));
}

// A style stored into the edited cell gives the edit a new text only when the store changed the
// cell's value: a style with a value, a copy (which replaces the whole style) or a removal of the
// value. Any other style (an interior colour, as a grid that marks edited cells stores) leaves the
// typed text and the modified flag alone; the control is only drawn again.
TEST_F(ControlTest, StoreStyleKeepsTheTypedTextUnlessTheValueChanged)
{
    CGXStyle withValue, colourOnly, valueBits;
    withValue.SetValue("stored");
    colourOnly.SetInterior(RGB(255, 255, 0));
    valueBits.SetValue(""); // the value's include bit: removed with the remove mode
    const struct {
        const char* name;
        const CGXStyle* pStyle;
        int mode;
        const char* text;
        BOOL bModified;
        // How often the control's SetValue ran. Zero proves that the typed text was never touched,
        // not merely that it ended up the same.
        int nValuesSet;
    } cases[] = {
        {"colour only", &colourOnly, gxOverride, "typed by user", TRUE, 0},
        {"colour only, apply new", &colourOnly, gxApplyNew, "typed by user", TRUE, 0},
        {"colour removed", &colourOnly, gxExclude, "typed by user", TRUE, 0},
        {"a value", &withValue, gxOverride, "stored", TRUE, 1},
        {"a copy without a value", &colourOnly, gxCopy, "", FALSE, 1},
        {"the value removed", &valueBits, gxExclude, "", TRUE, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning an empty style first removes what the previous pass left, such as the interior
        // colour, which setting the value alone would keep.
        grid.Cell(4, 4) = CGXStyle();
        // Differs from both the typed and the stored text, so the text read at the end shows where
        // it came from.
        grid.Cell(4, 4).SetValue("orig");
        EditingControl control(&grid);
        control.Type(4, 4, "typed by user");
        // Follow the copy: it replaces the whole style with one that has only a colour, so "orig"
        // is gone, the control shows an empty text and the modified flag is cleared. Overriding
        // with the same style keeps "orig" in the cell and "typed by user" in the control.
        EXPECT_TRUE(control.StoreStyleRowCol(4, 4, c.pStyle, c.mode, 0, nullptr));
        CString s;
        control.GetCurrentText(s);
        EXPECT_EQ(std::string(c.text), std::string((LPCTSTR)s));
        EXPECT_EQ(c.bModified, control.GetModify());
        EXPECT_EQ(c.nValuesSet, control.valuesSet);
        // The edit stays open in every row, even after the copy that resets the modified flag.
        EXPECT_TRUE(control.IsActive());
    }
}

// ---- tips, registration, classes ----

TEST_F(ControlTest, WithoutTipNoTipIsNeeded)
{
    CGXControl control(&grid);
    CGXStyle style;
    EXPECT_EQ(0u, control.NeedsTip(1, 1, style));
    EXPECT_EQ(0x7FFFFFFF, control.GetTipKind(1, 1, style));
    // There is no result to check here. The test only requires that the call returns when there is
    // no tip to show.
    control.ShowTip(1, 1, style, nullptr);
}

TEST(ControlRegistration, RegistersValidationAndReadingDirectionAttributes)
{
    CGXStylesMap map;
    CGXControl::RegisterUserAttributes(&map);
    // Registering again must not add entries, which the count of four below confirms.
    CGXControl::RegisterUserAttributes(&map); // the factory calls it twice
    const CMapWordToPtr& attrs = map.GetUserAttributeMap();
    EXPECT_EQ(4, (int)attrs.GetCount());
    // The map holds untyped pointers, so the lookup casts them back. Printing the id tells which
    // attribute is absent if a lookup fails.
    auto entry = [&](WORD id) {
        void* p = nullptr;
        EXPECT_TRUE(attrs.Lookup(id, p)) << id;
        return static_cast<CGXStylesMap::UserAttrInfo*>(p);
    };
    CGXStylesMap::UserAttrInfo* warning = entry(51013);
    EXPECT_EQ("Valid: Warning Msg", std::string((LPCTSTR)warning->sName));
    EXPECT_TRUE(warning->pStyle->GetWrapText());
    EXPECT_TRUE(warning->pStyle->GetAutoSize());
    for (WORD id : {51011, 51012}) {
        CGXStylesMap::UserAttrInfo* bound = entry(id);
        EXPECT_EQ(52519, bound->pStyle->GetControl());
        // Wrapping has to be switched off explicitly: the style must include the setting and hold
        // FALSE, which is not the same as leaving it unset.
        EXPECT_TRUE(bound->pStyle->GetIncludeWrapText());
        EXPECT_FALSE(bound->pStyle->GetWrapText());
    }
    EXPECT_EQ("Valid: Min. Value", std::string((LPCTSTR)entry(51011)->sName));
    CGXStylesMap::UserAttrInfo* rtl = entry(52570);
    EXPECT_EQ(52523, rtl->pStyle->GetControl());
    EXPECT_EQ((DWORD)DT_VCENTER, rtl->pStyle->GetVerticalAlignment());
}

TEST_F(ControlTest, IsKindOfWalksTheClassRecords)
{
    CGXControl base(&grid);
    DerivedControl derived(&grid);
    EXPECT_STREQ("CGXControl", base.GetRuntimeClass()->m_lpszClassName);
    EXPECT_STREQ("DerivedControl", derived.GetRuntimeClass()->m_lpszClassName);
    // The walk goes from the object's own record towards its bases. DerivedControl therefore
    // matches itself and CGXControl, but not its sibling, and a plain CGXControl does not match a
    // class derived from it.
    EXPECT_TRUE(derived.IsKindOf(RUNTIME_CLASS(CGXControl)));
    EXPECT_TRUE(derived.IsKindOf(RUNTIME_CLASS(DerivedControl)));
    EXPECT_FALSE(derived.IsKindOf(RUNTIME_CLASS(OtherControl)));
    EXPECT_FALSE(base.IsKindOf(RUNTIME_CLASS(DerivedControl)));
    EXPECT_FALSE(base.IsWndKindOf(RUNTIME_CLASS(CObject)));
}

} // namespace
