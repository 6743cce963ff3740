// Styles map: standard styles, registration by name and by string id, lookups, control names,
// user attributes, the base-style walk and the forwards to the installed features.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "CGXGridGlobals.h"
#include "CGXStyle.h"
#include "CGXStylesMap.h"
#include "GXGridStrings.h"
#include "GridFeatureFakes.h"

namespace styles_map_test {

using namespace gridtest;

namespace {

// Fits in 16 bits, so the (WORD) casts further down keep the number as it is, and the fallback
// name made from it reads "UA61234".
const UINT kNoSuchString = 61234;

CGXStyle ValueStyle(const char* value)
{
    CGXStyle s;
    s.SetValue(value);
    return s;
}

std::string StoredValue(const CGXStylesMap& map, WORD id)
{
    const CGXStyle* p = NULL;
    if (!map.LookupStyle(id, p))
        return "<none>";
    return (LPCTSTR)p->GetValue();
}

// GetNextStyle moves pos on by itself, which is why the loop has no step of its own. The result is
// keyed by name, so its order does not depend on the order in which the map is walked, and an
// empty map gives an empty result.
std::map<std::string, WORD> Names(const CGXStylesMap& map)
{
    std::map<std::string, WORD> out;
    for (POSITION pos = map.GetStartPosition(); pos != NULL;) {
        WORD id;
        CString name;
        UINT res;
        const CGXStyle* p;
        map.GetNextStyle(pos, id, name, res, p);
        EXPECT_NE(p, nullptr) << (LPCTSTR)name;
        out[(LPCTSTR)name] = id;
    }
    return out;
}

// Sets the two header flags in the application data and puts the old values back when it goes out
// of scope. The initialiser list has to read the old values before the body overwrites them. The
// data is shared by the whole process, so without the restore later tests would build headers with
// the wrong look.
class HeaderLook {
public:
    HeaderLook(BOOL a, BOOL b) : m_a(GXGetAppData()->m_bFlatHeaders), m_b(GXGetAppData()->m_bNoHeaderBorders)
    {
        GXGetAppData()->m_bFlatHeaders = a;
        GXGetAppData()->m_bNoHeaderBorders = b;
    }
    ~HeaderLook()
    {
        GXGetAppData()->m_bFlatHeaders = m_a;
        GXGetAppData()->m_bNoHeaderBorders = m_b;
    }

private:
    BOOL m_a, m_b;
};

// Has run-time class information, so a map can be handed RUNTIME_CLASS(DerivedStyle) and create
// its styles from it. It adds nothing to CGXStyle, because the test asks just for the class of the
// object made.
class DerivedStyle : public CGXStyle {
    DECLARE_DYNCREATE(DerivedStyle)
};
IMPLEMENT_DYNCREATE(DerivedStyle, CGXStyle)

} // namespace

TEST(StylesMapTest, StandardStylesGetIdsZeroOneTwoWithTheirLooks)
{
    CGXStylesMap map;
    map.CreateStandardStyles();
    // The ids follow from the order of registration in an empty map: the first name gets 0 and
    // each new one the next number. Creating the standard styles after other names would shift
    // them.
    EXPECT_EQ(map.m_wStyleStandard, 0);
    EXPECT_EQ(map.m_wStyleColHeader, 1);
    EXPECT_EQ(map.m_wStyleRowHeader, 2);

    struct Case {
        const char* name;
        UINT res;
        WORD id;
    };
    for (const Case& c : {Case{"Standard", 52768, 0}, Case{"Column Header", 52770, 1}, Case{"Row Header", 52769, 2}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(map.GetStyleId(c.name), c.id);
        EXPECT_EQ(map.GetStyleIdFromResourceId(c.res), c.id);
        // Cleared on each turn so that a resource id left over from the previous row cannot
        // satisfy the check below.
        UINT res = 0;
        EXPECT_STREQ(map.GetStyleName(c.id, res), c.name);
        EXPECT_EQ(res, c.res);
    }

    const CGXStyle* p = NULL;
    ASSERT_TRUE(map.LookupStyle(0, p));
    EXPECT_TRUE(p->GetIncludeFont());
    EXPECT_DOUBLE_EQ(p->GetFont().GetSize(), 8.0);
    EXPECT_TRUE(p->GetIncludeValue() || p->GetIncludeHorizontalAlignment()); // the default attributes

    ASSERT_TRUE(map.LookupStyle(1, p));
    EXPECT_EQ(p->GetFont().GetWeight(), 700);
    EXPECT_EQ(p->GetInteriorBrush().GetColorType(), 3u); // system colour 15
    EXPECT_EQ(p->GetInteriorBrush().GetColorValue(), 15u);
    EXPECT_EQ(p->GetHorizontalAlignment(), (DWORD)DT_CENTER);
    EXPECT_EQ(p->GetVerticalAlignment(), (DWORD)DT_VCENTER);
    EXPECT_TRUE(p->GetIncludeControl());
    EXPECT_EQ(p->GetControl(), 52520);
    // Holds as long as the application data does not have both header flags set. The next test
    // sets the flags itself and covers that case.
    EXPECT_FALSE(p->GetIncludeBorders());

    ASSERT_TRUE(map.LookupStyle(2, p));
    // The row header leaves font and alignment unset instead of storing a normal font or left
    // alignment. An unset attribute can still be supplied by a base style, a stored one would
    // count as the style's own.
    EXPECT_FALSE(p->GetIncludeFont());
    EXPECT_FALSE(p->GetIncludeHorizontalAlignment());
    EXPECT_FALSE(p->GetIncludeVerticalAlignment());
    EXPECT_EQ(p->GetControl(), 52520);
    EXPECT_EQ(p->GetInteriorBrush().GetColorType(), 3u); // system colour 15
    EXPECT_EQ(p->GetInteriorBrush().GetColorValue(), 15u);
}

TEST(StylesMapTest, HeaderBordersAreNullOnlyWhenBothLookSettingsAreSet)
{
    struct Case {
        BOOL flat, noBorders, expectBorders;
    };
    for (const Case& c : {Case{FALSE, FALSE, FALSE}, Case{TRUE, FALSE, FALSE}, Case{FALSE, TRUE, FALSE}, Case{TRUE, TRUE, TRUE}}) {
        SCOPED_TRACE(std::to_string(c.flat) + "/" + std::to_string(c.noBorders));
        // Has to come before CreateStandardStyles, which turns the flags into borders at that
        // moment. It lives for one turn of the loop, so each row starts from the original
        // settings.
        HeaderLook look(c.flat, c.noBorders);
        CGXStylesMap map;
        map.CreateStandardStyles();
        for (WORD id : {map.m_wStyleColHeader, map.m_wStyleRowHeader}) {
            const CGXStyle* p = NULL;
            ASSERT_TRUE(map.LookupStyle(id, p));
            for (int side = 0; side < 4; side++) {
                EXPECT_EQ(p->HasBorderSide(side) != 0, c.expectBorders != 0) << "side " << side;
                if (c.expectBorders) {
                    EXPECT_EQ(p->GetBorders(side).GetStyle(), 5u);
                }
            }
        }
        const CGXStyle* pStd = NULL;
        ASSERT_TRUE(map.LookupStyle(map.m_wStyleStandard, pStd));
        // The standard style may have borders of its own. Just a side 0 in style 5 would mean that
        // the header look had reached it as well, and the && asks for that side only when borders
        // are included at all.
        EXPECT_FALSE(pStd->GetIncludeBorders() && pStd->GetBorders(0).GetStyle() == 5u);
    }
}

TEST(StylesMapTest, RegisteringAKnownNameKeepsItsIdAndStoresAClone)
{
    CGXStylesMap map;
    map.CreateStandardStyles();
    CGXStyle s = ValueStyle("new");
    EXPECT_EQ(map.RegisterStyle("Standard", s, 7), 0);
    // Changes the caller's style after the registration. If the map had kept a pointer to s, the
    // stored value would now read "changed after" instead of "new".
    s.SetValue("changed after");
    EXPECT_EQ(StoredValue(map, 0), "new");
    // Still 3 after the ids 0 to 2 of the standard styles: registering a known name replaces its
    // style and uses up no id.
    EXPECT_EQ(map.GetNextId(), 3);

    // A new name takes the next id.
    EXPECT_EQ(map.RegisterStyle("Mine", ValueStyle("m")), 3);
    EXPECT_EQ(map.RegisterStyle("Mine", ValueStyle("m2")), 3);
    EXPECT_EQ(StoredValue(map, 3), "m2");
    EXPECT_EQ(Names(map).size(), 4u);
}

TEST(StylesMapTest, LookupsOfUnknownNamesAndIds)
{
    CGXStylesMap map;
    map.CreateStandardStyles();
    UINT res = 99;
    const CGXStyle* p = NULL;
    struct Case {
        const char* what;
        bool ok;
    };
    // A failed lookup by name or by string id gives 0, which is also the id of the first entry. A
    // caller that must know whether the style exists cannot tell from this result alone.
    EXPECT_EQ(map.GetStyleId("No such style"), 0); // the same as "Standard"
    EXPECT_EQ(map.GetStyleId(NULL), 0);
    EXPECT_EQ(map.GetStyleIdFromResourceId(kNoSuchString), 0);
    // No id above 2 is in use here, so 40 has no entry. The variable res starts at 99 to show that
    // a failed call resets it to 0 as well as returning null.
    EXPECT_EQ(map.GetStyleName(40, res), nullptr);
    EXPECT_EQ(res, 0u);
    EXPECT_FALSE(map.LookupStyle(40, p));
}

TEST(StylesMapTest, StyleFromAMissingStringIsNamedUAWithTheId)
{
    CGXStylesMap map;
    // Registration does not fail when the string is missing. The map makes up a name from the
    // number, and the entry can then be found by that name like any other.
    const WORD id = map.RegisterStyleFromResource(kNoSuchString, ValueStyle("x"));
    EXPECT_EQ(id, 0);
    UINT res = 0;
    EXPECT_STREQ(map.GetStyleName(id, res), "UA61234");
    EXPECT_EQ(res, kNoSuchString);
    EXPECT_EQ(map.GetStyleId("UA61234"), id);
    // Again by the same resource: same id, new style.
    EXPECT_EQ(map.RegisterStyleFromResource(kNoSuchString, ValueStyle("y")), id);
    EXPECT_EQ(StoredValue(map, id), "y");
}

TEST(StylesMapTest, TheFurtherBaseStyleNamesComeFromTheStringTable)
{
    const std::map<UINT, std::string> expected = {{52771, "Boolean Fields"}, {52772, "Numeric Fields"},
        {52773, "Currency Fields"}, {52774, "Date Fields"}, {52775, "Text fields"}, {52776, "Binary Fields"},
        {52777, "Memo Fields"}, {52778, "GUID Fields"}, {52779, "Deleted Rows Appearance"},
        {52780, "Constraint Violation"}, {52781, "Chapter Fields"}};
    CGXStylesMap map;
    for (const auto& e : expected) {
        // All the names go into one map, so the ids run from 0 to 10 in the order of the string
        // ids. The texts have to match to the letter, including the small f in "Text fields".
        const WORD id = map.RegisterStyleFromResource(e.first, CGXStyle());
        UINT res = 0;
        EXPECT_EQ(std::string(map.GetStyleName(id, res)), e.second);
        EXPECT_EQ(map.GetStyleId(e.second.c_str()), id);
    }
}

TEST(StylesMapTest, AResourceStyleWithTheNameOfANamedStyleSharesItsEntry)
{
    CGXStylesMap map;
    // Takes id 0 first, so that "Standard" gets 1. With "Standard" at 0 the lookup by resource id
    // below would pass even if it found nothing, since 0 is also the answer for an unknown id.
    EXPECT_EQ(map.RegisterStyle("Other", CGXStyle()), 0);
    EXPECT_EQ(map.RegisterStyle("Standard", ValueStyle("by name")), 1);
    // String 52768 loads as "Standard", which already has entry 1. The string id is tied to that
    // entry, the style is replaced and no id is used, so the next id stays 2.
    EXPECT_EQ(map.RegisterStyleFromResource(52768, ValueStyle("by resource")), 1);
    EXPECT_EQ(map.GetStyleIdFromResourceId(52768), 1);
    EXPECT_EQ(StoredValue(map, 1), "by resource");
    EXPECT_EQ(map.GetNextId(), 2);
    EXPECT_EQ(Names(map), (std::map<std::string, WORD>{{"Other", 0}, {"Standard", 1}}));
}

TEST(StylesMapTest, AfterFreeNoStaleResourceIdPointsIntoNewEntries)
{
    CGXStylesMap map;
    map.RegisterStyle("a", ValueStyle("a"));
    map.RegisterStyle("b", ValueStyle("b"));
    map.RegisterStyleFromResource(52771, ValueStyle("bool")); // id 2
    // Before this call string 52771 belongs to id 2. Ids start again at 0 afterwards and "z"
    // becomes 2. If the link from 52771 to 2 survived, registering the string again would
    // overwrite "z" instead of taking id 3.
    map.Free();
    EXPECT_EQ(map.GetStartPosition(), nullptr);
    EXPECT_EQ(map.GetNextId(), 0);

    map.RegisterStyle("x", ValueStyle("x"));
    map.RegisterStyle("y", ValueStyle("y"));
    map.RegisterStyle("z", ValueStyle("z")); // id 2
    const WORD id = map.RegisterStyleFromResource(52771, ValueStyle("bool again"));
    EXPECT_EQ(id, 3);
    EXPECT_EQ(StoredValue(map, 2), "z");
    EXPECT_EQ(StoredValue(map, 3), "bool again");
}

TEST(StylesMapTest, IterationVisitsEveryNameWithItsEntry)
{
    CGXStylesMap map;
    EXPECT_EQ(map.GetStartPosition(), nullptr);
    map.CreateStandardStyles();
    map.RegisterStyle("Mine", ValueStyle("m"));
    EXPECT_EQ(Names(map),
        (std::map<std::string, WORD>{{"Standard", 0}, {"Column Header", 1}, {"Row Header", 2}, {"Mine", 3}}));
}

TEST(StylesMapTest, ControlNamesComeFromTheStringTableOnce)
{
    CGXStylesMap map;
    map.AddControlName(52520);
    map.AddControlName(52512);
    // Adding the same id twice is allowed and leaves one entry, hence the count of 2 after three
    // calls.
    map.AddControlName(52520);
    CString name;
    ASSERT_TRUE(map.GetControlName(52520, name));
    EXPECT_STREQ(name, "Header");
    ASSERT_TRUE(map.GetControlName(52512, name));
    EXPECT_STREQ(name, "Edit Control");
    EXPECT_EQ(map.GetControlNameMap().GetCount(), 2);

    bool thrown = false;
    try {
        // Unlike a style, a control without a string gets no made-up name: the call throws and
        // leaves no entry behind. MFC exceptions are caught by pointer and have to be released
        // with Delete.
        map.AddControlName((WORD)kNoSuchString);
    } catch (CResourceException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    EXPECT_FALSE(map.GetControlName((WORD)kNoSuchString, name));
    map.FreeNames();
    EXPECT_EQ(map.GetControlNameMap().GetCount(), 0);
}

TEST(StylesMapTest, UserAttributesKeepTheirFirstDefaultStyle)
{
    CGXStylesMap map;
    CGXStyle first = ValueStyle("first");
    CGXStylesMap::UserAttrInfo* p = map.AddUserAttribute(51022, &first);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->nID, 51022);
    EXPECT_STREQ(p->sName, "Tooltip-Text");
    EXPECT_EQ(std::string(p->pStyle->GetValue()), "first");

    CGXStyle second = ValueStyle("second");
    // A second call for the same id returns the existing entry and ignores the style passed in.
    // This is the opposite of RegisterStyle, where the later style replaces the earlier one.
    EXPECT_EQ(map.AddUserAttribute(51022, &second), p);
    EXPECT_EQ(std::string(p->pStyle->GetValue()), "first");

    // Without a style the default style is empty.
    CGXStylesMap::UserAttrInfo* q = map.AddUserAttribute(52512);
    // A mask of 0 means that no attribute at all is included, so the default style has no effect
    // on what it is applied to.
    EXPECT_EQ(q->pStyle->GetIncludeMask(), 0u);
    EXPECT_EQ(map.GetUserAttributeMap().GetCount(), 2);

    bool thrown = false;
    try {
        map.AddUserAttribute((WORD)kNoSuchString, &first);
    } catch (CResourceException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    EXPECT_EQ(map.GetUserAttributeMap().GetCount(), 2);
}

TEST(StylesMapTest, StylesAreMadeOfTheMapsStyleClass)
{
    CGXStylesMap map(RUNTIME_CLASS(DerivedStyle));
    // No style is passed, so the map has to create one itself, and it does so from the class given
    // to its constructor.
    CGXStylesMap::UserAttrInfo* p = map.AddUserAttribute(51022);
    EXPECT_TRUE(p->pStyle->IsKindOf(RUNTIME_CLASS(DerivedStyle)));
    EXPECT_EQ(CGXStylesMap().GetStyleClass(), RUNTIME_CLASS(CGXStyle));
}

TEST(StylesMapTest, EntryCopiesCloneTheirStyles)
{
    CGXStylesMap::BaseStyleInfo a;
    a.nID = 4;
    a.nResourceID = 52771;
    a.sName = "Boolean Fields";
    a.pStyle = new CGXStyle(ValueStyle("v"));
    a.dwFlags = 1;
    // The copy must have a style object of its own. With a shared pointer a change made through
    // one entry would show in the other.
    CGXStylesMap::BaseStyleInfo b(a);
    EXPECT_NE(b.pStyle, a.pStyle);
    EXPECT_EQ(std::string(b.pStyle->GetValue()), "v");
    EXPECT_EQ(b.nID, 4);
    EXPECT_EQ(b.nResourceID, 52771u);
    EXPECT_EQ(b.dwFlags, 1u);

    CGXStylesMap::UserAttrInfo u;
    u.nID = 5;
    u.pStyle = new CGXStyle(ValueStyle("u"));
    CGXStylesMap::UserAttrInfo w(u);
    EXPECT_NE(w.pStyle, u.pStyle);
    EXPECT_EQ(std::string(w.pStyle->GetValue()), "u");
}

TEST(StylesMapTest, BaseStylesAreAppliedThroughTheMap)
{
    CGXStylesMap map;
    map.CreateStandardStyles();
    CGXStyle mid;
    mid.SetTextColor(RGB(1, 2, 3)).SetBaseStyle(map.m_wStyleColHeader);
    const WORD midId = map.RegisterStyle("Mid", mid);

    CGXStyle cell;
    cell.SetBaseStyle(midId);
    cell.SetValue("v");
    // The walk goes from cell to "Mid" to "Column Header" and returns the last style reached. Each
    // step fills in what is still unset: the text colour comes from "Mid", the control from the
    // header, and the value stays the cell's own.
    const CGXStyle* last = cell.LoadBaseStyles(map);
    const CGXStyle* colHeader = NULL;
    ASSERT_TRUE(map.LookupStyle(map.m_wStyleColHeader, colHeader));
    EXPECT_EQ(last, colHeader);
    EXPECT_EQ(cell.GetTextColor(), RGB(1, 2, 3));
    EXPECT_EQ(cell.GetControl(), 52520);
    EXPECT_EQ(std::string(cell.GetValue()), "v");

    // A chain that names itself ends.
    CGXStyle loop;
    // The id of "Loop" is not known before it is registered, so it first names 9, which has no
    // entry. Once the id is known to be 4, the second registration makes it its own base. A walk
    // without a limit would not return from LoadBaseStyles below.
    loop.SetBaseStyle(9);
    const WORD loopId = map.RegisterStyle("Loop", loop); // 4
    ASSERT_EQ(loopId, 4);
    CGXStyle self;
    self.SetBaseStyle(4);
    map.RegisterStyle("Loop", self);
    CGXStyle c2;
    c2.SetBaseStyle(4);
    EXPECT_NE(c2.LoadBaseStyles(map), nullptr);
}

TEST(StylesMapTest, ForwardsReachTheInstalledFeaturesOnly)
{
    CGXStylesMap map;
    map.CreateStandardStyles();
    CGXStylesMap other;
    other = map; // nothing installed: unchanged
    EXPECT_EQ(other.GetStartPosition(), nullptr);
    CMemFile file;
    {
        // Close writes out what the archive has buffered, so the file length read afterwards is
        // the true one.
        CArchive ar(&file, CArchive::store);
        map.Serialize(ar);
        ar.Close();
    }
    EXPECT_EQ(file.GetLength(), 0u);
    map.WriteProfile();
    map.ReadProfile();

    // The fakes stand before the Installed objects and are therefore destroyed after them. In the
    // other order the application's pointers could outlast the objects they point to.
    FakeDocSerialize doc;
    FakeParamCopy copy;
    FakeProfile profile;
    Installed<CGXAbstractGridDocSerializeImp> i1(GXGetAppData()->m_pDocSerializeImp, &doc);
    Installed<CGXAbstractGridParamCopyOperatorImp> i2(GXGetAppData()->m_pParamCopyOperatorImp, &copy);
    Installed<CGXAbstractGridProfileImp> i3(GXGetAppData()->m_pProfileImp, &profile);
    {
        CArchive ar(&file, CArchive::store);
        map.Serialize(ar);
        ar.Close();
    }
    // Assignment and copy construction take the same path through the copy feature, which logs the
    // target first and then the source. The calls made before the features were installed are in
    // none of the logs.
    other = map;
    CGXStylesMap third(map);
    map.WriteProfile();
    map.ReadProfile();
    EXPECT_EQ(doc.log.calls, (std::vector<std::string>{CallLog::Of("stylesmap", &map)}));
    EXPECT_EQ(copy.log.calls, (std::vector<std::string>{CallLog::Of("stylesmap", &other), CallLog::Of("from", &map),
                                   CallLog::Of("stylesmap", &third), CallLog::Of("from", &map)}));
    EXPECT_EQ(profile.log.calls,
        (std::vector<std::string>{CallLog::Of("write-stylesmap", &map), CallLog::Of("read-stylesmap", &map)}));
}

TEST(GridStringsTest, BuiltInTextsAnswerWithoutAResourceLoader)
{
    CString s;
    EXPECT_TRUE(GXLoadGridString(52768, s));
    EXPECT_STREQ(s, "Standard");
    // The string still holds "Standard" from the call above, so the next check shows that a failed
    // load empties it.
    EXPECT_FALSE(GXLoadGridString(kNoSuchString, s));
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(GXGetBuiltInGridString(kNoSuchString), nullptr);
}

namespace {
// Knows a single string and returns FALSE for the others, which makes the caller fall back to the
// built-in texts. The AFXAPI convention has to match the type that AfxSetLoadStringProc takes.
BOOL AFXAPI TranslatingLoader(UINT nID, CString& s)
{
    if (nID != 52768)
        return FALSE;
    s = "Norm";
    return TRUE;
}

// Installs a string loader and keeps the one it replaces, to set it back at the end of the scope.
// The loader is global, so a leftover would translate strings in later tests too.
class LoaderGuard {
public:
    explicit LoaderGuard(AFX_LOADSTRING_PROC pfn) : m_old(AfxSetLoadStringProc(pfn)) {}
    ~LoaderGuard() { AfxSetLoadStringProc(m_old); }

private:
    AFX_LOADSTRING_PROC m_old;
};
} // namespace

TEST(GridStringsTest, TheModulesOwnStringsComeFirst)
{
    LoaderGuard guard(TranslatingLoader);
    CString s;
    EXPECT_TRUE(GXLoadGridString(52768, s));
    EXPECT_STREQ(s, "Norm");
    EXPECT_TRUE(GXLoadGridString(52520, s)); // the module lacks it: built in
    EXPECT_STREQ(s, "Header");

    CGXStylesMap map;
    map.CreateStandardStyles();
    // The standard styles are registered under the loaded texts: 52768 is now called "Norm", while
    // the loader lacks 52769, so that style keeps the name "Row Header" and id 2.
    EXPECT_EQ(map.GetStyleId("Norm"), map.m_wStyleStandard);
    EXPECT_EQ(map.GetStyleId("Row Header"), map.m_wStyleRowHeader);
}

TEST(StylesMapTest, NewIdsSkipEntriesStoredDirectly)
{
    // A loader may store entries under their archived ids; names registered afterwards must not
    // take those entries over.
    CGXStylesMap map;
    // Puts an entry at id 1 without going through a registration. "a" then gets 0, and "b" would
    // be next at 1 but finds it taken and moves on to 2.
    map.StoreEntry(1, ValueStyle("loaded"), "Loaded", 0, 0);
    EXPECT_EQ(map.RegisterStyle("a", ValueStyle("a")), 0);
    EXPECT_EQ(map.RegisterStyle("b", ValueStyle("b")), 2);
    EXPECT_EQ(StoredValue(map, 1), "loaded");
    EXPECT_EQ(StoredValue(map, 2), "b");
}

}  // namespace styles_map_test
