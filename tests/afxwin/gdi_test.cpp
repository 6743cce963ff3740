// GDI wrappers drawing into memory DCs; pixels are read back from the DIB section.
#include <gtest/gtest.h>

#include <string>

#include <afxwin.h>

namespace gdi_test {

namespace {

// A 32-bit top-down DIB selected into a memory DC; pixels are 0x00RRGGBB.
class MemoryCanvas {
public:
    MemoryCanvas(int w, int h) : m_w(w), m_h(h)
    {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = w;
        // The negative height puts row 0 at the top, which lets Pixel count rows downwards. At 32
        // bits per pixel the rows need no padding, so the width is also the row stride.
        bmi.bmiHeader.biHeight = -h;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        bmi.bmiHeader.biCompression = BI_RGB;
        m_dc.CreateCompatibleDC(nullptr);
        // CreateDIBSection stores the address of the pixels in m_bits. That memory belongs to the
        // bitmap, so the pointer is valid only as long as m_bitmap holds the handle.
        m_bitmap.Attach(::CreateDIBSection(m_dc.m_hDC, &bmi, DIB_RGB_COLORS, (void**)&m_bits, nullptr, 0));
        m_old = m_dc.SelectObject(&m_bitmap);
        // A new DIB section starts out as zeros, which is black; the tests compare against white.
        m_dc.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
    }
    // Members are destroyed in reverse order, so m_bitmap goes while m_dc still exists. A bitmap
    // cannot be deleted properly while it is selected, hence the old one is put back first.
    ~MemoryCanvas() { m_dc.SelectObject(m_old); }
    CDC& dc() { return m_dc; }
    // GDI may batch drawing calls, so they are flushed before the memory is read directly. The
    // mask drops the unused top byte. On a canvas 20 wide, (5, 7) is element 7 * 20 + 5 = 145.
    // Coordinates are not checked and must lie inside the canvas.
    DWORD Pixel(int x, int y)
    {
        ::GdiFlush();
        return m_bits[y * m_w + x] & 0xFFFFFF;
    }

private:
    int m_w, m_h;
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_old = nullptr;
    DWORD* m_bits = nullptr;
};

// These are DIB pixel values with blue in the low byte, the reverse of a COLORREF: RGB(255, 0, 0)
// is 0x0000FF but reads back as 0xFF0000.
const DWORD kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

TEST(GdiPixels, FillSolidRectCoversExactlyItsRectangle)
{
    MemoryCanvas canvas(20, 20);
    // Covers x from 2 to 5 and y from 3 to 7.
    canvas.dc().FillSolidRect(CRect(2, 3, 6, 8), RGB(255, 0, 0));
    EXPECT_EQ(kRed, canvas.Pixel(2, 3));
    EXPECT_EQ(kRed, canvas.Pixel(5, 7));
    EXPECT_EQ(kWhite, canvas.Pixel(6, 7));  // right edge excluded
    EXPECT_EQ(kWhite, canvas.Pixel(5, 8));  // bottom edge excluded
    EXPECT_EQ(kWhite, canvas.Pixel(1, 3));
}

TEST(GdiPixels, RectangleUsesSelectedPenAndBrush)
{
    MemoryCanvas canvas(20, 20);
    CPen pen(PS_SOLID, 1, RGB(0, 255, 0));
    CBrush brush(RGB(0, 0, 255));
    CPen* pOldPen = canvas.dc().SelectObject(&pen);
    CBrush* pOldBrush = canvas.dc().SelectObject(&brush);
    ASSERT_NE(nullptr, pOldPen);
    ASSERT_NE(nullptr, pOldBrush);
    // With a pen one pixel wide the frame runs from x 4 to 11 and y 4 to 9, because the right and
    // bottom coordinates are excluded.
    canvas.dc().Rectangle(4, 4, 12, 10);
    EXPECT_EQ(kGreen, canvas.Pixel(4, 4));    // frame
    EXPECT_EQ(kGreen, canvas.Pixel(11, 9));   // last frame pixel
    EXPECT_EQ(kBlue, canvas.Pixel(7, 6));     // interior
    EXPECT_EQ(kWhite, canvas.Pixel(12, 6));   // outside
    // The previous objects come back as (temporary) wrappers of the stock objects.
    EXPECT_EQ(::GetStockObject(BLACK_PEN), pOldPen->m_hObject);
    EXPECT_EQ(::GetStockObject(WHITE_BRUSH), pOldBrush->m_hObject);
    // The pen and brush are destroyed before the canvas, so they must be out of its DC by then.
    canvas.dc().SelectObject(pOldPen);
    canvas.dc().SelectObject(pOldBrush);
}

TEST(GdiPixels, Draw3dRectPaintsTopLeftAndBottomRightEdges)
{
    MemoryCanvas canvas(20, 20);
    // The first colour takes x 2 to 8 of the top row and y 2 to 6 of the left column. The second
    // takes the whole column x = 9 and row y = 7, so it owns the corners (9, 2) and (2, 7).
    canvas.dc().Draw3dRect(CRect(2, 2, 10, 8), RGB(255, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(kRed, canvas.Pixel(2, 2));
    EXPECT_EQ(kRed, canvas.Pixel(8, 2));   // top edge up to the corner
    EXPECT_EQ(kRed, canvas.Pixel(2, 6));   // left edge
    EXPECT_EQ(kBlue, canvas.Pixel(9, 2));  // right edge
    EXPECT_EQ(kBlue, canvas.Pixel(2, 7));  // bottom edge
    EXPECT_EQ(kWhite, canvas.Pixel(5, 5)); // inside untouched
}

TEST(GdiPixels, TextGoesToTheOutputDc)
{
    MemoryCanvas canvas(60, 20);
    canvas.dc().SetTextColor(RGB(0, 0, 0));
    canvas.dc().SetBkMode(TRANSPARENT);
    CFont font;
    // The size is in tenths of a point, so 100 is 10 points.
    ASSERT_TRUE(font.CreatePointFont(100, "MS Sans Serif"));
    CFont* pOld = canvas.dc().SelectObject(&font);
    canvas.dc().TextOut(1, 1, CString("HH"));
    canvas.dc().SelectObject(pOld);
    int dark = 0;
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 60; x++)
            dark += canvas.Pixel(x, y) != kWhite;
    // The exact count depends on the font the system picks, so only a low minimum is asked for.
    EXPECT_GT(dark, 10);
}

// Measurement asks the attribute DC, drawing uses the output DC, and shared settings go to both.
TEST(AttributeDc, MeasuresOnAttributeAndDrawsOnOutput)
{
    MemoryCanvas output(80, 30);
    MemoryCanvas attribute(80, 30);
    CFont small, big;
    // The 8 and 24 point fonts are far enough apart for the extents to show which DC was asked.
    ASSERT_TRUE(small.CreatePointFont(80, "MS Sans Serif"));
    ASSERT_TRUE(big.CreatePointFont(240, "MS Sans Serif"));
    HGDIOBJ oldOut = ::SelectObject(output.dc().m_hDC, small.m_hObject);
    HGDIOBJ oldAttr = ::SelectObject(attribute.dc().m_hDC, big.m_hObject);

    CDC split;
    split.SetOutputDC(output.dc().m_hDC);
    split.SetAttribDC(attribute.dc().m_hDC);
    CSize measured = split.GetTextExtent(CString("Wide text"));
    CSize drawn = split.GetOutputTextExtent(CString("Wide text"));
    EXPECT_GT(measured.cx, drawn.cx);
    EXPECT_GT(measured.cy, drawn.cy);

    split.SetTextColor(RGB(1, 2, 3));
    EXPECT_EQ(RGB(1, 2, 3), ::GetTextColor(output.dc().m_hDC));
    EXPECT_EQ(RGB(1, 2, 3), ::GetTextColor(attribute.dc().m_hDC));

    split.FillSolidRect(CRect(0, 0, 5, 5), RGB(0, 255, 0));
    EXPECT_EQ(kGreen, output.Pixel(1, 1));
    EXPECT_EQ(kWhite, attribute.Pixel(1, 1));

    ::SelectObject(output.dc().m_hDC, oldOut);
    ::SelectObject(attribute.dc().m_hDC, oldAttr);
    // Both DCs belong to the canvases. Letting go of them here leaves split with nothing to delete
    // in its destructor.
    split.ReleaseOutputDC();
    split.ReleaseAttribDC();
}

TEST(GdiObjects, OwnerDeletesItsHandleButTemporariesNever)
{
    HGDIOBJ hOwned = nullptr;
    {
        CBrush brush(RGB(1, 2, 3));
        hOwned = brush.m_hObject;
        EXPECT_EQ(&brush, CBrush::FromHandle((HBRUSH)hOwned)); // the permanent object is found
        EXPECT_EQ((DWORD)OBJ_BRUSH, ::GetObjectType(hOwned));
    }
    // GetObjectType gives 0 for a handle that no longer names an object, which shows that the
    // destructor deleted the brush.
    EXPECT_EQ(0u, ::GetObjectType(hOwned));

    HBRUSH hForeign = ::CreateSolidBrush(RGB(4, 5, 6));
    CBrush* pTemp = CBrush::FromHandle(hForeign);
    EXPECT_EQ(pTemp, CBrush::FromHandle(hForeign)); // one wrapper per handle and thread
    // This frees the wrapper, so pTemp must not be used afterwards. The brush itself stays alive,
    // and the test has to delete it.
    CGdiObject::DeleteTempMap();
    EXPECT_EQ((DWORD)OBJ_BRUSH, ::GetObjectType(hForeign));
    ::DeleteObject(hForeign);
}

TEST(GdiObjects, DetachHandsOverTheHandle)
{
    HGDIOBJ h;
    {
        CPen pen(PS_SOLID, 2, RGB(0, 0, 0));
        // After Detach the caller owns the handle, so it outlives the pen object and is deleted by
        // the test.
        h = pen.Detach();
        EXPECT_EQ(nullptr, pen.m_hObject);
    }
    EXPECT_EQ((DWORD)OBJ_PEN, ::GetObjectType(h));
    ::DeleteObject(h);
}

TEST(GdiObjects, NullObjectHasNoHandle)
{
    CGdiObject* pNone = nullptr;
    EXPECT_EQ(nullptr, pNone->GetSafeHandle());
    CDC* pNoDC = nullptr;
    EXPECT_EQ(nullptr, pNoDC->GetSafeHdc());
}

TEST(GdiObjects, RegionsCombineAndTestPoints)
{
    CRgn a, b, both;
    a.CreateRectRgn(0, 0, 10, 10);
    b.CreateRectRgn(5, 5, 15, 15);
    // CombineRgn writes into an existing region, so the target is first created empty.
    both.CreateRectRgn(0, 0, 0, 0);
    // Two squares overlapping at a corner do not form a rectangle, hence COMPLEXREGION. The point
    // (12, 2) lies inside the bounding box but in neither square.
    EXPECT_EQ(COMPLEXREGION, both.CombineRgn(&a, &b, RGN_OR));
    EXPECT_TRUE(both.PtInRegion(12, 12));
    EXPECT_FALSE(both.PtInRegion(12, 2));
    CRect box;
    both.GetRgnBox(&box);
    EXPECT_EQ(CRect(0, 0, 15, 15), box);
}

// The expected results are checked twice, against CRect and against the system's functions, so a
// row cannot merely repeat a mistake in the class.
struct RectCase {
    const char* name;
    CRect a, b;
    BOOL intersects;
    CRect intersection, unionRect;
};

class RectOps : public ::testing::TestWithParam<RectCase> {};

TEST_P(RectOps, IntersectAndUnion)
{
    const RectCase& c = GetParam();
    CRect r;
    EXPECT_EQ(c.intersects, r.IntersectRect(&c.a, &c.b));
    EXPECT_EQ(c.intersection, r);
    CRect u;
    u.UnionRect(&c.a, &c.b);
    EXPECT_EQ(c.unionRect, u);
    // The same through the system's own calls.
    RECT sys;
    EXPECT_EQ(c.intersects, ::IntersectRect(&sys, &c.a, &c.b));
    EXPECT_EQ(c.intersection, CRect(sys));
    ::UnionRect(&sys, &c.a, &c.b);
    EXPECT_EQ(c.unionRect, CRect(sys));
}

// In "Touching" x = 10 is outside the first rectangle, so nothing is shared and the intersection
// is empty. In "EmptyOperand" the second rectangle has width 0, and the union ignores it instead
// of stretching to include it.
INSTANTIATE_TEST_SUITE_P(
    Table, RectOps,
    ::testing::Values(RectCase{"Overlap", CRect(0, 0, 10, 10), CRect(5, 5, 15, 15), TRUE, CRect(5, 5, 10, 10), CRect(0, 0, 15, 15)},
                      RectCase{"Touching", CRect(0, 0, 10, 10), CRect(10, 0, 20, 10), FALSE, CRect(), CRect(0, 0, 20, 10)},
                      RectCase{"Inside", CRect(0, 0, 10, 10), CRect(2, 2, 4, 4), TRUE, CRect(2, 2, 4, 4), CRect(0, 0, 10, 10)},
                      RectCase{"EmptyOperand", CRect(0, 0, 10, 10), CRect(3, 3, 3, 8), FALSE, CRect(), CRect(0, 0, 10, 10)}),
    [](const ::testing::TestParamInfo<RectCase>& info) { return std::string(info.param.name); });

TEST(RectOps, EdgesAndAdjustments)
{
    CRect r(10, 20, 30, 60);
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    EXPECT_FALSE(r.PtInRect(CPoint(30, 40))); // right edge is outside
    EXPECT_FALSE(r.PtInRect(CPoint(20, 60))); // bottom edge is outside
    EXPECT_EQ(20, r.Width());
    EXPECT_EQ(40, r.Height());
    EXPECT_EQ(CPoint(20, 40), r.CenterPoint());
    CRect g = r;
    g.InflateRect(2, 3);
    EXPECT_EQ(CRect(8, 17, 32, 63), g);
    g.DeflateRect(2, 3);
    EXPECT_EQ(r, g);
    // The corners are swapped on both axes; normalizing exchanges left with right and top with
    // bottom, which gives r again.
    CRect n(30, 60, 10, 20);
    n.NormalizeRect();
    EXPECT_EQ(r, n);
    CRect s;
    // A part is cut off only where the second rectangle spans the first completely in one
    // direction. Here it covers the full height, which leaves x from 4 to 10.
    s.SubtractRect(CRect(0, 0, 10, 10), CRect(0, 0, 4, 10));
    EXPECT_EQ(CRect(4, 0, 10, 10), s);
    RECT sys;
    ::SubtractRect(&sys, CRect(0, 0, 10, 10), CRect(0, 0, 4, 10));
    EXPECT_EQ(s, CRect(sys));
}

} // namespace

}  // namespace gdi_test
