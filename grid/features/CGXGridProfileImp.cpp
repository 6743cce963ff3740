#include "CGXGridProfileImp.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "CGXBrush.h"
#include "CGXFeatureGlobals.h"
#include "CGXFont.h"
#include "CGXGridGlobals.h"
#include "CGXPen.h"
#include "CGXProperties.h"
#include "CGXStyle.h"
#include "CGXStylesMap.h"
#include "CGXUserAttribute.h"
#include "CGXUserAttributeMap.h"
#include "GXProfileStore.h"

namespace {
const char* const kBorderKeys[4] = {"Top", "Left", "Bottom", "Right"};

CString Num(unsigned long v)
{
    CString s;
    s.Format("%lu", v);
    return s;
}

CString Long(long v)
{
    CString s;
    s.Format("%ld", v);
    return s;
}

void Put(LPCTSTR pszSection, LPCTSTR pszEntry, LPCTSTR pszValue) { GXProfileStore::WriteString(pszSection, pszEntry, pszValue); }

CString Get(LPCTSTR pszSection, LPCTSTR pszEntry) { return GXProfileStore::GetString(pszSection, pszEntry, ""); }

// A profile file holds one entry a line, and a text was always written as it is: a backslash in
// it (a path) is no escape. A text with line breaks goes instead to an entry of its own (the
// entry's name and ".Lines"), escaped: a backslash doubled, "\r" and "\n" for the breaks; the
// plain entry is then deleted, and writing a text without line breaks deletes the escaped one. The
// registry keeps texts as they are.
const char* const kLinesSuffix = ".Lines";

bool HasLineBreak(const CString& s) { return s.Find('\r') >= 0 || s.Find('\n') >= 0; }

CString EscapeText(const CString& s)
{
    CString out;
    for (int i = 0; i < s.GetLength(); i++) {
        const char c = s[i];
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

CString UnescapeText(const CString& s)
{
    CString out;
    for (int i = 0; i < s.GetLength(); i++) {
        const char cNext = i + 1 < s.GetLength() ? s[i + 1] : 0;
        if (s[i] == '\\' && (cNext == '\\' || cNext == 'n' || cNext == 'r')) {
            out += cNext == 'n' ? '\n' : cNext == 'r' ? '\r' : '\\';
            i++;
        } else {
            out += s[i];
        }
    }
    return out;
}

void PutText(LPCTSTR pszSection, LPCTSTR pszEntry, LPCTSTR pszText)
{
    if (GXProfileStore::IsRegistry()) {
        Put(pszSection, pszEntry, pszText);
        return;
    }
    const CString lines = CString(pszEntry) + kLinesSuffix;
    const bool bLines = pszText != NULL && HasLineBreak(pszText);
    Put(pszSection, pszEntry, bLines ? NULL : pszText);
    Put(pszSection, lines, bLines ? (LPCTSTR)EscapeText(pszText) : NULL);
}

CString GetText(LPCTSTR pszSection, LPCTSTR pszEntry)
{
    if (GXProfileStore::IsRegistry())
        return Get(pszSection, pszEntry);
    // The plain entry first: a program that knows no escaped entry may have written it since.
    const CString s = Get(pszSection, pszEntry);
    return !s.IsEmpty() ? s : UnescapeText(Get(pszSection, CString(pszEntry) + kLinesSuffix));
}

// The small flag attributes and their profile names.
struct FlagEntry {
    const char* pszKey;
    BOOL (CGXStyle::*include)() const;
    unsigned (CGXStyle::*get)() const;
    CGXStyle& (CGXStyle::*set)(unsigned);
    unsigned nMask;
};
#define GX_FLAG(name, mask) {#name, &CGXStyle::GetInclude##name, &CGXStyle::Get##name, &CGXStyle::Set##name, mask}
// Written in this order; read in the order of kReadOrder below.
const FlagEntry kFlags[] = {
    GX_FLAG(ReadOnly, 1),  GX_FLAG(FloatCell, 1), GX_FLAG(FloodCell, 1), GX_FLAG(VerticalScrollbar, 1),
    GX_FLAG(WrapText, 1),  GX_FLAG(AutoSize, 1),  GX_FLAG(AllowEnter, 1), GX_FLAG(Enabled, 1),
    GX_FLAG(TriState, 1),  GX_FLAG(MergeCell, 7), GX_FLAG(Draw3dFrame, 3),
};
#undef GX_FLAG

const FlagEntry* FindFlag(const char* pszKey)
{
    for (const FlagEntry& f : kFlags)
        if (std::strcmp(f.pszKey, pszKey) == 0)
            return &f;
    return NULL;
}

// Leading blanks, then up to n numbers separated by the separator (blanks after each); returns
// how many were found.
int ReadNumbers(const char* p, char cSep, long* pOut, int n)
{
    int nFound = 0;
    while (*p == ' ')
        p++;
    while (nFound < n && *p) {
        char* pEnd = NULL;
        const long v = std::strtol(p, &pEnd, 10);
        if (pEnd == p)
            break;
        pOut[nFound++] = v;
        p = pEnd;
        if (cSep != ' ') {
            while (*p == ' ')
                p++;
            if (*p != cSep)
                break;
            p++;
        }
        while (*p == ' ')
            p++;
    }
    return nFound;
}

LONG Clamp255(long v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// Whether a name's character at i cannot stand as itself in a key: the file's syntax ('[', ']',
// '=', ';', quotes, line breaks, blanks at either end, which the file drops), the registry's path
// separator, the point that joins the styles map's section and a style's key, and the escape.
bool MustEscape(const CString& s, int i)
{
    const unsigned char c = (unsigned char)s[i];
    if (c < 0x20 || c == 0x7F || std::strchr("%[]=;\\\"'.", c) != NULL)
        return true;
    return c == ' ' && (i == 0 || i == s.GetLength() - 1);
}

int HexDigit(char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1; }

// A character that may have another letter case: an ASCII letter, or any byte above 0x7F (which of
// those are letters, and their other cases, depend on the code page; Windows folds them too).
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (unsigned char)c >= 0x80; }

// Whether two names may share a key: they differ at most in the letter case of their characters.
bool CaseTwins(const CString& a, const CString& b)
{
    if (a.GetLength() != b.GetLength() || a == b)
        return false;
    for (int i = 0; i < a.GetLength(); i++) {
        const unsigned char ca = (unsigned char)a[i], cb = (unsigned char)b[i];
        if (std::tolower(ca) != std::tolower(cb) && (ca < 0x80 || cb < 0x80))
            return false;
    }
    return true;
}

// A style's key in the profile: "#" and its name resource id, or its name with each character that
// cannot stand in a key written as '%' and two hex digits, and a leading '#' doubled so that a name
// is never taken for an id. bLetters: its letters are escaped too (keys compare without letter
// case, so a name differing from another only in case needs a key of its own).
CString StyleKey(UINT nResourceID, const CString& sName, bool bLetters = false)
{
    CString key;
    if (nResourceID != 0) {
        key.Format("#%u", nResourceID);
        return key;
    }
    for (int i = 0; i < sName.GetLength(); i++) {
        if (!MustEscape(sName, i) && !(bLetters && IsLetter(sName[i]))) {
            key += sName[i];
            continue;
        }
        CString hex;
        hex.Format("%%%02X", (unsigned)(unsigned char)sName[i]);
        key += hex;
    }
    return !key.IsEmpty() && key[0] == '#' ? "#" + key : key;
}

// The name a key holds: a '%' and two hex digits naming a character the writer escapes (or a
// letter) is that character; anything else (a key written before names were escaped) is as it
// stands.
CString UnescapeName(const CString& key)
{
    CString name;
    for (int i = 0; i < key.GetLength(); i++) {
        const int hi = i + 2 < key.GetLength() ? HexDigit(key[i + 1]) : -1, lo = hi >= 0 ? HexDigit(key[i + 2]) : -1;
        if (key[i] == '%' && lo >= 0) {
            const CString one((char)(hi * 16 + lo));
            if (MustEscape(" " + one + " ", 1) || one == " " || IsLetter(one[0])) {
                name += one;
                i += 2;
                continue;
            }
        }
        name += key[i];
    }
    return name;
}

// The resource id a key names (0 for a name), and the name.
UINT ParseStyleKey(const CString& key, CString& sName)
{
    sName = UnescapeName(key);
    if (key.GetLength() < 2 || key[0] != '#')
        return 0;
    sName = UnescapeName(key.Mid(1));
    return key[1] == '#' ? 0 : (UINT)std::atol((LPCTSTR)key + 1);
}
} // namespace

CString PASCAL CGXGridProfileImp::StyleKeyOf(const CGXStylesMap& map, WORD nID)
{
    UINT nResourceID = 0;
    LPCTSTR pszName = map.GetStyleName(nID, nResourceID);
    const CString sName = pszName != NULL ? pszName : "";
    // Of names that differ only in letter case, the one registered first keeps the plain key.
    bool bTwin = false;
    for (POSITION pos = map.m_BaseStyleMap.GetStartPosition(); pos != NULL && nResourceID == 0 && !bTwin;) {
        WORD nOther;
        void* pv;
        map.m_BaseStyleMap.GetNextAssoc(pos, nOther, pv);
        const CGXStylesMap::BaseStyleInfo* pInfo = static_cast<const CGXStylesMap::BaseStyleInfo*>(pv);
        bTwin = nOther < nID && pInfo->nResourceID == 0 && CaseTwins(pInfo->sName, sName);
    }
    return StyleKey(nResourceID, sName, bTwin);
}

CString PASCAL CGXGridProfileImp::EscapeChoices(const CString& s)
{
    CString out;
    for (int i = 0; i < s.GetLength(); i++) {
        const char c = s[i];
        if (c == '\r')
            continue;
        if (c == '\n')
            out += "\\n";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

CString PASCAL CGXGridProfileImp::UnescapeChoices(const CString& s)
{
    CString out;
    for (int i = 0; i < s.GetLength(); i++) {
        if (s[i] == '\\' && i + 1 < s.GetLength() && s[i + 1] == '\\') {
            out += '\\';
            i++;
        } else if (s[i] == '\\' && i + 1 < s.GetLength() && s[i + 1] == 'n') {
            out += "\r\n";
            i++;
        } else {
            out += s[i];
        }
    }
    return out;
}

void CGXGridProfileImp::WriteFontProfile(const CGXFont& font, LPCTSTR pszSection, LPCTSTR pszEntry)
{
    if (pszSection == NULL || pszEntry == NULL)
        return;
    Put(pszSection, pszEntry, font.GetDescription());
}

BOOL CGXGridProfileImp::ReadFontProfile(CGXFont& font, LPCTSTR pszSection, LPCTSTR pszEntry)
{
    if (pszSection == NULL || pszEntry == NULL)
        return FALSE;
    const CString s = Get(pszSection, pszEntry);
    if (s.IsEmpty())
        return FALSE;
    font.SetDescription(s);
    return TRUE;
}

void CGXGridProfileImp::WriteUserAttributesProfile(const CGXUserAttributeMap& map, LPCTSTR pszSection)
{
    for (int i = 0; i < map.GetSize(); i++) {
        const CGXAbstractUserAttribute* p = map.GetAttributeAt(i);
        CString key;
        key.Format("UA%lu", (unsigned long)p->m_nId);
        PutText(pszSection, key, p->GetValue());
    }
}

void CGXGridProfileImp::WriteStyleProfile(const CGXStyle& style, LPCTSTR pszSection, const CGXStylesMap* pStylesMap)
{
    if (pszSection == NULL)
        return;
    const char* s = pszSection;
    Put(s, "HorizontalAlignment", style.GetIncludeHorizontalAlignment() ? (LPCTSTR)Num(style.GetHorizontalAlignment()) : NULL);
    Put(s, "VerticalAlignment", style.GetIncludeVerticalAlignment() ? (LPCTSTR)Num(style.GetVerticalAlignment()) : NULL);
    for (const FlagEntry& f : kFlags)
        Put(s, f.pszKey, (style.*f.include)() ? (LPCTSTR)Num((style.*f.get)()) : NULL);
    Put(s, "ControlId", style.GetIncludeControl() ? (LPCTSTR)Num(style.GetControl()) : NULL);
    Put(s, "MaxLength", style.GetIncludeMaxLength() ? (LPCTSTR)Num(style.GetMaxLength()) : NULL);
    CString base;
    if (style.GetIncludeBaseStyle() && pStylesMap != NULL) {
        UINT nRes = 0;
        LPCTSTR pszName = pStylesMap->GetStyleName(style.GetBaseStyle(), nRes);
        if (nRes != 0 || pszName != NULL)
            base = StyleKeyOf(*pStylesMap, style.GetBaseStyle());
    }
    Put(s, "BaseStyle", base.IsEmpty() ? NULL : (LPCTSTR)base);
    CString color;
    if (style.GetIncludeTextColor()) {
        // A system or palette colour has its top byte as a fourth part; a plain colour has none,
        // as before.
        const COLORREF c = style.GetTextColor();
        color.Format("%d %d %d", (int)(c & 0xFF), (int)((c >> 8) & 0xFF), (int)((c >> 16) & 0xFF));
        if (c >> 24)
            color += " " + Num(c >> 24);
    }
    Put(s, "TextColor", style.GetIncludeTextColor() ? (LPCTSTR)color : NULL);
    PutText(s, "Value", style.GetIncludeValue() ? (LPCTSTR)style.GetValue() : NULL);
    Put(s, "Interior", style.GetIncludeInterior() ? (LPCTSTR)style.GetInteriorBrush().GetDescription() : NULL);
    Put(s, "Format", style.GetIncludeFormat() ? (LPCTSTR)Num(style.GetFormat()) : NULL);
    Put(s, "Places", style.GetIncludePlaces() ? (LPCTSTR)Num(style.GetPlaces()) : NULL);
    Put(s, "ChoicesList", style.GetIncludeChoiceList() ? (LPCTSTR)EscapeChoices(style.GetChoiceList()) : NULL);
    if (style.GetIncludeFont())
        WriteFontProfile(style.GetFont(), s, "Font");
    else
        Put(s, "Font", NULL);
    Put(s, "Borders", style.GetIncludeBorders() ? "1" : NULL);
    if (style.GetIncludeBorders()) {
        const CGXPen* pPens = style.GetBorderArray();
        for (int i = 0; i < 4; i++) {
            const BOOL bPen = pPens != NULL && (pPens[i].GetStyle() & 7) != 7;
            Put(s, kBorderKeys[i], bPen ? (LPCTSTR)pPens[i].GetDescription() : NULL);
        }
    }
    if (style.GetUserAttributeMap() != NULL)
        style.GetUserAttributeMap()->WriteProfile(s);
}

BOOL CGXGridProfileImp::ReadStyleProfile(CGXStyle& style, LPCTSTR pszSection, const CGXStylesMap* pStylesMap)
{
    if (pszSection == NULL)
        return FALSE;
    const char* s = pszSection;
    style.Free();
    CString v;
    if (!(v = Get(s, "VerticalAlignment")).IsEmpty())
        style.SetVerticalAlignment((DWORD)std::atol(v));
    if (!(v = Get(s, "HorizontalAlignment")).IsEmpty())
        style.SetHorizontalAlignment((DWORD)std::atol(v));
    auto flag = [&](const char* pszKey) {
        const FlagEntry* f = FindFlag(pszKey);
        const CString t = Get(s, pszKey);
        if (f != NULL && !t.IsEmpty())
            (style.*f->set)((unsigned)std::atol(t) & f->nMask);
    };
    for (const char* k : {"ReadOnly", "FloatCell", "FloodCell", "MergeCell", "Draw3dFrame"})
        flag(k);
    if (!(v = Get(s, "MaxLength")).IsEmpty())
        style.SetMaxLength((WORD)std::atol(v));
    flag("VerticalScrollbar");
    if (!(v = Get(s, "ControlId")).IsEmpty())
        style.SetControl((WORD)std::atol(v));
    if (!(v = Get(s, "TextColor")).IsEmpty()) {
        long rgb[4] = {0, 0, 0, 0};
        // Each part is taken within 0..255, so a part out of range does not spill into the next.
        if (ReadNumbers(v, ' ', rgb, 4) >= 3)
            style.SetTextColor(RGB(Clamp255(rgb[0]), Clamp255(rgb[1]), Clamp255(rgb[2])) | ((COLORREF)Clamp255(rgb[3]) << 24));
    }
    for (const char* k : {"WrapText", "AutoSize", "AllowEnter", "Enabled", "TriState"})
        flag(k);
    if (!(v = GetText(s, "Value")).IsEmpty())
        style.SetValue(v);
    if (pStylesMap != NULL && !(v = Get(s, "BaseStyle")).IsEmpty()) {
        CString sName;
        const UINT nRes = ParseStyleKey(v, sName);
        style.SetBaseStyle(nRes != 0 ? pStylesMap->GetStyleIdFromResourceId(nRes) : pStylesMap->GetStyleId(sName));
    }
    if (!(v = Get(s, "Format")).IsEmpty())
        style.SetFormat((unsigned)std::atol(v) & 0x1F);
    if (!(v = Get(s, "Places")).IsEmpty())
        style.SetPlaces((unsigned)std::atol(v) & 0xF);
    if (!(v = Get(s, "ChoicesList")).IsEmpty())
        style.SetChoiceList(UnescapeChoices(v));
    CGXFont font;
    if (ReadFontProfile(font, s, "Font"))
        style.SetFont(font);
    if (!(v = Get(s, "Interior")).IsEmpty()) {
        CGXBrush brush;
        brush.SetDescription(v);
        style.SetInteriorBrush(brush);
    }
    if (Get(s, "Borders") == "1")
        for (int i = 0; i < 4; i++)
            if (!(v = Get(s, kBorderKeys[i])).IsEmpty())
                style.SetBorders(i, CGXPen(v));
    if (pStylesMap != NULL) {
        const CMapWordToPtr& attrs = pStylesMap->GetUserAttributeMap();
        for (POSITION pos = attrs.GetStartPosition(); pos != NULL;) {
            WORD nID;
            void* pv;
            attrs.GetNextAssoc(pos, nID, pv);
            CString key;
            key.Format("UA%u", (unsigned)nID);
            if (!(v = GetText(s, key)).IsEmpty())
                style.SetUserAttribute(nID, CGXUserAttribute(v));
        }
    }
    return TRUE;
}

void CGXGridProfileImp::WriteStylesMapProfile(const CGXStylesMap& map)
{
    const CString& section = map.m_sSection;
    const BOOL bRegistry = GXProfileStore::IsRegistry();
    // The old contents go first: every style's own section (key, with whatever lies below it),
    // then the list of them. An entry a style no longer has is not written, so it would stay.
    CStringArray names;
    GXProfileStore::ListNames(section, names);
    for (int i = 0; i < names.GetSize(); i++)
        Put(section + (bRegistry ? "\\" : ".") + names.GetAt(i), NULL, NULL);
    if (!bRegistry)
        Put(section, NULL, NULL);
    for (POSITION pos = map.m_BaseStyleMap.GetStartPosition(); pos != NULL;) {
        WORD nID;
        void* pv;
        map.m_BaseStyleMap.GetNextAssoc(pos, nID, pv);
        const CGXStylesMap::BaseStyleInfo* pInfo = static_cast<const CGXStylesMap::BaseStyleInfo*>(pv);
        const CString key = StyleKeyOf(map, nID);
        if (bRegistry) {
            WriteStyleProfile(*pInfo->pStyle, section + "\\" + key, &map);
        } else {
            Put(section, key, "1");
            WriteStyleProfile(*pInfo->pStyle, section + "." + key, &map);
        }
    }
}

BOOL CGXGridProfileImp::ReadStylesMapProfile(CGXStylesMap& map)
{
    const CString& section = map.m_sSection;
    const BOOL bRegistry = GXProfileStore::IsRegistry();
    CStringArray names;
    if (!GXProfileStore::IsSet() || !GXProfileStore::ListNames(section, names) || names.GetSize() == 0)
        return FALSE;
    auto registerStyle = [&map](const CString& key, const CGXStyle& style) {
        CString sName;
        if (const UINT nRes = ParseStyleKey(key, sName))
            map.RegisterStyleFromResource(nRes, style);
        else
            map.RegisterStyle(sName, style);
    };
    // Every name has its id before any style is read: a base style may be based on one listed
    // after it.
    for (int i = 0; i < names.GetSize(); i++) {
        CString sName;
        const UINT nRes = ParseStyleKey(names.GetAt(i), sName);
        WORD nID;
        const BOOL bKnown = nRes != 0 ? map.m_mapResourceIds.Lookup((DWORD)nRes, nID) : map.m_mapNames.Lookup(sName, nID);
        if (!bKnown) {
            std::unique_ptr<CGXStyle> pEmpty(map.CreateStyle());
            registerStyle(names.GetAt(i), *pEmpty);
        }
    }
    for (int i = 0; i < names.GetSize(); i++) {
        const CString& name = names.GetAt(i);
        std::unique_ptr<CGXStyle> pStyle(map.CreateStyle());
        ReadStyleProfile(*pStyle, section + (bRegistry ? "\\" : ".") + name, &map);
        registerStyle(name, *pStyle);
    }
    map.m_wStyleStandard = map.GetStyleIdFromResourceId(CGXStylesMap::idsStandard);
    map.m_wStyleColHeader = map.GetStyleIdFromResourceId(CGXStylesMap::idsColHeader);
    map.m_wStyleRowHeader = map.GetStyleIdFromResourceId(CGXStylesMap::idsRowHeader);
    CGXStyle* pStandard = NULL;
    if (map.LookupStyle(map.m_wStyleStandard, pStandard) && pStandard != NULL) {
        std::unique_ptr<CGXStyle> pDefault(map.CreateStyle());
        pDefault->SetDefault();
        pStandard->MergeStyle(*pDefault, gxApplyNew);
    }
    return TRUE;
}

namespace {
struct PropEntry {
    const char* pszKey;
    BOOL CGXProperties::*member;
};
const PropEntry kDisplayWrite[] = {{"MarkColumnHeader", &CGXProperties::m_bMarkColHeader},
                                   {"MarkRowHeader", &CGXProperties::m_bMarkRowHeader},
                                   {"3dHeader", &CGXProperties::m_b3dButtons},
                                   {"HorizontalLines", &CGXProperties::m_bDisplayHorzLines},
                                   {"VerticalLines", &CGXProperties::m_bDisplayVertLines}};
const PropEntry kDisplayRead[] = {{"VerticalLines", &CGXProperties::m_bDisplayVertLines},
                                  {"HorizontalLines", &CGXProperties::m_bDisplayHorzLines},
                                  {"3dHeader", &CGXProperties::m_b3dButtons},
                                  {"MarkRowHeader", &CGXProperties::m_bMarkRowHeader},
                                  {"MarkColumnHeader", &CGXProperties::m_bMarkColHeader}};
const PropEntry kPrint[] = {{"Page Order", &CGXProperties::m_nPageOrder},
                            {"Print Vertical Lines", &CGXProperties::m_bPrintVertLines},
                            {"Print Horizontal Lines", &CGXProperties::m_bPrintHorzLines},
                            {"Print Only Black&White", &CGXProperties::m_bBlackWhite},
                            {"Print Row Headers", &CGXProperties::m_bPrintRowHeaders},
                            {"Print Column Headers", &CGXProperties::m_bPrintColHeaders},
                            {"Center Vertical", &CGXProperties::m_bCenterVertical},
                            {"Center Horizontal", &CGXProperties::m_bCenterHorizontal},
                            {"Print Frame", &CGXProperties::m_bPrintFrame}};
} // namespace

void CGXGridProfileImp::WritePropertiesProfile(const CGXProperties& p)
{
    const CString& s = p.m_sSection;
    for (int i = 0; i < p.GetColorCount(); i++)
        Put(s, p.GetColorName(i), Num(p.GetColor(i)));
    for (const PropEntry& e : kDisplayWrite)
        Put(s, e.pszKey, Long(p.*e.member));
    for (POSITION pos = p.m_UserPropertyInfoMap.GetStartPosition(); pos != NULL;) {
        WORD nID;
        void* pv;
        p.m_UserPropertyInfoMap.GetNextAssoc(pos, nID, pv);
        const CGXProperties::UserPropertyInfo* pInfo = static_cast<const CGXProperties::UserPropertyInfo*>(pv);
        if (pInfo->pStyle == NULL || !pInfo->pStyle->GetIncludeValue())
            continue;
        CString key;
        key.Format("UP%u", (unsigned)nID);
        PutText(s, key, pInfo->pStyle->GetValue());
    }
    for (const PropEntry& e : kPrint)
        Put(s, e.pszKey, Long(p.*e.member));
    CString v;
    v.Format("%ld,%ld,%ld,%ld", (long)p.m_nTopMargin, (long)p.m_nLeftMargin, (long)p.m_nBottomMargin, (long)p.m_nRightMargin);
    Put(s, "Margins", v);
    Put(s, "Start Page Numbering", Long(p.m_nFirstPage));
    v.Format("%ld,%ld", (long)p.m_nDistTop, (long)p.m_nDistBottom);
    Put(s, "Distances", v);
}

BOOL CGXGridProfileImp::ReadPropertiesProfile(CGXProperties& p)
{
    const CString& s = p.m_sSection;
    if (!GXProfileStore::SectionExists(s))
        return FALSE;
    CString v;
    for (int i = 0; i < p.GetColorCount(); i++)
        if (!(v = Get(s, p.GetColorName(i))).IsEmpty())
            p.m_ColorArray.SetAt(i, (DWORD)std::strtoul(v, NULL, 10)); // system colours have the top bit set
    for (const PropEntry& e : kDisplayRead)
        if (!(v = Get(s, e.pszKey)).IsEmpty())
            p.*e.member = (BOOL)std::atol(v);
    for (POSITION pos = p.m_UserPropertyInfoMap.GetStartPosition(); pos != NULL;) {
        WORD nID;
        void* pv;
        p.m_UserPropertyInfoMap.GetNextAssoc(pos, nID, pv);
        CGXProperties::UserPropertyInfo* pInfo = static_cast<CGXProperties::UserPropertyInfo*>(pv);
        CString key;
        key.Format("UP%d", (int)nID);
        if (pInfo->pStyle != NULL)
            pInfo->pStyle->SetValue(GetText(s, key));
    }
    for (const PropEntry& e : kPrint)
        if (!(v = Get(s, e.pszKey)).IsEmpty())
            p.*e.member = (BOOL)std::atol(v);
    if (!(v = Get(s, "Margins")).IsEmpty()) {
        long m[4];
        LONG* targets[4] = {&p.m_nTopMargin, &p.m_nLeftMargin, &p.m_nBottomMargin, &p.m_nRightMargin};
        const int n = ReadNumbers(v, ',', m, 4);
        for (int i = 0; i < n; i++)
            *targets[i] = (LONG)m[i];
    }
    if (!(v = Get(s, "Start Page Numbering")).IsEmpty())
        p.m_nFirstPage = (LONG)std::atol(v);
    if (!(v = Get(s, "Distances")).IsEmpty()) {
        long d[2];
        const int n = ReadNumbers(v, ',', d, 2);
        if (n > 0)
            p.m_nDistTop = (LONG)d[0];
        if (n > 1)
            p.m_nDistBottom = (LONG)d[1];
    }
    return TRUE;
}

void AFXAPI GXInstallProfile() { GXInstallFeature<CGXGridProfileImp>(&GXGetAppData()->m_pProfileImp); }
