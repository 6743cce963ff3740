// Grid properties: defaults, colours, tokens, user properties, header and footer layouts and the
// forwards to the installed features and the registered print services.
#include <gtest/gtest.h>

#include <string>

#include "CGXAbstractPropertiesPrintImp.h"
#include "CGXGridGlobals.h"
#include "CGXProperties.h"
#include "GXSysColorCache.h"
#include "GridFeatureFakes.h"

namespace properties_test {

using namespace gridtest;

namespace {

// Gives the cell's value as text. A cell without a stored style and one with an empty value both
// give "".
std::string Cell(CGXData& d, DWORD r, DWORD c)
{
    CGXStyle s;
    if (!d.GetStyleRowCol(r, c, s, gxCopy, 0))
        return "";
    return (LPCTSTR)s.GetValue();
}

// Builds the expected form of a system colour: 254 minus the index in the top byte, the current
// colour in the lower three. Index 17 gives 237, which is 0xED.
COLORREF SysRef(int index) { return ((COLORREF)(254 - index) << 24) | (GXGetSysColorCache()->GetColor(index) & 0xFFFFFF); }

} // namespace

TEST(PropertiesTest, Defaults)
{
    CGXProperties p;
    struct Flag {
        const char* name;
        LONG value, expected;
    };
    // Margins and distances are expected as multiples of the engine's print unit, so the test
    // holds for whatever unit is set. The casts drop the fraction: a unit of 5 would give a top
    // margin of 7, not 7.5.
    const LONG unit = GXGetAppData()->m_nPrintUnit;
    const Flag flags[] = {
        {"3dButtons", p.m_b3dButtons, 1}, {"VertLines", p.m_bDisplayVertLines, 1}, {"HorzLines", p.m_bDisplayHorzLines, 1},
        {"MarkRowHeader", p.m_bMarkRowHeader, 1}, {"MarkColHeader", p.m_bMarkColHeader, 1}, {"Flag6", p.m_bDisplayFlag6, 0},
        {"Scale", p.m_nScale, 100}, {"CenterHorizontal", p.m_bCenterHorizontal, 1}, {"CenterVertical", p.m_bCenterVertical, 0},
        {"PrintColHeaders", p.m_bPrintColHeaders, 1}, {"PrintHorzLines", p.m_bPrintHorzLines, 1},
        {"PrintRowHeaders", p.m_bPrintRowHeaders, 1}, {"PrintVertLines", p.m_bPrintVertLines, 1},
        {"PageOrder", p.m_nPageOrder, 0}, {"BlackWhite", p.m_bBlackWhite, 1}, {"PrintFrame", p.m_bPrintFrame, 1},
        {"FirstPage", p.m_nFirstPage, -1}, {"LeftMargin", p.m_nLeftMargin, unit}, {"RightMargin", p.m_nRightMargin, unit},
        {"TopMargin", p.m_nTopMargin, (LONG)(unit * 1.5)}, {"BottomMargin", p.m_nBottomMargin, (LONG)(unit * 1.5)},
        {"HeaderDistance", p.m_nDistTop, (LONG)(unit * 0.4)}, {"FooterDistance", p.m_nDistBottom, (LONG)(unit * 0.4)},
    };
    for (const Flag& f : flags)
        EXPECT_EQ(f.value, f.expected) << f.name;
    EXPECT_STREQ(p.m_sSection, "Grid");

    const char* markings[] = {"Invert Thin.", "Invert Thick.", "Thin Border.", "Thick Border.", "No Border."};
    for (int i = 0; i < 5; i++)
        EXPECT_STREQ(p.m_asMarkingNames[i], markings[i]);

    const char* tokens[] = {"$F", "$A", "$P", "$N", "$D", "$R"};
    // Stops the test on a wrong size, because the loop below indexes six entries.
    ASSERT_EQ(p.m_sTokenArray.GetSize(), 6);
    for (int i = 0; i < 6; i++)
        EXPECT_STREQ(p.m_sTokenArray[i], tokens[i]);
    EXPECT_EQ(p.m_sTokenValues.GetSize(), 0);
    EXPECT_EQ(p.GetUserPropertyMap().GetCount(), 0);
}

TEST(PropertiesTest, DefaultColoursInRegistrationOrder)
{
    CGXProperties p;
    struct Case {
        const char* name;
        COLORREF value;
        unsigned top;
    };
    // Order matters because colours are fetched by index. The top byte is written out as well, so
    // that an error in SysRef cannot hide one in the properties. The two red lines are plain
    // colours, with 0 there.
    const Case cases[] = {
        {"Grid Lines", SysRef(17), 0xED},
        {"Fixed Lines", SysRef(2), 0xFC},
        {"Tracking Line", RGB(255, 0, 0), 0},
        {"Dragging Line", RGB(255, 0, 0), 0},
        {"Background", SysRef(15), 0xEF},
    };
    ASSERT_EQ(p.GetColorCount(), 5);
    for (int i = 0; i < 5; i++) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_STREQ(p.GetColorName(i), cases[i].name);
        EXPECT_EQ(p.GetColor(i), cases[i].value);
        EXPECT_EQ(p.GetColor(i) >> 24, cases[i].top);
    }
}

TEST(PropertiesTest, ColoursByName)
{
    CGXProperties p;
    // Adding a name that exists returns its index and keeps the old colour. A new name goes to the
    // end: the five defaults use 0 to 4, so the next is 5.
    EXPECT_EQ(p.AddColor("Grid Lines", RGB(1, 2, 3)), 0);
    EXPECT_EQ(p.GetColor(0), SysRef(17)); // unchanged
    EXPECT_EQ(p.AddColor("grid lines", RGB(1, 2, 3)), 5); // exact text comparison
    EXPECT_EQ(p.GetColor(5), RGB(1, 2, 3));
    // A colour added by number gets a name made from that number.
    EXPECT_EQ(p.AddColorProperty(61234, RGB(4, 5, 6)), 6);
    EXPECT_STREQ(p.GetColorName(6), "COLOR61234");
    // Indexes outside the list, on either side, give 0.
    EXPECT_EQ(p.GetColor(7), 0u); // one past the last
    EXPECT_EQ(p.GetColor(-1), 0u);
    // The six default tokens use 0 to 5, so a new one gets index 6.
    EXPECT_EQ(p.AddToken("$X"), 6);
}

TEST(PropertiesTest, UserProperties)
{
    CGXProperties p;
    // An unknown number gives the shared default style itself, not a copy, and that style has
    // nothing set.
    EXPECT_EQ(p.GetUserPropertyStyle(51005).GetIncludeMask(), 0u);
    EXPECT_EQ(&p.GetUserPropertyStyle(51005), &p.m_styleDefault);

    p.AddDefaultUserProperties();
    const CGXStyle& marking = p.GetUserPropertyStyle(51005);
    // The choice list is the five marking names joined by line breaks, with the first one as the
    // value.
    EXPECT_STREQ(marking.GetChoiceList(), "Invert Thin.\nInvert Thick.\nThin Border.\nThick Border.\nNo Border.");
    EXPECT_STREQ(marking.GetValue(), "Invert Thin.");
    void* pv = NULL;
    // The map stores untyped pointers, so the entry has to be cast back to UserPropertyInfo.
    ASSERT_TRUE(p.GetUserPropertyMap().Lookup(51005, pv));
    EXPECT_STREQ(static_cast<CGXProperties::UserPropertyInfo*>(pv)->sName, "Current Cell.");

    CGXStyle s;
    s.SetValue("first");
    CGXProperties::UserPropertyInfo* info = p.AddUserProperty(61234, s);
    EXPECT_STREQ(info->sName, "USERPROP61234");
    s.SetValue("second");
    EXPECT_STREQ(p.GetUserPropertyStyle(61234).GetValue(), "first"); // a clone was stored
    // Adding under a number in use replaces the style but keeps the entry, so pointers to the
    // entry stay valid.
    EXPECT_EQ(p.AddUserProperty(61234, s), info);
    EXPECT_STREQ(p.GetUserPropertyStyle(61234).GetValue(), "second");

    // The property's own style given back replaces it safely.
    EXPECT_EQ(p.AddUserProperty(61234, p.GetUserPropertyStyle(61234)), info);
    EXPECT_STREQ(p.GetUserPropertyStyle(61234).GetValue(), "second");

    // Copying an entry clones its style. If both shared one pointer, two entries would refer to
    // the same style object.
    CGXProperties::UserPropertyInfo copy(*info);
    EXPECT_NE(copy.pStyle, info->pStyle);
    EXPECT_STREQ(copy.pStyle->GetValue(), "second");

    // Clears the colours as well as the user properties, including the default ones.
    p.Free();
    EXPECT_EQ(p.GetUserPropertyMap().GetCount(), 0);
    EXPECT_EQ(p.GetColorCount(), 0);
}

TEST(PropertiesTest, HeaderAndFooterLayouts)
{
    CGXProperties p;
    // Header and footer are small cell stores, both of 10 rows and 3 columns.
    for (CGXData* d : {&p.GetDataHeader(), &p.GetDataFooter()}) {
        EXPECT_EQ(d->GetRowCount(), 10u);
        EXPECT_EQ(d->GetColCount(), 3u);
    }
    // Tokens are stored unreplaced. The header has its text only in the middle column; the footer
    // uses the first and third.
    EXPECT_EQ(Cell(p.GetDataHeader(), 1, 2), "$R");
    EXPECT_EQ(Cell(p.GetDataHeader(), 1, 1), "");
    EXPECT_EQ(Cell(p.GetDataFooter(), 1, 1), "$D");
    EXPECT_EQ(Cell(p.GetDataFooter(), 1, 3), "$P/$N");
    CGXStyle title;
    ASSERT_TRUE(p.GetDataHeader().GetStyleRowCol(1, 2, title, gxCopy, 0));
    EXPECT_EQ(title.GetFont().GetWeight(), 700);
    EXPECT_DOUBLE_EQ(title.GetFont().GetSize(), 16.0);
}

namespace {
// Logs the drawing and height calls, and marks each text result with a prefix that shows which
// overload was reached. The height grows with the page, so the page number must be passed through.
class FakePrint : public CGXAbstractPropertiesPrintImp {
public:
    CallLog log;
    void OnPrintHeaderAndFooter(CGXProperties* p, CDC*, CPrintInfo*, CDocument*, CGXGridParam*) override
    {
        log.Add("headerfooter", p);
    }
    int CalcFooterHeight(CGXProperties* p, CDC*, CPrintInfo*, UINT nPage) override
    {
        log.Add("footerheight", p);
        return (int)nPage * 10;
    }
    void PrintHeader(CGXProperties* p, CDC*, CPrintInfo*, const RECT&, CGXData*, UINT) override { log.Add("header", p); }
    CString& GetPrintText(CString& s, CGXProperties*, LPCTSTR psz) override { return s = CString("one:") + psz; }
    CString& GetPrintText(CString& s, CGXProperties*, LPCTSTR psz, UINT) override { return s = CString("two:") + psz; }
    CString& SubstTokenText(CString& s, CGXProperties*, LPCTSTR psz, UINT) override { return s = CString("subst:") + psz; }
};
} // namespace

TEST(PropertiesTest, PrintServicesComeFromTheRegisteredFeature)
{
    CGXProperties p, other;
    RECT rc = {0, 0, 10, 10};
    // Calls each print service once and joins the returned values with bars. With no feature the
    // three texts are empty and the height is 0, which gives "|||0". With the fake, page 4 gives
    // 40.
    auto runAll = [&](CGXProperties& q) {
        q.PrintHeaderFooter(NULL, NULL, NULL, NULL);
        q.PrintHeader(NULL, NULL, rc, NULL, 1);
        return std::string(q.GetPrintText("a")) + "|" + (LPCTSTR)q.GetPrintText("b", 2) + "|" +
            (LPCTSTR)q.SubstTokenText("$P", 3) + "|" + std::to_string(q.CalcFooterHeight(NULL, NULL, 4));
    };
    EXPECT_EQ(runAll(p), "|||0");

    FakePrint print;
    // Registration belongs to one properties object, so the other one keeps its empty answers. The
    // cast passes a pointer to the interface rather than to the fake class.
    GXRegisterObject(&p, static_cast<CGXAbstractPropertiesPrintImp*>(&print));
    EXPECT_EQ(runAll(p), "one:a|two:b|subst:$P|40");
    EXPECT_EQ(runAll(other), "|||0"); // only the registered properties
    // The text calls are not logged, so three entries remain, in the order in which runAll makes
    // them.
    EXPECT_EQ(print.log.calls, (std::vector<std::string>{CallLog::Of("headerfooter", &p), CallLog::Of("header", &p),
                                   CallLog::Of("footerheight", &p)}));
    // Removes the link before the fake goes out of scope; it is destroyed before the properties.
    GXUnregisterObject(&p);
    EXPECT_EQ(runAll(p), "|||0");
}

TEST(PropertiesTest, ArchiveProfileAndCopyGoThroughTheirFeatures)
{
    CGXProperties p;
    CGXProperties target;
    // Makes the target differ from the source, six colours against five, so that an assignment
    // without effect can be told apart from a copy.
    target.AddColor("extra", 1);
    target = p; // nothing installed: unchanged
    EXPECT_EQ(target.GetColorCount(), 6);
    // Without a profile feature both calls simply return.
    p.WriteProfile();
    p.ReadProfile();

    FakeDocSerialize doc;
    FakeParamCopy copy;
    FakeProfile profile;
    Installed<CGXAbstractGridDocSerializeImp> i1(GXGetAppData()->m_pDocSerializeImp, &doc);
    Installed<CGXAbstractGridParamCopyOperatorImp> i2(GXGetAppData()->m_pParamCopyOperatorImp, &copy);
    Installed<CGXAbstractGridProfileImp> i3(GXGetAppData()->m_pProfileImp, &profile);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        p.Serialize(ar);
        // Closing flushes the archive while the file still exists.
        ar.Close();
    }
    // The same assignment now reaches the copy feature, which is called on the target and given
    // the source.
    target = p;
    p.WriteProfile();
    p.ReadProfile();
    EXPECT_EQ(doc.log.calls, (std::vector<std::string>{CallLog::Of("properties", &p)}));
    EXPECT_EQ(copy.log.calls, (std::vector<std::string>{CallLog::Of("properties", &target), CallLog::Of("from", &p)}));
    EXPECT_EQ(profile.log.calls,
        (std::vector<std::string>{CallLog::Of("write-properties", &p), CallLog::Of("read-properties", &p)}));
}

}  // namespace properties_test
