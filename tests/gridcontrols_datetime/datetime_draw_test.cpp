// Date-time cells that are not being edited, painted into memory (WM_PRINTCLIENT) under Wine: the
// fields show in the cell's text colour, and the drop-down button and the spin stand at the right
// edge of the text area of the current cell (no spin when it is read-only), in no other cell unless
// the control is told to show them everywhere. A cell without a value shows no fields at all, and
// the current cell shows the same fields as any other cell with its value.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "CGXBCalTitle.h"
#include "CGXBDayBar.h"
#include "CGXBDayBox.h"
#include "CGXBPanel.h"
#include "CGXDateTimeCtrl.h"
#include "CGXGridWnd.h"
#include "CGXStyle.h"
#include "GXGridEngine.h"
#include "SECCalTitle.h"
#include "SECDayBar.h"
#include "SECDayBox.h"
#include "../gridwindow_support/GridHostWindow.h"
#include "../toolkit/MemorySurface.h"
#include "../toolkit/MessagePump.h"

namespace {

const COLORREF kInterior = RGB(255, 255, 0);
const COLORREF kText = RGB(0, 0, 255);

std::uint32_t Rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

class DateTimeDrawTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GXStartGridEngine(); }

    void SetUp() override
    {
        m_host = CreateGridHost(m_grid, "date-time draw test", CRect(40, 40, 520, 300), CRect(0, 0, 480, 260), 0, 100);
        ASSERT_NE(m_host, nullptr);
        m_grid.SetRowCount(kRows);
        m_grid.SetColCount(2);
        m_grid.SetColWidth(1, 1, 220);
        m_grid.SetRowHeight(1, kRows, 26);
    }
    void TearDown() override
    {
        for (UINT nID : {52543u, 52544u})
            if (CGXDateTimeCtrl* p = Control(nID)) {
                p->m_bAlwaysShowButton = FALSE;
                p->m_bAlwaysShowSpin = FALSE;
            }
        m_grid.DestroyWindow();
        ::DestroyWindow(m_host);
    }
    CGXDateTimeCtrl* Control(UINT nID)
    {
        if (m_grid.m_hWnd == nullptr)
            return nullptr;
        CGXControl* p = m_grid.GetRegisteredControl(nID);
        return p != nullptr && p->IsKindOf(RUNTIME_CLASS(CGXDateTimeCtrl)) ? static_cast<CGXDateTimeCtrl*>(p) : nullptr;
    }
    void Cell(ROWCOL nRow, UINT nID, const char* pszValue, BOOL bReadOnly)
    {
        CGXStyle style;
        style.SetControl(nID).SetValue(pszValue).SetReadOnly(bReadOnly);
        style.SetInterior(kInterior).SetTextColor(kText);
        style.SetUserAttribute(CGXDateTimeCtrl::idFormatType, "3");
        style.SetUserAttribute(CGXDateTimeCtrl::idCustomFormat, "dd.MM.yyyy");
        ASSERT_TRUE(m_grid.SetStyleRange(CGXRange(nRow, 1), &style, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo));
    }
    // The cell's text area as the control computes it.
    CRect TextRect(ROWCOL nRow, UINT nID)
    {
        CRect rect = m_grid.CalcRectFromCell(nRow, 1);
        return Control(nID)->GetCellRect(nRow, 1, &rect, m_grid.LookupStyleRowCol(nRow, 1));
    }
    // Where the fields stand: left of the button and the spin, and inside the current cell's marking,
    // an inverted frame (at most 2 pixels) that runs along the text area's top and bottom and turns
    // the yellow interior into the blue of the text colour.
    static CRect FieldsRect(const CRect& text)
    {
        const int w = ::GetSystemMetrics(SM_CXVSCROLL);
        return CRect(text.left, text.top + kFrame, text.right - 2 * w, text.bottom - kFrame);
    }
    std::unique_ptr<MemorySurface> Painted()
    {
        CRect rc;
        ::GetClientRect(m_grid.m_hWnd, &rc);
        auto s = std::make_unique<MemorySurface>(rc.right, rc.bottom);
        s->Fill(RGB(255, 0, 255));
        ::SendMessage(m_grid.m_hWnd, WM_PRINTCLIENT, (WPARAM)s->dc, PRF_CLIENT);
        return s;
    }
    // Pixels of a rectangle that pass a test.
    template <class F>
    static int Count(const MemorySurface& s, const CRect& r, F f)
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; y++)
            for (int x = r.left; x < r.right; x++)
                n += f(s.Pixel(x, y)) ? 1 : 0;
        return n;
    }
    // A gadget is shown when most of its rectangle is button face; absent when none of it is.
    static int FacePercent(const MemorySurface& s, const CRect& r)
    {
        const std::uint32_t face = Rgb(::GetSysColor(COLOR_BTNFACE));
        return 100 * Count(s, r, [&](std::uint32_t p) { return p == face; }) / std::max(1, r.Width() * r.Height());
    }
    static int TextPixels(const MemorySurface& s, const CRect& r)
    {
        // Blue ink, smoothed edges included.
        return Count(s, r, [](std::uint32_t p) {
            return (p & 0xFF) >= 0x80 && ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80;
        });
    }

    static const ROWCOL kRows = 8;
    static const int kFrame = 2;
    CGXGridWnd m_grid;
    HWND m_host = nullptr;
};

// A table of cells: where the button and the spin stand is computed from the text rectangle (the
// fixed gadgets are a scroll arrow wide, full height, laid from the right edge leftwards: the
// button first, then the spin).
TEST_F(DateTimeDrawTest, ButtonAndSpinShowWhereTheyBelong)
{
    const struct {
        const char* name;
        UINT nID;
        const char* value;
        BOOL bReadOnly;
        BOOL bCurrent;
        BOOL bAlways;
        bool text, button, spin;
    } cases[] = {
        {"current cell", 52543, "36556.5", FALSE, TRUE, FALSE, true, true, true},
        {"other cell", 52543, "36556.5", FALSE, FALSE, FALSE, true, false, false},
        {"read-only current cell", 52543, "36556.5", TRUE, TRUE, FALSE, true, true, false},
        {"other cell, shown everywhere", 52543, "36556.5", FALSE, FALSE, TRUE, true, true, true},
        {"current cell without calendar", 52544, "36556.5", FALSE, TRUE, FALSE, true, false, true},
        {"current cell without a value", 52543, "", FALSE, TRUE, FALSE, false, true, true},
        {"other cell without a value", 52543, "", FALSE, FALSE, FALSE, false, false, false},
        {"other cell without a value, shown everywhere", 52543, "", FALSE, FALSE, TRUE, false, true, true},
    };
    const int w = ::GetSystemMetrics(SM_CXVSCROLL);
    ROWCOL nRow = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Cell(nRow, c.nID, c.value, c.bReadOnly);
        CGXDateTimeCtrl* pControl = Control(c.nID);
        ASSERT_NE(pControl, nullptr);
        pControl->m_bAlwaysShowButton = c.bAlways;
        pControl->m_bAlwaysShowSpin = c.bAlways;
        ASSERT_TRUE(m_grid.SetCurrentCell(c.bCurrent ? nRow : 1, c.bCurrent ? 1 : 2));
        ASSERT_FALSE(pControl->IsActive());
        const auto s = Painted();
        const CRect text = TextRect(nRow, c.nID);
        ASSERT_GT(text.Width(), 4 * w);
        ASSERT_LE(text.bottom, s->height);
        const bool bButtonSlot = c.nID == 52543;
        const CRect button(text.right - w, text.top, text.right, text.bottom);
        const CRect spin = bButtonSlot ? CRect(text.right - 2 * w, text.top, text.right - w, text.bottom) : button;
        const CRect fields = FieldsRect(text);
        if (bButtonSlot) {
            if (c.button)
                EXPECT_GE(FacePercent(*s, button), 50) << "button";
            else
                EXPECT_EQ(FacePercent(*s, button), 0) << "button";
        }
        if (c.spin)
            EXPECT_GE(FacePercent(*s, spin), 50) << "spin";
        else
            EXPECT_EQ(FacePercent(*s, spin), 0) << "spin";
        if (c.text)
            EXPECT_GE(TextPixels(*s, fields), 10) << "fields";
        else // nothing at all: no date of its own, no placeholder
            EXPECT_EQ(Count(*s, fields, [](std::uint32_t p) { return p != Rgb(kInterior); }), 0) << "fields";
        // Between the fields and the gadgets the cell shows its interior.
        EXPECT_EQ(s->Pixel(fields.right - 2, (text.top + text.bottom) / 2), Rgb(kInterior));
        pControl->m_bAlwaysShowButton = FALSE;
        pControl->m_bAlwaysShowSpin = FALSE;
        nRow++;
    }
}

// The current cell is painted from its own value like any other cell: its fields match, pixel for
// pixel, those of a cell with the same value, and differ from those of a cell with another (the
// hidden windows keep the bound cell's value and the last painted one between paints).
TEST_F(DateTimeDrawTest, CurrentCellShowsItsOwnValue)
{
    const char* const values[] = {"36556.5", "40179", "36556.5"}; // rows 1 and 3 alike, row 2 not
    for (ROWCOL nRow = 1; nRow <= 3; nRow++)
        Cell(nRow, 52543, values[nRow - 1], FALSE);
    // Pixels of the fields of two rows that differ; both rows lie in column 1, so the same offsets.
    auto differing = [&](const MemorySurface& s, ROWCOL a, ROWCOL b) {
        const CRect fa = FieldsRect(TextRect(a, 52543)), fb = FieldsRect(TextRect(b, 52543));
        int n = 0;
        for (int y = 0; y < fa.Height(); y++)
            for (int x = 0; x < fa.Width(); x++)
                n += s.Pixel(fa.left + x, fa.top + y) != s.Pixel(fb.left + x, fb.top + y) ? 1 : 0;
        return n;
    };
    for (ROWCOL nCurrent : {1u, 3u}) {
        SCOPED_TRACE(nCurrent);
        ASSERT_TRUE(m_grid.SetCurrentCell(nCurrent, 1));
        ASSERT_FALSE(Control(52543)->IsActive());
        const auto s = Painted();
        EXPECT_GE(TextPixels(*s, FieldsRect(TextRect(nCurrent, 52543))), 10);
        EXPECT_EQ(differing(*s, 1, 3), 0);
        EXPECT_GT(differing(*s, 1, 2), 0);
    }
}

// The grid calendar's title, weekday bar and day boxes are the grid's panels (CGXBPanel), whose
// frame, bevel, ring and interior are the toolkit panel's: a grid panel and a toolkit panel with
// the same rectangle, style, states, colours, font and content paint the same pixels, and the
// rings stand where the style puts them: the frame line, the bevel (light over dark, the other
// way round when pressed), the red ring of a marked panel, then the interior.
TEST(GridCalendarPanels, AreGridPanelsDrawingTheToolkitsRings)
{
    enum Kind { title, dayBar, dayBox };
    const COLORREF kFrame = RGB(0, 0, 0), kRing = RGB(255, 0, 0), kFace = ::GetSysColor(COLOR_BTNFACE),
                   kLight = ::GetSysColor(COLOR_3DHILIGHT), kDark = ::GetSysColor(COLOR_3DSHADOW);
    const struct {
        Kind kind;
        DWORD dwStyle;
        BOOL bPressed, bMarked;
        COLORREF at0, at1, at3, at5; // the pixels 0, 1, 3 and 5 inside the top-left corner
    } cases[] = {
        // All rings, 2 pixels of bevel: frame 0, bevel 1-2, ring 3-4, interior from 5.
        {dayBox, 0x17F, FALSE, TRUE, kFrame, kLight, kRing, kFace},
        {dayBox, 0x17F, TRUE, TRUE, kFrame, kDark, kRing, kFace},
        {dayBox, 0x17F, FALSE, FALSE, kFrame, kLight, kFace, kFace},
        // The drop-down's day style: a bevel when pressed, nothing else.
        {dayBox, 0x83, FALSE, TRUE, kFace, kFace, kFace, kFace},
        {dayBox, 0x83, TRUE, FALSE, kDark, kDark, kFace, kFace},
        {dayBar, 0x17F, FALSE, TRUE, kFrame, kLight, kRing, kFace},
        {title, 0x17F, TRUE, FALSE, kFrame, kDark, kFace, kFace},
    };
    CFont font;
    font.CreateStockObject(DEFAULT_GUI_FONT);
    const CRect rect(0, 0, 56, 36);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " style " << std::hex << c.dwStyle << " pressed "
                                        << c.bPressed << " marked " << c.bMarked);
        std::unique_ptr<SECPanel> panels[2];
        const COleDateTime day(2001, 2, 14, 12, 0, 0);
        if (c.kind == title) {
            panels[0].reset(new CGXBCalTitle);
            panels[1].reset(new SECCalTitle);
        } else if (c.kind == dayBar) {
            panels[0].reset(new CGXBDayBar);
            panels[1].reset(new SECDayBar);
        } else {
            panels[0].reset(new CGXBDayBox);
            panels[1].reset(new SECDayBox);
        }
        for (auto& p : panels) {
            if (SECCalTitle* pTitle = dynamic_cast<SECCalTitle*>(p.get()))
                pTitle->SetDate(day);
            if (SECDayBox* pBox = dynamic_cast<SECDayBox*>(p.get()))
                pBox->SetDate(day);
        }
        std::unique_ptr<MemorySurface> surfaces[2];
        for (int i = 0; i < 2; i++) {
            SECPanel& panel = *panels[i];
            panel.Create(nullptr, rect, c.dwStyle, 0xC000, 2);
            panel.SetFont(&font);
            panel.SetTextColor(RGB(0, 0, 255));
            panel.SetSelected(c.bPressed, FALSE);
            panel.SetSecondState(c.bMarked, FALSE);
            surfaces[i].reset(new MemorySurface(rect.Width(), rect.Height()));
            surfaces[i]->Fill(RGB(0, 255, 0));
            CDC* pDC = CDC::FromHandle(surfaces[i]->dc);
            CFont* pOld = pDC->SelectObject(&font);
            EXPECT_TRUE(panel.Draw(pDC));
            pDC->SelectObject(pOld);
        }
        const MemorySurface& grid = *surfaces[0];
        int nDiffer = 0, nText = 0;
        for (int y = 0; y < rect.Height(); y++)
            for (int x = 0; x < rect.Width(); x++) {
                nDiffer += grid.Pixel(x, y) != surfaces[1]->Pixel(x, y) ? 1 : 0;
                nText += grid.Pixel(x, y) == Rgb(RGB(0, 0, 255)) ? 1 : 0;
            }
        EXPECT_EQ(nDiffer, 0);
        EXPECT_GT(nText, 10) << "the content is drawn";
        EXPECT_EQ(grid.Pixel(0, 0), Rgb(c.at0));
        EXPECT_EQ(grid.Pixel(1, 1), Rgb(c.at1));
        EXPECT_EQ(grid.Pixel(3, 3), Rgb(c.at3));
        EXPECT_EQ(grid.Pixel(5, 5), Rgb(c.at5));
    }
}

} // namespace
