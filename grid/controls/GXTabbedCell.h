// What the two tabbed combo cells (the one with its own list and the one over a system combo box)
// share beyond the choice-list rules: the cell colours the list draws in, the list's column edges
// measured in the list's font, the title header placed over the list, a pasted text turned into
// its key, the cell's size over its choices, and a cell drawn as the pool bitmap its text names.
#pragma once

#include "GXTabbedChoices.h"
#include "GXWindowTypes.h"

class CDC;
class CGXControl;
class CGXGridCore;
class CGXStyle;
class CGXTabbedLBoxHeader;
typedef DWORD ROWCOL;

class GXTabbedCell {
public:
    // The list's item height before the cell's font was measured.
    enum { nDefaultItemHeight = 10 };

    GXTabbedCell() = default;
    // Destroys the header window.
    ~GXTabbedCell();
    GXTabbedCell(const GXTabbedCell&) = delete;
    GXTabbedCell& operator=(const GXTabbedCell&) = delete;

    // The current cell's interior and text colours as drawn (not while printing): the list's
    // unselected items are drawn in them.
    void RememberCellColors(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style);

    // Fills the column edges from measured widths (at most GX_TABBED_MAX_COLS) and the widths
    // attribute; answers the total list width (the edges' total plus nScrollBar).
    int LayOutColumns(const int* anMeasured, int nMeasured, int nScrollBar);
    // Measures the title line (with titles on) and the choice lines in the font selected into pDC,
    // keeps the title's item string and lays out the columns beside a vertical scroll bar.
    void MeasureColumns(CDC* pDC, const CStringArray& lines, const CString& sTitle);

#ifdef _WIN32
    // The header over a list at rectList (screen): created on first use and given the titles,
    // columns and font. Below the cell (bBelow) it takes the list's top and the list moves down by
    // its height; else it lies above the list. FALSE (nothing changed) without titles or a window.
    BOOL PlaceHeader(CRect& rectList, BOOL bBelow, HFONT hFont, CRect& rectHeader);
    // Shows the header topmost at its rectangle, without activating it, painted at once.
    void ShowHeader(const CRect& rectHeader);
    void HideHeader();
    BOOL IsHeaderVisible() const;
#endif

    // A text pasted or stored into a cell becomes the key of the line showing it (through the
    // style's text map when bMaps and the style names a unique id); FALSE, text unchanged, when no
    // line shows it. Without a style the cell's style is composed.
    static BOOL ConvertTextToKey(CGXControl* pControl, BOOL bMaps, CString& str, ROWCOL nRow, ROWCOL nCol,
                                 const CGXStyle* pOldStyle);
    // The widest and tallest text-column field of the lines in the cell's font, at least one text
    // line high, grown by the control's borders.
    static CSize CalcCellSize(CGXControl* pControl, CDC* pDC, const CGXStyle& style, const CGXStyle* pStandardStyle,
                              const CStringArray& lines, int nTextCol);
    // A cell whose shown text names a pool bitmap: the background, the bitmap in the inner cell
    // rectangle with the style's alignment, and the children. FALSE (nothing drawn) otherwise.
    static BOOL DrawPoolBitmap(CGXControl* pControl, CDC* pDC, const CRect& rect, ROWCOL nRow, ROWCOL nCol,
                               const CString& sText, const CGXStyle& style, const CGXStyle* pStandardStyle);

    // The line picked in the list or set as the value: its key and the text it shows. Two lines
    // may show the same text; while the cell still shows the picked line's text, its key is the
    // one stored, not the key of the first line showing that text. Typing forgets the pick.
    void RememberPick(const CString& sKey, const CString& sText);
    void ForgetPick() { m_bPicked = FALSE; }
    // The picked line's key when the text is still the one it shows.
    BOOL PickedKey(const CString& sText, CString& sKey) const;
    // The pick as the list opens, given back when the list closes without a choice.
    void SavePick() { m_bSavedPicked = m_bPicked, m_sSavedKey = m_sPickedKey, m_sSavedText = m_sPickedText; }
    void RestorePick() { m_bPicked = m_bSavedPicked, m_sPickedKey = m_sSavedKey, m_sPickedText = m_sSavedText; }

    int GetColCount() const { return m_nCols; }
    const int* GetColRights() const { return m_nCols > 0 ? m_anRight : nullptr; }

    GXTabbedSettings m_tab;
    COLORREF m_rgbCellBack = 0xFFFFFF;
    COLORREF m_rgbCellText = 0;
    COLORREF m_rgbSeparator = 0xC0C0C0;
    int m_nItemHeight = nDefaultItemHeight;
    int m_nListWidth = 0;
    // The header's title line (an item string) as the list was last measured.
    CString m_sTitleItem;
    CGXTabbedLBoxHeader* m_pHeader = nullptr;

private:
    // The header keeps a pointer to the edges: they stay where they are.
    int m_anRight[GX_TABBED_MAX_COLS] = {};
    int m_nCols = 0;
    BOOL m_bPicked = FALSE;
    CString m_sPickedKey;
    CString m_sPickedText;
    BOOL m_bSavedPicked = FALSE;
    CString m_sSavedKey;
    CString m_sSavedText;
};
