// Cell styles: presence bits, setters, defaults, copy, merge by mode, the base-style walk and the
// forwards to the installed features.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "ArchiveBytes.h"
#include "CGXAbstractStyleCompareSubsetImp.h"
#include "CGXAbstractStyleSerializeImp.h"
#include "CGXGridGlobals.h"
#include "CGXStyle.h"
#include "CGXUserAttribute.h"

namespace style_test {

using namespace gridtest;

namespace {

using Setter = std::function<void(CGXStyle&)>;

// One setter per attribute with the include flag it must raise.
struct AttributeCase {
    const char* name;
    DWORD flag;
    Setter setA;   // a value
    Setter setB;   // another value of the same attribute
    // Turns the attribute into text, so one loop can compare numbers, pens, fonts and strings
    // alike.
    std::function<std::string(const CGXStyle&)> show;
};

std::string Num(unsigned long v) { return std::to_string(v); }

// The table is built on the first call and shared by the tests that loop over it. Each setter may
// touch its own attribute only, because the flag test compares the whole mask. The two setters
// must give different text through show: Borders look at side 0, Value adds the value type to its
// text, and the user attribute setters use the same id, so that they compete for one entry.
const std::vector<AttributeCase>& Attributes()
{
    static const std::vector<AttributeCase> cases = {
        {"HorizontalAlignment", GX_INCL_HORZALIGN, [](CGXStyle& s) { s.SetHorizontalAlignment(DT_CENTER); },
            [](CGXStyle& s) { s.SetHorizontalAlignment(DT_RIGHT); }, [](const CGXStyle& s) { return Num(s.GetHorizontalAlignment()); }},
        {"VerticalAlignment", GX_INCL_VERTALIGN, [](CGXStyle& s) { s.SetVerticalAlignment(DT_VCENTER); },
            [](CGXStyle& s) { s.SetVerticalAlignment(DT_BOTTOM); }, [](const CGXStyle& s) { return Num(s.GetVerticalAlignment()); }},
        {"ReadOnly", GX_INCL_READONLY, [](CGXStyle& s) { s.SetReadOnly(TRUE); }, [](CGXStyle& s) { s.SetReadOnly(FALSE); },
            [](const CGXStyle& s) { return Num(s.GetReadOnly()); }},
        {"ControlId", GX_INCL_CONTROL, [](CGXStyle& s) { s.SetControl(52513); }, [](CGXStyle& s) { s.SetControl(52514); },
            [](const CGXStyle& s) { return Num(s.GetControl()); }},
        {"Interior", GX_INCL_INTERIOR, [](CGXStyle& s) { s.SetInterior(RGB(1, 2, 3)); }, [](CGXStyle& s) { s.SetInterior(0xF9000000); },
            [](const CGXStyle& s) { return std::string(s.GetInteriorBrush().GetDescription()); }},
        {"TextColor", GX_INCL_TEXTCOLOR, [](CGXStyle& s) { s.SetTextColor(RGB(9, 8, 7)); }, [](CGXStyle& s) { s.SetTextColor(0xF6000000); },
            [](const CGXStyle& s) { return Num(s.GetTextColor()); }},
        {"WrapText", GX_INCL_WRAPTEXT, [](CGXStyle& s) { s.SetWrapText(TRUE); }, [](CGXStyle& s) { s.SetWrapText(FALSE); },
            [](const CGXStyle& s) { return Num(s.GetWrapText()); }},
        {"AllowEnter", GX_INCL_ALLOWENTER, [](CGXStyle& s) { s.SetAllowEnter(TRUE); }, [](CGXStyle& s) { s.SetAllowEnter(FALSE); },
            [](const CGXStyle& s) { return Num(s.GetAllowEnter()); }},
        {"Borders", GX_INCL_BORDERS, [](CGXStyle& s) { s.SetBorders(0, CGXPen(PS_SOLID, 1, RGB(1, 0, 0))); },
            [](CGXStyle& s) { s.SetBorders(0, CGXPen(PS_DOT, 2, RGB(0, 1, 0))); },
            [](const CGXStyle& s) { return std::string(s.GetBorders(0).GetDescription()); }},
        {"Font", GX_INCL_FONT, [](CGXStyle& s) { s.SetFont(CGXFont(",10,,,,,")); }, [](CGXStyle& s) { s.SetFont(CGXFont(",12,,,,,")); },
            [](const CGXStyle& s) { return std::string(s.GetFont().GetDescription()); }},
        {"Value", GX_INCL_VALUE, [](CGXStyle& s) { s.SetValue("a"); }, [](CGXStyle& s) { s.SetValueFloat(2.5); },
            [](const CGXStyle& s) { return std::string(s.GetValue()) + "/" + Num(s.GetValueType()); }},
        {"ChoicesList", GX_INCL_CHOICELIST, [](CGXStyle& s) { s.SetChoiceListText("x\ny"); }, [](CGXStyle& s) { s.SetChoiceListText("z"); },
            [](const CGXStyle& s) { return std::string(s.GetChoiceList()); }},
        {"VerticalScrollbar", GX_INCL_VERTSCROLL, [](CGXStyle& s) { s.SetVerticalScrollbar(TRUE); },
            [](CGXStyle& s) { s.SetVerticalScrollbar(FALSE); }, [](const CGXStyle& s) { return Num(s.GetVerticalScrollbar()); }},
        {"MaxLength", GX_INCL_MAXLENGTH, [](CGXStyle& s) { s.SetMaxLength(10); }, [](CGXStyle& s) { s.SetMaxLength(20); },
            [](const CGXStyle& s) { return Num(s.GetMaxLength()); }},
        {"BaseStyle", GX_INCL_BASESTYLE, [](CGXStyle& s) { s.SetBaseStyle(3); }, [](CGXStyle& s) { s.SetBaseStyle(4); },
            [](const CGXStyle& s) { return Num(s.GetBaseStyle()); }},
        {"Enabled", GX_INCL_ENABLED, [](CGXStyle& s) { s.SetEnabled(TRUE); }, [](CGXStyle& s) { s.SetEnabled(FALSE); },
            [](const CGXStyle& s) { return Num(s.GetEnabled()); }},
        {"TriState", GX_INCL_TRISTATE, [](CGXStyle& s) { s.SetTriState(TRUE); }, [](CGXStyle& s) { s.SetTriState(FALSE); },
            [](const CGXStyle& s) { return Num(s.GetTriState()); }},
        {"Draw3dFrame", GX_INCL_DRAW3DFRAME, [](CGXStyle& s) { s.SetDraw3dFrame(1); }, [](CGXStyle& s) { s.SetDraw3dFrame(3); },
            [](const CGXStyle& s) { return Num(s.GetDraw3dFrame()); }},
        {"UserAttributes", GX_INCL_USERATTRIBUTES, [](CGXStyle& s) { s.SetUserAttribute(51014, "1"); },
            [](CGXStyle& s) { s.SetUserAttribute(51014, "2"); },
            [](const CGXStyle& s) { return std::string(s.GetUserAttribute(51014).GetValue()); }},
        {"AutoSize", GX_INCL_AUTOSIZE, [](CGXStyle& s) { s.SetAutoSize(TRUE); }, [](CGXStyle& s) { s.SetAutoSize(FALSE); },
            [](const CGXStyle& s) { return Num(s.GetAutoSize()); }},
        {"ItemData", GX_INCL_ITEMDATA, [](CGXStyle& s) { s.SetItemData(5); }, [](CGXStyle& s) { s.SetItemData(6); },
            [](const CGXStyle& s) { return Num(s.GetItemData()); }},
        {"FloatCell", GX_INCL_FLOATCELL, [](CGXStyle& s) { s.SetFloatCell(TRUE); }, [](CGXStyle& s) { s.SetFloatCell(FALSE); },
            [](const CGXStyle& s) { return Num(s.GetFloatCell()); }},
        {"FloodCell", GX_INCL_FLOODCELL, [](CGXStyle& s) { s.SetFloodCell(TRUE); }, [](CGXStyle& s) { s.SetFloodCell(FALSE); },
            [](const CGXStyle& s) { return Num(s.GetFloodCell()); }},
        {"MergeCell", GX_INCL_MERGECELL, [](CGXStyle& s) { s.SetMergeCell(5); }, [](CGXStyle& s) { s.SetMergeCell(2); },
            [](const CGXStyle& s) { return Num(s.GetMergeCell()); }},
        {"Format", GX_INCL_FORMAT, [](CGXStyle& s) { s.SetFormat(3); }, [](CGXStyle& s) { s.SetFormat(30); },
            [](const CGXStyle& s) { return Num(s.GetFormat()); }},
        {"Places", GX_INCL_PLACES, [](CGXStyle& s) { s.SetPlaces(2); }, [](CGXStyle& s) { s.SetPlaces(9); },
            [](const CGXStyle& s) { return Num(s.GetPlaces()); }},
    };
    return cases;
}

TEST(Style, EachSetterRaisesItsOwnIncludeFlag)
{
    DWORD all = 0;
    for (auto& c : Attributes()) {
        CGXStyle s;
        c.setA(s);
        // Compared for equality and not tested with &, so a setter that raises a second flag fails
        // too.
        EXPECT_EQ(s.GetIncludeMask(), c.flag) << c.name;
        all |= c.flag;
    }
    // The 26 table rows have to fill bits 0 to 25 without a hole; an attribute missing from the
    // table shows up here.
    EXPECT_EQ(all, 0x03FFFFFFu);
}

TEST(Style, MergeByModePerAttribute)
{
    for (auto& c : Attributes()) {
        CGXStyle a, b, filler;
        c.setA(a);
        c.setB(b);
        const std::string va = c.show(a), vb = c.show(b);
        // Stops the test at once, since with equal texts none of the checks below could tell which
        // style won.
        ASSERT_NE(va, vb) << c.name;
        filler.SetItemData(77); // keeps the styles from being empty when the attribute is item data
        // Gives a one more attribute than the one under test. Item data itself is left out,
        // because the override would replace the value from setA that va was taken from.
        if (c.flag != GX_INCL_ITEMDATA)
            a.MergeStyle(filler, gxOverride);

        CGXStyle m(a);
        m.MergeStyle(b, gxApplyNew);
        EXPECT_EQ(c.show(m), va) << c.name << ": apply-new keeps a present attribute";
        m = a;
        m.MergeStyle(b, gxOverride);
        EXPECT_EQ(c.show(m), vb) << c.name << ": override takes it";
        CGXStyle without;
        // Builds a style that is not empty yet lacks the tested attribute, so that apply-new goes
        // through a real merge. Max length serves as the other attribute; when it is the one under
        // test, its flag is taken away again and the stored 0 must give way to b's 20.
        without.SetMaxLength(c.flag == GX_INCL_MAXLENGTH ? 0 : 1);
        without.SetIncludeMaxLength(c.flag != GX_INCL_MAXLENGTH);
        // With max length absent, item data keeps the style from being empty.
        if (c.flag == GX_INCL_MAXLENGTH)
            without.SetItemData(1);
        without.MergeStyle(b, gxApplyNew);
        EXPECT_EQ(c.show(without), vb) << c.name << ": apply-new fills a missing attribute";
        EXPECT_TRUE(without.GetIncludeMask() & c.flag) << c.name;
        m = a;
        m.MergeStyle(b, gxExclude);
        EXPECT_FALSE(m.GetIncludeMask() & c.flag) << c.name << ": exclude removes it";
        m = a;
        // Copy mode replaces the whole style, so the item data that a got from filler must be gone
        // and the masks must match exactly.
        m.MergeStyle(b, gxCopy);
        EXPECT_EQ(m.GetIncludeMask(), b.GetIncludeMask()) << c.name;
        EXPECT_EQ(c.show(m), vb) << c.name;
    }
}

TEST(Style, DefaultStyle)
{
    CGXStyle s;
    EXPECT_EQ(s.GetIncludeMask(), 0u);
    s.SetDefault();
    // The defaults fill 23 of the 26 attributes; borders, base style and user attributes stay
    // absent.
    EXPECT_EQ(s.GetIncludeMask(), 0x03FFFFFFu & ~(GX_INCL_BORDERS | GX_INCL_BASESTYLE | GX_INCL_USERATTRIBUTES));
    EXPECT_EQ(s.GetControl(), 52512);
    EXPECT_EQ(s.GetInteriorBrush().GetColorType(), 3u);
    EXPECT_EQ(s.GetInteriorBrush().GetColorValue(), 5u);
    EXPECT_EQ(s.GetTextColor(), 0xF6000008u);
    EXPECT_EQ(s.GetHorizontalAlignment(), (DWORD)DT_LEFT);
    EXPECT_TRUE(s.GetWrapText());
    EXPECT_TRUE(s.GetEnabled());
    EXPECT_TRUE(s.GetFloatCell());
    EXPECT_TRUE(s.GetFloodCell());
    EXPECT_EQ(s.GetPlaces(), 13u);
    EXPECT_EQ(s.GetFont().GetDescription(), CString("Arial,8.25,400,0,0,0,0"));
    // The value is present although its text is empty: presence is a bit of its own and does not
    // follow from the content.
    EXPECT_TRUE(s.GetIncludeValue());
    EXPECT_TRUE(s.GetValue().IsEmpty());
}

TEST(Style, IncludeMaskTradesFloatAndFlood)
{
    // The public mask and the stored bits have float and flood the other way round: 0x00200000
    // means float outside but is kept as 0x00400000. Both bits together, or neither, look the same
    // in both forms. The getter swaps back, so a mask survives the round trip; code that reads
    // m_dwIncludeBits directly has to allow for the swap on these two bits.
    struct Case { DWORD mask; BOOL flt, fld; DWORD inner; } cases[] = {
        {0x00200000, TRUE, FALSE, 0x00400000},
        {0x00400000, FALSE, TRUE, 0x00200000},
        {0x00600000, TRUE, TRUE, 0x00600000},
        {0x00000401, FALSE, FALSE, 0x00000401},
    };
    for (auto& c : cases) {
        CGXStyle s;
        s.SetIncludeMask(c.mask);
        EXPECT_EQ(s.GetIncludeFloatCell(), c.flt) << std::hex << c.mask;
        EXPECT_EQ(s.GetIncludeFloodCell(), c.fld) << std::hex << c.mask;
        EXPECT_EQ(s.m_dwIncludeBits, c.inner) << std::hex << c.mask;
        EXPECT_EQ(s.GetIncludeMask(), c.mask);
    }
    CGXStyle s;
    // Starts from nearly all flags raised, so the zero mask has to clear them and not merely add
    // to them.
    s.SetDefault();
    s.SetIncludeMask(0);
    EXPECT_EQ(s.GetIncludeMask(), 0u);
}

TEST(Style, AlignmentsValuesAndPackedFields)
{
    // The same input goes to both setters, and each accepts just the values of its own axis;
    // anything else falls back to left or top. The match is on the whole value, not on bits: 5 is
    // DT_CENTER | DT_VCENTER and still gives left and top.
    struct Case { DWORD in; DWORD horz; DWORD vert; } cases[] = {
        {DT_LEFT, DT_LEFT, DT_TOP}, {DT_CENTER, DT_CENTER, DT_TOP}, {DT_RIGHT, DT_RIGHT, DT_TOP},
        {DT_VCENTER, DT_LEFT, DT_VCENTER}, {DT_BOTTOM, DT_LEFT, DT_BOTTOM}, {5, DT_LEFT, DT_TOP},
    };
    for (auto& c : cases) {
        CGXStyle s;
        s.SetHorizontalAlignment(c.in).SetVerticalAlignment(c.in);
        EXPECT_EQ(s.GetHorizontalAlignment(), c.horz) << c.in;
        EXPECT_EQ(s.GetVerticalAlignment(), c.vert) << c.in;
    }
    CGXStyle s;
    // The float is kept as text with seven significant digits, and the value type 1 records that
    // it came from a number; setting text puts the type back to 0.
    s.SetValueFloat(1.0 / 3);
    EXPECT_STREQ((LPCTSTR)s.GetValue(), "0.3333333");
    EXPECT_EQ(s.GetValueType(), 1u);
    s.SetValueText("x");
    EXPECT_EQ(s.GetValueType(), 0u);
    // Every value here has one bit more than its field keeps. The excess is cut off, not clamped:
    // 33 loses 32 and leaves 1, 17 loses 16 and leaves 1, 0x1FF loses 0x100, 9 loses 8, and 6
    // loses 4 and leaves 2. Neighbouring fields must not change, which the getters below check
    // after all five setters have run.
    s.SetFormat(33).SetPlaces(17).SetBaseStyle(0x1FF).SetMergeCell(9).SetDraw3dFrame(6);
    EXPECT_EQ(s.GetFormat(), 1u);
    EXPECT_EQ(s.GetPlaces(), 1u);
    EXPECT_EQ(s.GetBaseStyle(), 0xFF);
    EXPECT_EQ(s.GetMergeCell(), 1u);
    EXPECT_EQ(s.GetDraw3dFrame(), 2u);
    EXPECT_EQ(s.GetFormat(), 1u) << "places do not spill into the format";
    s.SetTextColor(RGB(1, 2, 3));
    EXPECT_EQ(s.GetBaseStyle(), 0xFF) << "text colour and base style share a word";
    EXPECT_EQ(s.GetTextColor(), RGB(1, 2, 3));
    // A colour whose top byte is not zero has to come back whole too, so keeping just the low 24
    // bits would not be enough.
    s.SetTextColor(0x01000009);
    EXPECT_EQ(s.GetTextColor(), 0x01000009u);
}

TEST(Style, Borders)
{
    CGXStyle s;
    EXPECT_FALSE(s.HasBorderSide(0));
    // A side that is not set reads as a default pen, so callers need no check before asking.
    EXPECT_EQ(s.GetBorders(2), CGXPen());
    // Side -1 stands for all four sides, here and in SetBorderInclude.
    s.SetBorders(-1, CGXPen(PS_SOLID, 1, 0));
    for (int i = 0; i < 4; i++)
        EXPECT_TRUE(s.HasBorderSide(i));
    s.SetBorderInclude(-1, FALSE);
    EXPECT_FALSE(s.GetIncludeBorders()) << "no side set: borders absent";
    // One side is enough to raise the attribute's flag again, so the flag follows the four side
    // bits in both directions.
    s.SetBorderInclude(1, TRUE);
    EXPECT_TRUE(s.GetIncludeBorders());
    EXPECT_EQ(s.GetBorders(1).GetStyle(), (UINT)PS_SOLID);
    s.SetBorders(7, CGXPen(PS_DOT, 1, 0)); // no such side
    // A null array removes the pens as well as the flag.
    s.SetBorderArray(nullptr);
    EXPECT_FALSE(s.GetIncludeBorders());
    EXPECT_EQ(s.GetBorderArray(), nullptr);
    CGXPen four[4];
    // The other three pens are default constructed and count as not set, so the array raises side
    // 3 alone.
    four[3] = CGXPen(PS_DASH, 2, 0);
    s.SetBorderArray(four);
    EXPECT_TRUE(s.HasBorderSide(3));
    EXPECT_FALSE(s.HasBorderSide(0));
}

TEST(Style, MergingBordersFillsOnlyUnsetSidesInApplyNew)
{
    CGXStyle a, b;
    a.SetBorders(0, CGXPen(PS_SOLID, 1, RGB(1, 0, 0)));
    // Sets all four sides and then withdraws side 3, leaving b with dotted pens on sides 0 to 2.
    b.SetBorders(-1, CGXPen(PS_DOT, 2, RGB(0, 0, 9)));
    b.SetBorderInclude(3, FALSE);
    CGXStyle m(a);
    // Borders merge side by side: side 0 keeps a's solid pen, sides 1 and 2 come from b, and side
    // 3 stays unset because neither style has it.
    m.MergeStyle(b, gxApplyNew);
    EXPECT_EQ(m.GetBorders(0).GetStyle(), (UINT)PS_SOLID);
    EXPECT_EQ(m.GetBorders(1).GetStyle(), (UINT)PS_DOT);
    EXPECT_EQ(m.GetBorders(2).GetStyle(), (UINT)PS_DOT);
    EXPECT_FALSE(m.HasBorderSide(3));
    m = a;
    m.MergeStyle(b, gxOverride);
    EXPECT_EQ(m.GetBorders(0).GetStyle(), (UINT)PS_DOT);
    // After the override m holds exactly sides 0 to 2, the ones b sets; taking them away leaves no
    // side, and the borders flag drops with the last one.
    m.MergeStyle(b, gxExclude);
    EXPECT_FALSE(m.GetIncludeBorders()) << "every side b sets becomes not set";
}

TEST(Style, FontsMergeAttributeByAttribute)
{
    // An empty field between the commas means that the font leaves that property open. Here a sets
    // face and size, b sets size and weight, so size is the one they compete for: apply-new keeps
    // 10, override takes 12, and both pick up weight 700.
    CGXStyle a, b;
    a.SetFont(CGXFont("Arial,10,,,,,"));
    b.SetFont(CGXFont(",12,700,,,,"));
    CGXStyle m(a);
    m.MergeStyle(b, gxApplyNew);
    EXPECT_EQ(m.GetFont().GetDescription(), CString("Arial,10,700,,,,"));
    m = a;
    m.MergeStyle(b, gxOverride);
    EXPECT_EQ(m.GetFont().GetDescription(), CString("Arial,12,700,,,,"));
    // Takes out size and weight, which b sets, and leaves the face, so the font attribute is still
    // present. The next merge removes the face as well, and with it the flag.
    m.MergeStyle(b, gxExclude);
    EXPECT_EQ(m.GetFont().GetDescription(), CString("Arial,,,,,,"));
    EXPECT_TRUE(m.GetIncludeFont());
    m.MergeStyle(CGXStyle().SetFont(CGXFont("Arial,,,,,,")), gxExclude);
    EXPECT_FALSE(m.GetIncludeFont()) << "a font with nothing left is dropped";
    CGXStyle s;
    // There is no font to take anything from, and the call must not create an empty one.
    s.SetFont(CGXFont(",9,,,,,"), gxExclude);
    EXPECT_FALSE(s.GetIncludeFont()) << "exclude changes only an existing font";
}

TEST(Style, ExcludingAValueEmptiesItsText)
{
    CGXStyle a;
    a.SetValue("keep me?").SetReadOnly(TRUE).SetMaxLength(4);
    CGXStyle v;
    // The text differs from the one in a on purpose: exclusion goes by which attributes are
    // present, not by equal content.
    v.SetValue("anything");
    a.MergeStyle(v, gxExclude);
    EXPECT_FALSE(a.GetIncludeValue());
    EXPECT_TRUE(a.GetValue().IsEmpty());
    EXPECT_TRUE(a.GetIncludeReadOnly());
    // The neighbours keep both flag and content; exclusion affects just what v holds.
    EXPECT_EQ(a.GetMaxLength(), 4);
}

TEST(Style, MergingEmptyStyles)
{
    CGXStyle a;
    a.SetValue("x").SetInterior(RGB(1, 1, 1));
    const CGXStyle before(a);
    // Overriding takes just the attributes the other style has, and an empty style has none.
    a.MergeStyle(CGXStyle(), gxOverride);
    EXPECT_EQ(a.GetIncludeMask(), before.GetIncludeMask()) << "override with nothing changes nothing";
    CGXStyle empty;
    // Merging into an empty style amounts to a copy: mask and text both arrive.
    empty.MergeStyle(before, gxApplyNew);
    EXPECT_EQ(empty.GetIncludeMask(), before.GetIncludeMask());
    EXPECT_STREQ((LPCTSTR)empty.GetValue(), "x");
    // Without a check for the same object, exclude mode would strip every attribute from a.
    a.MergeStyle(a, gxExclude);
    EXPECT_EQ(a.GetIncludeMask(), before.GetIncludeMask()) << "a style is not merged with itself";
}

TEST(Style, UserAttributesMergeByMode)
{
    CGXStyle a, b;
    // Id 2 is in both styles, 1 just in a and 3 just in b, so one merge shows the kept, contested
    // and added entries together.
    a.SetUserAttribute(1, "a1").SetUserAttribute(2, "a2");
    b.SetUserAttribute(2, "b2").SetUserAttribute(3, "b3");
    // Prints "- " for a missing id, which keeps it apart from an attribute that is present with an
    // empty value.
    auto show = [](const CGXStyle& s) {
        std::string r;
        for (WORD id : {1, 2, 3})
            r += s.HasUserAttribute(id) ? std::string(s.GetUserAttribute(id).GetValue()) + " " : "- ";
        return r;
    };
    CGXStyle m(a);
    m.MergeStyle(b, gxApplyNew);
    EXPECT_EQ(show(m), "a1 a2 b3 ");
    m = a;
    m.MergeStyle(b, gxOverride);
    EXPECT_EQ(show(m), "a1 b2 b3 ");
    m = a;
    m.MergeStyle(b, gxExclude);
    EXPECT_EQ(show(m), "a1 - - ");
    // Id 1 is the last entry left in m, and removing it drops the attribute's flag too; id 2,
    // already gone from m, does no harm.
    m.MergeStyle(a, gxExclude);
    EXPECT_FALSE(m.GetIncludeUserAttributes());
    EXPECT_STREQ((LPCTSTR)m.GetUserAttribute(1).GetValue(), "") << "a missing attribute reads empty";
    m = a;
    // A null map removes the entries, after which the map pointer reads null as well.
    m.SetUserAttributes(nullptr);
    EXPECT_FALSE(m.GetIncludeUserAttributes());
    EXPECT_EQ(m.GetUserAttributeMap(), nullptr);
}

TEST(Style, CopiesAreDeepAndExact)
{
    CGXStyle a;
    a.SetFont(CGXFont("Arial,10,,,,,")).SetBorders(0, CGXPen(PS_SOLID, 1, 0)).SetUserAttribute(1, "one").SetValue("v");
    CGXStyle b;
    // Fills b with things a copy could leave behind: a user attribute a lacks, a choice list, and
    // a font weight that a merge would have kept.
    b.SetUserAttribute(9, "stale").SetChoiceListText("old").SetFont(CGXFont(",,700,,,,"));
    b = a;
    EXPECT_FALSE(b.HasUserAttribute(9)) << "a copy keeps none of the old attributes";
    EXPECT_FALSE(b.GetIncludeChoiceList());
    EXPECT_TRUE(b.GetChoiceList().IsEmpty());
    EXPECT_EQ(b.GetFont().GetDescription(), CString("Arial,10,,,,,"));
    // The font, border array and attribute map are separate objects in each style. Sharing one
    // would let a change or the destruction of one style reach the other.
    EXPECT_NE(b.GetFontPtr(), a.GetFontPtr());
    EXPECT_NE(b.GetBorderArray(), a.GetBorderArray());
    EXPECT_NE(b.GetUserAttributeMap(), a.GetUserAttributeMap());
    b.SetFont(CGXFont(",20,,,,,"));
    EXPECT_EQ(a.GetFont().GetDescription(), CString("Arial,10,,,,,"));
    // The clone is a heap object that the caller has to delete; it carries its own copies like an
    // assigned style.
    CGXStyle* c = a.Clone();
    EXPECT_EQ(c->GetIncludeMask(), a.GetIncludeMask());
    EXPECT_STREQ((LPCTSTR)c->GetUserAttribute(1).GetValue(), "one");
    delete c;
    // Assigning an empty style gives up the font object too, not just its flag.
    b = CGXStyle();
    EXPECT_EQ(b.GetIncludeMask(), 0u);
    EXPECT_EQ(b.GetFontPtr(), nullptr);
    // Called on a style that already holds nothing, with the destructor still to come, so
    // releasing twice has to work.
    b.Free();
}

TEST(Style, BaseStyleWalkStopsOnLoops)
{
    std::map<WORD, CGXStyle> styles;
    // Styles 1 and 2 name each other as base, so following the ids without remembering them would
    // never end.
    styles[1].SetBaseStyle(2).SetInterior(RGB(1, 1, 1));
    styles[2].SetBaseStyle(1).SetReadOnly(TRUE).SetInterior(RGB(2, 2, 2));
    styles[3].SetValue("from 3");
    // Returns null for an unknown id. The pointers lead into the map, whose entries do not move,
    // so they can be compared with the addresses of the elements afterwards.
    auto lookup = [&](WORD id) -> const CGXStyle* {
        auto it = styles.find(id);
        return it == styles.end() ? nullptr : &it->second;
    };
    CGXStyle s;
    s.SetBaseStyle(1);
    // The walk goes from s to 1 and then to 2, which leads back to 1 and ends it, so style 2 is
    // returned as the last one used. Each step only fills what is still missing: interior comes
    // from style 1 and read-only from style 2.
    const CGXStyle* last = s.LoadBaseStylesWith(lookup);
    EXPECT_EQ(last, &styles[2]);
    EXPECT_TRUE(s.GetReadOnly());
    EXPECT_EQ(s.GetInteriorBrush().GetColor(), RGB(1, 1, 1)) << "the nearer base style wins";
    EXPECT_EQ(s.GetBaseStyle(), 1) << "the style keeps its own base style";

    CGXStyle t;
    t.SetBaseStyle(3);
    // Style 3 has no base of its own, so the walk ends there normally and returns it.
    EXPECT_EQ(t.LoadBaseStylesWith(lookup), &styles[3]);
    EXPECT_STREQ((LPCTSTR)t.GetValue(), "from 3");
    CGXStyle u;
    u.SetBaseStyle(9);
    // The result is the last style reached, which is the style itself when the first lookup fails.
    EXPECT_EQ(u.LoadBaseStylesWith(lookup), &u) << "an unknown id stops at once";
}

// Stands in for both installable features. Each serialize call writes a letter of its own, so the
// bytes show which method was reached and in what order.
class RecordingFeatures : public CGXAbstractStyleSerializeImp, public CGXAbstractStyleCompareSubsetImp {
public:
    void SerializeFont(CGXFont&, CArchive& ar) override { ar << (BYTE)'F'; }
    void SerializeBrush(CGXBrush&, CArchive& ar) override { ar << (BYTE)'B'; }
    void SerializePen(CGXPen&, CArchive& ar) override { ar << (BYTE)'P'; }
    void SerializeStyle(CGXStyle& s, CArchive& ar, const CGXStylesMap* map) override
    {
        // The mask is written as a 32-bit value after the letter, which shows that the style
        // itself arrived.
        ar << (BYTE)'S' << (DWORD)s.GetIncludeMask();
        lastMap = map;
    }
    BOOL CompareSubset(const CGXStyle& style, const CGXStyle& other) override
    {
        // Keeps addresses, not copies, so the test can check that the very same objects were
        // passed on, in the right order.
        lastStyle = &style;
        lastOther = &other;
        return TRUE;
    }
    // Starts at a pointer value that is not null and is never followed, so a null map passed by
    // the caller can be told from a call that did not happen.
    const CGXStylesMap* lastMap = reinterpret_cast<const CGXStylesMap*>(1);
    const CGXStyle* lastStyle = nullptr;
    const CGXStyle* lastOther = nullptr;
};

TEST(Style, ForwardsToInstalledFeatures)
{
    CGXStyle a, b;
    a.SetReadOnly(TRUE);
    CGXFont f;
    // Needs both feature pointers to be null at the start, which is why they are reset at the end
    // of the test.
    EXPECT_FALSE(a.CompareSubset(b)) << "no comparison feature: 0";
    CGXBrush br;
    EXPECT_TRUE(Store([&](CArchive& ar) {
        a.Serialize(ar);
        f.Serialize(ar);
        GXSerializeBrush(ar, br);
    }).empty()) << "nothing without the feature";

    RecordingFeatures rec;
    CGXGridGlobals* g = GXGetAppData();
    // The globals now point at a local object, so they must be cleared before rec goes out of
    // scope. The checks in between use EXPECT, because a failing ASSERT would leave the function
    // before the reset.
    g->m_pStyleSerializeImp = &rec;
    g->m_pStyleCompareSubsetImp = &rec;
    EXPECT_TRUE(a.CompareSubset(b));
    EXPECT_EQ(rec.lastStyle, &a);
    EXPECT_EQ(rec.lastOther, &b);
    Bytes got = Store([&](CArchive& ar) {
        a.Serialize(ar);
        f.Serialize(ar);
        GXSerializeBrush(ar, br);
    });
    // Read-only is mask 4, stored as a little-endian 32-bit value after the S; then come the font
    // and the brush in the order of the calls.
    EXPECT_EQ(got, (Bytes{'S', 4, 0, 0, 0, 'F', 'B'}));
    // Serializing a style without naming a styles map passes null on to the feature.
    EXPECT_EQ(rec.lastMap, nullptr);
    g->m_pStyleSerializeImp = nullptr;
    g->m_pStyleCompareSubsetImp = nullptr;
}

TEST(Style, CreatableByClass)
{
    // Creation by name goes through the default constructor, so the new style has no attributes.
    CObject* ob = CRuntimeClass::FromName("CGXStyle")->CreateObject();
    ASSERT_NE(ob, nullptr);
    EXPECT_EQ(static_cast<CGXStyle*>(ob)->GetIncludeMask(), 0u);
    delete ob;
}

} // namespace

namespace {

// A style without a font hands out a shared empty font; using it must not outlive the face table.
struct ExitUser {
    // exitUser is built before main, so its destructor runs after those of function-local statics
    // first used inside a test. Asking for the font and its LOGFONT must still work that late;
    // there is no assertion, and a failure would show as a crash at exit.
    ~ExitUser() { CGXStyle().GetFont().GetLogFont(); }
} exitUser;

TEST(Style, EmptyFontOfAStyleWithoutFont)
{
    CGXStyle s;
    EXPECT_TRUE(s.GetFont().IsEmpty());
    // Even an empty font supplies a LOGFONT, so callers can use the pointer without checking for a
    // font first.
    EXPECT_NE(s.GetFont().GetLogFont(), nullptr);
}

} // namespace

}  // namespace style_test
