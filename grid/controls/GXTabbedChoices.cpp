// The tabbed combo cells' choice lists: attributes, key/text conversions, item strings, column
// edges, and the look-up maps shared through the parameter object. Portable.
#include "GXTabbedChoices.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "CGXControl.h"
#include "CGXGridCore.h"
#include "CGXGridParam.h"
#include "CGXStyle.h"
#include "CGXStylesMap.h"
#include "GXChoiceList.h"
#include "GXNumberFields.h"

namespace {

// Reads a style's tab attributes into a settings struct, which the other routines use to split
// lines, convert between stored key and shown text, and lay out columns. The conversions take an
// optional look-up map and search the choice list itself when it is NULL. Those maps sit in two
// arrays of the parameter object, one slot per unique id, and are built on first request and
// rebuilt when the list, field or title setting differs. The arrays own the maps, so a returned
// pointer lasts only until that id is rebuilt or invalidated.
BOOL ReadInt(const CGXStyle& style, WORD nId, int& n)
{
    if (!style.HasUserAttribute(nId))
        return FALSE;
    n = GXNumberFields::LeadingInt(style.GetUserAttribute(nId).GetValueText());
    return TRUE;
}

// The upper-cased key under which a field is also kept: a look-up that finds no field written
// exactly so ignores letter case, as the choice-list searches do.
CString NoCaseKey(const CString& sField)
{
    CString s = sField;
    s.MakeUpper();
    return s;
}

// Key maps and text maps of one id share the index but live in separate arrays. Building and
// invalidating both choose the array here, so they cannot disagree.
CPtrArray& MapArray(CGXGridParam* pParam, BOOL bKeyMap)
{
    return bKeyMap ? pParam->m_apOwnedObjects : pParam->m_apOwnedObjects2;
}

// A shared map with what it was built from. A choice list can change through a row, column or
// table style as well as through a cell: a map whose list or field no longer matches the style
// that asks for it is built again, so no cell shows or stores from a list it no longer has. Its
// entries are the fields as written (the first line of each); beside them it keeps the first line
// of each field ignoring case.
class ChoiceMap : public CMapStringToString {
public:
    ChoiceMap(const CString& sChoices, int nField, BOOL bTitles)
        : CMapStringToString(10), m_sChoices(sChoices), m_nField(nField), m_bTitles(bTitles)
    {
    }
    BOOL BuiltFrom(const CString& sChoices, int nField, BOOL bTitles) const
    {
        // The two cheap comparisons come first, so the list text is compared only when field and
        // title setting already match.
        return m_nField == nField && m_bTitles == bTitles && m_sChoices == sChoices;
    }
    void Add(const CString& sField, const CString& sLine)
    {
        CString sOld;
        if (!Lookup(sField, sOld))
            SetAt(sField, sLine);
        if (!m_noCase.Lookup(NoCaseKey(sField), sOld))
            m_noCase.SetAt(NoCaseKey(sField), sLine);
    }
    BOOL Find(const CString& sField, CString& sLine) const
    {
        return Lookup(sField, sLine) || m_noCase.Lookup(NoCaseKey(sField), sLine);
    }

private:
    CMapStringToString m_noCase;
    const CString m_sChoices;
    const int m_nField;
    const BOOL m_bTitles;
};

} // namespace

GXTabbedSettings AFXAPI GXReadTabbedSettings(const CGXStyle& style)
{
    // An absent attribute leaves the struct's default, because n is used only after ReadInt
    // returns TRUE. Negative key and text columns become 0, but a negative sort column is kept,
    // since it means no sorting.
    GXTabbedSettings s;
    int n = 0;
    if (ReadInt(style, GX_IDS_UA_TABLIST_KEYCOL, n))
        s.nKeyCol = std::max(0, n);
    if (ReadInt(style, GX_IDS_UA_TABLIST_TEXTCOL, n))
        s.nTextCol = std::max(0, n);
    if (ReadInt(style, GX_IDS_UA_TABLIST_SHOWALLCOLS, n))
        s.bShowAll = n != 0;
    if (ReadInt(style, GX_IDS_UA_TABLIST_TITLES, n))
        s.bTitles = n != 0;
    if (ReadInt(style, GX_IDS_UA_TABLIST_SORTCOL, n))
        s.nSortCol = n;
    if (style.HasUserAttribute(GX_IDS_UA_TABLIST_COLWIDTHS))
        s.sWidths = style.GetUserAttribute(GX_IDS_UA_TABLIST_COLWIDTHS).GetValueText();
    if (ReadInt(style, GX_IDS_UA_TABLIST_UNIQUEID, n))
        s.nUniqueId = n;
    return s;
}

BOOL AFXAPI GXHasTabbedAttribute(const CGXStyle& style, BOOL bWithId)
{
    // The loop relies on the ids 51028 to 51033 being consecutive, which takes in the column
    // widths too. The unique id, 51055, lies outside that run and is tested separately.
    for (WORD nId = GX_IDS_UA_TABLIST_KEYCOL; nId <= GX_IDS_UA_TABLIST_SORTCOL; nId++)
        if (style.HasUserAttribute(nId))
            return TRUE;
    return bWithId && style.HasUserAttribute(GX_IDS_UA_TABLIST_UNIQUEID);
}

void AFXAPI GXRegisterTabbedAttributes(CGXStylesMap* pStylesMap, BOOL bUniqueId)
{
    if (pStylesMap == NULL)
        return;
    CGXStyle check;
    check.SetControl(52523).SetHorizontalAlignment(DT_CENTER).SetVerticalAlignment(DT_VCENTER); // 3-D check box
    pStylesMap->AddUserAttribute(GX_IDS_UA_TABLIST_KEYCOL);
    pStylesMap->AddUserAttribute(GX_IDS_UA_TABLIST_TEXTCOL);
    pStylesMap->AddUserAttribute(GX_IDS_UA_TABLIST_SHOWALLCOLS, &check);
    pStylesMap->AddUserAttribute(GX_IDS_UA_TABLIST_TITLES, &check);
    pStylesMap->AddUserAttribute(GX_IDS_UA_TABLIST_SORTCOL);
    if (bUniqueId)
        pStylesMap->AddUserAttribute(GX_IDS_UA_TABLIST_UNIQUEID);
}

CString AFXAPI GXTabbedField(LPCTSTR pszLine, int nField)
{
    if (pszLine == NULL)
        return CString();
    // No field is longer than its line, so a buffer of the line's length plus the terminator holds
    // any field uncut. The vector starts zeroed, so it reads as an empty string until something is
    // written.
    std::vector<TCHAR> buf(std::strlen(pszLine) + 1);
    GXGetTabField(pszLine, nField, buf.data(), (int)buf.size());
    return CString(buf.data());
}

BOOL AFXAPI GXFindInChoiceMap(const CMapStringToString* pMap, const CString& sField, CString& sLine)
{
    if (pMap == NULL)
        return FALSE;
    // The cast is unchecked: the map must be one made by GXGetChoiceMap. A plain
    // CMapStringToString passed here would be undefined behaviour.
    return static_cast<const ChoiceMap*>(pMap)->Find(sField, sLine);
}

CString AFXAPI GXTabbedItemString(const CString& sLine, int nTextCol)
{
    if (nTextCol <= 0)
        return sLine;
    // With text column 1 the line "7 TAB Red" becomes "Red TAB 7 TAB Red".
    return GXTabbedField(sLine, nTextCol) + '\t' + sLine;
}

CString AFXAPI GXTabbedItemText(const CString& sItem) { return GXTabbedField(sItem, 0); }

CString AFXAPI GXTabbedItemKey(const CString& sItem, const GXTabbedSettings& s)
{
    // For the item "Red TAB 7 TAB Red" with key column 0 and text column 1, field 1 is read and
    // gives "7". With text column 0 nothing was put in front, so field 0 is the key.
    return GXTabbedField(sItem, s.nKeyCol + (s.nTextCol > 0 ? 1 : 0));
}

void AFXAPI GXTabbedChoiceLines(const CString& sChoices, const GXTabbedSettings& s, BOOL bSort, CStringArray& lines,
                                CString* psTitle)
{
    lines.RemoveAll();
    CString sRest = sChoices;
    if (bSort && s.nSortCol >= 0)
        GXSortChoiceList(sRest, s.nSortCol, s.bTitles);
    const std::vector<CString> all = GXChoiceListLines(sRest);
    for (size_t i = 0; i < all.size(); i++) {
        if (i == 0 && s.bTitles) {
            if (psTitle != NULL)
                *psTitle = all[i];
        } else {
            lines.Add(all[i]);
        }
    }
}

BOOL AFXAPI GXTabbedKeyToText(LPCTSTR pszKey, const CString& sChoices, const GXTabbedSettings& s,
                              const CMapStringToString* pKeyMap, CString& sText)
{
    sText.Empty();
    const CString sKey = pszKey != NULL ? CString(pszKey) : CString();
    CString sLine;
    BOOL bFound = FALSE;
    // A given map has the last word: a miss there is not followed by a search of the list. An
    // empty key can match an empty key field in the map, but is not searched for in the list.
    if (pKeyMap != NULL)
        bFound = GXFindInChoiceMap(pKeyMap, sKey, sLine);
    else if (!sKey.IsEmpty())
        bFound = FindChoiceLine(sKey, s.nKeyCol, sChoices, s.bTitles, sLine, TRUE) >= 0;
    if (bFound)
        sText = GXTabbedField(sLine, s.nTextCol);
    return bFound;
}

BOOL AFXAPI GXTabbedTextToKey(LPCTSTR pszText, const CString& sChoices, const GXTabbedSettings& s,
                              const CMapStringToString* pTextMap, CString& sKey)
{
    const CString sText = pszText != NULL ? CString(pszText) : CString();
    if (sText.IsEmpty()) {
        sKey.Empty();
        return TRUE;
    }
    CString sLine;
    BOOL bFound = FALSE;
    // Map entries are single fields, so only the part of the text before its first TAB is looked
    // up.
    if (pTextMap != NULL)
        bFound = GXFindInChoiceMap(pTextMap, GXTabbedField(sText, 0), sLine);
    else
        bFound = FindChoiceLine(sText, s.nTextCol, sChoices, s.bTitles, sLine, TRUE) >= 0;
    // On failure sKey keeps the caller's value, unlike GXTabbedKeyToText, which empties its result
    // first.
    if (!bFound)
        return FALSE;
    sKey = GXTabbedField(sLine, s.nKeyCol);
    return TRUE;
}

BOOL AFXAPI GXTabbedCompleteText(LPCTSTR pszTyped, const CString& sChoices, const GXTabbedSettings& s,
                                 const CMapStringToString* pTextMap, CString& sLine)
{
    sLine.Empty();
    const CString sTyped = pszTyped != NULL ? CString(pszTyped) : CString();
    if (sTyped.IsEmpty())
        return FALSE;
    // Without a map this returns FALSE and the list is searched instead: first for the whole text,
    // then for a beginning in the same case, last for a beginning in either case.
    if (GXFindInChoiceMap(pTextMap, GXTabbedField(sTyped, 0), sLine))
        return TRUE;
    // The list's order decides among the lines that begin with the text (a map has no order).
    if (FindChoiceLine(sTyped, s.nTextCol, sChoices, s.bTitles, sLine, TRUE) >= 0)
        return TRUE;
    // A line beginning with the text written so comes before one differing in case: "A" typed
    // over abc|ABC goes on towards ABC, so that "ABC" typed whole ends on ABC.
    const std::vector<CString> lines = GXChoiceListLines(sChoices);
    // Starting at 1 keeps the title line from being offered as a completion.
    for (size_t i = s.bTitles ? 1 : 0; i < lines.size(); i++) {
        if (GXTabbedField(lines[i], s.nTextCol).Left(sTyped.GetLength()) == sTyped) {
            sLine = lines[i];
            return TRUE;
        }
    }
    return FindChoiceLine(sTyped, s.nTextCol, sChoices, s.bTitles, sLine, FALSE) >= 0;
}

int AFXAPI GXTabbedColumnEdges(LPCTSTR pszWidths, const int* anMeasured, int nCols, BOOL bShowAll, int nTextCol,
                               int* anRight)
{
    const char* p = pszWidths != NULL ? pszWidths : "";
    // Leading separators give no column.
    while (*p != 0 && (*p < '0' || *p > '9'))
        p++;
    int nRight = 0;
    // anRight needs room for the smaller of nCols and GX_TABBED_MAX_COLS entries. For widths
    // "50,,80", three columns, show-all on and a third measured width of 40, the edges are 50, 130
    // and 174: the doubled comma counts as one separator, and the third column gets 40 + 4.
    for (int i = 0; i < std::min(nCols, (int)GX_TABBED_MAX_COLS); i++) {
        int nWidth = 0;
        if (*p != 0) {
            long n = 0;
            // The limit is applied after each digit, so the next step reaches at most 327679 and a
            // long run of digits cannot overflow.
            for (; *p >= '0' && *p <= '9'; p++)
                n = std::min<long>(GX_TABBED_MAX_COL_WIDTH, n * 10 + (*p - '0'));
            while (*p != 0 && (*p < '0' || *p > '9'))
                p++;
            nWidth = (int)n;
        } else if (!bShowAll && i != nTextCol) {
            nWidth = 0;
        } else {
            nWidth = std::min((int)GX_TABBED_MAX_COL_WIDTH, std::max(0, anMeasured != NULL ? anMeasured[i] : 0) + 4);
        }
        nRight += nWidth;
        anRight[i] = nRight;
    }
    return nRight;
}

CMapStringToString* AFXAPI GXGetChoiceMap(CGXGridParam* pParam, const CGXStyle& style, BOOL bKeyMap)
{
    const GXTabbedSettings s = GXReadTabbedSettings(style);
    if (pParam == NULL || s.nUniqueId < 1 || s.nUniqueId > GX_TABBED_MAX_UNIQUE_ID)
        return NULL;
    CPtrArray& maps = MapArray(pParam, bKeyMap);
    // SetSize fills the new slots with NULL, which marks an id whose map is not built yet.
    if (maps.GetSize() <= s.nUniqueId)
        maps.SetSize(s.nUniqueId + 1);
    const int nField = bKeyMap ? s.nKeyCol : s.nTextCol;
    // The arrays hold void pointers that were stored as CObject pointers, so they must be cast
    // back to CObject first and only then to the map class.
    ChoiceMap* pMap = static_cast<ChoiceMap*>(static_cast<CObject*>(maps[s.nUniqueId]));
    if (pMap != NULL && pMap->BuiltFrom(style.GetChoiceList(), nField, s.bTitles))
        return pMap;
    if (pMap != NULL) {
        // Pointers handed out earlier for this id die here, and the counter records it. The slot
        // is cleared before the new map is built, so an exception in between leaves no pointer to
        // the deleted one.
        delete pMap;
        maps[s.nUniqueId] = NULL;
        pParam->m_nOwnedObjectState++;
    }
    pMap = new ChoiceMap(style.GetChoiceList(), nField, s.bTitles);
    // The hash table size must be set while the map is still empty, so this comes before the first
    // Add.
    if (bKeyMap)
        pMap->InitHashTable(257);
    CStringArray lines;
    // The lines are taken unsorted, so the winner among duplicates follows the list's own order.
    // That is also why BuiltFrom need not compare the sort column.
    GXTabbedChoiceLines(style.GetChoiceList(), s, FALSE, lines);
    for (int i = 0; i < (int)lines.GetSize(); i++) {
        // The first line with a field wins, as in the list's own search.
        pMap->Add(GXTabbedField(lines[i], nField), lines[i]);
    }
    maps[s.nUniqueId] = static_cast<CObject*>(pMap);
    return pMap;
}

// A control without a grid gives NULL, which the conversions answer by searching the choice list.
CMapStringToString* AFXAPI GetKeyMap(CGXControl* pControl, const CGXStyle& style)
{
    return pControl != NULL && pControl->Grid() != NULL ? GXGetChoiceMap(pControl->Grid()->GetParam(), style, TRUE)
                                                        : NULL;
}

CMapStringToString* AFXAPI GetTextMap(CGXControl* pControl, const CGXStyle& style)
{
    return pControl != NULL && pControl->Grid() != NULL ? GXGetChoiceMap(pControl->Grid()->GetParam(), style, FALSE)
                                                        : NULL;
}

void AFXAPI InvalidateChoiceMaps(CGXGridParam* pParam, int nId)
{
    if (pParam == NULL || (nId < 1 && nId != -1))
        return;
    for (BOOL bKeyMap : {TRUE, FALSE}) {
        CPtrArray& maps = MapArray(pParam, bKeyMap);
        for (int i = 0; i < (int)maps.GetSize(); i++) {
            if (nId != -1 && i != nId)
                continue;
            // Deletion goes through CObject's virtual destructor, and an empty slot is harmless.
            // The slot itself stays, because its index is the id.
            delete static_cast<CObject*>(maps[i]);
            maps[i] = NULL;
        }
        // RemoveAll frees only the array's slots, so it must come after the maps have been
        // deleted.
        if (nId == -1)
            maps.RemoveAll();
    }
    // The counter grows even when no map existed for the id.
    pParam->m_nOwnedObjectState++;
}
