// Choice lists of the tabbed (multi-column) combo cells: lines separated by CR LF, fields by TAB.
// One column (the key column) holds the value a cell stores, another (the text column) what it
// shows. The tab attributes of a cell's style, the conversions between stored key and shown text,
// the list's item strings and column edges, and the look-up maps shared through the grid's
// parameter object by every cell and grid that names the same unique choice-list id. Portable.
#pragma once

#include <afx.h>
#include <afxcoll.h>

#include "GXChoiceList.h"

class CGXControl;
class CGXGridParam;
class CGXStyle;
class CGXStylesMap;

// The line of a choice list whose field nField matches the text (exact or as a prefix; see
// GXFindInChoiceList): the search every tabbed look-up makes.
inline int AFXAPI FindChoiceLine(LPCTSTR pszText, int nField, LPCTSTR pszChoiceList, BOOL bTitleLine, CString& strLine,
                                 BOOL bExact)
{
    return GXFindInChoiceList(pszText, nField, pszChoiceList, bTitleLine, strLine, bExact);
}

// User attributes of the tabbed combo cells.
enum {
    GX_IDS_UA_TABLIST_KEYCOL = 51028,
    GX_IDS_UA_TABLIST_TEXTCOL = 51029,
    GX_IDS_UA_TABLIST_SHOWALLCOLS = 51030,
    GX_IDS_UA_TABLIST_TITLES = 51031,
    GX_IDS_UA_TABLIST_COLWIDTHS = 51032,
    GX_IDS_UA_TABLIST_SORTCOL = 51033,
    GX_IDS_UA_TABLIST_UNIQUEID = 51055,
};

// Columns measured and shown at most.
enum { GX_TABBED_MAX_COLS = 10 };
// Unique choice-list ids index the parameter object's map arrays: a larger id gets no maps (the
// cell then searches its choice list), so no id can grow the arrays without bound.
enum { GX_TABBED_MAX_UNIQUE_ID = 4096 };
// A column width given in the widths attribute is held to this many pixels.
enum { GX_TABBED_MAX_COL_WIDTH = 32767 };

// The tab attributes of a style, each with its default when absent.
struct GXTabbedSettings {
    int nKeyCol = 0;
    int nTextCol = 0;
    BOOL bShowAll = TRUE;
    BOOL bTitles = FALSE;
    int nSortCol = -1;
    CString sWidths;
    int nUniqueId = 0;
};
GXTabbedSettings AFXAPI GXReadTabbedSettings(const CGXStyle& style);
// Whether the style sets any of the tab attributes (bWithId: the unique id counts too).
BOOL AFXAPI GXHasTabbedAttribute(const CGXStyle& style, BOOL bWithId);
// Registers 51028, 51029, 51030, 51031, 51033 and, with bUniqueId, 51055; the two switches are
// edited as centred 3-D check boxes.
void AFXAPI GXRegisterTabbedAttributes(CGXStylesMap* pStylesMap, BOOL bUniqueId);

// Field nField of a line, whole (a key longer than any buffer is still the key).
CString AFXAPI GXTabbedField(LPCTSTR pszLine, int nField);
// The line a shared map (GetKeyMap, GetTextMap) gives a field: the first written exactly so, else
// the first equal ignoring case. FALSE without a map or a line.
BOOL AFXAPI GXFindInChoiceMap(const CMapStringToString* pMap, const CString& sField, CString& sLine);
// The list item of a choice line: with a text column above 0 the text field, a TAB and the whole
// line (so the shown text leads every item); else the line itself.
CString AFXAPI GXTabbedItemString(const CString& sLine, int nTextCol);
// The text an item shows in a one-column place (a combo's edit, the cell): its first field.
CString AFXAPI GXTabbedItemText(const CString& sItem);
// The stored key of an item string: its key field, one field further when the text column leads.
CString AFXAPI GXTabbedItemKey(const CString& sItem, const GXTabbedSettings& s);
// The choice lines after the title line (the title line goes to *psTitle when given), sorted by
// the sort column when bSort and one is set.
void AFXAPI GXTabbedChoiceLines(const CString& sChoices, const GXTabbedSettings& s, BOOL bSort, CStringArray& lines,
                                CString* psTitle = NULL);

// The text shown for a stored key: the key map's line, else the first line whose key field equals
// the key (written exactly so first, then ignoring letter case). FALSE (and an empty text) when no line has the key.
BOOL AFXAPI GXTabbedKeyToText(LPCTSTR pszKey, const CString& sChoices, const GXTabbedSettings& s,
                              const CMapStringToString* pKeyMap, CString& sText);
// The key stored for a shown text: the text map's line, else the first line whose text field
// equals the text. An empty text gives an empty key. FALSE when no line shows the text.
BOOL AFXAPI GXTabbedTextToKey(LPCTSTR pszText, const CString& sChoices, const GXTabbedSettings& s,
                              const CMapStringToString* pTextMap, CString& sKey);
// The line a typed text completes to: the line showing the text exactly, else the first line whose
// text field begins with it. FALSE for an empty text or when none fits.
BOOL AFXAPI GXTabbedCompleteText(LPCTSTR pszTyped, const CString& sChoices, const GXTabbedSettings& s,
                                 const CMapStringToString* pTextMap, CString& sLine);

// Column widths of the list: for column i (0 to nCols - 1) the next number of the widths text while
// it holds one (digits read as a decimal number, then the following non-digits skipped), else 0
// for a hidden column (show-all off, not the text column), else the measured width + 4. Writes the
// running right edges into anRight and returns their total.
int AFXAPI GXTabbedColumnEdges(LPCTSTR pszWidths, const int* anMeasured, int nCols, BOOL bShowAll, int nTextCol,
                               int* anRight);

// The shared maps of a style's unique id (key field -> line, text field -> line; see
// GXFindInChoiceMap), built from its choice list when missing or when built from another list,
// field or title setting than the style's; NULL for an id below 1 or above
// GX_TABBED_MAX_UNIQUE_ID, or without a parameter object.
CMapStringToString* AFXAPI GetKeyMap(CGXControl* pControl, const CGXStyle& style);
CMapStringToString* AFXAPI GetTextMap(CGXControl* pControl, const CGXStyle& style);
CMapStringToString* AFXAPI GXGetChoiceMap(CGXGridParam* pParam, const CGXStyle& style, BOOL bKeyMap);
// Deletes both maps of an id (-1: every map, and empties both arrays); other ids below 1 do
// nothing. The parameter object's invalidation counter grows by one.
void AFXAPI InvalidateChoiceMaps(CGXGridParam* pParam, int nId);
