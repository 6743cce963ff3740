/*
 * Tests how a style, with the fonts, brushes, pens and user attributes in it, is written to an
 * archive and read back. StoreStyle and LoadStyle pass a style through SerializeWithFlags to and
 * from bytes in memory; the tests then compare exact bytes, or attributes through ExpectSameStyle.
 * The expected bytes spell out the layout: a version word, a DWORD mask of the attributes present,
 * then the values in a fixed order. Archives of older versions are built by hand and must still
 * load. Newer versions, cut archives and references to the wrong object must raise an archive
 * exception.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../gridcore/ArchiveBytes.h"
#include "CGXFeatureGlobals.h"
#include "CGXGridGlobals.h"
#include "CGXStyle.h"
#include "CGXStyleSerializeImp.h"
#include "CGXStylesMap.h"
#include "CGXUserAttribute.h"
#include "FeatureFixture.h"
#include "GXSysColorCache.h"

namespace style_archive_test {

namespace {

using namespace gridtest;
using gridtest::FeatureTest;

// The style is not const because the same call both stores and loads, the direction coming from
// the archive. pMap turns a base style id into a resource id or a name and can stay NULL for a
// style without a base style.
Bytes StoreStyle(CGXStyle& style, const CGXStylesMap* pMap = NULL)
{
    return Store([&](CArchive& ar) { style.SerializeWithFlags(ar, pMap); });
}

void LoadStyle(const Bytes& b, CGXStyle& style, const CGXStylesMap* pMap = NULL)
{
    Load(b, [&](CArchive& ar) { style.SerializeWithFlags(ar, pMap); });
}

// Same attributes, field by field.
void ExpectSameStyle(const CGXStyle& a, const CGXStyle& b)
{
    // The raw words are compared as well as the getters, so a difference in a bit that no getter
    // below reports still fails.
    EXPECT_EQ(a.m_dwIncludeBits, b.m_dwIncludeBits);
    EXPECT_EQ(a.m_dwFlags, b.m_dwFlags);
    EXPECT_EQ(a.m_dwFormat, b.m_dwFormat);
    EXPECT_EQ(a.m_nMaxLength, b.m_nMaxLength);
    EXPECT_EQ(a.m_nControl, b.m_nControl);
    EXPECT_EQ(a.m_dwItemData, b.m_dwItemData);
    EXPECT_EQ(a.m_dwTextColorBase, b.m_dwTextColorBase);
    EXPECT_TRUE(a.GetInteriorBrush() == b.GetInteriorBrush());
    EXPECT_EQ(a.GetValue(), b.GetValue());
    EXPECT_EQ(a.GetChoiceList(), b.GetChoiceList());
    EXPECT_TRUE(a.GetFont() == b.GetFont());
    for (int i = 0; i < 4; i++)
        EXPECT_TRUE(a.GetBorders(i) == b.GetBorders(i)) << "side " << i;
    // A style without user attributes may have no map at all, which counts as size 0.
    const int na = a.GetUserAttributeMap() ? a.GetUserAttributeMap()->GetSize() : 0;
    const int nb = b.GetUserAttributeMap() ? b.GetUserAttributeMap()->GetSize() : 0;
    ASSERT_EQ(na, nb);
    for (int i = 0; i < na; i++)
        EXPECT_TRUE(a.GetUserAttributeMap()->GetAttributeAt(i)->IsEqual(*b.GetUserAttributeMap()->GetAttributeAt(i)));
}

// A style with nearly every attribute set, but no base style, which needs a styles map to survive
// a load. Some attributes are set to FALSE, such as enabled and flood cell, because an attribute
// set to 0 must stay different from one that is not set. The user attributes go in out of order, 7
// before 2.
CGXStyle FullStyle()
{
    CGXStyle s;
    s.SetHorizontalAlignment(DT_RIGHT).SetVerticalAlignment(DT_VCENTER).SetReadOnly(TRUE).SetControl(52513);
    s.SetInteriorBrush(CGXBrush(BS_HATCHED, RGB(1, 2, 3), 4));
    s.SetTextColor(RGB(200, 100, 50)).SetWrapText(TRUE).SetAllowEnter(TRUE);
    CGXFont f;
    f.SetWeight(700).SetItalic(TRUE).SetSize(10.5).SetOrientation(900).SetFaceName("Courier New");
    s.SetFont(f);
    s.SetValue(CString("3.25")).SetValueType(1).SetChoiceList(CString("a\nb\n"));
    s.SetVerticalScrollbar(TRUE).SetMaxLength(300).SetEnabled(FALSE).SetTriState(TRUE).SetDraw3dFrame(2).SetAutoSize(TRUE);
    s.SetBorders(1, CGXPen(PS_DOT, 2, RGB(9, 8, 7)));
    s.SetBorders(3, CGXPen(PS_SOLID, 1, RGB(0, 0, 255)));
    s.SetUserAttribute(7, CGXUserAttribute(CString("x")));
    s.SetUserAttribute(2, CGXUserAttribute((LONG)5));
    s.SetFloatCell(TRUE).SetFloodCell(FALSE).SetMergeCell(5).SetItemData(0xDEADBEEF).SetFormat(24).SetPlaces(3);
    return s;
}

TEST_F(FeatureTest, EmptyStyleIsVersionMaskNoBordersAndNull)
{
    CGXStyle s;
    // The two words for borders and user attributes are written even when the mask is 0, so the
    // shortest version 6 style takes 10 bytes.
    const Bytes expect = {6, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(StoreStyle(s), expect);
    // Loading over a full style shows that a load replaces and does not merge: attributes outside
    // the mask are removed.
    CGXStyle back = FullStyle();
    LoadStyle(expect, back);
    EXPECT_EQ(back.m_dwIncludeBits, 0u);
    EXPECT_EQ(back.GetFontPtr(), nullptr);
}

TEST_F(FeatureTest, EveryAttributeRoundTrips)
{
    CGXStyle s = FullStyle();
    const Bytes b = StoreStyle(s);
    CGXStyle back;
    LoadStyle(b, back);
    ExpectSameStyle(s, back);
    // Storing the loaded style again gives the same bytes.
    EXPECT_EQ(StoreStyle(back), b);
}

TEST_F(FeatureTest, ArchiveHoldsTheInnerFloodAndFloatBits)
{
    CGXStyle flood;
    flood.SetFloodCell(TRUE);
    Bytes b = StoreStyle(flood);
    // Bytes 2 to 5 are the mask, low byte first, so 0x20 in byte 4 means 0x00200000 for flood, and
    // 0x40 further down means 0x00400000 for float. The mask in the archive is therefore not the
    // one GetIncludeMask returns, in which these two bits are exchanged.
    const Bytes expectFlood = {6, 0, 0, 0, 0x20, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(b, expectFlood);
    CGXStyle back;
    LoadStyle(b, back);
    EXPECT_TRUE(back.GetIncludeFloodCell());
    EXPECT_FALSE(back.GetIncludeFloatCell());
    EXPECT_EQ(back.GetFloodCell(), 1u);

    CGXStyle fl;
    fl.SetFloatCell(TRUE);
    b = StoreStyle(fl);
    const Bytes expectFloat = {6, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(b, expectFloat);
    // Callers see the exchanged word.
    EXPECT_EQ(fl.GetIncludeMask(), (DWORD)GX_INCL_FLOATCELL);
}

TEST_F(FeatureTest, StoredBytesFollowTheLayout)
{
    CGXStyle s;
    s.SetHorizontalAlignment(DT_CENTER).SetReadOnly(TRUE).SetValue(CString("42")).SetValueType(1);
    s.SetItemData(0x01020304).SetFormat(2).SetPlaces(1).SetMergeCell(3);
    Bytes e;
    Put16(e, 6);
    // The bits stand for horizontal alignment, read-only, value, item data, merge cell, format and
    // places. The values do not follow the order of the bits: merge cell (0x800000) is written
    // before item data (0x100000).
    Put32(e, 0x1 | 0x4 | 0x400 | 0x100000 | 0x800000 | 0x1000000 | 0x2000000);
    Put32(e, 1);          // centre
    e.push_back(1);       // read-only
    PutStr(e, "42");      // value
    Put16(e, 0);          // no borders
    Put16(e, 0);          // no user attributes
    e.push_back(3);       // merge cell
    Put32(e, 0x01020304); // item value
    e.push_back(2);       // format
    e.push_back(1);       // places
    // The value type has no bit in the mask; its byte goes with the value but comes at the very
    // end.
    e.push_back(1);       // value type
    EXPECT_EQ(StoreStyle(s), e);
}

// One style written by each archive version: centre, read-only, value "42" (a number from
// version 4 on), float cell, item value and format 5 with 2 places where the version has them.
Bytes OldStyle(int version)
{
    Bytes b;
    Put16(b, version);
    // Each version gets the same mask, so in version 1 the bits for float cell, item data and
    // format are set with no bytes behind them. The reader has to look at the version as well as
    // the mask before it reads a value.
    Put32(b, 0x1 | 0x4 | 0x400 | 0x00400000 | 0x100000 | 0x1000000);
    Put32(b, 1);
    b.push_back(1);
    PutStr(b, "42");
    Put16(b, 0);
    Put16(b, 0); // user attributes: null (old map or new map alike)
    if (version >= 2)
        b.push_back(1);
    if (version >= 3)
        Put32(b, 77);
    if (version >= 4) {
        b.push_back(5);
        // Versions 4 and 5 write places straight after the format, with no bit of its own. Version
        // 6 has the bit 0x2000000 for it; a reader that still expected the byte here would take
        // the value type for places.
        if (version >= 6)
            ; // places only behind its own bit, which is clear
        else
            b.push_back(2);
        b.push_back(1);
    }
    return b;
}

// FeatureTest is already a gtest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class OldVersions : public FeatureTest, public ::testing::WithParamInterface<int> {};

TEST_P(OldVersions, Load)
{
    const int v = GetParam();
    CGXStyle s;
    const Bytes b = OldStyle(v);
    LoadStyle(b, s);
    EXPECT_EQ(s.GetHorizontalAlignment(), (DWORD)DT_CENTER);
    EXPECT_EQ(s.GetReadOnly(), 1u);
    EXPECT_STREQ((LPCTSTR)s.GetValue(), "42");
    EXPECT_EQ(s.GetValueType(), v >= 4 ? 1u : 0u);
    EXPECT_TRUE(s.GetIncludeFloatCell());
    // The float bit is set in all versions, but version 1 has no byte for it, so the attribute
    // counts as set with the value 0. Item data likewise reads as 0 before version 3.
    EXPECT_EQ(s.GetFloatCell(), v >= 2 ? 1u : 0u);
    EXPECT_EQ(s.GetItemData(), v >= 3 ? 77u : 0u);
    if (v >= 4) {
        EXPECT_EQ(s.GetFormat(), 5u);
        EXPECT_EQ(s.GetIncludePlaces(), v < 6);
        if (v < 6) {
            EXPECT_EQ(s.GetPlaces(), 2u);
        }
    }
    // Everything was read: nothing of the archive is left over.
    Bytes more = b;
    // If Serialize read too few or too many bytes, the next read would not give 0xAB.
    more.push_back(0xAB);
    Load(more, [&](CArchive& ar) {
        CGXStyle t;
        t.Serialize(ar);
        BYTE tail = 0;
        ar >> tail;
        EXPECT_EQ(tail, 0xAB);
    });
}

INSTANTIATE_TEST_SUITE_P(Versions, OldVersions, ::testing::Values(1, 2, 3, 4, 5, 6));

TEST_F(FeatureTest, NewerStyleVersionRaisesBadSchemaBeforeChanging)
{
    CGXStyle s = FullStyle();
    const CGXStyle before = s;
    Bytes b = OldStyle(6);
    // Byte 0 is the low byte of the version, so 6 becomes 7, one above the newest known. The
    // reader has to check it before it clears or sets anything in s.
    b[0] = 7;
    EXPECT_EQ(ArchiveCause([&] { LoadStyle(b, s); }), CArchiveException::badSchema);
    ExpectSameStyle(s, before);
}

TEST_F(FeatureTest, OldUserAttributesNeedTheirReader)
{
    const Bytes b = OldStyle(4);
    CGXFeatureGlobals* g = GXGetFeatureData();
    // The pointer sits in global feature data, so it is put back after each part. The checks in
    // between are EXPECT, because a failed ASSERT would return early and leave it NULL.
    CGXAbstractSerializeQZ5CompatibleImp* keep = g->m_pSerializeQZ5CompatibleImp;
    g->m_pSerializeQZ5CompatibleImp = NULL;
    CGXStyle s;
    // Version 4 holds user attributes in the older map form, which needs this reader. It is
    // required even here, where the reference in the bytes is null and the mask does not name user
    // attributes.
    EXPECT_EQ(ArchiveCause([&] { LoadStyle(b, s); }), CArchiveException::badSchema);
    g->m_pSerializeQZ5CompatibleImp = keep;
    // Version 5 reads the new form without it.
    g->m_pSerializeQZ5CompatibleImp = NULL;
    // A result of -1 means that no archive exception was raised.
    EXPECT_EQ(ArchiveCause([&] { LoadStyle(OldStyle(5), s); }), -1);
    g->m_pSerializeQZ5CompatibleImp = keep;
}

TEST_F(FeatureTest, OldUserAttributesBecomeTypedAndSorted)
{
    Bytes b;
    Put16(b, 4);
    // 0x40000 is the bit for user attributes. The old map holds pairs of id and text, here 9
    // before 3. The load must sort them by id and type them: 12.5 reads as a number and becomes
    // vtDouble.
    Put32(b, 0x40000);
    Put16(b, 0); // no borders
    PutNewClass(b, "CGXCollMapDWordToString");
    Put16(b, 2);
    Put32(b, 9);
    PutStr(b, "12.5");
    Put32(b, 3);
    PutStr(b, "abc");
    CGXStyle s;
    LoadStyle(b, s);
    const CGXUserAttributeMap* m = s.GetUserAttributeMap();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->GetSize(), 2);
    EXPECT_EQ(m->GetAttributeAt(0)->m_nId, 3);
    EXPECT_EQ(m->GetAttributeAt(1)->m_nId, 9);
    EXPECT_STREQ((LPCTSTR)m->GetAttributeAt(0)->GetValue(), "abc");
    const CGXUserAttribute* num = dynamic_cast<const CGXUserAttribute*>(m->GetAttributeAt(1));
    ASSERT_NE(num, nullptr);
    EXPECT_EQ(num->GetValueType(), (DWORD)CGXUserAttribute::vtDouble);
    EXPECT_TRUE(s.GetIncludeUserAttributes());
}

// A text colour reads back as the colour it names: a system colour stays the system colour, so the
// cell follows the system's settings after a load, a copy and paste or an undo. It is written as a
// brush writes one, its current RGB with 254 - index in the top byte, which every reader of the
// archive reads as that system colour (and a reader that takes the low bytes gets its RGB).
TEST_F(FeatureTest, TextColoursReadBackAsTheColourTheyName)
{
    // The first four are a plain RGB, a palette index (top byte 1), a palette RGB (top byte 2) and
    // black. The loop adds the system colours: index 5 gives top byte 249 and low byte 5, so
    // 0xF9000005.
    std::vector<COLORREF> colours = {RGB(200, 100, 50), 0x01000007, 0x02123456, 0};
    for (DWORD index = 0; index <= 30; index++)
        colours.push_back((254u - index) << 24 | index);
    for (COLORREF c : colours) {
        SCOPED_TRACE(::testing::Message() << std::hex << c);
        CGXStyle s;
        s.SetTextColor(c);
        const Bytes b = StoreStyle(s);
        // Version 2 bytes, mask 4, colour 4, and 2 each for no borders and no user attributes. The
        // colour is therefore in bytes 6 to 9, low byte first.
        ASSERT_EQ(b.size(), 14u);
        const DWORD stored = (DWORD)b[6] | (DWORD)b[7] << 8 | (DWORD)b[8] << 16 | (DWORD)b[9] << 24;
        // Bits 18 and 19 of m_dwFlags and the low 24 bits of the base together describe the
        // colour; ColorToArchive turns them into the one DWORD that is stored.
        EXPECT_EQ(stored, CGXStyleSerializeImp::ColorToArchive((s.m_dwFlags >> 18) & 3, s.m_dwTextColorBase & 0xFFFFFF));
        CGXStyle back;
        LoadStyle(b, back);
        EXPECT_EQ(back.GetTextColor(), c);
        EXPECT_EQ(back.GetResolvedTextColor(), s.GetResolvedTextColor());
        EXPECT_EQ(StoreStyle(back), b);
    }
}

// Every attribute holding a colour reads back as the colour it names, system colours too: the
// interior brush's two colours (solid, hatched, patterned), each border's pen and the text colour.
TEST_F(FeatureTest, EveryColourOfAStyleReadsBackAsTheColourItNames)
{
    std::vector<COLORREF> colours = {RGB(200, 100, 50), 0x01000007, 0x02123456, 0};
    for (DWORD index = 0; index <= 30; index++)
        colours.push_back((254u - index) << 24 | index);
    for (size_t i = 0; i < colours.size(); i++) {
        // The partner is taken 7 places on, wrapping at the end of the 35 colours, so the two
        // always differ and an exchange of foreground and background shows.
        const COLORREF c = colours[i], other = colours[(i + 7) % colours.size()];
        SCOPED_TRACE(::testing::Message() << std::hex << c << " with " << other);
        for (int kind = 0; kind < 3; kind++) {
            CGXBrush brush;
            if (kind == 0)
                brush.Set(BS_SOLID, c, 0);
            else if (kind == 1)
                brush.Set(BS_HATCHED, c, 3).SetBkColor(other);
            else
                brush.SetPattern(5).SetColor(c).SetBkColor(other);
            CGXStyle s;
            s.SetInteriorBrush(brush).SetTextColor(other);
            for (int side = 0; side < 4; side++)
                s.SetBorders(side, CGXPen(PS_SOLID, side + 1, side % 2 ? c : other));
            const Bytes b = StoreStyle(s);
            CGXStyle back;
            LoadStyle(b, back);
            EXPECT_TRUE(back.GetInteriorBrush() == s.GetInteriorBrush()) << kind;
            EXPECT_EQ(back.GetInteriorBrush().GetColor(), brush.GetColor()) << kind;
            EXPECT_EQ(back.GetInteriorBrush().GetBkColor(), brush.GetBkColor()) << kind;
            for (int side = 0; side < 4; side++) {
                // Without this check two unset pens would compare equal and prove nothing about
                // the stored colour.
                ASSERT_NE(s.GetBorders(side).GetStyle(), (UINT)GX_PEN_NOTSET) << side;
                EXPECT_TRUE(back.GetBorders(side) == s.GetBorders(side)) << side;
                EXPECT_EQ(back.GetBorders(side).GetColor(), s.GetBorders(side).GetColor()) << side;
            }
            EXPECT_EQ(back.GetTextColor(), other);
            EXPECT_EQ(StoreStyle(back), b);
        }
    }
}

TEST_F(FeatureTest, BordersArchivePerSide)
{
    CGXStyle s;
    s.SetBorders(2, CGXPen(PS_DASH, 1, RGB(1, 1, 1)));
    const Bytes b = StoreStyle(s);
    Bytes e;
    Put16(e, 6);
    Put32(e, 0x100);
    // The first word is not 0 because borders follow. Each of the four sides then has its own
    // word, 0 for not set, or 1 and the pen as a description text. Only side 2 has one here, and
    // the last word is the null object for the user attributes.
    Put16(e, 1);
    Put16(e, 0);
    Put16(e, 0);
    Put16(e, 1);
    PutStr(e, std::string((LPCTSTR)CGXPen(PS_DASH, 1, RGB(1, 1, 1)).GetDescription()));
    Put16(e, 0);
    Put16(e, 0);
    EXPECT_EQ(b, e);
    CGXStyle back;
    LoadStyle(b, back);
    EXPECT_FALSE(back.HasBorderSide(0));
    EXPECT_TRUE(back.HasBorderSide(2));
    EXPECT_TRUE(back.GetBorders(2) == s.GetBorders(2));
}

TEST_F(FeatureTest, BaseStyleByResourceIdOrByName)
{
    CGXStylesMap map;
    map.CreateStandardStyles();
    CGXStyle plain;
    plain.SetReadOnly(TRUE);
    const WORD mineId = map.RegisterStyle("Mine", plain);
    ASSERT_NE(mineId, 0);
    UINT res = 0;
    ASSERT_NE(map.GetStyleName(map.m_wStyleStandard, res), nullptr);
    ASSERT_EQ(res, 52768u);

    // Known by its string id: the id alone.
    CGXStyle std;
    std.SetBaseStyle(map.m_wStyleStandard);
    Bytes e;
    Put16(e, 6);
    // 0x4000 is the bit for the base style, which stands between the borders word and the user
    // attributes.
    Put32(e, 0x4000);
    Put16(e, 0);
    // The archive gets the string resource id and not the map's own WORD id, which another map may
    // give to a different style.
    Put32(e, 52768);
    Put16(e, 0);
    EXPECT_EQ(StoreStyle(std, &map), e);
    CGXStyle back;
    LoadStyle(e, back, &map);
    EXPECT_TRUE(back.GetIncludeBaseStyle());
    EXPECT_EQ(back.GetBaseStyle(), map.m_wStyleStandard);

    // Registered by name: id 0 and the name.
    CGXStyle mine;
    mine.SetBaseStyle(mineId);
    Bytes m;
    Put16(m, 6);
    Put32(m, 0x4000);
    Put16(m, 0);
    Put32(m, 0);
    PutStr(m, "Mine");
    Put16(m, 0);
    EXPECT_EQ(StoreStyle(mine, &map), m);
    LoadStyle(m, back, &map);
    EXPECT_EQ(back.GetBaseStyle(), mineId);
    // Another map finds the style by name under its own id.
    CGXStylesMap other;
    other.CreateStandardStyles();
    // With another style registered first, Mine need not get the id it has in the first map, so
    // the load has to find it by name.
    other.RegisterStyle("Before", plain);
    const WORD otherMine = other.RegisterStyle("Mine", plain);
    LoadStyle(m, back, &other);
    EXPECT_EQ(back.GetBaseStyle(), otherMine);
    // Without a map the id is not kept.
    LoadStyle(m, back, NULL);
    EXPECT_FALSE(back.GetIncludeBaseStyle());
    // Without a map a base style is written as an empty name.
    Bytes none;
    Put16(none, 6);
    Put32(none, 0x4000);
    Put16(none, 0);
    Put32(none, 0);
    PutStr(none, "");
    Put16(none, 0);
    EXPECT_EQ(StoreStyle(mine, NULL), none);
}

TEST_F(FeatureTest, NothingWithoutTheFeature)
{
    // Once the data features are ended, storing writes nothing at all, not even the version word.
    GXTerminateDataFeatures();
    CGXStyle s = FullStyle();
    EXPECT_TRUE(StoreStyle(s).empty());
}

// ---- fonts, brushes, pens -------------------------------------------------------------------------

Bytes StoreFont(CGXFont& f)
{
    return Store([&](CArchive& ar) { f.Serialize(ar); });
}

TEST_F(FeatureTest, FontVersion2Bytes)
{
    CGXFont f;
    f.SetWeight(700).SetItalic(TRUE).SetUnderline(FALSE).SetSize(10.5).SetOrientation(450).SetFaceName("Courier New");
    const GXFaceRecord* r = CGXFont::GetFaceRecord(f.GetFaceIndex());
    ASSERT_NE(r, nullptr);
    Bytes e;
    Put16(e, 2);
    // Italic and underline have no bytes after the mask, so the mask word itself carries them. The
    // values follow in this order: weight, size in tenths of a point (10.5 gives 105), orientation
    // in tenths of a degree (450 is 45 degrees) and the face name with two bytes from its face
    // record.
    Put32(e, 0x1 | 0x2 | 0x8 | 0x40 | 0x80 | 0x100 | 0x200);
    Put16(e, 700);
    Put16(e, 105);
    Put16(e, 450);
    PutStr(e, "Courier New");
    e.push_back(r->nPitchAndFamily);
    e.push_back(r->nCharSet);
    EXPECT_EQ(StoreFont(f), e);
    CGXFont back;
    // Strikeout is not in the bytes, so the load has to remove it before the two fonts can be
    // equal.
    back.SetStrikeOut(TRUE);
    Load(e, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_TRUE(back == f);
}

TEST_F(FeatureTest, FontVersion1IsReadAsALogicalFont)
{
    Bytes b;
    Put16(b, 1);
    Put32(b, (unsigned long)-16); // 12 points at 96 pixels per inch
    Put32(b, 700);
    b.push_back(1);
    b.push_back(0);
    b.push_back(0x31);
    PutStr(b, "Arial");
    // In version 1 this mask comes after the values, so the reader takes in the whole logical font
    // first and then removes what the mask leaves out. An orientation follows only when the mask
    // asks for it, as it does here.
    Put32(b, 0x1 | 0x2 | 0x10 | 0x20 | 0x40);
    Put32(b, 900);
    CGXFont f;
    Load(b, [&](CArchive& ar) { f.Serialize(ar); });
    EXPECT_TRUE(f.GetIncludeWeight());
    EXPECT_EQ(f.GetWeight(), 700);
    EXPECT_TRUE(f.GetIncludeItalic());
    EXPECT_TRUE(f.GetItalic());
    EXPECT_FALSE(f.GetIncludeUnderline());
    EXPECT_FALSE(f.GetIncludeStrikeOut());
    EXPECT_TRUE(f.GetIncludeSize());
    EXPECT_STREQ((LPCTSTR)f.GetFaceName(), "Arial");
    EXPECT_EQ(f.GetOrientation(), 900);

    // Include flags clear: weight, size and face removed; no orientation follows.
    Bytes c;
    Put16(c, 1);
    Put32(c, (unsigned long)-16);
    Put32(c, 400);
    c.push_back(0);
    c.push_back(0);
    c.push_back(0);
    PutStr(c, "Arial");
    Put32(c, 0);
    c.push_back(0x5A); // next item in the archive
    Load(c, [&](CArchive& ar) {
        CGXFont g;
        g.Serialize(ar);
        EXPECT_FALSE(g.GetIncludeWeight());
        EXPECT_FALSE(g.GetIncludeSize());
        EXPECT_FALSE(g.GetIncludeFaceName());
        BYTE next = 0;
        ar >> next;
        EXPECT_EQ(next, 0x5A);
    });
}

TEST_F(FeatureTest, NewerFontVersionRaisesBadSchemaBeforeChanging)
{
    CGXFont f;
    f.SetWeight(300);
    const CGXFont before = f;
    Bytes b;
    Put16(b, 3);
    // The weight 900 would replace 300 if the version were checked too late.
    Put32(b, 0x40);
    Put16(b, 900);
    EXPECT_EQ(ArchiveCause([&] { Load(b, [&](CArchive& ar) { f.Serialize(ar); }); }), CArchiveException::badSchema);
    EXPECT_TRUE(f == before);
}

TEST_F(FeatureTest, BrushForms)
{
    struct BrushCase {
        CGXBrush brush;
        DWORD style, fg, hatch, pattern, bg;
    };
    // 0xFE less 5 is 0xF9, or 249, in the top byte. When the brush is stored, the low 24 bits are
    // filled with the RGB that the system has for entry 5 at that moment.
    CGXBrush sys(BS_SOLID, 0xFE000000 - (5u << 24), 0); // colour-table entry 5
    const COLORREF c5 = GXGetSysColorCache()->GetColor(5) & 0xFFFFFF;
    CGXBrush pat;
    pat.SetColor(RGB(1, 2, 3)).SetBkColor(RGB(4, 5, 6));
    pat.SetPattern(5);
    const BrushCase cases[] = {
        {CGXBrush(BS_SOLID, RGB(10, 20, 30), 0), 0, RGB(10, 20, 30), 0, (DWORD)CGXBrush(BS_SOLID, 0, 0).GetPattern(),
         CGXBrush(BS_SOLID, 0, 0).GetBkColor()},
        {sys, 0, c5 | (249u << 24), 0, (DWORD)sys.GetPattern(), sys.GetBkColor() & 0xFFFFFFFF},
        {pat, 3, RGB(1, 2, 3), (DWORD)pat.GetHatch(), 5, RGB(4, 5, 6)},
    };
    for (const BrushCase& c : cases) {
        CGXBrush b = c.brush;
        Bytes got = Store([&](CArchive& ar) { GXSerializeBrush(ar, b); });
        // Five DWORDs: style, foreground colour, hatch, pattern and background colour.
        ASSERT_EQ(got.size(), 20u);
        auto dw = [&](int i) { return (DWORD)got[i] | ((DWORD)got[i + 1] << 8) | ((DWORD)got[i + 2] << 16) | ((DWORD)got[i + 3] << 24); };
        EXPECT_EQ(dw(0), c.style);
        EXPECT_EQ(dw(4), c.fg);
        EXPECT_EQ(dw(8), c.hatch);
        EXPECT_EQ(dw(12), c.pattern);
        CGXBrush back;
        Load(got, [&](CArchive& ar) { GXSerializeBrush(ar, back); });
        EXPECT_TRUE(back == c.brush);
    }
    // A pattern the grid does not provide turns the brush hollow.
    Bytes b;
    // 3 is BS_PATTERN; the fourth DWORD is the pattern number.
    Put32(b, 3);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 64);
    Put32(b, 0);
    CGXBrush back;
    Load(b, [&](CArchive& ar) { GXSerializeBrush(ar, back); });
    EXPECT_EQ(back.GetStyle(), (UINT)BS_HOLLOW);
}

TEST_F(FeatureTest, PenForm)
{
    CGXStyleSerializeImp* imp = static_cast<CGXStyleSerializeImp*>(GXGetAppData()->m_pStyleSerializeImp);
    CGXPen pen(PS_DASHDOT, 3, RGB(7, 8, 9));
    Bytes got = Store([&](CArchive& ar) { imp->SerializePen(pen, ar); });
    Bytes e;
    // A DWORD for the style, a word for the width, a word telling whether the pen is set and a
    // DWORD for the colour, 12 bytes in all. The borders of a version 6 style do not use this form
    // but a description text.
    Put32(e, PS_DASHDOT);
    Put16(e, 3);
    Put16(e, 1);
    Put32(e, RGB(7, 8, 9));
    EXPECT_EQ(got, e);
    CGXPen back;
    Load(got, [&](CArchive& ar) { imp->SerializePen(back, ar); });
    EXPECT_TRUE(back == pen);

    CGXPen unset;
    unset.SetInclude(FALSE);
    got = Store([&](CArchive& ar) { imp->SerializePen(unset, ar); });
    EXPECT_EQ(got[4 + 2], 0); // third field: not set
    // A set style with a 0 in the third field reads as not set.
    Bytes z;
    Put32(z, PS_SOLID);
    Put16(z, 1);
    Put16(z, 0);
    Put32(z, 0);
    // back still holds the pen from the first part, so it is this load that makes it unset.
    Load(z, [&](CArchive& ar) { imp->SerializePen(back, ar); });
    EXPECT_FALSE(back.GetInclude());
}

TEST_F(FeatureTest, TruncatedStyleRaisesEndOfFile)
{
    CGXStyle s = FullStyle();
    const Bytes b = StoreStyle(s);
    // Cuts at 0, 3, 6 and so on, below the full length, must all raise; -1 would mean that a style
    // with its end cut off was accepted. The check does not ask which cause was raised.
    for (size_t n = 0; n < b.size(); n += 3) {
        Bytes cut(b.begin(), b.begin() + n);
        CGXStyle t;
        EXPECT_NE(ArchiveCause([&] { LoadStyle(cut, t); }), -1) << n;
    }
}

} // namespace

namespace {

// Styles with a random choice of attributes: each stores, loads back to the same attributes and
// stores to the same bytes again.
TEST_F(FeatureTest, RandomStylesRoundTrip)
{
    // The fixed seed repeats the same styles on each run, so a failing number n can be looked at
    // again.
    unsigned seed = 12345;
    auto next = [&seed]() {
        // Unsigned arithmetic wraps around by definition, so the overflow is harmless. The caller
        // gets bits 16 to 30, a number from 0 to 32767.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int n = 0; n < 300; n++) {
        CGXStyle s;
        // Two draws of 15 bits give 30, enough for one bit per attribute below.
        const unsigned pick = next() | (next() << 15);
        if (pick & 1) s.SetHorizontalAlignment(next() % 3 == 0 ? DT_LEFT : next() % 2 ? DT_CENTER : DT_RIGHT);
        if (pick & 2) s.SetVerticalAlignment(next() % 2 ? DT_VCENTER : DT_BOTTOM);
        if (pick & 4) s.SetReadOnly(next() & 1);
        if (pick & 8) s.SetControl((WORD)next());
        if (pick & 16) s.SetInteriorBrush(CGXBrush(next() % 3, RGB(next() & 255, 7, 9), next() % 6));
        if (pick & 32) s.SetTextColor(RGB(next() & 255, next() & 255, 3));
        if (pick & 64) s.SetWrapText(next() & 1);
        if (pick & 128) s.SetAllowEnter(next() & 1);
        if (pick & 256) s.SetBorders(next() % 4, CGXPen(next() % 5, 1 + next() % 3, RGB(1, next() & 255, 2)));
        if (pick & 512) {
            CGXFont f;
            if (next() & 1) f.SetWeight(100 * (1 + next() % 9));
            if (next() & 1) f.SetItalic(next() & 1);
            if (next() & 1) f.SetSize(4 + (next() % 80) * 0.25);
            if (next() & 1) f.SetFaceName(next() & 1 ? "Arial" : "Courier New");
            s.SetFont(f);
        }
        if (pick & 1024) s.SetValue(CString(std::to_string(next()).c_str())).SetValueType(next() % 4);
        if (pick & 2048) s.SetChoiceList(CString("a\nbb\n"));
        if (pick & 4096) s.SetVerticalScrollbar(next() & 1);
        if (pick & 8192) s.SetMaxLength((WORD)next());
        // Bit 0x4000 is passed over: in the archive mask it stands for the base style, which a
        // load without a styles map does not keep.
        if (pick & 0x8000) s.SetEnabled(next() & 1);
        if (pick & 0x10000) s.SetTriState(next() & 1);
        if (pick & 0x20000) s.SetDraw3dFrame(next() % 4);
        if (pick & 0x40000) s.SetUserAttribute((WORD)(1 + next() % 50), CGXUserAttribute(CString("v")));
        if (pick & 0x80000) s.SetAutoSize(next() & 1);
        if (pick & 0x100000) s.SetItemData(next() * 977u);
        if (pick & 0x200000) s.SetFloodCell(next() & 1);
        if (pick & 0x400000) s.SetFloatCell(next() & 1);
        if (pick & 0x800000) s.SetMergeCell(next() % 8);
        if (pick & 0x1000000) s.SetFormat(next() % 32);
        if (pick & 0x2000000) s.SetPlaces(next() % 16);
        const Bytes b = StoreStyle(s);
        CGXStyle back;
        LoadStyle(b, back);
        ExpectSameStyle(s, back);
        ASSERT_EQ(StoreStyle(back), b) << "style " << n;
        // Asked in both directions, because one style could pass as a subset of another that holds
        // more.
        EXPECT_TRUE(back.CompareSubset(s));
        EXPECT_TRUE(s.CompareSubset(back));
    }
}

} // namespace

namespace {

// The user-attribute reference of a style refers back to the font object read just before: an
// owned object is never taken by reference, so it is refused without looking at the object.
TEST_F(FeatureTest, BackReferenceToTheStylesFontIsRefused)
{
    Bytes b;
    Put16(b, 6);
    // 0x200 is the bit for the font, which is stored as an object with its class and then its own
    // version 2, mask 0x40 and weight 700.
    Put32(b, 0x200);
    PutNewClass(b, "CGXFont"); // class index 1, object index 2
    Put16(b, 2);
    Put32(b, 0x40);
    Put16(b, 700);
    Put16(b, 0);    // no borders
    Put16(b, 2);    // user attributes: back-reference to object 2 (the font)
    CGXStyle s;
    EXPECT_EQ(ArchiveCause([&] { LoadStyle(b, s); }), CArchiveException::badIndex);
    // The load is not rolled back: what was read before the refused reference stays in the style.
    // A newer version, by contrast, is caught before any change.
    EXPECT_TRUE(s.GetIncludeFont());
    EXPECT_EQ(s.GetFont().GetWeight(), 700);
}

} // namespace

}  // namespace style_archive_test
