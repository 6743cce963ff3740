// The tabbed combo cells' values on grids without a window (both trees): the key stored and the
// text shown, with and without the shared maps of a unique choice-list id, maps shared by grids
// that share a parameter object, the bound on that id, field lengths and the list's columns; the
// same rules for the cells over a system combo box (52539, 52540), which keep no maps.
#include <gtest/gtest.h>

#include <string>

#include "CGXControlFactory.h"
#include "CGXData.h"
#include "CGXGridCore.h"
#include "CGXGridParam.h"
#include "CGXStyle.h"
#include "CGXStylesMap.h"
#include "CGXTabbedComboBox.h"
#include "CGXTabbedComboBoxWnd.h"
#include "GXGridEngine.h"
#include "GXTabbedChoices.h"

namespace tabbed_values_test {

namespace {

const char kFruit[] = "ID\tName\r\n1\tApples\r\n2\tPears\r\n3\tApricots";

class TabbedGrid : public CGXGridCore {
public:
    explicit TabbedGrid(CGXGridParam* pShared = nullptr)
    {
        static bool started = false;
        if (!started) {
            GXStartGridEngine();
            started = true;
        }
        if (pShared != nullptr)
            SetParam(pShared, FALSE);
        InitGridCore();
        GetData()->SetRowCount(10);
        GetData()->SetColCount(10);
    }
    ROWCOL GetRowCount() override { return GetData()->GetRowCount(); }
    ROWCOL GetColCount() override { return GetData()->GetColCount(); }

    // The tabbed combo in a cell: titles on, key column 0, text column 1, and the unique id when
    // above 0.
    CGXTabbedComboBox* Use(ROWCOL nRow, ROWCOL nCol, int nId, const char* pszChoices = kFruit, BOOL bTitles = TRUE,
                           const char* pszValue = nullptr)
    {
        CGXStyle style;
        style.SetControl((WORD)m_nControl).SetChoiceList(pszChoices);
        style.SetUserAttribute(GX_IDS_UA_TABLIST_TITLES, bTitles ? "1" : "0");
        style.SetUserAttribute(GX_IDS_UA_TABLIST_KEYCOL, "0");
        style.SetUserAttribute(GX_IDS_UA_TABLIST_TEXTCOL, "1");
        if (nId > 0) {
            CString s;
            s.Format("%d", nId);
            style.SetUserAttribute(GX_IDS_UA_TABLIST_UNIQUEID, s);
        }
        if (pszValue != nullptr)
            style.SetValue(pszValue);
        EXPECT_TRUE(SetStyleRangeBasic(CGXRange(nRow, nCol), &style));
        return Combo();
    }
    CGXTabbedComboBox* Combo()
    {
        CGXControl* p = GetRegisteredControl(CGXTabbedComboBox::idControl);
        return p != nullptr && p->IsKindOf(RUNTIME_CLASS(CGXTabbedComboBox)) ? static_cast<CGXTabbedComboBox*>(p)
                                                                            : nullptr;
    }
    // The control of the cells Use makes (the tabbed combo unless set).
    CGXControl* Cell() { return GetRegisteredControl(m_nControl); }
    CGXStyle* Composed(ROWCOL nRow, ROWCOL nCol)
    {
        CGXStyle* pStyle = CreateStyle();
        ComposeStyleRowCol(nRow, nCol, pStyle);
        return pStyle;
    }
    std::string Shown(ROWCOL nRow, ROWCOL nCol, const char* pszValue)
    {
        CGXStyle* pStyle = Composed(nRow, nCol);
        CString s;
        Cell()->GetControlText(s, nRow, nCol, pszValue, *pStyle);
        RecycleStyle(pStyle);
        return (LPCTSTR)s;
    }
    // What a text pasted or stored into the cell becomes; "<refused>" when the cell takes it not.
    std::string Stored(ROWCOL nRow, ROWCOL nCol, const char* pszText)
    {
        CString s = pszText;
        if (!Cell()->TextToValue(s, nRow, nCol, nullptr))
            return "<refused>";
        return (LPCTSTR)s;
    }

    UINT m_nControl = CGXTabbedComboBox::idControl;
};

// The three tabbed cells; the window variants keep no shared maps.
const UINT kTabbedControls[] = {CGXTabbedComboBox::idControl, CGXTabbedComboBoxWnd::idDropDown,
                                CGXTabbedComboBoxWnd::idDropDownList};

TEST(TabbedValues, FactoryMakesTheTabbedComboAndRegistersItsAttributes)
{
    TabbedGrid grid;
    CGXTabbedComboBox* p = grid.Use(1, 1, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->GetRuntimeClass()->m_lpszClassName, "CGXTabbedComboBox");
    EXPECT_EQ(p->GetFlags(), (UINT)GXCB_NOTEXTFIT);
    CGXStylesMap map;
    CGXTabbedComboBox::RegisterUserAttributes(&map);
    const struct {
        WORD nId;
        WORD nControl; // of the style that edits it; 0: none
    } registered[] = {{51028, 0}, {51029, 0}, {51030, 52523}, {51031, 52523}, {51033, 0}, {51055, 0}};
    for (const auto& r : registered) {
        void* pInfo = nullptr;
        ASSERT_TRUE(map.GetUserAttributeMap().Lookup(r.nId, pInfo)) << r.nId;
        const CGXStyle* pStyle = static_cast<CGXStylesMap::UserAttrInfo*>(pInfo)->pStyle;
        EXPECT_EQ(pStyle != nullptr ? pStyle->GetControl() : 0, r.nControl) << r.nId;
    }
    // The widths are read but not offered for editing.
    void* pInfo = nullptr;
    EXPECT_FALSE(map.GetUserAttributeMap().Lookup(51032, pInfo));
}

// Key to text and text to key, through the choice list and through the shared maps: both ways give
// the same answers.
TEST(TabbedValues, StoredValuesFollowTheKeyAndTextColumns)
{
    const struct {
        BOOL bTitles;
        const char* pszValue;
        const char* pszShown;
    } shown[] = {
        {TRUE, "2", "Pears"},
        {TRUE, "1", "Apples"},
        {TRUE, "ID", ""},  // the title line is never a choice
        {FALSE, "ID", "Name"}, // ... unless titles are off
        {TRUE, "9", ""},   // no such key: nothing shown
        {TRUE, "", ""},
    };
    const struct {
        BOOL bTitles;
        const char* pszText;
        const char* pszStored;
    } stored[] = {
        {TRUE, "Apples", "1"},
        {TRUE, "pears", "2"},     // letter case aside
        {TRUE, "", ""},           // empty stays empty
        {TRUE, "Apple", "<refused>"}, // only a whole text names a choice
        {TRUE, "Name", "<refused>"},
        {FALSE, "Name", "ID"},
    };
    for (UINT nControl : kTabbedControls) {
        for (int nId : {0, 7}) {
            SCOPED_TRACE(testing::Message() << "control " << nControl << " id " << nId);
            for (const auto& c : shown) {
                TabbedGrid grid;
                grid.m_nControl = nControl;
                grid.Use(2, 1, nId, kFruit, c.bTitles);
                EXPECT_EQ(grid.Shown(2, 1, c.pszValue), c.pszShown) << c.pszValue << " titles " << c.bTitles;
            }
            for (const auto& c : stored) {
                TabbedGrid grid;
                grid.m_nControl = nControl;
                grid.Use(2, 1, nId, kFruit, c.bTitles);
                EXPECT_EQ(grid.Stored(2, 1, c.pszText), c.pszStored) << c.pszText << " titles " << c.bTitles;
            }
        }
    }
}

// The cells over a system combo box: made by the factory for both ids, registering the tab
// attributes without the unique id; a unique id in their style builds no maps, however large.
TEST(TabbedWndValues, FactoryMakesBothStylesAndTheyKeepNoMaps)
{
    for (UINT nControl : {CGXTabbedComboBoxWnd::idDropDown, CGXTabbedComboBoxWnd::idDropDownList}) {
        SCOPED_TRACE(nControl);
        TabbedGrid grid;
        grid.m_nControl = nControl;
        grid.Use(1, 1, 0);
        CGXControl* p = grid.Cell();
        ASSERT_NE(p, nullptr);
        EXPECT_STREQ(p->GetRuntimeClass()->m_lpszClassName, "CGXTabbedComboBoxWnd");
        for (const char* pszId : {"3", "4097", "2147483647", "-1"}) {
            CGXStyle style;
            style.SetUserAttribute(GX_IDS_UA_TABLIST_UNIQUEID, pszId);
            ASSERT_TRUE(grid.SetStyleRangeBasic(CGXRange(1, 1), &style));
            EXPECT_EQ(grid.Shown(1, 1, "3"), "Apricots") << pszId;
            EXPECT_EQ(grid.Stored(1, 1, "Pears"), "2") << pszId;
            EXPECT_EQ(grid.GetParam()->m_apOwnedObjects.GetSize(), 0) << pszId;
            EXPECT_EQ(grid.GetParam()->m_apOwnedObjects2.GetSize(), 0) << pszId;
        }
    }
    CGXStylesMap map;
    CGXTabbedComboBoxWnd::RegisterUserAttributes(&map);
    for (WORD nId : {51028, 51029, 51030, 51031, 51033}) {
        void* pInfo = nullptr;
        EXPECT_TRUE(map.GetUserAttributeMap().Lookup(nId, pInfo)) << nId;
    }
    void* pInfo = nullptr;
    EXPECT_FALSE(map.GetUserAttributeMap().Lookup(51055, pInfo));
}

// Lines sorted by a column: of two lines with the same key the one the sorted list shows first
// gives the text; keys and texts in other columns than 0 and 1.
TEST(TabbedWndValues, SortColumnAndOtherKeyAndTextColumns)
{
    TabbedGrid grid;
    grid.m_nControl = CGXTabbedComboBoxWnd::idDropDown;
    grid.Use(1, 1, 0, "k\tb\tx\r\nk\ta\ty\r\nm\tc\tz", FALSE);
    EXPECT_EQ(grid.Shown(1, 1, "k"), "b") << "unsorted: the first line";
    CGXStyle sorted;
    sorted.SetUserAttribute(GX_IDS_UA_TABLIST_SORTCOL, "1");
    ASSERT_TRUE(grid.SetStyleRangeBasic(CGXRange(1, 1), &sorted));
    EXPECT_EQ(grid.Shown(1, 1, "k"), "a") << "sorted by the second column";
    CGXStyle columns;
    columns.SetUserAttribute(GX_IDS_UA_TABLIST_KEYCOL, "2").SetUserAttribute(GX_IDS_UA_TABLIST_TEXTCOL, "0");
    ASSERT_TRUE(grid.SetStyleRangeBasic(CGXRange(1, 1), &columns));
    EXPECT_EQ(grid.Shown(1, 1, "z"), "m");
    EXPECT_EQ(grid.Stored(1, 1, "m"), "z");
    // A line's key written so is that key (what a copy gives when two lines show one text); a
    // text that is neither is refused.
    EXPECT_EQ(grid.Stored(1, 1, "x"), "x");
    EXPECT_EQ(grid.Stored(1, 1, "q"), "<refused>");
}

// Bound to a cell: typed text is held to beginnings of the texts; a column layout takes at most
// ten columns.
TEST(TabbedWndValues, BoundCellChecksTypedTextAndLaysOutTenColumnsAtMost)
{
    TabbedGrid grid;
    grid.m_nControl = CGXTabbedComboBoxWnd::idDropDownList;
    grid.Use(3, 2, 0, kFruit, TRUE, "3");
    CGXTabbedComboBoxWnd* p = static_cast<CGXTabbedComboBoxWnd*>(grid.Cell());
    p->Init(3, 2);
    EXPECT_TRUE(p->ValidateString("ap"));
    EXPECT_TRUE(p->ValidateString(""));
    EXPECT_FALSE(p->ValidateString("Plums"));
    EXPECT_FALSE(p->ValidateString("Nam")) << "the title line is no choice";
    const int anMeasured[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    EXPECT_EQ(p->LayOutColumns(anMeasured, 12, 16), (5 + 6 + 7 + 8 + 9 + 10 + 11 + 12 + 13 + 14) + 16);
    EXPECT_EQ(p->GetColCount(), 10);
    EXPECT_EQ(p->GetColRights()[9], 95);
    p->LayOutColumns(anMeasured, 0, 0);
    EXPECT_EQ(p->GetColRights(), nullptr);
}

TEST(TabbedValues, BoundCellAnswersItsKeyAndChecksTypedText)
{
    TabbedGrid grid;
    CGXTabbedComboBox* p = grid.Use(3, 2, 0, kFruit, TRUE, "3");
    p->Init(3, 2);
    CString sValue;
    ASSERT_TRUE(p->GetValue(sValue));
    EXPECT_STREQ(sValue, "3");
    CString sText;
    p->GetCurrentText(sText);
    EXPECT_STREQ(sText, "Apricots");
    // Typing is held to beginnings of the choices' texts.
    EXPECT_TRUE(p->ValidateString("ap"));
    EXPECT_TRUE(p->ValidateString("Pears"));
    EXPECT_FALSE(p->ValidateString("Plums"));
    EXPECT_FALSE(p->ValidateString("Nam"));
}

// Two lines show the same name: a bound cell holding the second one's key answers that key, not
// the key of the first line showing the name, with and without the shared maps, in every variant.
TEST(TabbedValues, BoundCellKeepsItsKeyWhenAnotherLineShowsTheSameText)
{
    const char kNames[] = "ID\tName\r\n1\tSmith\r\n2\tSmith\r\n3\tJones";
    for (UINT nID : kTabbedControls) {
        for (int nUniqueId : {0, 9}) {
            if (nUniqueId > 0 && nID != CGXTabbedComboBox::idControl)
                continue;
            SCOPED_TRACE(testing::Message() << nID << " id " << nUniqueId);
            TabbedGrid grid;
            grid.m_nControl = nID;
            grid.Use(3, 2, nUniqueId, kNames, TRUE, "2");
            CGXControl* p = grid.Cell();
            p->Init(3, 2);
            CString sText, sValue;
            p->GetCurrentText(sText);
            if (nID == CGXTabbedComboBox::idControl) {
                EXPECT_STREQ(sText, "Smith"); // the window variants show their text in a window only
            }
            ASSERT_TRUE(p->GetValue(sValue));
            EXPECT_STREQ(sValue, "2");
            // A text typed or pasted names the first line showing it.
            EXPECT_EQ(grid.Stored(3, 2, "Smith"), "1");
        }
    }
}

TEST(TabbedValues, TypedTextCompletesToTheFirstFittingChoice)
{
    GXTabbedSettings s;
    s.bTitles = TRUE;
    s.nTextCol = 1;
    const struct {
        const char* pszTyped;
        const char* pszLine; // nullptr: nothing completes
    } cases[] = {
        {"Ap", "1\tApples"},
        {"apr", "3\tApricots"},
        {"PEARS", "2\tPears"},
        {"Name", nullptr},
        {"x", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        CString sLine;
        const BOOL bFound = GXTabbedCompleteText(c.pszTyped, kFruit, s, nullptr, sLine);
        EXPECT_EQ(bFound != FALSE, c.pszLine != nullptr) << c.pszTyped;
        if (c.pszLine != nullptr) {
            EXPECT_STREQ(sLine, c.pszLine) << c.pszTyped;
        }
    }
}

// Typing goes on towards the line written as typed: each beginning of "ABC" typed over the case
// twins abc|ABC completes to ABC, each of "abc" to abc, so the whole text ends on its own line.
TEST(TabbedValues, TypedTextCompletesTowardsTheCaseTwinWrittenSo)
{
    GXTabbedSettings s;
    s.nTextCol = 1;
    const CString sTwins = "k1\tabc\r\nk2\tABC\r\nk3\tApple";
    for (const char* pszWhole : {"ABC", "abc", "Apple"}) {
        const CString sWhole = pszWhole;
        for (int n = 1; n <= sWhole.GetLength(); n++) {
            CString sLine;
            ASSERT_TRUE(GXTabbedCompleteText(sWhole.Left(n), sTwins, s, nullptr, sLine)) << sWhole.Left(n);
            // "A" alone is ABC's beginning before Apple's, the list's order deciding.
            const CString sWant = n == 1 && sWhole == "Apple" ? CString("ABC") : sWhole;
            EXPECT_STREQ(GXTabbedField(sLine, 1), sWant) << sWhole.Left(n);
        }
    }
}

// Two grids on one parameter object share the maps of an id; a new choice list stored with the id,
// in any cell of either grid, rebuilds them for both.
TEST(TabbedMaps, GridsSharingAParameterObjectShareTheMaps)
{
    CGXGridParam* pParam = new CGXGridParam;
    {
        TabbedGrid first(pParam);
        TabbedGrid second(pParam);
        first.Use(1, 1, 5);
        second.Use(4, 4, 5);
        CGXStyle* pFirst = first.Composed(1, 1);
        CGXStyle* pSecond = second.Composed(4, 4);
        CMapStringToString* pKeyMap = GetKeyMap(first.Combo(), *pFirst);
        ASSERT_NE(pKeyMap, nullptr);
        EXPECT_EQ(GetKeyMap(second.Combo(), *pSecond), pKeyMap);
        EXPECT_EQ(GetTextMap(second.Combo(), *pSecond), GetTextMap(first.Combo(), *pFirst));
        EXPECT_EQ(pKeyMap->GetCount(), 3);
        first.RecycleStyle(pFirst);
        second.RecycleStyle(pSecond);
        EXPECT_EQ(second.Shown(4, 4, "2"), "Pears");

        const LONG nBefore = pParam->m_nOwnedObjectState;
        CGXStyle changed;
        changed.SetChoiceList("ID\tName\r\n2\tPlums");
        ASSERT_TRUE(first.SetStyleRangeBasic(CGXRange(1, 1), &changed));
        EXPECT_GT(pParam->m_nOwnedObjectState, nBefore);
        EXPECT_EQ(first.Shown(1, 1, "2"), "Plums");
        // The second grid's cell still has the old list; the map of the id was built again from
        // whichever cell asks first: here the changed one.
        CGXStyle* pAgain = first.Composed(1, 1);
        EXPECT_EQ(GetKeyMap(second.Combo(), *pAgain)->GetCount(), 1);
        first.RecycleStyle(pAgain);
    }
    delete pParam;
}

// A choice list given through a row, column or table style and changed there: the maps of the id
// follow the new list (the text shown for a key, the key a pasted text stores), not the list they
// were first built from.
TEST(TabbedMaps, ListChangedThroughARowColumnOrTableStyleRebuildsTheMaps)
{
    const struct {
        const char* pszWhere;
        CGXRange range;
    } cases[] = {
        {"row", CGXRange().SetRows(2)},
        {"column", CGXRange().SetCols(2)},
        {"table", CGXRange().SetTable()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhere);
        TabbedGrid grid;
        CGXStyle list;
        list.SetChoiceList(kFruit);
        ASSERT_TRUE(grid.SetStyleRangeBasic(c.range, &list));
        CGXStyle cell;
        cell.SetControl(CGXTabbedComboBox::idControl);
        cell.SetUserAttribute(GX_IDS_UA_TABLIST_TITLES, "1").SetUserAttribute(GX_IDS_UA_TABLIST_TEXTCOL, "1");
        cell.SetUserAttribute(GX_IDS_UA_TABLIST_UNIQUEID, "5");
        ASSERT_TRUE(grid.SetStyleRangeBasic(CGXRange(2, 2), &cell));
        ASSERT_EQ(grid.Shown(2, 2, "2"), "Pears");
        ASSERT_EQ(grid.Stored(2, 2, "Apricots"), "3");

        list.SetChoiceList("ID\tName\r\n2\tPlums\r\n4\tFigs");
        ASSERT_TRUE(grid.SetStyleRangeBasic(c.range, &list));
        EXPECT_EQ(grid.Shown(2, 2, "2"), "Plums");
        EXPECT_EQ(grid.Stored(2, 2, "Figs"), "4");
        EXPECT_EQ(grid.Stored(2, 2, "Apricots"), "<refused>");
        CGXStyle* pStyle = grid.Composed(2, 2);
        ASSERT_NE(GetKeyMap(grid.Combo(), *pStyle), nullptr);
        EXPECT_EQ(GetKeyMap(grid.Combo(), *pStyle)->GetCount(), 2);
        grid.RecycleStyle(pStyle);
    }
}

// A unique id indexes the parameter object's arrays: ids past the bound get no maps (and no
// array of that size), the cell still finds its values in its list; ids below 1 name no maps.
TEST(TabbedMaps, UniqueIdIsBounded)
{
    const struct {
        const char* pszId;
        bool bMaps;
    } cases[] = {
        {"1", true}, {"4096", true}, {"4097", false}, {"2147483647", false}, {"99999999999", false},
        {"0", false}, {"-3", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszId);
        TabbedGrid grid;
        grid.Use(1, 1, 0);
        CGXStyle style;
        style.SetUserAttribute(GX_IDS_UA_TABLIST_UNIQUEID, c.pszId);
        ASSERT_TRUE(grid.SetStyleRangeBasic(CGXRange(1, 1), &style));
        CGXStyle* pStyle = grid.Composed(1, 1);
        EXPECT_EQ(GetKeyMap(grid.Combo(), *pStyle) != nullptr, c.bMaps);
        grid.RecycleStyle(pStyle);
        EXPECT_LE(grid.GetParam()->m_apOwnedObjects.GetSize(), GX_TABBED_MAX_UNIQUE_ID + 1);
        EXPECT_EQ(grid.Shown(1, 1, "2"), "Pears");
        EXPECT_EQ(grid.Stored(1, 1, "Apricots"), "3");
    }
}

TEST(TabbedMaps, InvalidatingOneIdOrAll)
{
    TabbedGrid grid;
    grid.Use(1, 1, 3);
    grid.Use(2, 1, 9);
    CGXStyle* p3 = grid.Composed(1, 1);
    CGXStyle* p9 = grid.Composed(2, 1);
    ASSERT_NE(GetKeyMap(grid.Combo(), *p3), nullptr);
    ASSERT_NE(GetTextMap(grid.Combo(), *p9), nullptr);
    CGXGridParam* pParam = grid.GetParam();
    const LONG n0 = pParam->m_nOwnedObjectState;
    InvalidateChoiceMaps(pParam, 0); // names no maps: nothing happens
    EXPECT_EQ(pParam->m_nOwnedObjectState, n0);
    InvalidateChoiceMaps(pParam, 3);
    EXPECT_EQ(pParam->m_apOwnedObjects[3], nullptr);
    EXPECT_EQ(pParam->m_apOwnedObjects2[3], nullptr);
    EXPECT_NE(pParam->m_apOwnedObjects2[9], nullptr);
    InvalidateChoiceMaps(pParam, -1);
    EXPECT_EQ(pParam->m_apOwnedObjects.GetSize(), 0);
    EXPECT_EQ(pParam->m_apOwnedObjects2.GetSize(), 0);
    EXPECT_EQ(pParam->m_nOwnedObjectState, n0 + 2);
    // Built again on the next need.
    EXPECT_NE(GetKeyMap(grid.Combo(), *p9), nullptr);
    grid.RecycleStyle(p3);
    grid.RecycleStyle(p9);
}

// Fields are kept whole, however long: a 200-character key is stored and found as it is, keys
// differing only after 127 characters or only in case each name their own line, with and without
// the shared maps. (This test asserted the fields cut to 127 characters, so that a long key was
// stored cut and then found nowhere.)
TEST(TabbedValues, LongFieldsAndCaseTwinsAreKeptApart)
{
    const std::string sLong(200, 'W'), sA = std::string(130, 'k') + "1", sB = std::string(130, 'k') + "2";
    const std::string sChoices = "1\t" + sLong + "\r\n" + sLong + "\tShort\r\n" + sA + "\tFirst\r\n" + sB +
                                 "\tSecond\r\na\tlower\r\nA\tupper\r\nb\tSame\r\nB\tsame";
    EXPECT_EQ(std::string(GXTabbedField(sChoices.c_str(), 1)), sLong);
    for (UINT nControl : kTabbedControls) {
        for (int nId : {0, 2}) {
            SCOPED_TRACE(testing::Message() << "control " << nControl << " id " << nId);
            TabbedGrid grid;
            grid.m_nControl = nControl;
            grid.Use(1, 1, nId, sChoices.c_str(), FALSE);
            EXPECT_EQ(grid.Shown(1, 1, "1"), sLong);
            EXPECT_EQ(grid.Stored(1, 1, sLong.c_str()), "1");
            EXPECT_EQ(grid.Stored(1, 1, "Short"), sLong);
            EXPECT_EQ(grid.Shown(1, 1, sLong.c_str()), "Short");
            EXPECT_EQ(grid.Shown(1, 1, sB.c_str()), "Second");
            EXPECT_EQ(grid.Stored(1, 1, "Second"), sB);
            EXPECT_EQ(grid.Shown(1, 1, "A"), "upper");
            EXPECT_EQ(grid.Shown(1, 1, "a"), "lower");
            EXPECT_EQ(grid.Stored(1, 1, "upper"), "A");
            EXPECT_EQ(grid.Stored(1, 1, "same"), "B");
            EXPECT_EQ(grid.Stored(1, 1, "SAME"), "b") << "a text written so by no line is found ignoring case";
        }
    }
}

TEST(TabbedValues, ItemStringsLeadWithTheShownText)
{
    GXTabbedSettings s;
    s.nTextCol = 1;
    const CString sItem = GXTabbedItemString("1\tApples\tred", 1);
    EXPECT_STREQ(sItem, "Apples\t1\tApples\tred");
    EXPECT_STREQ(GXTabbedItemText(sItem), "Apples");
    EXPECT_STREQ(GXTabbedItemKey(sItem, s), "1");
    s.nTextCol = 0;
    s.nKeyCol = 2;
    EXPECT_STREQ(GXTabbedItemString("Apples\t1\tk", 0), "Apples\t1\tk");
    EXPECT_STREQ(GXTabbedItemKey("Apples\t1\tk", s), "k");
}

TEST(TabbedColumns, WidthsComeFromTheAttributeThenFromMeasuring)
{
    const int anMeasured[4] = {10, 20, 30, 40};
    const struct {
        const char* pszWidths;
        int nCols;
        BOOL bShowAll;
        int nTextCol;
        int anRight[4];
        int nTotal;
    } cases[] = {
        {"40,60", 3, TRUE, 0, {40, 100, 134}, 134},        // given, given, measured + 4
        {"", 3, TRUE, 1, {14, 38, 72}, 72},
        {"", 3, FALSE, 1, {0, 24, 24}, 24},               // only the text column shows
        {" x40; 60 ", 2, TRUE, 0, {40, 100}, 100},        // any non-digits separate
        {"99999999999999", 2, TRUE, 0, {32767, 32791}, 32791}, // a width is held to 32767
        {"5", 4, FALSE, 3, {5, 5, 5, 49}, 49},
    };
    for (const auto& c : cases) {
        int anRight[4] = {-1, -1, -1, -1};
        EXPECT_EQ(GXTabbedColumnEdges(c.pszWidths, anMeasured, c.nCols, c.bShowAll, c.nTextCol, anRight), c.nTotal)
            << c.pszWidths;
        for (int i = 0; i < c.nCols; i++)
            EXPECT_EQ(anRight[i], c.anRight[i]) << c.pszWidths << " column " << i;
    }
}

TEST(TabbedColumns, ListIsAsWideAsItsColumnsAndTheScrollBar)
{
    TabbedGrid grid;
    CGXTabbedComboBox* p = grid.Use(1, 1, 0);
    CGXStyle widths;
    widths.SetUserAttribute(GX_IDS_UA_TABLIST_COLWIDTHS, "40 60");
    ASSERT_TRUE(grid.SetStyleRangeBasic(CGXRange(1, 1), &widths));
    p->Init(1, 1);
    const int anMeasured[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // At most ten columns.
    EXPECT_EQ(p->LayOutColumns(anMeasured, 12, 16), 40 + 60 + (7 + 8 + 9 + 10 + 11 + 12 + 13 + 14) + 16);
    EXPECT_EQ(p->GetColCount(), 10);
    CRect rect;
    p->CalcListRect(rect, CRect(10, 20, 50, 38));
    EXPECT_EQ(rect, CRect(10, 38, 10 + p->GetListWidth(), 38 + CGXComboBox::nDropDownHeight));
    p->LayOutColumns(anMeasured, 0, 0);
    p->CalcListRect(rect, CRect(10, 20, 50, 38));
    EXPECT_EQ(rect.right, 50) << "never narrower than the cell";
}

} // namespace

}  // namespace tabbed_values_test
