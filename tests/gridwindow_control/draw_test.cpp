// What the cell control base draws, read back from a memory surface: the 3-D frame rings and the
// current-cell frame chosen by the grid property "Current Cell.".
#include <gtest/gtest.h>

#include "CGXGridParam.h"
#include "CGXProperties.h"
#include "FakeGridCore.h"

namespace control_draw_test {

using namespace controltest;

namespace {

// A 32-bit top-down surface filled with one colour, selected into a memory DC.
class Surface {
public:
    Surface(int cx, int cy, COLORREF fill) : m_cx(cx), m_cy(cy)
    {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = cx;
        // The negative height makes row 0 the top row, so At can index with y * m_cx without
        // flipping.
        bmi.bmiHeader.biHeight = -cy;
        bmi.bmiHeader.biPlanes = 1;
        // At 32 bits a pixel, rows need no padding: each is exactly cx DWORDs long, which the fill
        // loop and At both depend on.
        bmi.bmiHeader.biBitCount = 32;
        m_hBitmap = ::CreateDIBSection(NULL, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_pBits), NULL, 0);
        m_dc.Attach(::CreateCompatibleDC(NULL));
        m_hOld = ::SelectObject(m_dc.m_hDC, m_hBitmap);
        // The bitmap keeps red in the high colour byte while COLORREF keeps it in the low one, so
        // the channels are swapped here. kBlue, 0x00FF0000 as a COLORREF, is stored as 0x000000FF.
        for (int i = 0; i < cx * cy; i++)
            m_pBits[i] = (GetRValue(fill) << 16) | (GetGValue(fill) << 8) | GetBValue(fill);
    }
    // The order matters: a bitmap can't be deleted while it is selected, so the old one goes back
    // first. Detach leaves m_dc empty, so its own destructor doesn't delete the DC a second time.
    ~Surface()
    {
        ::SelectObject(m_dc.m_hDC, m_hOld);
        ::DeleteDC(m_dc.Detach());
        ::DeleteObject(m_hBitmap);
    }
    CDC* DC() { return &m_dc; }
    // GDI may batch drawing calls, so the flush has to come before the pixels are read directly
    // from memory. The coordinates are not range-checked; callers must stay inside the surface.
    COLORREF At(int x, int y)
    {
        ::GdiFlush();
        const DWORD p = m_pBits[y * m_cx + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }

private:
    int m_cx, m_cy;
    HBITMAP m_hBitmap = NULL;
    HGDIOBJ m_hOld = NULL;
    // Points into memory that belongs to m_hBitmap, so it is valid only until that bitmap is
    // deleted.
    DWORD* m_pBits = nullptr;
    CDC m_dc;
};

const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);

TEST(ControlDraw, ThreeDFrameDrawsOneRingPerWidthAndNeverCrosses)
{
    FakeGridCore grid;
    CGXControl control(&grid);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    {
        Surface s(50, 40, kBlue);
        // The right and bottom edges are exclusive: the outer ring lies on columns 10 and 39 and
        // rows 10 and 29, the second on 11 and 38 and 11 and 28.
        control.Draw3dFrame(s.DC(), CRect(10, 10, 40, 30), 2);
        for (int i = 0; i < 2; i++) {
            EXPECT_EQ(light, s.At(20, 10 + i)) << "top ring " << i;
            EXPECT_EQ(light, s.At(10 + i, 20)) << "left ring " << i;
            EXPECT_EQ(shadow, s.At(20, 29 - i)) << "bottom ring " << i;
            EXPECT_EQ(shadow, s.At(39 - i, 20)) << "right ring " << i;
        }
        // Row 12 and column 12 are where a third ring would fall; the next two points lie just
        // outside opposite corners.
        EXPECT_EQ(kBlue, s.At(20, 12));
        EXPECT_EQ(kBlue, s.At(12, 20));
        EXPECT_EQ(kBlue, s.At(9, 9));
        EXPECT_EQ(kBlue, s.At(40, 30));
    }
    {
        // Wider than the rectangle: cut to half its height, the rings meet in the middle.
        Surface s(50, 40, kBlue);
        // The rectangle is 20 high, so at most 10 rings fit: the light ones end at row 19 and the
        // shadow ones begin at row 20. Uncut, the 100 rings would run past each other and out of
        // the rectangle.
        control.Draw3dFrame(s.DC(), CRect(10, 10, 40, 30), 100);
        EXPECT_EQ(light, s.At(25, 19));
        EXPECT_EQ(shadow, s.At(25, 20));
        EXPECT_EQ(kBlue, s.At(25, 30));
        EXPECT_EQ(kBlue, s.At(9, 20));
    }
}

// Gives the grid a parameter object whose properties hold the current-cell marking.
void SetMarking(FakeGridCore& grid, const CGXStyle& marking)
{
    CGXGridParam* pParam = new CGXGridParam;
    grid.SetParam(pParam, TRUE);
    CGXProperties* pProperties = new CGXProperties;
    pParam->SetProperties(pProperties, TRUE);
    // DrawFrame finds the marking under this id: the style's value names the kind of frame, and
    // its text colour applies to the border kinds.
    pProperties->AddUserProperty(CGXProperties::idCurrentCell, marking);
}

struct FrameCase {
    // Serves both as the property's value and, reduced to its letters, as the test's name.
    const char* marking;
    COLORREF edge;   // pixel on the frame's outer ring
    COLORREF second; // pixel one further in
};

class CurrentCellFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(CurrentCellFrameTest, MarkingPropertyChoosesTheFrame)
{
    const FrameCase& c = GetParam();
    FakeGridCore grid;
    CGXStyle marking;
    marking.SetValue(c.marking);
    SetMarking(grid, marking);

    CGXControl control(&grid);
    Surface s(60, 40, kWhite);
    // The cell style passed in is empty, so the frame can only come from the grid's property.
    control.DrawFrame(s.DC(), CRect(10, 10, 50, 30), CGXStyle());
    // One point in the middle of each side, all on the outermost pixels of the rectangle.
    for (POINT pt : {POINT{30, 10}, POINT{30, 29}, POINT{10, 20}, POINT{49, 20}})
        EXPECT_EQ(c.edge, s.At(pt.x, pt.y)) << c.marking << " at " << pt.x << "," << pt.y;
    EXPECT_EQ(c.second, s.At(30, 11)) << c.marking;
    EXPECT_EQ(c.second, s.At(48, 20)) << c.marking;
    // Two pixels in is white in every case, so even the thick frames are no more than two wide.
    EXPECT_EQ(kWhite, s.At(30, 12)) << c.marking;
    EXPECT_EQ(kWhite, s.At(9, 20)) << c.marking;
}

// On a white surface inverting gives black, the same as a border with no text colour set, so this
// table tells thickness apart but not inverting from drawing.
const FrameCase kFrames[] = {
    {"Invert Thin.", kBlack, kWhite},
    {"Invert Thick.", kBlack, kBlack},
    {"Thin Border.", kBlack, kWhite},
    {"Thick Border.", kBlack, kBlack},
    {"No Border.", kWhite, kWhite},
};
INSTANTIATE_TEST_SUITE_P(Markings, CurrentCellFrameTest, ::testing::ValuesIn(kFrames),
                         [](const ::testing::TestParamInfo<FrameCase>& info) {
                             // GoogleTest allows no spaces or full stops in a parameter name, so
                             // "Invert Thin." becomes InvertThin. The names must stay distinct
                             // after this.
                             std::string s;
                             for (const char* p = info.param.marking; *p; p++)
                                 if (isalpha((unsigned char)*p))
                                     s += *p;
                             return s;
                         });

// A border frame takes the marking's text colour; a system colour is drawn as the system has it.
TEST(ControlDraw, BorderFrameDrawsTheMarkingsColour)
{
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    // A system colour is stored as 254 minus its index in the top byte: COLOR_HIGHLIGHT is 13, so
    // 241 is shifted up to give 0xF1000000.
    const struct {
        COLORREF stored;
        COLORREF drawn;
    } cases[] = {
        {kBlue, kBlue},
        {(COLORREF)(254 - COLOR_HIGHLIGHT) << 24, highlight},
    };
    for (const auto& c : cases) {
        FakeGridCore grid;
        CGXStyle marking;
        marking.SetValue("Thick Border.");
        marking.SetTextColor(c.stored);
        SetMarking(grid, marking);
        CGXControl control(&grid);
        Surface s(60, 40, kWhite);
        control.DrawFrame(s.DC(), CRect(10, 10, 50, 30), CGXStyle());
        // The points mix the two rings: the top and right ones lie on the outer ring, the bottom
        // and left ones on the inner.
        for (POINT pt : {POINT{30, 10}, POINT{30, 28}, POINT{11, 20}, POINT{49, 20}})
            EXPECT_EQ(c.drawn, s.At(pt.x, pt.y)) << std::hex << c.stored << " at " << std::dec << pt.x << "," << pt.y;
        EXPECT_EQ(kWhite, s.At(30, 12));
    }
}

// A grid that does not draw its current cell specially shows no frame.
TEST(ControlDraw, HiddenCurrentCellModeDrawsNoFrame)
{
    FakeGridCore grid;
    CGXGridParam* pParam = new CGXGridParam;
    grid.SetParam(pParam, TRUE);
    pParam->SetProperties(new CGXProperties, TRUE);
    pParam->GetProperties()->AddDefaultUserProperties(); // "Invert Thin."
    // The marking is set up above as usual, so only this mode can account for the missing frame.
    grid.m_wHideCurrentCell = 1;
    CGXControl control(&grid);
    Surface s(60, 40, kWhite);
    control.DrawFrame(s.DC(), CRect(10, 10, 50, 30), CGXStyle());
    for (POINT pt : {POINT{30, 10}, POINT{30, 29}, POINT{10, 20}, POINT{49, 20}})
        EXPECT_EQ(kWhite, s.At(pt.x, pt.y)) << pt.x << "," << pt.y;
}

// The inverting frame inverts: drawn twice, the cell is as before.
TEST(ControlDraw, InvertedFrameDrawnTwiceRestoresTheCell)
{
    FakeGridCore grid;
    CGXGridParam* pParam = new CGXGridParam;
    grid.SetParam(pParam, TRUE);
    pParam->SetProperties(new CGXProperties, TRUE);
    pParam->GetProperties()->AddDefaultUserProperties(); // "Invert Thin."
    CGXControl control(&grid);
    // Blue shows that the pixels are really inverted: its inverse is yellow, which a plain black
    // frame could not produce.
    Surface s(60, 40, kBlue);
    control.DrawFrame(s.DC(), CRect(10, 10, 50, 30), CGXStyle());
    EXPECT_EQ(RGB(255, 255, 0), s.At(30, 10));
    control.DrawFrame(s.DC(), CRect(10, 10, 50, 30), CGXStyle());
    EXPECT_EQ(kBlue, s.At(30, 10));
}

} // namespace

}  // namespace control_draw_test
