// Grid settings in the profile: styles, styles maps and properties through the profile file and
// the registry (natively a process-local tree), read back here and from outside (Python's
// configparser for the file natively, reg.exe under Wine).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "../gridfeatures/FeatureFixture.h"
#include "CGXGridProfileImp.h"
#include "CGXProperties.h"
#include "CGXStyle.h"
#include "CGXStylesMap.h"
#include "CGXUserAttribute.h"
#include "GXProfileStore.h"

namespace profile_test {

namespace {

using gridtest::FeatureTest;

std::string RunCommand(const std::string& cmd)
{
#ifdef _WIN32
    FILE* f = _popen(cmd.c_str(), "r");
#else
    FILE* f = popen(cmd.c_str(), "r");
#endif
    std::string out;
    if (f == NULL)
        return out;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
#ifdef _WIN32
    _pclose(f);
#else
    pclose(f);
#endif
    return out;
}

unsigned long GetProcessNumber()
{
#ifdef _WIN32
    return ::GetCurrentProcessId();
#else
    return (unsigned long)::getpid();
#endif
}

std::string TempIni(const char* name)
{
#ifdef _WIN32
    char dir[MAX_PATH];
    ::GetTempPathA(MAX_PATH, dir);
    std::string path = std::string(dir) + std::to_string(GetProcessNumber()) + name;
#else
    std::string path = std::string("/tmp/") + name + "." + std::to_string(GetProcessNumber());
#endif
    std::remove(path.c_str());
    return path;
}

class ProfileTest : public FeatureTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        FeatureTest::SetUp();
        path = TempIni("gridprofile.ini");
        // A profile of its own per process, so that runs side by side do not meet.
        profileName = "Profile" + std::to_string(GetProcessNumber());
        if (GetParam())
            GXProfileStore::Set("QelGridTest", profileName.c_str());
        else
            GXProfileStore::Set(NULL, path.c_str());
    }
    void TearDown() override
    {
        GXProfileStore::WriteString("Styles", NULL, NULL);
        GXProfileStore::WriteString("Grid", NULL, NULL);
        GXProfileStore::WriteString("S", NULL, NULL);
        GXProfileStore::Set(NULL, NULL);
        std::remove(path.c_str());
        FeatureTest::TearDown();
    }
    std::string path, profileName;
    CGXGridProfileImp imp;
};

TEST_P(ProfileTest, StyleRoundTripAndEscapes)
{
    CGXStylesMap map;
    map.CreateStandardStyles();
    CGXStyle s;
    s.SetHorizontalAlignment(DT_RIGHT).SetVerticalAlignment(DT_BOTTOM).SetReadOnly(TRUE).SetControl(52513);
    s.SetTextColor(RGB(10, 20, 30)).SetWrapText(TRUE).SetValue(CString("v 1")).SetMaxLength(12).SetMergeCell(5);
    s.SetDraw3dFrame(2).SetFormat(24).SetPlaces(3).SetBaseStyle(map.m_wStyleColHeader);
    s.SetChoiceList(CString("a\r\nb\\c"));
    CGXFont font;
    font.SetWeight(700).SetFaceName("Arial");
    s.SetFont(font);
    s.SetBorders(1, CGXPen(PS_DOT, 1, RGB(1, 2, 3)));
    imp.WriteStyleProfile(s, "S", &map);
    EXPECT_EQ(std::string(GXProfileStore::GetString("S", "ChoicesList")), "a\\nb\\\\c");
    EXPECT_EQ(std::string(GXProfileStore::GetString("S", "BaseStyle")), "#52770");
    EXPECT_EQ(std::string(GXProfileStore::GetString("S", "HorizontalAlignment")), "2");
    EXPECT_EQ(std::string(GXProfileStore::GetString("S", "Top")), "");
    CGXStyle back;
    back.SetEnabled(FALSE);
    ASSERT_TRUE(imp.ReadStyleProfile(back, "S", &map));
    EXPECT_FALSE(back.GetIncludeEnabled()); // emptied first
    EXPECT_EQ(back.GetHorizontalAlignment(), (DWORD)DT_RIGHT);
    EXPECT_EQ(back.GetVerticalAlignment(), (DWORD)DT_BOTTOM);
    EXPECT_EQ(back.GetReadOnly(), 1u);
    EXPECT_EQ(back.GetControl(), 52513);
    EXPECT_EQ(back.GetTextColor(), RGB(10, 20, 30));
    EXPECT_EQ(back.GetValue(), "v 1");
    EXPECT_EQ(back.GetMaxLength(), 12);
    EXPECT_EQ(back.GetMergeCell(), 5u);
    EXPECT_EQ(back.GetDraw3dFrame(), 2u);
    EXPECT_EQ(back.GetFormat(), 24u);
    EXPECT_EQ(back.GetPlaces(), 3u);
    EXPECT_EQ(back.GetBaseStyle(), map.m_wStyleColHeader);
    EXPECT_EQ(back.GetChoiceList(), "a\r\nb\\c");
    EXPECT_EQ(back.GetFont().GetWeight(), 700);
    EXPECT_TRUE(back.HasBorderSide(1));
    EXPECT_FALSE(back.HasBorderSide(0));

    // Without borders "Borders" goes and the four sides stay, unread.
    CGXStyle plain;
    imp.WriteStyleProfile(plain, "S", &map);
    EXPECT_EQ(std::string(GXProfileStore::GetString("S", "Borders")), "");
    EXPECT_NE(std::string(GXProfileStore::GetString("S", "Left")), "");
    ASSERT_TRUE(imp.ReadStyleProfile(back, "S", &map));
    EXPECT_FALSE(back.GetIncludeBorders());
    // Colour parts are taken within 0..255.
    GXProfileStore::WriteString("S", "TextColor", "300 -5 20");
    imp.ReadStyleProfile(back, "S", &map);
    EXPECT_EQ(back.GetTextColor(), RGB(255, 0, 20));
    GXProfileStore::WriteString("S", "TextColor", "1 2");
    imp.ReadStyleProfile(back, "S", &map);
    EXPECT_FALSE(back.GetIncludeTextColor());
}

// A style's user attributes go under "UA<id>" (the map's own WriteProfile) and come back for the
// ids the styles map registers (51022 and 51023, not 51024); an absent attribute leaves its entry
// alone.
TEST_P(ProfileTest, UserAttributesByIdAndBack)
{
    CGXStylesMap map;
    map.AddUserAttribute(51022);
    map.AddUserAttribute(51023);
    CGXStyle s;
    s.SetUserAttribute(51022, "seven").SetUserAttribute(51024, "twelve");
    imp.WriteStyleProfile(s, "S", &map);
    EXPECT_EQ(std::string(GXProfileStore::GetString("S", "UA51022")), "seven");
    EXPECT_EQ(std::string(GXProfileStore::GetString("S", "UA51024")), "twelve");
    CGXStyle other;
    other.SetUserAttribute(51023, "nine");
    other.GetUserAttributeMap()->WriteProfile("S");
    EXPECT_EQ(std::string(GXProfileStore::GetString("S", "UA51023")), "nine");
    EXPECT_EQ(std::string(GXProfileStore::GetString("S", "UA51022")), "seven");
    CGXStyle back;
    ASSERT_TRUE(imp.ReadStyleProfile(back, "S", &map));
    EXPECT_EQ(std::string(back.GetUserAttribute(51022).GetValue()), "seven");
    EXPECT_EQ(std::string(back.GetUserAttribute(51023).GetValue()), "nine");
    EXPECT_FALSE(back.HasUserAttribute(51024));
}

TEST_P(ProfileTest, StylesMapByResourceIdAndOldContentsGo)
{
    CGXStylesMap map;
    map.CreateStandardStyles();
    CGXStyle mine;
    mine.SetValue(CString("m"));
    map.RegisterStyle("Mine", mine);
    // Left over from before: a style key (with a key below it, in the registry) that must go.
    if (GetParam()) {
        GXProfileStore::WriteString("Styles\\Old", "Value", "x");
        GXProfileStore::WriteString("Styles\\Old\\Deeper", "Value", "y");
    } else {
        GXProfileStore::WriteString("Styles", "Old", "1");
    }
    imp.WriteStylesMapProfile(map);
    CStringArray names;
    ASSERT_TRUE(GXProfileStore::ListNames("Styles", names));
    std::string all;
    for (int i = 0; i < names.GetSize(); i++)
        all += std::string(names.GetAt(i)) + ";";
    EXPECT_EQ(all.find("Old"), std::string::npos) << all;
    EXPECT_NE(all.find("#52768"), std::string::npos) << all;
    EXPECT_NE(all.find("Mine"), std::string::npos) << all;

    CGXStylesMap back;
    ASSERT_TRUE(imp.ReadStylesMapProfile(back));
    EXPECT_NE(back.GetStyleIdFromResourceId(52768), 0xFFFF);
    const CGXStyle* pMine = NULL;
    ASSERT_TRUE(back.LookupStyle(back.GetStyleId("Mine"), pMine));
    EXPECT_EQ(pMine->GetValue(), "m");
    const CGXStyle* pStandard = NULL;
    ASSERT_TRUE(back.LookupStyle(back.m_wStyleStandard, pStandard));
    EXPECT_TRUE(pStandard->GetIncludeFont()); // completed from the defaults
    CGXStylesMap none;
    none.m_sSection = "NoSuchSection";
    EXPECT_FALSE(imp.ReadStylesMapProfile(none));
}

// A chain of user base styles, each listed before the one it is based on (by name, newest first,
// and in the registry's alphabetical order) comes back with every link.
TEST_P(ProfileTest, StylesMapKeepsAChainOfUserBaseStyles)
{
    CGXStylesMap map;
    map.CreateStandardStyles();
    CGXStyle text, note, emphasis;
    text.SetTextColor(RGB(0, 0, 200)).SetBaseStyle(map.m_wStyleColHeader);
    const WORD idText = map.RegisterStyle("Text", text);
    note.SetValue(CString("n")).SetBaseStyle(idText);
    const WORD idNote = map.RegisterStyle("Note", note);
    emphasis.SetFont(CGXFont().SetWeight(700)).SetBaseStyle(idNote);
    map.RegisterStyle("Emphasis", emphasis);
    imp.WriteStylesMapProfile(map);
    GXProfileStore::Flush();

    CGXStylesMap back;
    ASSERT_TRUE(imp.ReadStylesMapProfile(back));
    struct Link {
        const char* name;
        WORD base;
    } chain[] = {{"Text", back.GetStyleIdFromResourceId(CGXStylesMap::idsColHeader)},
                 {"Note", back.GetStyleId("Text")},
                 {"Emphasis", back.GetStyleId("Note")}};
    for (const Link& link : chain) {
        const CGXStyle* p = NULL;
        ASSERT_TRUE(back.LookupStyle(back.GetStyleId(link.name), p)) << link.name;
        ASSERT_TRUE(p->GetIncludeBaseStyle()) << link.name;
        EXPECT_EQ(p->GetBaseStyle(), link.base) << link.name;
    }
    EXPECT_NE(back.GetStyleId("Text"), back.GetStyleId("Note"));
    EXPECT_NE(back.GetStyleId("Text"), back.m_wStyleStandard);
}

// Free texts (a value, a user attribute, a user property) with line breaks and backslashes come
// back as they were, from the file read afresh as well: a line break must not end the entry and
// start another ("ReadOnly=1" is no attribute of the style).
TEST_P(ProfileTest, TextsWithLineBreaksComeBackAsWritten)
{
    const char* const texts[] = {"line1\r\nReadOnly=1", "a\nb", "a\rb", "end\r\n", "C:\\new\\row", "\\n",
                                 "[S]\r\nx=1", "C:\\data\\", "two\\\\", "\\\n"};
    CGXStylesMap map;
    map.AddUserAttribute(51022);
    for (const char* text : texts) {
        SCOPED_TRACE(::testing::PrintToString(std::string(text)));
        CGXStyle s;
        s.SetValue(CString(text)).SetUserAttribute(51022, text);
        imp.WriteStyleProfile(s, "S", &map);
        CGXProperties p;
        p.AddDefaultUserProperties();
        p.AddUserProperty(51005, CGXStyle().SetValue(CString(text)));
        imp.WritePropertiesProfile(p);
        // Read again from the file itself.
        GXProfileStore::Set(GetParam() ? "QelGridTest" : NULL, GetParam() ? profileName.c_str() : path.c_str());
        CGXStyle back;
        ASSERT_TRUE(imp.ReadStyleProfile(back, "S", &map));
        EXPECT_EQ(std::string(back.GetValue()), text);
        EXPECT_FALSE(back.GetIncludeReadOnly());
        EXPECT_EQ(std::string(back.GetUserAttribute(51022).GetValue()), text);
        CGXProperties pBack;
        pBack.AddDefaultUserProperties();
        ASSERT_TRUE(imp.ReadPropertiesProfile(pBack));
        EXPECT_EQ(std::string(pBack.GetUserPropertyStyle(51005).GetValue()), text);
    }
    // A text written before without escapes (a path) reads as it did.
    GXProfileStore::WriteString("S", "Value", "C:\\data\\x");
    CGXStyle old;
    ASSERT_TRUE(imp.ReadStyleProfile(old, "S", &map));
    EXPECT_EQ(std::string(old.GetValue()), "C:\\data\\x");
}

// Texts a profile written before holds as they were (paths with "\\r", "\\n" or a leading
// "\\\\") read as they did, as a value, a user attribute and a user property, and written again
// they read the same; a text with line breaks written over by one without is gone.
TEST_P(ProfileTest, TextsWrittenBeforeReadAsTheyDid)
{
    const char* const texts[] = {"C:\\reports\\new", "\\\\server\\share\\reports", "a\\\\b", "\\n",
                                 "x\\r\\n=1;y"};
    CGXStylesMap map;
    map.AddUserAttribute(51022);
    for (const char* text : texts) {
        SCOPED_TRACE(::testing::PrintToString(std::string(text)));
        for (int round = 0; round < 2; round++) {
            SCOPED_TRACE(round == 0 ? "as written before" : "written again");
            if (round == 0) {
                GXProfileStore::WriteString("S", "Value", text);
                GXProfileStore::WriteString("S", "UA51022", text);
                GXProfileStore::WriteString("Grid", "UP51005", text);
            } else {
                CGXStyle s;
                s.SetValue(CString("first\r\nline")).SetUserAttribute(51022, "first\nline");
                imp.WriteStyleProfile(s, "S", &map);
                s.SetValue(CString(text)).SetUserAttribute(51022, text);
                imp.WriteStyleProfile(s, "S", &map);
                for (const char* value : {"first\nline", text}) {
                    CGXProperties p;
                    p.AddDefaultUserProperties();
                    p.AddUserProperty(51005, CGXStyle().SetValue(CString(value)));
                    imp.WritePropertiesProfile(p);
                }
            }
            GXProfileStore::Set(GetParam() ? "QelGridTest" : NULL, GetParam() ? profileName.c_str() : path.c_str());
            CGXStyle back;
            ASSERT_TRUE(imp.ReadStyleProfile(back, "S", &map));
            EXPECT_EQ(std::string(back.GetValue()), text);
            EXPECT_EQ(std::string(back.GetUserAttribute(51022).GetValue()), text);
            CGXProperties pBack;
            pBack.AddDefaultUserProperties();
            ASSERT_TRUE(imp.ReadPropertiesProfile(pBack));
            EXPECT_EQ(std::string(pBack.GetUserPropertyStyle(51005).GetValue()), text);
        }
    }
}

// Writing the styles map again leaves nothing of what the map no longer holds: a user attribute
// taken off a base style, a base style taken out of the map.
TEST_P(ProfileTest, RewritingTheStylesMapDropsWhatTheMapNoLongerHolds)
{
    CGXStylesMap map;
    map.AddUserAttribute(51022);
    CGXStyle mine;
    mine.SetValue(CString("m")).SetUserAttribute(51022, "seven");
    map.RegisterStyle("Mine", mine);
    map.RegisterStyle("Gone", CGXStyle().SetValue(CString("g")));
    imp.WriteStylesMapProfile(map);

    CGXStylesMap smaller;
    smaller.AddUserAttribute(51022);
    smaller.RegisterStyle("Mine", CGXStyle().SetValue(CString("m")));
    imp.WriteStylesMapProfile(smaller);
    GXProfileStore::Flush();

    CGXStylesMap back;
    back.AddUserAttribute(51022);
    ASSERT_TRUE(imp.ReadStylesMapProfile(back));
    const CGXStyle* p = NULL;
    ASSERT_TRUE(back.LookupStyle(back.GetStyleId("Mine"), p));
    EXPECT_FALSE(p->HasUserAttribute(51022));
    const char* const sep = GetParam() ? "\\" : ".";
    EXPECT_EQ(std::string(GXProfileStore::GetString(CString("Styles") + sep + "Mine", "UA51022")), "");
    EXPECT_EQ(std::string(GXProfileStore::GetString(CString("Styles") + sep + "Gone", "Value")), "");
}

// Colours are unsigned: a system colour (above 0x7FFFFFFF) comes back as written.
TEST_P(ProfileTest, ColoursAboveTheSignedRangeComeBack)
{
    CGXProperties p;
    ASSERT_GE(p.GetColorCount(), 2);
    const DWORD colours[] = {0x80000005u, 0xFFFFFFFEu};
    for (int i = 0; i < 2; i++)
        p.m_ColorArray.SetAt(i, colours[i]);
    imp.WritePropertiesProfile(p);
    CGXProperties back;
    ASSERT_TRUE(imp.ReadPropertiesProfile(back));
    for (int i = 0; i < 2; i++)
        EXPECT_EQ(back.GetColor(i), colours[i]) << i;
}

// A style's colours come back as the kind of colour they were: a system colour (the Standard
// style's text) keeps following the system, in the text colour and in both colours of an
// interior brush; palette colours keep their type; a plain colour is written as before ("8 0 0",
// the brush's nine numbers) and texts of that form read as before.
TEST_P(ProfileTest, SystemAndPaletteColoursComeBackAsSuch)
{
    const COLORREF kSystem8 = 0xF6000008u, kSystem15 = 0xEF00000Fu; // as a style gives them back
    const COLORREF colours[] = {RGB(8, 0, 0), kSystem8, kSystem15, 0x01000003u, 0x02102030u, RGB(255, 255, 255)};
    for (COLORREF fg : colours)
        for (COLORREF bg : colours) {
            SCOPED_TRACE(::testing::Message() << std::hex << fg << " on " << bg);
            CGXStyle s;
            s.SetTextColor(fg).SetInteriorBrush(CGXBrush().SetStyle(BS_HATCHED).SetHatch(4).SetColor(fg).SetBkColor(bg));
            imp.WriteStyleProfile(s, "S", NULL);
            GXProfileStore::Set(GetParam() ? "QelGridTest" : NULL, GetParam() ? profileName.c_str() : path.c_str());
            CGXStyle back;
            ASSERT_TRUE(imp.ReadStyleProfile(back, "S", NULL));
            EXPECT_EQ(back.GetTextColor(), fg);
            EXPECT_EQ(back.GetResolvedTextColor(), s.GetResolvedTextColor());
            EXPECT_EQ(back.GetInteriorBrush().GetColor(), s.GetInteriorBrush().GetColor());
            EXPECT_EQ(back.GetInteriorBrush().GetBkColorType(), s.GetInteriorBrush().GetBkColorType());
            EXPECT_EQ(back.GetInteriorBrush().GetBkColor(), s.GetInteriorBrush().GetBkColor());
        }
    // The Standard style's text follows the system colour after a save of the styles map.
    CGXStylesMap map;
    map.CreateStandardStyles();
    imp.WriteStylesMapProfile(map);
    CGXStylesMap back;
    ASSERT_TRUE(imp.ReadStylesMapProfile(back));
    const CGXStyle* pStandard = NULL;
    ASSERT_TRUE(back.LookupStyle(back.m_wStyleStandard, pStandard));
    EXPECT_EQ(pStandard->GetTextColor(), kSystem8);
    // Texts of before: three numbers are a plain colour, nine a brush with a plain background.
    GXProfileStore::WriteString("S", "TextColor", "8 0 0");
    GXProfileStore::WriteString("S", "Interior", "2 5 1 2 3 4 5 6 0");
    CGXStyle old;
    ASSERT_TRUE(imp.ReadStyleProfile(old, "S", NULL));
    EXPECT_EQ(old.GetTextColor(), RGB(8, 0, 0));
    EXPECT_EQ(old.GetInteriorBrush().GetColor(), RGB(1, 2, 3));
    EXPECT_EQ(old.GetInteriorBrush().GetBkColor(), RGB(4, 5, 6));
}

// Fonts keep their quarter points; a size written before in whole points reads as before.
TEST_P(ProfileTest, FontSizesKeepTheirFraction)
{
    for (double dPoints : {10.5, 8.25, 9.75, 12.0, 0.25, 200.75}) {
        SCOPED_TRACE(dPoints);
        CGXStyle s;
        s.SetFont(CGXFont().SetFaceName("Arial").SetSize(dPoints));
        imp.WriteStyleProfile(s, "S", NULL);
        CGXStyle back;
        ASSERT_TRUE(imp.ReadStyleProfile(back, "S", NULL));
        EXPECT_EQ(back.GetFont().GetSize(), dPoints);
    }
    GXProfileStore::WriteString("S", "Font", "Arial,11,700,,,,");
    CGXStyle old;
    ASSERT_TRUE(imp.ReadStyleProfile(old, "S", NULL));
    EXPECT_EQ(old.GetFont().GetSize(), 11.0);
}

// Every style name comes back, as a style and as a base style, from the profile read afresh: names
// with any punctuation at the start, inside or at the end, with blanks around them, beginning with
// '#' (a name, never a name resource id), differing from others only in letter case, and names that
// look like what the writer makes of others.
// Standard keeps its own entry.
// Writes a styles map of these names, each style holding its name and based on the one before,
// and reads it back: each name comes back as itself with its base.
void StyleNamesComeBack(CGXGridProfileImp& imp, bool bRegistry, const std::string& profileName,
                        const std::string& path, const std::vector<std::string>& names)
{
    CGXStylesMap map;
    map.CreateStandardStyles();
    map.RegisterStyle(names[0].c_str(), CGXStyle().SetValue(CString(names[0].c_str())));
    for (const std::string& name : names)
        if (name != names[0])
            map.RegisterStyle(name.c_str(),
                              CGXStyle().SetValue(CString(name.c_str())).SetBaseStyle(map.GetStyleId(names[0].c_str())));
    // Each based on the one before it too: the base style's key is the same text as its section's.
    for (size_t i = 1; i < names.size(); i++) {
        CGXStyle* p = NULL;
        ASSERT_TRUE(map.LookupStyle(map.GetStyleId(names[i].c_str()), p));
        p->SetBaseStyle(map.GetStyleId(names[i - 1].c_str()));
    }
    imp.WriteStylesMapProfile(map);
    GXProfileStore::Set(bRegistry ? "QelGridTest" : NULL, bRegistry ? profileName.c_str() : path.c_str());
    CGXStylesMap back;
    ASSERT_TRUE(imp.ReadStylesMapProfile(back));
    for (size_t i = 0; i < names.size(); i++) {
        const std::string& name = names[i];
        SCOPED_TRACE(::testing::PrintToString(name));
        const CGXStyle* p = NULL;
        ASSERT_TRUE(back.LookupStyle(back.GetStyleId(name.c_str()), p));
        EXPECT_EQ(std::string(p->GetValue()), name);
        EXPECT_NE(back.GetStyleId(name.c_str()), back.m_wStyleStandard);
        if (i > 0)
            EXPECT_EQ(p->GetBaseStyle(), back.GetStyleId(names[i - 1].c_str()));
    }
    const CGXStyle* pStandard = NULL;
    ASSERT_TRUE(back.LookupStyle(back.m_wStyleStandard, pStandard));
    EXPECT_EQ(std::string(pStandard->GetValue()), "");
}

TEST_P(ProfileTest, EveryStyleNameComesBack)
{
    std::vector<std::string> names = {"#Totals", "#52768", "#", "##x", "Plain", "x.y", "Total.Sum", "A=B", ";Notes",
                                      "[x]", " padded ", "a]b", "a\\b", "%3D", "a%b", "100%", "#%2E", "\tab\t",
                                      // names that differ only in letter case, which keys do not tell apart
                                      "Total", "TOTAL", "total", "tOTAL", "%54otal"};
    for (char c = '!'; c <= '~'; c++)
        if (!std::isalnum((unsigned char)c))
            for (const std::string& form : {std::string(1, c) + "lead", "in" + std::string(1, c) + "side",
                                            "trail" + std::string(1, c), std::string(2, c)})
                names.push_back(form);
    StyleNamesComeBack(imp, GetParam(), profileName, path, names);
}

// Every byte, alone and inside a name, and case twins among the code page's letters, which keys
// do not tell apart either. A base style is named by a byte, so each map holds fewer than 256.
TEST_P(ProfileTest, EveryByteOfAStyleNameComesBack)
{
    std::vector<std::string> twins = {"\xE9t\xE9", "\xC9T\xC9", "\xE9T\xC9", "gr\xF6\xDF" "e", "GR\xD6\xDF" "E",
                                      "%E9t%E9", "\xFF", "\x9F", "\x9A", "\x8A", "\xE0", "\xC0", "x\xFEy", "x\xDEy"};
    StyleNamesComeBack(imp, GetParam(), profileName, path, twins);
    for (int first = 1; first <= 255; first += 128) {
        SCOPED_TRACE(first);
        std::vector<std::string> names;
        for (int c = first; c < first + 128 && c <= 255; c++) {
            names.push_back("b" + std::string(1, (char)c) + "b");
            if (c >= 0x80 && std::find(twins.begin(), twins.end(), std::string(1, (char)c)) == twins.end())
                names.push_back(std::string(1, (char)c));
        }
        StyleNamesComeBack(imp, GetParam(), profileName, path, names);
    }
}

// Texts with blanks, tabs or quotes around them come back as they were, from the file read afresh.
TEST_P(ProfileTest, TextsWithBlanksOrQuotesAroundThemComeBack)
{
    const char* const texts[] = {"  padded  ", "\"quoted\"", "\tlead", "trail\t", "'single'", "\"open", "close\"",
                                 " a\r\nb ", "\" \"", "plain"};
    CGXStylesMap map;
    map.AddUserAttribute(51022);
    for (const char* text : texts) {
        SCOPED_TRACE(::testing::PrintToString(std::string(text)));
        CGXStyle s;
        s.SetValue(CString(text)).SetUserAttribute(51022, text);
        imp.WriteStyleProfile(s, "S", &map);
        GXProfileStore::Set(GetParam() ? "QelGridTest" : NULL, GetParam() ? profileName.c_str() : path.c_str());
        CGXStyle back;
        ASSERT_TRUE(imp.ReadStyleProfile(back, "S", &map));
        EXPECT_EQ(std::string(back.GetValue()), text);
        EXPECT_EQ(std::string(back.GetUserAttribute(51022).GetValue()), text);
    }
    // A value quoted by hand before reads as it did.
    if (!GetParam()) {
        GXProfileStore::WriteString("S", NULL, NULL);
        GXProfileStore::Flush();
        FILE* f = std::fopen(path.c_str(), "ab");
        ASSERT_NE(f, nullptr);
        std::fputs("[S]\r\nValue=\"by hand\"\r\n", f);
        std::fclose(f);
        GXProfileStore::Set(NULL, path.c_str());
        CGXStyle old;
        ASSERT_TRUE(imp.ReadStyleProfile(old, "S", &map));
        EXPECT_EQ(std::string(old.GetValue()), "by hand");
    }
}

TEST_P(ProfileTest, PropertiesRoundTripAndPartialNumbers)
{
    CGXProperties p;
    p.AddDefaultUserProperties();
    p.m_nTopMargin = 11, p.m_nLeftMargin = 12, p.m_nBottomMargin = 13, p.m_nRightMargin = 14;
    p.m_bPrintFrame = FALSE;
    p.m_nFirstPage = 3;
    p.m_bDisplayVertLines = FALSE;
    imp.WritePropertiesProfile(p);
    EXPECT_EQ(std::string(GXProfileStore::GetString("Grid", "Margins")), "11,12,13,14");
    EXPECT_EQ(std::string(GXProfileStore::GetString("Grid", "DisplayRowHeader")), "");
    CGXProperties back;
    back.AddDefaultUserProperties();
    ASSERT_TRUE(imp.ReadPropertiesProfile(back));
    EXPECT_EQ(back.m_nBottomMargin, 13);
    EXPECT_FALSE(back.m_bPrintFrame);
    EXPECT_EQ(back.m_nFirstPage, 3);
    EXPECT_FALSE(back.m_bDisplayVertLines);
    EXPECT_EQ(back.GetColor(0), p.GetColor(0));
    // Two margins set only top and left; a missing user property reads as empty.
    GXProfileStore::WriteString("Grid", "Margins", " 1, 2");
    GXProfileStore::WriteString("Grid", "UP51005", NULL);
    ASSERT_TRUE(imp.ReadPropertiesProfile(back));
    EXPECT_EQ(back.m_nTopMargin, 1);
    EXPECT_EQ(back.m_nLeftMargin, 2);
    EXPECT_EQ(back.m_nBottomMargin, 13);
    EXPECT_EQ(back.GetUserPropertyStyle(51005).GetValue(), "");
    CGXProperties missing;
    missing.m_sSection = "NoSuchSection";
    EXPECT_FALSE(imp.ReadPropertiesProfile(missing));
}

TEST_P(ProfileTest, NameListsLongerThanAnyFixedBufferAreNotCut)
{
    // Sixty styles of 40-character names: a section listing of about 2,500 characters.
    CGXStylesMap map;
    for (int i = 0; i < 60; i++) {
        const std::string name = std::string(37, 'n') + std::to_string(100 + i);
        map.RegisterStyle(name.c_str(), CGXStyle().SetValue(CString(std::to_string(i).c_str())));
    }
    imp.WriteStylesMapProfile(map);
    CGXStylesMap back;
    ASSERT_TRUE(imp.ReadStylesMapProfile(back));
    for (int i = 0; i < 60; i++) {
        const std::string name = std::string(37, 'n') + std::to_string(100 + i);
        const CGXStyle* p = NULL;
        ASSERT_TRUE(back.LookupStyle(back.GetStyleId(name.c_str()), p)) << i;
        EXPECT_EQ(std::string(p->GetValue()), std::to_string(i));
    }
}

TEST_P(ProfileTest, ReadFromOutside)
{
    CGXStyle s;
    s.SetValue(CString("outside")).SetBorders(0, CGXPen(PS_SOLID, 1, RGB(0, 0, 0)));
    imp.WriteStyleProfile(s, "S", NULL);
    GXProfileStore::Flush();
#ifdef _WIN32
    if (!GetParam())
        GTEST_SKIP() << "the profile file is read by Python natively";
    const std::string out = RunCommand("reg.exe query \"HKCU\\Software\\QelGridTest\\" + profileName + "\\S\"");
    EXPECT_NE(out.find("Value"), std::string::npos) << out;
    EXPECT_NE(out.find("outside"), std::string::npos) << out;
    EXPECT_NE(out.find("Borders"), std::string::npos) << out;
    RunCommand("reg.exe delete \"HKCU\\Software\\QelGridTest\" /f");
#else
    if (GetParam())
        GTEST_SKIP() << "the registry is read by reg.exe under Wine";
    const std::string out = RunCommand("python3 -c \"import configparser,sys; c=configparser.ConfigParser(interpolation=None); "
                                "c.optionxform=str; c.read(sys.argv[1]); print(c['S']['Value'], c['S']['Borders'], "
                                "c['S']['Top'])\" " + path);
    EXPECT_EQ(out.substr(0, out.find_last_not_of("\r\n") + 1), "outside 1 " + std::string(CGXPen(PS_SOLID, 1, RGB(0, 0, 0)).GetDescription()));
#endif
}

INSTANTIATE_TEST_SUITE_P(Stores, ProfileTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Registry" : "File"; });

} // namespace

}  // namespace profile_test
