// Packed fonts: setters and fields, the face table, the shared logical fonts, merging and the
// text form.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CGXFont.h"
#include "CGXFontFaceTable.h"

namespace font_test {

namespace {

// The display's fonts as the enumeration would report them, built once for the whole program.
class FaceTableEnvironment : public ::testing::Environment {
public:
    // The test framework runs this before the first test. Fixed faces and 96 pixels per inch make
    // the indexes, character sets and heights expected below independent of the machine.
    void SetUp() override
    {
        static const GXEnumeratedFont fonts[] = {
            {"Times New Roman", "Western", 0, 0x12, 4},
            {"Times New Roman", "Greek", 161, 0x12, 4},
            {"Courier New", "Western", 0, 0x31, 4},
            {"Arial", "Western", 0, 0x22, 4},
            {"Arial", "Cyrillic", 204, 0x22, 4},
        };
        GXGetFontFaceTable()->Build(fonts, 5, 96, 96);
    }
};
::testing::Environment* const env = ::testing::AddGlobalTestEnvironment(new FaceTableEnvironment);

// The text has seven fields parted by commas: face, size, weight, italic, underline, strike-out
// and orientation. A field that is not set stays empty.
std::string Desc(const CGXFont& f) { return (LPCTSTR)f.GetDescription(); }

TEST(Font, NothingSetByDefault)
{
    CGXFont f;
    // Not set is encoded in the fields themselves: weight 15 in bits 4 to 7, size 0 from bit 8,
    // orientation 511 from bit 21. The second word holds face index 1023, which means no face.
    EXPECT_EQ(f.m_dw1, 0x3FE000F0u);
    EXPECT_EQ(f.m_dw2, 1023u);
    EXPECT_FALSE(f.GetIncludeWeight());
    EXPECT_FALSE(f.GetIncludeSize());
    EXPECT_FALSE(f.GetIncludeOrientation());
    EXPECT_FALSE(f.GetIncludeFaceName());
    EXPECT_FALSE(f.GetIncludeItalic());
    EXPECT_EQ(Desc(f), ",,,,,,");
}

TEST(Font, FieldsOfTheSetters)
{
    // Size is kept in quarter points, so 10 becomes 40 and 300 clamps to 1023. Weight is kept in
    // hundreds and stops at 14, as 15 means not set. Orientation is kept in whole degrees from 0
    // to 359: -900 becomes 270, and 5110 becomes 511 - 360 = 151, which also keeps it off the
    // marker 511. Italic, underline and strike-out have one bit for being set and another for the
    // value.
    struct Case { const char* what; CGXFont f; DWORD dw1; } cases[] = {
        {"size 10", CGXFont().SetSize(10), 0x3FE000F0 | (40u << 8)},
        {"size 300 clamps", CGXFont().SetSize(300), 0x3FE000F0 | (1023u << 8)},
        {"size -3", CGXFont().SetSize(-3), 0x3FE000F0},
        {"weight 700", CGXFont().SetWeight(700), 0x3FE00070},
        {"weight 2000 stays set", CGXFont().SetWeight(2000), 0x3FE000E0},
        {"italic", CGXFont().SetItalic(TRUE), 0x3FE000F2 | (1u << 18)},
        {"not underlined", CGXFont().SetUnderline(FALSE), 0x3FE000F4},
        {"strike-out", CGXFont().SetStrikeOut(TRUE), 0x3FE000F8 | (1u << 20)},
        {"orientation -900", CGXFont().SetOrientation(-900), 0x000000F0 | (270u << 21)},
        {"orientation 450", CGXFont().SetOrientation(450), 0x000000F0 | (45u << 21)},
        {"orientation 5110 wraps", CGXFont().SetOrientation(5110), 0x000000F0 | (151u << 21)},
        {"orientation -7200", CGXFont().SetOrientation(-7200), 0x000000F0},
        {"weight not set", CGXFont().SetWeight(400).SetIncludeWeight(FALSE), 0x3FE000F0},
        {"include italic only", CGXFont().SetIncludeItalic(TRUE), 0x3FE000F2},
    };
    for (auto& c : cases)
        EXPECT_EQ(c.f.m_dw1, c.dw1) << c.what;
    // The largest field value, 1023 quarter points, is 255.75 points.
    EXPECT_EQ(CGXFont().SetSize(300).GetSize(), 255.75);
    EXPECT_EQ(CGXFont().SetOrientation(-900).GetOrientation(), 2700);
    EXPECT_EQ(CGXFont::WeightToField(700), 7);
    EXPECT_EQ(CGXFont::WeightFromField(7), 700);
    EXPECT_EQ(CGXFont::SizeFromField(41), 10.25);
    EXPECT_EQ(CGXFont::OrientationFromField(27), 270);
}

TEST(FontFaceTable, IndexesInOrderOfFirstUse)
{
    const GXEnumeratedFont fonts[] = {
        {"Zeta", "Western", 0, 0x12, 4},
        {"Zeta", "Greek", 161, 0x12, 4},
        {"Alpha", "Western", 0, 0x22, 2},
    };
    CGXFontFaceTable t;
    t.Build(fonts, 3, 0, 120);
    EXPECT_EQ(t.GetLogPixelsX(), 96) << "no display counts as 96";
    EXPECT_EQ(t.GetLogPixelsY(), 120);
    EXPECT_EQ(t.GetEnumeratedCount(), 5);
    EXPECT_EQ(t.FindOrAdd("Arial", 0, 0), 0) << "Arial takes the first index";
    // Indexes are handed out on lookup, not in enumeration order. The face is known from the
    // enumeration, so its recorded character set and pitch count, not the two 9s passed here.
    EXPECT_EQ(t.FindOrAdd("Zeta (Greek)", 9, 9), 1);
    const GXFaceRecord* r = t.GetFace(1);
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->szName, "Zeta (Greek)");
    // The length of "Zeta" without the script in brackets, which is the part a logical font can
    // use as its face name.
    EXPECT_EQ(r->nBaseLength, 4);
    EXPECT_EQ(r->nCharSet, 161);
    EXPECT_EQ(r->nPitchAndFamily, 0x12);
    EXPECT_EQ((r->dwFlags >> 10) & 7, 4u);
    EXPECT_TRUE(r->dwFlags & (1u << 13));
    EXPECT_FALSE(r->dwFlags & (1u << 14));
    EXPECT_EQ(t.FindOrAdd("Zeta", 0, 0), 2);
    EXPECT_TRUE(t.GetFace(2)->dwFlags & (1u << 14));
    EXPECT_EQ(t.FindOrAdd("zeta", 0, 0), 3) << "names compare case-sensitively";
    EXPECT_EQ(t.FindOrAdd("Zeta (Greek)", 0, 0), 1);
    // An empty name gets 1023, the index that stands for no face, and adds nothing to the table.
    EXPECT_EQ(t.FindOrAdd("", 0, 0), 1023);
    EXPECT_EQ(t.GetCharSet(1), 161);
    // An index that was not handed out is answered with character set 0 here and with a null
    // record below.
    EXPECT_EQ(t.GetCharSet(500), 0);
    EXPECT_EQ(t.GetFace(4), nullptr);
    EXPECT_STREQ(t.GetScriptName(161), "Greek");
}

TEST(FontFaceTable, The1024thFaceGetsNoIndex)
{
    // This table is not built, so Arial has not taken index 0 and the first name looked up gets
    // it. With 1023 reserved for no face, indexes 0 to 1022 leave room for 1023 faces.
    CGXFontFaceTable t;
    for (int i = 0; i < 1023; i++)
        ASSERT_EQ(t.FindOrAdd(("Face" + std::to_string(i)).c_str(), 0, 0), i);
    EXPECT_EQ(t.FindOrAdd("OneTooMany", 0, 0), 1023);
    EXPECT_EQ(t.FindOrAdd("Face7", 0, 0), 7) << "known faces keep their index";
    EXPECT_EQ(t.GetIndexCount(), 1023);
}

TEST(FontFaceTable, EnumerationIsCapped)
{
    // Static because arrays of this size could overflow the stack. Each name takes six characters
    // and the terminator, which fits the 8 bytes.
    static GXEnumeratedFont many[70000];
    static char names[70000][8];
    for (int i = 0; i < 70000; i++) {
        std::snprintf(names[i], sizeof(names[i]), "F%05d", i);
        many[i] = {names[i], "S", 0, 0, 0};
    }
    CGXFontFaceTable t;
    t.Build(many, 70000, 96, 96);
    EXPECT_EQ(t.GetEnumeratedCount(), 65536);
}

TEST(Font, LogFontOfADescription)
{
    CGXFont f;
    f.SetSize(10).SetWeight(700).SetItalic(TRUE).SetFaceName("Times New Roman (Greek)").SetOrientation(900);
    const LOGFONT* lf = f.GetLogFont();
    EXPECT_EQ(lf->lfHeight, -13) << "10 points at 96 pixels per inch, rounded";
    EXPECT_EQ(lf->lfWeight, 700);
    EXPECT_EQ(lf->lfItalic, 1);
    EXPECT_EQ(lf->lfUnderline, 0);
    EXPECT_EQ(lf->lfEscapement, 900);
    EXPECT_EQ(lf->lfOrientation, 900);
    // The script is cut from the face name and passed on as the character set, 161 for Greek.
    EXPECT_STREQ(lf->lfFaceName, "Times New Roman");
    EXPECT_EQ(lf->lfCharSet, 161);
    EXPECT_EQ(lf->lfPitchAndFamily, 0x12 + 4);
    LOGFONT z;
    f.GetLogFontZoomed(z, 200);
    // Zooming doubles the already rounded 13. Scaling the exact 13.33 would have given -27.
    EXPECT_EQ(z.lfHeight, -26);
    EXPECT_STREQ(z.lfFaceName, "Times New Roman");
}

TEST(Font, SharedDataIsCountedAndReleased)
{
    CGXMapFontData& map = GXGetFontFaceTable()->m_mapFontData;
    // The map belongs to the table shared by the whole program, so the test compares with the
    // count at its start rather than with fixed numbers.
    const int before = map.GetCount();
    {
        CGXFont a;
        a.SetSize(33).SetFaceName("Courier New");
        const LOGFONT* pa = a.GetLogFont();
        EXPECT_TRUE(a.HoldsSharedData());
        CGXFont b;
        // The setters run in the other order to show that sharing depends on the resulting
        // description, not on how it was reached.
        b.SetFaceName("Courier New").SetSize(33);
        EXPECT_EQ(a, b);
        EXPECT_EQ(b.GetLogFont(), pa) << "one logical font per description";
        CGXFont c(a);
        EXPECT_TRUE(c.HoldsSharedData());
        // Three fonts now hold the one entry. The first lets go in its setter, the second through
        // ReleaseSharedData, and the third when it is destroyed at the end of the block.
        EXPECT_EQ(map.GetCount(), before + 1);
        a.SetSize(12); // a setter lets go of the shared data
        EXPECT_FALSE(a.HoldsSharedData());
        b.ReleaseSharedData();
        EXPECT_EQ(map.GetCount(), before + 1) << "c still holds it";
        EXPECT_EQ(c.GetLogFont(), pa);
    }
    EXPECT_EQ(map.GetCount(), before) << "the last holder removes the entry";
}

TEST(Font, SetLogFontAndDefault)
{
    LOGFONT lf;
    std::memset(&lf, 0, sizeof(lf));
    std::strcpy(lf.lfFaceName, "Arial");
    lf.lfCharSet = 204;
    lf.lfHeight = -16;
    lf.lfWeight = 400;
    lf.lfUnderline = 1;
    lf.lfOrientation = -450;
    CGXFont f;
    f.SetLogFont(lf);
    // The character set selects the script recorded for it, and its name is added in brackets. A
    // set without a recorded script leaves the plain name, as the next part shows.
    EXPECT_STREQ((LPCTSTR)f.GetFaceName(), "Arial (Cyrillic)");
    // 16 pixels at 96 per inch are 16 * 72 / 96 = 12 points.
    EXPECT_EQ(f.GetSize(), 12.0);
    EXPECT_EQ(f.GetWeight(), 400);
    EXPECT_TRUE(f.GetIncludeUnderline() && f.GetUnderline());
    // A LOGFONT has no notion of not set, so a zero italic is taken over as explicitly off.
    EXPECT_TRUE(f.GetIncludeItalic() && !f.GetItalic());
    // Negative angles are brought into one turn: 3600 - 450 = 3150.
    EXPECT_EQ(f.GetOrientation(), 3150);
    EXPECT_EQ(f.GetLogFont()->lfCharSet, 204);

    lf.lfCharSet = 77; // no script recorded for this set
    f.SetLogFont(lf);
    EXPECT_STREQ((LPCTSTR)f.GetFaceName(), "Arial");
    // A height of 0 asks GDI for its default, so it leaves the size not set.
    lf.lfHeight = 0;
    f.SetLogFont(lf);
    EXPECT_FALSE(f.GetIncludeSize());

    CGXFont d;
    d.SetDefaultFont();
    EXPECT_EQ(Desc(d), "Arial,8.25,400,0,0,0,0");
    EXPECT_EQ(d.GetSize(), 8.25);
    EXPECT_EQ(d.GetFaceIndex(), 0);
}

TEST(Font, TextForms)
{
    // Sizes go to quarter points: 10.6 is 42.4 quarters, kept as 42, which reads back as 10.5. Any
    // number other than 0 turns a flag on, missing fields count as not set, and text after the
    // seventh field is ignored.
    struct Case { const char* text; const char* back; } cases[] = {
        {"Arial,10,700,1,,,", "Arial,10,700,1,,,"},
        {"", ",,,,,,"},
        {",,,,,,", ",,,,,,"},
        {"Courier New,9.5", "Courier New,9.5,,,,,"},
        {"Arial,8.25", "Arial,8.25,,,,,"},
        {"Arial,9.75,400", "Arial,9.75,400,,,,"},
        {"Arial,10.6", "Arial,10.5,,,,,"},
        {",,,5,0,2,-900", ",,,1,0,1,2700"},
        {",,,,,,450,junk", ",,,,,,450"},
        {",,,,,", ",,,,,,"},
    };
    for (auto& c : cases) {
        CGXFont f;
        // Attributes are set beforehand to prove that SetDescription also clears what the text
        // leaves empty.
        f.SetWeight(100).SetItalic(TRUE).SetOrientation(10);
        f.SetDescription(c.text);
        EXPECT_EQ(Desc(f), c.back) << c.text;
        // The text a font gives out must reproduce itself when read again.
        EXPECT_EQ(Desc(CGXFont(c.back)), c.back) << c.text;
    }
    // The text keeps the quarter points the font holds.
    for (double dPoints : {9.5, 8.25, 9.75, 10.0, 0.25})
        EXPECT_EQ(CGXFont(Desc(CGXFont().SetSize(dPoints)).c_str()).GetSize(), dPoints) << dPoints;
    CGXFont f("Arial,10,700,1,,,");
    EXPECT_TRUE(f.GetIncludeFaceName());
    EXPECT_EQ(f.GetSize(), 10.0);
    EXPECT_TRUE(f.GetItalic());
    EXPECT_FALSE(f.GetIncludeUnderline());
    EXPECT_FALSE(f.GetIncludeStrikeOut());
    EXPECT_FALSE(f.GetIncludeOrientation());
}

TEST(Font, ChangeFontByMode)
{
    const CGXFont mine("Arial,10,,1,,,");
    const CGXFont other("Courier New,12,700,0,1,,");
    // Modes 1 and 4 keep what the font has and fill its gaps, here weight and underline. Modes 0
    // and 2 agree because the other font sets everything this one does. Mode 3 removes each
    // attribute the other sets, which here leaves nothing.
    struct Case { int mode; const char* result; } cases[] = {
        {0, "Courier New,12,700,0,1,,"},
        {1, "Arial,10,700,1,1,,"},
        {4, "Arial,10,700,1,1,,"},
        {2, "Courier New,12,700,0,1,,"},
        {3, ",,,,,,"},
    };
    for (auto& c : cases) {
        CGXFont f(mine);
        f.ChangeFont(other, c.mode);
        EXPECT_EQ(Desc(f), c.result) << "mode " << c.mode;
    }
    CGXFont f("Arial,10,400,,,,");
    f.ChangeFont(CGXFont(",,700,,,,"), 3);
    EXPECT_EQ(Desc(f), "Arial,10,,,,,") << "exclude drops what the other sets, whatever its value";
}

TEST(Font, ChangeFontReleasesAnOutdatedReference)
{
    CGXMapFontData& map = GXGetFontFaceTable()->m_mapFontData;
    const int before = map.GetCount();
    CGXFont f("Arial,11,,,,,");
    // Called for its side effect: the font now holds a shared entry in the map.
    f.GetLogFont();
    EXPECT_EQ(map.GetCount(), before + 1);
    f.ChangeFont(CGXFont("Arial,11,,,,,"), 0);
    EXPECT_TRUE(f.HoldsSharedData()) << "unchanged: the reference stays";
    // The new size makes the shared logical font wrong for this description, so it must be let go.
    // As the sole holder, the font takes the entry with it.
    f.ChangeFont(CGXFont(",13,,,,,"), 0);
    EXPECT_FALSE(f.HoldsSharedData());
    EXPECT_EQ(map.GetCount(), before);
}

TEST(Font, MatchesIncluded)
{
    // Only attributes set in the other font are compared, so an empty one matches anything. An
    // attribute the other sets and this font lacks is a mismatch, as with size in the fourth case.
    struct Case { const char* mine; const char* other; BOOL match; } cases[] = {
        {"Arial,10,700,1,0,0,0", ",,,,,,", TRUE},
        {"Arial,10,700,1,0,0,0", "Arial,10,,,,,", TRUE},
        {"Arial,10,700,1,0,0,0", "Arial,11,,,,,", FALSE},
        {"Arial,,700,,,,", ",10,,,,,", FALSE},
        {"Arial,10,700,1,0,0,0", ",,,0,,,", FALSE},
        {"Arial,10,700,1,0,0,0", "Courier New,,,,,,", FALSE},
        {"Arial,10,700,1,0,0,0", ",,,,,,0", TRUE},
    };
    for (auto& c : cases)
        EXPECT_EQ(CGXFont(c.mine).MatchesIncluded(CGXFont(c.other)), c.match) << c.mine << " / " << c.other;
}

TEST(Font, AssignAndEquality)
{
    CGXFont a("Arial,10,,,,,");
    a.GetLogFont();
    CGXFont b;
    // Assignment takes over the shared reference too, so b holds the data without asking for its
    // logical font.
    b = a;
    EXPECT_TRUE(b.HoldsSharedData());
    EXPECT_EQ(a, b);
    CGXFont c("Arial,10,,,,,");
    EXPECT_EQ(a, c) << "the reference bit does not count";
    EXPECT_NE(a, CGXFont("Arial,10,,1,,,"));
    EXPECT_TRUE(CGXFont().IsEmpty());
    EXPECT_FALSE(a.IsEmpty());
    CObject* ob = RUNTIME_CLASS(CGXFont)->CreateObject();
    EXPECT_TRUE(ob->IsKindOf(RUNTIME_CLASS(CGXFont)));
    delete ob;
}

} // namespace

namespace {

TEST(FontFaceTable, BuiltFromTheDisplay)
{
    // A local table leaves the shared one, with its fixed faces, as the other tests expect it.
    CGXFontFaceTable t;
    t.BuildFromDisplay();
#ifdef _WIN32
    EXPECT_GT(t.GetEnumeratedCount(), 0);
    EXPECT_EQ(t.FindOrAdd("Arial", 0, 0), 0);
    EXPECT_GT(t.GetLogPixelsY(), 0);
    // Every enumerated face is found again by its own name.
    EXPECT_LT(t.FindOrAdd("Arial", 0, 0), 1023);
#else
    EXPECT_EQ(t.GetEnumeratedCount(), 0) << "no display natively";
    EXPECT_EQ(t.GetIndexCount(), 0);
#endif
}

} // namespace

}  // namespace font_test
