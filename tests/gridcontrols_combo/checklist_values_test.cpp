// The check-list combo cell on a grid without a window (both trees): its stored mask is exact
// decimal text for every 32-bit value, and the cell shows its caption whatever the value.
#include <gtest/gtest.h>

#include "CGXCheckListComboBox.h"
#include "CGXData.h"
#include "CGXGridCore.h"
#include "CGXStyle.h"
#include "GXGridEngine.h"

namespace checklist_values_test {

namespace {

TEST(CheckListValues, MaskAndStoredTextRoundTripForEveryBit)
{
    const struct {
        const char* pszValue;
        DWORD dwMask;
    } reads[] = {
        {"", 0},           {"abc", 0},          {"5", 5},
        {"4", 4},          {"16777217", 16777217u}, // past 10^7: no rounding through a float
        {"2147483648", 0x80000000u},           {"4294967295", 0xFFFFFFFFu},
        {"12x", 12},
    };
    for (const auto& r : reads)
        EXPECT_EQ(CGXCheckListComboBox::ValueToMask(r.pszValue), r.dwMask) << r.pszValue;

    EXPECT_STREQ(CGXCheckListComboBox::MaskToValue(0), "");
    for (int bit = 0; bit < 32; bit++) {
        const DWORD dwMask = ((DWORD)1 << bit) | 1u;
        const CString s = CGXCheckListComboBox::MaskToValue(dwMask);
        EXPECT_EQ(CGXCheckListComboBox::ValueToMask(s), dwMask) << (LPCTSTR)s;
        EXPECT_EQ(s.FindOneOf(".e+"), -1) << (LPCTSTR)s;
    }
    EXPECT_STREQ(CGXCheckListComboBox::MaskToValue(0xFFFFFFFFu), "4294967295");
    EXPECT_STREQ(CGXCheckListComboBox::MaskToValue(16777217u), "16777217");
}

class CheckListGrid : public CGXGridCore {
public:
    CheckListGrid()
    {
        static bool started = false;
        if (!started) {
            GXStartGridEngine();
            started = true;
        }
        InitGridCore();
        GetData()->SetRowCount(5);
        GetData()->SetColCount(5);
    }
    ROWCOL GetRowCount() override { return GetData()->GetRowCount(); }
    ROWCOL GetColCount() override { return GetData()->GetColCount(); }
};

TEST(CheckListValues, CellShowsItsCaptionWhateverTheValue)
{
    CheckListGrid grid;
    CGXStyle style;
    style.SetControl(CGXCheckListComboBox::idControl).SetChoiceList("Colours\nRed\nGreen\nBlue").SetValue("5");
    ASSERT_TRUE(grid.SetStyleRangeBasic(CGXRange(2, 2), &style));
    CGXControl* p = grid.GetRegisteredControl(CGXCheckListComboBox::idControl);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->IsKindOf(RUNTIME_CLASS(CGXCheckListComboBox)));
    EXPECT_STREQ(p->GetRuntimeClass()->m_lpszClassName, "CGXCheckListComboBox");
    EXPECT_EQ(static_cast<CGXComboBox*>(p)->GetFlags(), (UINT)GXCB_NOTEXTFIT);
    for (const char* pszValue : {"5", "", "0", "4294967295"}) {
        // The value the cell already holds is no change: the answer is FALSE then.
        const bool bNew = CString(grid.GetValueRowCol(2, 2)) != pszValue;
        ASSERT_EQ(grid.SetValueRange(CGXRange(2, 2), pszValue), bNew) << pszValue;
        CGXStyle* pStyle = grid.CreateStyle();
        grid.ComposeStyleRowCol(2, 2, pStyle);
        CString s;
        EXPECT_TRUE(p->GetControlText(s, 2, 2, NULL, *pStyle));
        EXPECT_STREQ(s, "Colours") << pszValue;
        grid.RecycleStyle(pStyle);
    }
    // Typed characters change nothing: the cell takes no keys but system keys.
    p->Init(2, 2);
    EXPECT_FALSE(p->ProcessKeys(nullptr, 0x102 /* WM_CHAR */, 'x', 1, 0));
    EXPECT_FALSE(p->ProcessKeys(nullptr, 0x100 /* WM_KEYDOWN */, 0x2E /* Delete */, 1, 0));
    EXPECT_STREQ(grid.GetValueRowCol(2, 2), "4294967295");
}

} // namespace

}  // namespace checklist_values_test
