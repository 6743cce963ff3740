// The masked edit cell on a window-less grid (both trees): the factory makes it for its id with
// the mask attributes registered; inactive cells show their typed characters through the mask;
// text stored into cells (a paste through the grid) may carry the literals or not.
#include <gtest/gtest.h>

#include "CGXControlFactory.h"
#include "CGXData.h"
#include "CGXGridCore.h"
#include "CGXGridParam.h"
#include "CGXMaskControl.h"
#include "CGXStyle.h"
#include "CGXStylesMap.h"
#include "GXFindRecord.h"
#include "GXGridEngine.h"

namespace masked_cells_test {

namespace {

class MaskGrid : public CGXGridCore {
public:
    MaskGrid()
    {
        static bool started = false;
        if (!started) {
            GXStartGridEngine();
            started = true;
        }
        InitGridCore();
        GetData()->SetRowCount(6);
        GetData()->SetColCount(4);
    }
    ROWCOL GetRowCount() override { return GetData()->GetRowCount(); }
    ROWCOL GetColCount() override { return GetData()->GetColCount(); }
    void Masked(ROWCOL nRow, ROWCOL nCol, const char* pszMask, int nMaxLength = 0)
    {
        CGXStyle style;
        style.SetControl(CGXMaskControl::idControl);
        if (pszMask != nullptr)
            style.SetUserAttribute(CGXMaskControl::idInputMask, pszMask);
        if (nMaxLength > 0)
            style.SetMaxLength((WORD)nMaxLength);
        ASSERT_TRUE(SetStyleRange(CGXRange(nRow, nCol), &style, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo));
    }
    CString Shown(CGXControl* pControl, ROWCOL nRow, ROWCOL nCol, BOOL* pbOk = nullptr)
    {
        CGXStyle* pStyle = CreateStyle();
        ComposeStyleRowCol(nRow, nCol, pStyle);
        CString s;
        const BOOL bOk = pControl->GetControlText(s, nRow, nCol, NULL, *pStyle);
        if (pbOk != nullptr)
            *pbOk = bOk;
        RecycleStyle(pStyle);
        return s;
    }
};

TEST(MaskedCells, TheFactoryMakesTheCellAndItsAttributesAreRegistered)
{
    MaskGrid grid;
    CGXControlFactory factory;
    CGXControl* p = factory.CreateControl(CGXMaskControl::idControl, &grid);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CGXMaskControl)));
    EXPECT_NE(p->GetCellTip(), nullptr); // a text cell: it has the text tip
    delete p;
    // The factory registers the attributes with the styles that edit them.
    CGXStylesMap map;
    factory.RegisterControlStyles(&map);
    void* pInfo = nullptr;
    ASSERT_TRUE(map.GetUserAttributeMap().Lookup(CGXMaskControl::idInputMask, pInfo));
    const CGXStyle* pMask = static_cast<CGXStylesMap::UserAttrInfo*>(pInfo)->pStyle;
    ASSERT_NE(pMask, nullptr);
    EXPECT_TRUE(pMask->GetWrapText() && pMask->GetAutoSize());
    ASSERT_TRUE(map.GetUserAttributeMap().Lookup(CGXMaskControl::idPromptChar, pInfo));
    const CGXStyle* pPrompt = static_cast<CGXStylesMap::UserAttrInfo*>(pInfo)->pStyle;
    ASSERT_NE(pPrompt, nullptr);
    EXPECT_EQ(pPrompt->GetMaxLength(), 1);
}

TEST(MaskedCells, InactiveCellsShowValuesThroughTheMaskAndStoredTextTakesEitherForm)
{
    MaskGrid grid;
    CGXControl* p = grid.GetRegisteredControl(CGXMaskControl::idControl);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->IsKindOf(RUNTIME_CLASS(CGXMaskControl)));
    grid.Masked(1, 1, "(###) ###-####");
    grid.Masked(2, 1, "(###) ###-####");
    grid.Masked(3, 1, "(###) ###-####");
    grid.Masked(4, 1, nullptr, 3); // no mask: free text up to three characters

    ASSERT_TRUE(grid.SetValueRange(CGXRange(1, 1), "0123456789"));
    EXPECT_STREQ(grid.Shown(p, 1, 1), "(012) 345-6789");
    EXPECT_STREQ(grid.Shown(p, 2, 1), ""); // an empty value is shown empty

    EXPECT_TRUE(p->StoreTextToCells(2, 1, "(987) 654-3210", GX_INVALIDATE, nullptr));
    EXPECT_STREQ(grid.GetValueRowCol(2, 1), "9876543210");
    EXPECT_TRUE(p->StoreTextToCells(3, 1, "9876543210", GX_INVALIDATE, nullptr));
    EXPECT_STREQ(grid.GetValueRowCol(3, 1), "9876543210");
    EXPECT_STREQ(grid.Shown(p, 3, 1), "(987) 654-3210");

    // A text that fits the mask in neither form (or only its beginning does) changes nothing and
    // is not reported as stored.
    for (const char* psz : {"hello", "98x", "(987) 654-32109", "98765432109", "(987) 654-321a"}) {
        SCOPED_TRACE(psz);
        EXPECT_FALSE(p->StoreTextToCells(3, 1, psz, GX_INVALIDATE, nullptr));
        EXPECT_STREQ(grid.GetValueRowCol(3, 1), "9876543210");
    }
    EXPECT_TRUE(p->StoreTextToCells(3, 1, "(12", GX_INVALIDATE, nullptr)); // a beginning fits
    EXPECT_STREQ(grid.GetValueRowCol(3, 1), "12");
    EXPECT_TRUE(p->StoreTextToCells(3, 1, "", GX_INVALIDATE, nullptr));
    EXPECT_STREQ(grid.GetValueRowCol(3, 1), "");

    EXPECT_TRUE(p->StoreTextToCells(4, 1, "abcd", GX_INVALIDATE, nullptr));
    EXPECT_STREQ(grid.GetValueRowCol(4, 1), "abc");

    // A value that does not fit the mask (stored by the program) is shown, and so copied and
    // searched, as it is, and said not to fit.
    grid.Masked(5, 1, "####");
    ASSERT_TRUE(grid.SetValueRange(CGXRange(5, 1), "12ab"));
    BOOL bFits = TRUE;
    EXPECT_STREQ(grid.Shown(p, 5, 1, &bFits), "12ab");
    EXPECT_FALSE(bFits);
    EXPECT_STREQ(grid.GetCopyTextRowCol(5, 1), "12ab");
    ASSERT_TRUE(grid.SetValueRange(CGXRange(5, 1), "12"));
    EXPECT_STREQ(grid.Shown(p, 5, 1, &bFits), "12__");
    EXPECT_TRUE(bFits);

    // The prompt attribute changes what empty positions show.
    CGXStyle prompt;
    prompt.SetUserAttribute(CGXMaskControl::idPromptChar, "*");
    ASSERT_TRUE(grid.SetStyleRange(CGXRange(1, 1), &prompt, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo));
    ASSERT_TRUE(grid.SetValueRange(CGXRange(1, 1), "01234"));
    EXPECT_STREQ(grid.Shown(p, 1, 1), "(012) 34*-****");
}

TEST(MaskedCells, ReplaceAllWorksThroughTheMaskAndKeepsWhatTheMaskCannotTake)
{
    MaskGrid grid;
    CGXControl* p = grid.GetRegisteredControl(CGXMaskControl::idControl);
    ASSERT_NE(p, nullptr);
    struct Case {
        const char* pszValue;
        const char* pszFind;
        const char* pszReplace;
        BOOL bReplaced;
        const char* pszAfter;
    };
    const Case cases[] = {
        {"5551234567", "55", "", TRUE, "51234567"},     // the digits behind shift back across the literals
        {"5551234567", "555", "9", TRUE, "91234567"},   // shorter: the rest follows it
        {"5551234567", "123", "ab", TRUE, "5551234567"}, // letters do not fit: that occurrence stays
        {"5551234567", ") 1", ") 7", TRUE, "5557234567"}, // found across the literals, given with them
        {"5551234567", "x", "1", FALSE, "5551234567"},
        // A stored value that does not fit the mask is no content to replace in: it stays whole.
        {"555123456x", "55", "", FALSE, "555123456x"},
    };
    ROWCOL nRow = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszFind);
        grid.Masked(nRow, 2, "(###) ###-####");
        ASSERT_TRUE(grid.SetValueRange(CGXRange(nRow, 2), c.pszValue));
        GXFindRecord record;
        record.strFind = c.pszFind;
        record.strReplace = c.pszReplace;
        EXPECT_EQ(p->ReplaceAll(&record, nRow, 2), c.bReplaced);
        EXPECT_STREQ(grid.GetValueRowCol(nRow, 2), c.pszAfter);
        nRow = nRow % 6 + 1;
    }
}

} // namespace

}  // namespace masked_cells_test
