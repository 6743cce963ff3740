/*
 * Pins down what CGXStyle::CompareSubset answers: nonzero when every attribute set in its argument
 * is also set, with an equal value, in the style it is called on. One heavily filled style is the
 * fixed reference, and a table of small edits to an empty style is run against it, each row
 * stating the expected answer. Every row then merges its style into a copy of the reference, which
 * must make the comparison succeed. Plain tests cover identity, empty styles, letter case and the
 * state after GXTerminateDataFeatures.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CGXStyle.h"
#include "CGXUserAttribute.h"
#include "FeatureFixture.h"

namespace subset_test {

namespace {

using gridtest::FeatureTest;

// The table rows depend on these exact values and equally on what stays unset here: a setter added
// or changed can flip an expected result.
CGXStyle Rich()
{
    CGXStyle s;
    s.SetHorizontalAlignment(DT_CENTER).SetVerticalAlignment(DT_BOTTOM).SetReadOnly(TRUE).SetControl(52513);
    s.SetInteriorBrush(CGXBrush(BS_SOLID, RGB(1, 2, 3), 0)).SetTextColor(RGB(4, 5, 6));
    s.SetWrapText(TRUE).SetAllowEnter(FALSE).SetAutoSize(TRUE).SetEnabled(TRUE).SetTriState(FALSE);
    s.SetDraw3dFrame(1).SetVerticalScrollbar(TRUE).SetMaxLength(40);
    s.SetFloatCell(TRUE).SetFloodCell(FALSE).SetMergeCell(3);
    // Index 1 stays unset, so MissingBorderSide fails even though it offers the very pen stored at
    // index 2.
    s.SetBorders(0, CGXPen(PS_SOLID, 1, RGB(0, 0, 0))).SetBorders(2, CGXPen(PS_DOT, 1, RGB(9, 9, 9)));
    CGXFont f;
    // Underline is never set, so FontUnderline expects a mismatch even for FALSE: an attribute
    // switched off differs from one not set.
    f.SetWeight(700).SetItalic(TRUE).SetSize(9);
    s.SetFont(f);
    s.SetValue(CString("Text")).SetChoiceList(CString("x\ny\n")).SetFormat(5).SetPlaces(2).SetBaseStyle(3).SetItemData(99);
    s.SetUserAttribute(1, CGXUserAttribute(CString("one")));
    // Id 5 goes in second, so a row asking for it alone passes only if attributes are matched by
    // id, not by position.
    s.SetUserAttribute(5, CGXUserAttribute((LONG)5));
    return s;
}

struct SubsetCase {
    // Becomes part of the generated test name, so it must be unique and hold only characters
    // GoogleTest accepts there.
    const char* name;
    std::function<void(CGXStyle& other)> make; // the other style, starting empty
    bool subset;                               // of Rich()
};

const SubsetCase kCases[] = {
    {"Empty", [](CGXStyle&) {}, true},
    {"SameAlignment", [](CGXStyle& o) { o.SetHorizontalAlignment(DT_CENTER); }, true},
    {"OtherAlignment", [](CGXStyle& o) { o.SetHorizontalAlignment(DT_RIGHT); }, false},
    {"VerticalAlignment", [](CGXStyle& o) { o.SetVerticalAlignment(DT_TOP); }, false},
    {"ReadOnly", [](CGXStyle& o) { o.SetReadOnly(FALSE); }, false},
    {"FloatCell", [](CGXStyle& o) { o.SetFloatCell(TRUE); }, true},
    {"FloodCell", [](CGXStyle& o) { o.SetFloodCell(TRUE); }, false},
    {"MergeCellAllBits", [](CGXStyle& o) { o.SetMergeCell(7); }, false},
    {"Draw3dFrame", [](CGXStyle& o) { o.SetDraw3dFrame(2); }, false},
    {"MaxLength", [](CGXStyle& o) { o.SetMaxLength(41); }, false},
    {"TextColor", [](CGXStyle& o) { o.SetTextColor(RGB(4, 5, 6)); }, true},
    {"OtherTextColor", [](CGXStyle& o) { o.SetTextColor(RGB(4, 5, 7)); }, false},
    {"Enabled", [](CGXStyle& o) { o.SetEnabled(FALSE); }, false},
    {"TriState", [](CGXStyle& o) { o.SetTriState(FALSE); }, true},
    {"Control", [](CGXStyle& o) { o.SetControl(52512); }, false},
    {"Interior", [](CGXStyle& o) { o.SetInteriorBrush(CGXBrush(BS_SOLID, RGB(1, 2, 4), 0)); }, false},
    {"OneBorderSide", [](CGXStyle& o) { o.SetBorders(2, CGXPen(PS_DOT, 1, RGB(9, 9, 9))); }, true},
    {"MissingBorderSide", [](CGXStyle& o) { o.SetBorders(1, CGXPen(PS_DOT, 1, RGB(9, 9, 9))); }, false},
    {"OtherPen", [](CGXStyle& o) { o.SetBorders(0, CGXPen(PS_SOLID, 2, RGB(0, 0, 0))); }, false},
    {"FontWeightOnly", [](CGXStyle& o) { CGXFont f; f.SetWeight(700); o.SetFont(f); }, true},
    {"FontOtherSize", [](CGXStyle& o) { CGXFont f; f.SetSize(10); o.SetFont(f); }, false},
    {"FontUnderline", [](CGXStyle& o) { CGXFont f; f.SetUnderline(FALSE); o.SetFont(f); }, false},
    {"Value", [](CGXStyle& o) { o.SetValue(CString("Text")); }, true},
    {"ValueOtherCase", [](CGXStyle& o) { o.SetValue(CString("text")); }, false},
    {"Format", [](CGXStyle& o) { o.SetFormat(5); }, true},
    {"Places", [](CGXStyle& o) { o.SetPlaces(3); }, false},
    {"BaseStyle", [](CGXStyle& o) { o.SetBaseStyle(4); }, false},
    {"ChoiceList", [](CGXStyle& o) { o.SetChoiceList(CString("x\n")); }, false},
    {"ItemData", [](CGXStyle& o) { o.SetItemData(99); }, true},
    {"OtherItemData", [](CGXStyle& o) { o.SetItemData(98); }, false},
    {"UserAttributeSecondById", [](CGXStyle& o) { o.SetUserAttribute(5, CGXUserAttribute((LONG)5)); }, true},
    {"UserAttributeOtherValue", [](CGXStyle& o) { o.SetUserAttribute(5, CGXUserAttribute((LONG)6)); }, false},
    {"UserAttributeMissing", [](CGXStyle& o) { o.SetUserAttribute(2, CGXUserAttribute((LONG)5)); }, false},
};

// Adds only the parameter interface, since FeatureTest already brings the GoogleTest base class
// that TestWithParam would add again.
class Subset : public FeatureTest, public ::testing::WithParamInterface<SubsetCase> {};

TEST_P(Subset, OfARichStyle)
{
    const CGXStyle rich = Rich();
    CGXStyle other;
    GetParam().make(other);
    EXPECT_EQ(rich.CompareSubset(other) != 0, GetParam().subset);
    // Anything included is a subset of the same style with it merged in.
    CGXStyle merged = rich;
    // Override mode lets the row's values win, so rows marked false must pass as well: for
    // MaxLength, 40 becomes 41 and then matches.
    merged.MergeStyle(other, gxOverride);
    EXPECT_TRUE(merged.CompareSubset(other));
}

INSTANTIATE_TEST_SUITE_P(Cases, Subset, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SubsetCase>& i) { return std::string(i.param.name); });

TEST_F(FeatureTest, StyleIsSubsetOfItselfAndEmptyOfEveryStyle)
{
    const CGXStyle rich = Rich();
    EXPECT_TRUE(rich.CompareSubset(rich));
    CGXStyle empty;
    EXPECT_TRUE(rich.CompareSubset(empty));
    EXPECT_TRUE(empty.CompareSubset(empty));
    // The relation is one-way: an empty style lacks everything the rich one sets.
    EXPECT_FALSE(empty.CompareSubset(rich));
    CGXStyle def;
    def.SetDefault();
    EXPECT_TRUE(def.CompareSubset(def));
}

TEST_F(FeatureTest, ValueTextCaseMattersBothWays)
{
    CGXStyle a, b;
    a.SetValue(CString("Abc"));
    b.SetValue(CString("abc"));
    EXPECT_FALSE(a.CompareSubset(b));
    EXPECT_FALSE(b.CompareSubset(a));
}

TEST_F(FeatureTest, WithoutTheFeatureNothingIsASubset)
{
    GXTerminateDataFeatures();
    const CGXStyle rich = Rich();
    // The self-comparison that succeeds above fails here, so a zero answer need not mean that an
    // attribute differs.
    EXPECT_FALSE(rich.CompareSubset(rich));
}

} // namespace

}  // namespace subset_test
