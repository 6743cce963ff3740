// The tabbed list's items: drawn as tabbed lines, measured by their pool bitmaps, never sorted.
#include "CGXTabbedComboLBox.h"

#ifdef _WIN32
#include "CGXTabbedComboBox.h"
#include "GXTabbedLine.h"

// Paints and measures the rows of the dropped list, taking colours, settings and column edges from
// the owning combo box on each call. Both paths read the row's string from the list box itself, so
// nothing is cached here.
IMPLEMENT_DYNAMIC(CGXTabbedComboLBox, CGXComboListBox)

CGXTabbedComboLBox::CGXTabbedComboLBox(CGXTabbedComboBox* pOwner) : CGXComboListBox(pOwner), m_pTabbedOwner(pOwner)
{
}

CString CGXTabbedComboLBox::ItemText(int nIndex) const
{
    // A negative index, LB_ERR (-1) and a zero length all give an empty string; the buffer's extra
    // character holds the terminator.
    CString s;
    const int nLen = nIndex >= 0 ? GetTextLen(nIndex) : LB_ERR;
    if (nLen > 0) {
        GetText(nIndex, s.GetBuffer(nLen + 1));
        s.ReleaseBuffer(nLen);
    }
    return s;
}

void CGXTabbedComboLBox::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    if (lpDIS == nullptr || m_pTabbedOwner == nullptr)
        return;
    const CRect rect(lpDIS->rcItem);
    // DrawFocusRect XORs, so a focus-only change toggles the rectangle: the second call erases it
    // without repainting the row.
    if ((lpDIS->itemAction & ODA_FOCUS) != 0 && (lpDIS->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) == 0) {
        ::DrawFocusRect(lpDIS->hDC, &rect);
        return;
    }
    // An empty list sends item -1, which has no text to draw.
    if ((int)lpDIS->itemID < 0)
        return;
    const BOOL bSelected = (lpDIS->itemState & ODS_SELECTED) != 0;
    const COLORREF rgbBack = bSelected ? ::GetSysColor(COLOR_HIGHLIGHT) : m_pTabbedOwner->GetCellBackColor();
    const COLORREF rgbText = bSelected ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : m_pTabbedOwner->GetCellTextColor();
    const GXTabbedSettings& s = m_pTabbedOwner->GetSettings();
    CDC dc;
    dc.Attach(lpDIS->hDC);
    DrawTabbedLine(&dc, rect, ItemText((int)lpDIS->itemID), !s.bShowAll, s.nTextCol, m_pTabbedOwner->GetColCount(),
                   m_pTabbedOwner->GetColRights(), m_pTabbedOwner->GetSeparatorColor(), rgbBack, rgbText);
    if ((lpDIS->itemState & ODS_FOCUS) != 0)
        ::DrawFocusRect(lpDIS->hDC, &rect);
    // The DC belongs to the message; left attached, it would be deleted by the CDC destructor.
    dc.Detach();
}

void CGXTabbedComboLBox::MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
{
    if (lpMIS == nullptr || m_pTabbedOwner == nullptr)
        return;
    int nHeight = m_pTabbedOwner->GetItemHeight();
    const GXTabbedSettings& s = m_pTabbedOwner->GetSettings();
    // Before the window exists no text can be read, so the owner's item height stands.
    if (m_hWnd != nullptr)
        MeasureTabbedHeight(ItemText((int)lpMIS->itemID), nHeight, !s.bShowAll, s.nTextCol > 0,
                            m_pTabbedOwner->GetColCount());
    lpMIS->itemHeight = (UINT)nHeight;
}

int CGXTabbedComboLBox::CompareItem(LPCOMPAREITEMSTRUCT) { return -1; }
#endif
