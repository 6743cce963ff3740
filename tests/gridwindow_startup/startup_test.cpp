// Engine start without windows: the control table and its fallback to the edit control, control
// names and default styles, the window lists of the process record, the platform version flags,
// the styles clipboard format name, the texts loaded and the factory kept by the start.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CGXControl.h"
#include "CGXControlFactory.h"
#include "CGXEditControl.h"
#include "CGXFontFaceTable.h"
#include "CGXGridCore.h"
#include "CGXGridGlobals.h"
#include "CGXStyle.h"
#include "CGXStylesMap.h"
#include "GXGridEngine.h"
#include "GXGridStrings.h"
#include "GXSysColorCache.h"

namespace startup_test {

namespace {

// The ids run in the order the control table must have, which follows the control names and not
// the numbers. Two tests lean on it: one compares the table entry by entry, the other only takes
// the length, 37, as the number of names to expect. 52530, 52533 and 52538 are absent, and tests
// below use them as ids without a table entry.
const UINT kNameOrder[] = {52512, 52520, 52527, 52517, 52526, 52525, 52531, 52532, 52528, 52529,
                           52522, 52513, 52514, 52515, 52524, 52516, 52523, 20130, 20131, 20137,
                           20136, 52535, 52536, 52537, 52539, 52540, 52541, 52534, 52542, 52519,
                           52518, 52521, 52543, 52544, 52545, 20128, 20132};

TEST(ControlFactoryTest, TableListsTheControlsInNameOrderEachNamed)
{
    int nCount = 0;
    const GXControlEntry* pTable = CGXControlFactory::GetControlTable(nCount);
    // This has to be an ASSERT: the loop indexes kNameOrder with the table's own count, so a
    // longer table would read past the end of the array.
    ASSERT_EQ(nCount, (int)(sizeof(kNameOrder) / sizeof(kNameOrder[0])));
    for (int i = 0; i < nCount; i++) {
        EXPECT_EQ(pTable[i].nID, kNameOrder[i]) << i;
        EXPECT_NE(GXGetBuiltInGridString(pTable[i].nID), nullptr) << pTable[i].nID;
    }
}

TEST(ControlFactoryTest, IdsWithoutABuiltControlGetTheEditControl)
{
    // Names without a control, unknown ids and the edit control itself.
    const UINT ids[] = {52530, 52533, 52538, 0, 99999, 0xFFFFFFFFu, 52512};
    for (UINT nID : ids) {
        const GXControlEntry* pEntry = CGXControlFactory::FindControlEntry(nID);
        ASSERT_NE(pEntry, nullptr) << nID;
        // The entry found carries the edit control's id and not the id asked for, so the fallback
        // shows in nID.
        EXPECT_EQ(pEntry->nID, CGXControlFactory::idEditControl) << nID;
    }
}

TEST(ControlFactoryTest, CreateControlMakesTheEditControlsStandInForOtherIds)
{
    CGXControlFactory factory;
    CGXGridCore grid;
    // One id missing from the table, one listed and one far outside the range. The u suffixes give
    // the braced list a single element type, which the range loop needs.
    for (UINT nID : {52530u, 52512u, 424242u}) {
        CGXControl* pControl = factory.CreateControl(nID, &grid);
        ASSERT_NE(pControl, nullptr) << nID;
        // The edit control itself, not a plain control base.
        EXPECT_NE(dynamic_cast<CGXEditControl*>(pControl), nullptr) << nID;
        // Checks MFC's runtime class as well as the C++ type above, since the two are recorded
        // separately and a class could pass one and fail the other.
        EXPECT_TRUE(pControl->IsKindOf(RUNTIME_CLASS(CGXEditControl))) << nID;
        EXPECT_EQ(pControl->Grid(), &grid) << nID;
        // Creation only ties the control to its grid; initialising it remains a separate step.
        EXPECT_FALSE(pControl->IsInit()) << nID;
        // The caller owns the created control. The grid is declared outside the loop and so
        // outlives each control that points to it.
        delete pControl;
    }
}

TEST(ControlFactoryTest, RegistersEveryControlName)
{
    CGXStylesMap map;
    // The temporary factory is gone after this statement, so the names must be readable from the
    // map alone.
    CGXControlFactory().RegisterControlNames(&map);
    EXPECT_EQ(map.GetControlNameMap().GetCount(), (INT_PTR)(sizeof(kNameOrder) / sizeof(kNameOrder[0])));
    CString sName;
    ASSERT_TRUE(map.GetControlName(52512, sName));
    EXPECT_STREQ(sName, "Edit Control");
    ASSERT_TRUE(map.GetControlName(20136, sName));
    EXPECT_STREQ(sName, "Radio Buttons, 3d-Effect and active state");
    // The fallback to the edit control does not extend to names: 52530 gets a control above but
    // has no name here.
    EXPECT_FALSE(map.GetControlName(52530, sName));
}

// Looks up the record the map keeps for an attribute, copies its name into sName and returns the
// record's own style pointer, so the map must outlive the result. For an unknown id it returns
// null and leaves sName as it was; a caller reusing the string would then still see the previous
// name.
const CGXStyle* AttributeStyle(const CGXStylesMap& map, WORD nID, CString& sName)
{
    void* pv = nullptr;
    if (!map.GetUserAttributeMap().Lookup(nID, pv))
        return nullptr;
    auto* pInfo = static_cast<CGXStylesMap::UserAttrInfo*>(pv);
    sName = pInfo->sName;
    return pInfo->pStyle;
}

TEST(ControlFactoryTest, RegistersTheDefaultStylesOfUserAttributes)
{
    CGXStylesMap map;
    CGXControlFactory().RegisterControlStyles(&map);
    CString sName;

    const CGXStyle* pTip = AttributeStyle(map, 51022, sName);
    ASSERT_NE(pTip, nullptr);
    EXPECT_STREQ(sName, "Tooltip-Text");
    // Both halves count: the style must hold a value for the attribute, and that value must be
    // true.
    EXPECT_TRUE(pTip->GetIncludeWrapText() && pTip->GetWrapText());
    EXPECT_TRUE(pTip->GetIncludeAutoSize() && pTip->GetAutoSize());

    const CGXStyle* pEllipsis = AttributeStyle(map, 52792, sName);
    ASSERT_NE(pEllipsis, nullptr);
    EXPECT_STREQ(sName, "Type of ellipses that will be drawn");
    EXPECT_EQ(pEllipsis->GetControl(), 52529);
    EXPECT_STREQ(pEllipsis->GetChoiceList(), "No ellipse\nDotted....\nPound###");

    // The control base's validation attributes come with it.
    EXPECT_NE(AttributeStyle(map, 51013, sName), nullptr);
    EXPECT_STREQ(sName, "Valid: Warning Msg");
}

// The lists belong to the process and not to a test, so they are emptied on both sides: before, to
// drop what other tests left, and after, because the listed addresses are members of a fixture
// that is about to be destroyed.
class WindowListTest : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear()
    {
        GXGetAppData()->m_windowList.clear();
        GXGetAppData()->m_mapKeyedWindows.clear();
    }
    // Only the addresses matter; they stand in for windows and keys.
    int a = 0, b = 0, c = 0, keyOne = 0, keyTwo = 0;
};

TEST_F(WindowListTest, AddUniqueKeepsEachWindowOnce)
{
    GXAddUniqueToList(&a);
    GXAddUniqueToList(&b);
    GXAddUniqueToList(&a);
    EXPECT_EQ(GXGetAppData()->m_windowList, (std::vector<void*>{&a, &b}));
}

TEST_F(WindowListTest, KeyedListsAddLookUpAndDropEmptiedKeys)
{
    // A reference to the live map, so the size checks below see each removal.
    const auto& map = GXGetAppData()->m_mapKeyedWindows;
    EXPECT_EQ(GXLookupKeyedList(&keyOne), nullptr);
    GXAddToKeyedList(&keyOne, &a);
    GXAddToKeyedList(&keyOne, &b);
    GXAddToKeyedList(&keyTwo, &a);
    GXAddUniqueToList(&a);
    // With several windows under one key, the look-up gives the one added first; once that is
    // removed, the next one, b, takes its place.
    EXPECT_EQ(GXLookupKeyedList(&keyOne), &a);
    EXPECT_EQ(GXLookupKeyedList(&keyTwo), &a);

    GXRemoveFromWindowLists(&a);  // from both keys and the window list; keyTwo's list empties
    EXPECT_EQ(GXLookupKeyedList(&keyOne), &b);
    EXPECT_EQ(GXLookupKeyedList(&keyTwo), nullptr);
    // The emptied key itself must go, not stay behind with an empty list: two keys become one.
    EXPECT_EQ(map.size(), 1u);
    EXPECT_TRUE(GXGetAppData()->m_windowList.empty());

    GXRemoveFromWindowLists(&c);  // not listed: nothing changes
    EXPECT_EQ(map.size(), 1u);
    GXRemoveFromWindowLists(&b);
    EXPECT_TRUE(map.empty());
}

// The major version fills the high byte and the minor the low one, so 3.51 gives 0x0333 because 51
// is 0x33. Version 4 and below 4 exclude each other, and the Win32s flag needs both a major
// version below 4 and a platform that is not NT.
TEST(PlatformVersionTest, FlagsFollowMajorVersionAndFamily)
{
    struct Case {
        int nMajor, nMinor;
        BOOL bNT;
        WORD wVersion;
        BOOL bNotNT, bVersion4, bBelow4, bWin32s;
    } cases[] = {
        {3, 10, FALSE, 0x030A, TRUE, FALSE, TRUE, TRUE},
        {3, 51, TRUE, 0x0333, FALSE, FALSE, TRUE, FALSE},
        {4, 0, FALSE, 0x0400, TRUE, TRUE, FALSE, FALSE},
        {6, 1, TRUE, 0x0601, FALSE, TRUE, FALSE, FALSE},
        {10, 0, TRUE, 0x0A00, FALSE, TRUE, FALSE, FALSE},
    };
    for (const Case& c : cases) {
        GXPlatformVersion v;
        v.Set(c.nMajor, c.nMinor, c.bNT);
        EXPECT_EQ(v.wVersion, c.wVersion) << c.nMajor << "." << c.nMinor;
        // The double negation reduces any nonzero BOOL to 1, so flags compare by truth and not by
        // stored value.
        EXPECT_EQ(!!v.bNotNT, !!c.bNotNT) << c.nMajor;
        EXPECT_EQ(!!v.bVersion4, !!c.bVersion4) << c.nMajor;
        EXPECT_EQ(!!v.bBelow4, !!c.bBelow4) << c.nMajor;
        EXPECT_EQ(!!v.bWin32s, !!c.bWin32s) << c.nMajor;
    }
}

TEST(ClipboardFormatNameTest, HandleGivesItsLow32BitsAsEightDigits)
{
    struct Case {
        std::uint64_t hInstance;
        const char* pszName;
    } cases[] = {
        {0x400000u, "Grid Styles 00400000"},
        {0x00007FF6ABCD1234ull, "Grid Styles abcd1234"},
        {0xFFFFFFFF00000001ull, "Grid Styles 00000001"},
        {0, "Grid Styles 00000000"},
    };
    // On a 32-bit build the cast already drops the upper half; the expected names stay the same,
    // as only the low 32 bits count.
    for (const Case& c : cases)
        EXPECT_STREQ(GXStylesClipboardFormatName((ULONG_PTR)c.hInstance), c.pszName);
}

// Counts its own life and what the engine asks of it.
class RecordingFactory : public CGXControlFactory {
public:
    // The log is borrowed and written to even by the destructor, so it must outlive the factory.
    explicit RecordingFactory(std::vector<std::string>* pLog) : m_pLog(pLog) {}
    ~RecordingFactory() override { m_pLog->push_back("deleted"); }
    // Each override logs first and then calls the base, so the engine is really set up while being
    // recorded.
    void InstallDataFeatures() override
    {
        m_pLog->push_back("data features");
        CGXControlFactory::InstallDataFeatures();
    }
    void InstallGridFeatures(CGXGridCore* pGrid) override
    {
        m_pLog->push_back("grid features");
        CGXControlFactory::InstallGridFeatures(pGrid);
    }
    void RegisterGridWndClasses(HINSTANCE hInstance) override
    {
        m_pLog->push_back("grid classes");
        CGXControlFactory::RegisterGridWndClasses(hInstance);
    }

private:
    std::vector<std::string>* m_pLog;
};

TEST(EngineStartTest, LoadsTextsAndInstallsFeatures)
{
    GXStartGridEngine();
    CGXGridGlobals* p = GXGetAppData();
    EXPECT_TRUE(p->m_bEngineStarted);
    ASSERT_NE(p->m_pControlFactory, nullptr);
    EXPECT_STREQ(p->m_sUndoingText, "Undoing %1 ...");
    EXPECT_STREQ(p->m_sClipboardSizeText, "Clipboard size is different from selected range");
    EXPECT_STREQ(p->m_sClearCellsText, "Clear Cells");
    EXPECT_STREQ(p->m_sRedoingText, "Redoing %1 ...");
    EXPECT_NE(p->m_pStyleSerializeImp, nullptr);
    EXPECT_NE(p->m_pStyleCompareSubsetImp, nullptr);
    // The frame width follows the version flags: 2 from version 4 on, 1 below.
    EXPECT_EQ(GXGetSysColorCache()->nFrameWidth, p->m_version.bVersion4 ? 2 : 1);
}

TEST(EngineStartTest, FacesHandedOutBeforeAStartKeepTheirIndexes)
{
    CGXFontFaceTable* pFaces = GXGetFontFaceTable();
    // The index is taken before the start, which must neither renumber nor drop faces already in
    // the table.
    int nIndex = pFaces->FindOrAdd("Qel Start Face", 0, 0);
    GXStartGridEngine();
    const GXFaceRecord* pFace = pFaces->GetFace(nIndex);
    ASSERT_NE(pFace, nullptr);
    EXPECT_STREQ(pFace->szName, "Qel Start Face");
}

TEST(EngineStartTest, ANewStartReplacesTheFactoryAndKeepsTheOneGivenAgain)
{
    std::vector<std::string> first, second;
    // The engine takes ownership of the factory, so the test never deletes it and learns of its
    // end only from the log.
    auto* pFirst = new RecordingFactory(&first);
    GXStartGridEngine(pFirst);
    EXPECT_EQ(first, (std::vector<std::string>{"data features", "grid classes"}));
    EXPECT_EQ(GXGetAppData()->m_pControlFactory, pFirst);

    // Started again with the factory it holds: the factory stays alive and in use.
    GXStartGridEngine(pFirst);
    EXPECT_EQ(first, (std::vector<std::string>{"data features", "grid classes", "data features", "grid classes"}));

    {
        // The inner block destroys the grid before the factory that equipped it is replaced.
        CGXGridCore grid;  // a new grid gets its features from the factory the engine holds
        EXPECT_EQ(first.back(), "grid features");
    }

    auto* pSecond = new RecordingFactory(&second);
    GXStartGridEngine(pSecond);
    // From here pFirst dangles; only its log may still be read.
    EXPECT_EQ(first.back(), "deleted");
    EXPECT_EQ(GXGetAppData()->m_pControlFactory, pSecond);
    // This call must also run before the test returns: it deletes the second factory while the
    // vector its destructor writes to still exists.
    GXStartGridEngine();  // leaves the grid's own factory in place for the other tests
    EXPECT_EQ(second.back(), "deleted");
}

} // namespace

}  // namespace startup_test
