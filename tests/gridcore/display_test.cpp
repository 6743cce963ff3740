// The platform forms of fonts, brushes and pens make real GDI objects, with the faces of the display.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

#include "CGXBrush.h"
#include "CGXFont.h"
#include "CGXPen.h"
#include "GXSysColorCache.h"

namespace display_test {

namespace {

// Owns a memory device context for the length of a scope. Copying is disabled because two owners
// would delete the same handle.
class MemoryDC {
public:
    MemoryDC() : m_hdc(::CreateCompatibleDC(NULL)) {}
    ~MemoryDC()
    {
        if (m_hdc)
            ::DeleteDC(m_hdc);
    }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    HDC get() const { return m_hdc; }

private:
    HDC m_hdc;
};

TEST(DisplayFonts, LogicalFontsSelectTheirFace)
{
    // Faces and resolution come from the real display here, so the table has to be built before
    // any font is looked up.
    GXGetFontFaceTable()->BuildFromDisplay();
    ASSERT_GT(GXGetFontFaceTable()->GetEnumeratedCount(), 0);
    EXPECT_EQ(CGXFont::FaceNameToIndex("Arial"), 0);

    // Heights are points times 96 / 72, rounded and negated: 10 gives 13.33 and so -13, 8 gives
    // -11, 20 gives -27. They hold for a display with 96 pixels per inch. Unset weight and italic
    // come out as 0.
    struct Case { const char* text; LONG height; LONG weight; BYTE italic; } cases[] = {
        {"Arial,10,700,1,,,", -13, 700, 1},
        {"Arial,8,400,0,0,0,0", -11, 400, 0},
        {"Arial,20,,,,,", -27, 0, 0},
    };
    MemoryDC dc;
    ASSERT_NE(dc.get(), nullptr);
    for (auto& c : cases) {
        CGXFont f(c.text);
        const LOGFONT* lf = f.GetLogFont();
        EXPECT_EQ(lf->lfHeight, c.height) << c.text;
        EXPECT_EQ(lf->lfWeight, c.weight) << c.text;
        EXPECT_EQ(lf->lfItalic, c.italic) << c.text;
        HFONT h = ::CreateFontIndirectA(lf);
        ASSERT_NE(h, nullptr) << c.text;
        // The previous font is kept so it can be selected back before the new one is deleted,
        // since a font must not be deleted while a context uses it.
        HGDIOBJ old = ::SelectObject(dc.get(), h);
        char face[LF_FACESIZE] = {};
        ::GetTextFaceA(dc.get(), LF_FACESIZE, face);
        // GDI silently substitutes a face it cannot find, so the test asks which one was really
        // selected.
        EXPECT_STREQ(face, "Arial") << c.text;
        TEXTMETRICA tm;
        ASSERT_TRUE(::GetTextMetricsA(dc.get(), &tm));
        // A negative lfHeight requests the character height, which is the cell height without
        // internal leading.
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -c.height) << c.text;
        ::SelectObject(dc.get(), old);
        ::DeleteObject(h);
    }
}

TEST(DisplayFonts, AFontReadBackFromTheSystemKeepsItsAttributes)
{
    GXGetFontFaceTable()->BuildFromDisplay();
    LOGFONTA lf = {};
    HGDIOBJ stock = ::GetStockObject(DEFAULT_GUI_FONT);
    ASSERT_NE(stock, nullptr);
    ASSERT_GT(::GetObjectA(stock, sizeof(lf), &lf), 0);
    CGXFont f;
    f.SetLogFont(lf);
    EXPECT_STREQ((LPCTSTR)f.GetFaceName(), lf.lfFaceName);
    // Compares packed fonts, not LOGFONTs, because the packed form keeps just part of a LOGFONT.
    CGXFont again;
    again.SetLogFont(*f.GetLogFont());
    EXPECT_EQ(again, f) << "a logical font read back gives the same description";
}

TEST(DisplayBrushesAndPens, PlatformObjects)
{
    MemoryDC dc;
    CGXBrush b(BS_HATCHED, 0xF9000000, HS_CROSS);
    LOGBRUSH lb;
    b.GetLogBrush(lb);
    // The brush colour given above stands for a system colour and must be resolved to a real one
    // before GDI sees it.
    EXPECT_EQ(lb.lbColor, ::GetSysColor(COLOR_WINDOW));
    HBRUSH hb = ::CreateBrushIndirect(&lb);
    ASSERT_NE(hb, nullptr);
    LOGBRUSH check;
    ASSERT_GT(::GetObjectA(hb, sizeof(check), &check), 0);
    EXPECT_EQ(check.lbStyle, (UINT)BS_HATCHED);
    EXPECT_EQ(check.lbHatch, (ULONG_PTR)HS_CROSS);
    ::DeleteObject(hb);

    CGXPen p(PS_DOT, 1, 0xF6000000);
    LOGPEN lp;
    p.GetLogPen(lp);
    EXPECT_EQ(lp.lopnColor, ::GetSysColor(COLOR_WINDOWTEXT));
    HPEN hp = ::CreatePenIndirect(&lp);
    ASSERT_NE(hp, nullptr);
    ::DeleteObject(hp);
    EXPECT_EQ(GXGetSysColorCache()->GetColor(COLOR_BTNFACE), ::GetSysColor(COLOR_BTNFACE));
}

} // namespace

}  // namespace display_test
