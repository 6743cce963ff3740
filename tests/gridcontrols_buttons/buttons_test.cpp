// In-cell buttons on a window-less grid (both trees): a control with a push button and an arrow
// routes the mouse to the button under it, also after drawing has laid the buttons out in other
// cells; a release outside the button gives no click, the space bar clicks, a completed click
// reaches the grid; the arrow clicks on press and repeats after 500, 150, 145 ... ms down to
// 50 ms (a test clock); the arrow and hot-spot faces fit their rectangles; children take keys
// and whole double-byte characters.
#include <gtest/gtest.h>

#include <vector>

#include "CGXArrowButton.h"
#include "CGXButton.h"
#include "CGXComboBoxButton.h"
#include "CGXControl.h"
#include "CGXData.h"
#include "CGXGridCore.h"
#include "CGXHotSpotButton.h"
#include "CGXPushbutton.h"
#include "CGXStyle.h"
#include "GXDoubleByte.h"
#include "GXGridEngine.h"

namespace buttons_test {

namespace {

// Message and key numbers, which the native tree does not define.
const UINT kKeyDown = 0x100, kKeyUp = 0x101, kChar = 0x102, kSysKeyDown = 0x104, kMouseMove = 0x200;
const UINT kLButton = 0x0001, kSpace = 0x20;

struct Cell {
    ROWCOL row, col;
    bool operator==(const Cell& o) const { return row == o.row && col == o.col; }
};

class ButtonGrid : public CGXGridCore {
public:
    ButtonGrid()
    {
        static bool started = false;
        if (!started) {
            GXStartGridEngine();
            started = true;
        }
        InitGridCore();
        GetData()->SetRowCount(10);
        GetData()->SetColCount(10);
        const CRect rect(0, 0, 900, 600); // the cells have rectangles without a window
        SetGridRect(TRUE, &rect);
    }
    ROWCOL GetRowCount() override { return GetData()->GetRowCount(); }
    ROWCOL GetColCount() override { return GetData()->GetColCount(); }
    void OnClickedButtonRowCol(ROWCOL nRow, ROWCOL nCol) override { clicked.push_back({nRow, nCol}); }
    std::vector<Cell> clicked;
};

// An arrow whose clock the test sets.
class TestArrow : public CGXUpArrowButton {
public:
    explicit TestArrow(CGXControl* pOwner) : CGXUpArrowButton(pOwner) {}
    DWORD now = 1000;

protected:
    DWORD Now() const override { return now; }
};

// A push button over the left half of the cell and an arrow over the right half.
class TwoButtons : public CGXControl {
public:
    explicit TwoButtons(CGXGridCore* pGrid) : CGXControl(pGrid), push(new CGXButton(this)), arrow(new TestArrow(this))
    {
        AddChild(push);
        AddChild(arrow);
    }
    void OnInitChildren(ROWCOL, ROWCOL, const CRect& rect) override
    {
        const int mid = rect.left + rect.Width() / 2;
        push->SetRect(CRect(rect.left, rect.top, mid, rect.bottom));
        arrow->SetRect(CRect(mid, rect.top, rect.right, rect.bottom));
    }
    void OnClickedButton(CGXChild* pChild) override
    {
        clicks.push_back(pChild);
        CGXControl::OnClickedButton(pChild);
    }
    CPoint PushPoint() { return Centre(push); }
    CPoint ArrowPoint() { return Centre(arrow); }
    static CPoint Centre(CGXChild* p)
    {
        RECT r;
        p->GetRect(r);
        return CRect(r).CenterPoint();
    }

    CGXButton* push;
    TestArrow* arrow;
    std::vector<CGXChild*> clicks;
};

class ButtonsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        control = new TwoButtons(&grid);
        control->Init(3, 4);
    }
    void TearDown() override { delete control; }

    ButtonGrid grid;
    TwoButtons* control = nullptr;
};

TEST_F(ButtonsTest, MouseReachesTheButtonOfTheBoundCellEvenAfterOtherCellsWereDrawn)
{
    const CPoint pt = control->PushPoint();
    ASSERT_TRUE(grid.CalcRectFromCell(3, 4).PtInRect(pt));
    // Drawing another cell lays the buttons out there.
    CGXStyle style;
    control->Draw(nullptr, grid.CalcRectFromCell(6, 7), 6, 7, style, nullptr);
    EXPECT_NE(TwoButtons::Centre(control->push), pt);
    ASSERT_TRUE(control->OnLButtonDown(kLButton, pt));
    EXPECT_EQ(control->GetActiveChild(), control->push);
    EXPECT_TRUE(control->push->IsPressed());
    EXPECT_TRUE(control->OnLButtonUp(0, pt));
    EXPECT_FALSE(control->push->IsPressed());
    EXPECT_FALSE(control->push->IsTracking());
    ASSERT_EQ(control->clicks.size(), 1u);
    EXPECT_EQ(control->clicks[0], control->push);
    ASSERT_EQ(grid.clicked.size(), 1u);
    EXPECT_EQ(grid.clicked[0], (Cell{3, 4}));
}

TEST_F(ButtonsTest, PushButtonClicksOnlyWhenReleasedOverIt)
{
    const CPoint in = control->PushPoint();
    const CPoint out = control->ArrowPoint();
    // Pressed, dragged off and released there: no click.
    control->OnLButtonDown(kLButton, in);
    control->OnMouseMove(kLButton, out);
    EXPECT_FALSE(control->push->IsPressed());
    EXPECT_TRUE(control->push->IsTracking());
    control->OnLButtonUp(0, out);
    EXPECT_TRUE(control->clicks.empty());
    // Dragged off and back: the click counts.
    control->OnLButtonDown(kLButton, in);
    control->OnMouseMove(kLButton, out);
    control->OnMouseMove(kLButton, in);
    EXPECT_TRUE(control->push->IsPressed());
    control->OnLButtonUp(0, in);
    EXPECT_EQ(control->clicks.size(), 1u);
    // Cancelled while held: no click, no state left.
    control->OnLButtonDown(kLButton, in);
    control->OnGridCancelMode();
    EXPECT_FALSE(control->push->IsPressed());
    EXPECT_FALSE(control->push->IsTracking());
    control->OnLButtonUp(0, in);
    EXPECT_EQ(control->clicks.size(), 1u);
    EXPECT_EQ(grid.clicked.size(), 1u);
}

// The push-button cell itself: its button is the in-cell push button with the choice list as its
// caption, so the space bar presses it and the release is a click of the cell.
TEST(PushbuttonCell, TheSpaceBarPressesTheCellsButtonAndItsReleaseClicksTheCell)
{
    ButtonGrid grid;
    CGXStyle style;
    style.SetControl(CGXPushbutton::idControl).SetChoiceList("OK");
    ASSERT_TRUE(grid.SetStyleRange(CGXRange(2, 3), &style, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo));
    CGXControl* p = grid.GetRegisteredControl(CGXPushbutton::idControl);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->IsKindOf(RUNTIME_CLASS(CGXPushbutton)));
    CGXButton* pButton = dynamic_cast<CGXButton*>(static_cast<CGXPushbutton*>(p)->GetButton());
    ASSERT_NE(pButton, nullptr);
    p->Init(2, 3);
    p->OnInitChildren(2, 3, grid.CalcRectFromCell(2, 3));
    CString sCaption;
    pButton->GetText(sCaption);
    EXPECT_STREQ(sCaption, "OK");
    EXPECT_TRUE(p->ProcessKeys(nullptr, kKeyDown, kSpace, 1, 0));
    EXPECT_TRUE(pButton->IsPressed());
    EXPECT_TRUE(grid.clicked.empty());
    EXPECT_TRUE(p->ProcessKeys(nullptr, kKeyUp, kSpace, 1, 0));
    EXPECT_FALSE(pButton->IsPressed());
    EXPECT_EQ(grid.clicked, (std::vector<Cell>{{2, 3}}));
}

TEST_F(ButtonsTest, SpaceBarPressesTheActiveButtonAndItsReleaseClicks)
{
    control->SetActiveChild(control->push);
    EXPECT_FALSE(control->ProcessKeys(nullptr, kKeyUp, kSpace, 1, 0)); // not pressed: not taken
    EXPECT_TRUE(control->ProcessKeys(nullptr, kKeyDown, kSpace, 1, 0));
    EXPECT_TRUE(control->push->IsPressed());
    EXPECT_TRUE(control->clicks.empty());
    EXPECT_TRUE(control->ProcessKeys(nullptr, kKeyUp, kSpace, 1, 0));
    EXPECT_FALSE(control->push->IsPressed());
    EXPECT_EQ(control->clicks.size(), 1u);
    EXPECT_FALSE(control->ProcessKeys(nullptr, kKeyDown, 'A', 1, 0)); // other keys go on
}

TEST_F(ButtonsTest, HeldArrowRepeatsAfter500ThenFromOneFiftyDownToFiftyMs)
{
    TestArrow* arrow = control->arrow;
    const CPoint pt = control->ArrowPoint();
    const DWORD t0 = arrow->now;
    control->OnLButtonDown(kLButton, pt);
    ASSERT_EQ(control->clicks.size(), 1u); // at once
    // Moves every millisecond for four seconds: the times of the clicks.
    std::vector<DWORD> at;
    for (DWORD t = t0 + 1; t <= t0 + 4000; t++) {
        arrow->now = t;
        const size_t before = control->clicks.size();
        control->OnMouseMove(kLButton, pt);
        if (control->clicks.size() != before)
            at.push_back(t - t0);
    }
    ASSERT_GE(at.size(), 30u);
    std::vector<DWORD> gaps;
    DWORD last = 0;
    for (DWORD a : at) {
        gaps.push_back(a - last);
        last = a;
    }
    EXPECT_EQ(gaps[0], 500u);
    EXPECT_EQ(gaps[1], 150u);
    EXPECT_EQ(gaps[2], 145u);
    for (size_t i = 3; i < gaps.size(); i++)
        EXPECT_EQ(gaps[i], gaps[i - 1] > 50 ? gaps[i - 1] - 5 : 50u) << i;
    EXPECT_EQ(gaps.back(), 50u);

    // Off the arrow it does not repeat; back on it, it goes on at the fastest rate.
    const CPoint off = control->PushPoint();
    arrow->now += 500;
    size_t n = control->clicks.size();
    control->OnMouseMove(kLButton, off);
    EXPECT_EQ(control->clicks.size(), n);
    EXPECT_FALSE(arrow->IsPressed());
    control->OnMouseMove(kLButton, pt);
    EXPECT_EQ(control->clicks.size(), n + 1);

    // Released: no click, no more repeats; the next press starts from 500 ms again.
    n = control->clicks.size();
    control->OnLButtonUp(0, pt);
    arrow->now += 1000;
    control->OnMouseMove(kLButton, pt);
    EXPECT_EQ(control->clicks.size(), n);
    control->OnLButtonDown(kLButton, pt);
    EXPECT_EQ(arrow->GetRepeatDelay(), 500);
    EXPECT_EQ(control->clicks.size(), n + 1);
    for (CGXChild* p : control->clicks)
        EXPECT_EQ(p, arrow);
    EXPECT_EQ(grid.clicked.size(), control->clicks.size());
}

TEST(ArrowFaces, TrianglesFitTheirButtons)
{
    struct Case {
        const GXArrowFace* face;
        int w, h;
        BOOL bSunk;
        int nRows;
        int top;      // first row's offset from the button's top
        int firstCx;  // width of the first row
        int centreX;  // offset of the rows' centre from the button's left
    };
    const Case cases[] = {
        {&CGXUpArrowButton::kFace, 14, 4, FALSE, 0, 0, 0, 0},    // below 5: only the frame
        {&CGXUpArrowButton::kFace, 14, 6, FALSE, 3, 1, 1, 7},    // (6-3)/2, (14-5)/2+3; rows left before the edge
        {&CGXDownArrowButton::kFace, 14, 7, FALSE, 3, 2, 7, 7},  // (7-2)/2
        {&CGXUpArrowButton::kFace, 14, 12, FALSE, 4, 3, 1, 6},   // (12-5)/2, (14-7)/2+3
        {&CGXDownArrowButton::kFace, 14, 12, TRUE, 4, 5, 7, 7},  // (12-4)/2 + 1 when sunk
        {&CGXUpArrowButton::kFace, 3, 12, FALSE, 4, 3, 1, 3},    // narrow: offsets never below 0
    };
    for (const Case& c : cases) {
        const CRect rect(100, 50, 100 + c.w, 50 + c.h);
        CRect rows[4];
        const int n = GXLayOutArrowRows(*c.face, rect, c.bSunk, rows);
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.bSunk ? " sunk" : ""));
        if (c.nRows == 3 && c.h == 6) {
            EXPECT_LE(n, 3); // the rows that reach the bottom edge are left out
        } else {
            EXPECT_EQ(n, c.nRows);
        }
        if (n == 0)
            continue;
        EXPECT_EQ(rows[0].top - rect.top, c.top);
        EXPECT_EQ(rows[0].Width(), c.firstCx);
        for (int i = 0; i < n; i++) {
            EXPECT_EQ(rows[i].left + rows[i].Width() / 2 - rect.left, c.centreX) << i;
            EXPECT_EQ(rows[i].top, rows[0].top + i);
            EXPECT_LT(rows[i].bottom, rect.bottom);
        }
    }
}

TEST(ComboFaces, ArrowStaysInsideTheButtonAndMovesWhenSunk)
{
    for (int h : {6, 10, 18}) {
        for (int w : {5, 13, 17}) {
            const CRect rect(20, 30, 20 + w, 30 + h);
            CRect up[4], down[4];
            GXLayOutComboArrow(rect, FALSE, up);
            GXLayOutComboArrow(rect, TRUE, down);
            for (int i = 0; i < 4; i++) {
                SCOPED_TRACE(testing::Message() << w << "x" << h << " row " << i);
                if (!up[i].IsRectEmpty()) {
                    EXPECT_GE(up[i].left, rect.left);
                    EXPECT_LE(up[i].right, rect.right - 1);
                    EXPECT_GE(up[i].top, rect.top + 2);
                    EXPECT_LE(up[i].bottom, rect.bottom - 3);
                }
                if (h >= 18 && w >= 13) {
                    EXPECT_EQ(up[i].Width(), 7 - 2 * i);
                    EXPECT_EQ(down[i], CRect(up[i].left + 1, up[i].top + 1, up[i].right + 1, up[i].bottom + 1));
                }
            }
        }
    }
}

// A child that records the keys it is handed.
class KeyChild : public CGXChild {
public:
    explicit KeyChild(CGXControl* pOwner) : CGXChild(pOwner) {}
    void Draw(CDC*, BOOL) override {}
    BOOL OnChar(UINT nChar, UINT, UINT) override
    {
        seen.push_back(CString((char)nChar));
        return TRUE;
    }
    BOOL OnDoubleByteChar(const CString& s, UINT, UINT) override
    {
        seen.push_back("DB:" + s);
        return TRUE;
    }
    BOOL OnSysKeyDown(UINT nChar, UINT, UINT) override
    {
        seen.push_back("SYS");
        return TRUE;
    }
    std::vector<CString> seen;
};

TEST(ChildKeys, CharactersArriveWholeAndOtherMessagesAreNotTaken)
{
    ButtonGrid grid;
    CGXControl control(&grid);
    KeyChild* pChild = new KeyChild(&control);
    control.AddChild(pChild);
    GXSetLeadByteCodePage(932);
    EXPECT_TRUE(pChild->ProcessKeys(kChar, 'a', 1, 0));
    EXPECT_TRUE(pChild->ProcessKeys(kChar, 0x82, 1, 0)); // a lead byte waits
    EXPECT_EQ(pChild->seen.size(), 1u);
    EXPECT_TRUE(pChild->ProcessKeys(kChar, 0xA0, 1, 0));
    EXPECT_TRUE(pChild->ProcessKeys(kSysKeyDown, 'F', 1, 0));
    EXPECT_FALSE(pChild->ProcessKeys(kKeyDown, 'F', 1, 0)); // the base takes no key
    EXPECT_FALSE(pChild->ProcessKeys(kMouseMove, 0, 0, 0));
    GXSetLeadByteCodePage(0);
    ASSERT_EQ(pChild->seen.size(), 3u);
    EXPECT_STREQ(pChild->seen[0], "a");
    EXPECT_STREQ(pChild->seen[1], "DB:\x82\xA0");
    EXPECT_STREQ(pChild->seen[2], "SYS");
}

} // namespace

}  // namespace buttons_test
