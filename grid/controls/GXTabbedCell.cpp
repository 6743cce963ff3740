// The parts both tabbed combo cells share: colours, column layout, the title header, key
// conversion, size and the pool-bitmap cell. Natively there is no header, font or bitmap: the
// layout and the key conversion run.
#include "GXTabbedCell.h"

#include <algorithm>

#include "CGXControl.h"
#include "CGXGridCore.h"
#include "CGXStyle.h"
#include "GXDrawHelpers.h"
#include "GXTabbedLine.h"
#ifdef _WIN32
#include "CGXDIB.h"
#include "CGXDIBPool.h"
#include "CGXGridCombo.h"
#include "CGXTabbedLBoxHeader.h"
#endif

GXTabbedCell::~GXTabbedCell()
{
#ifdef _WIN32
    // The header object can exist without a window, and its window may already be gone, so both
    // are checked before it is destroyed.
    if (m_pHeader != nullptr) {
        GXPopupBusyScope busy;
        if (m_pHeader->m_hWnd != nullptr && ::IsWindow(m_pHeader->m_hWnd))
            m_pHeader->DestroyWindow();
        delete m_pHeader;
    }
#endif
}

void GXTabbedCell::RememberCellColors(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style)
{
    // Other cells and printed ones are drawn with their own colours, which must not replace those
    // the current cell's list uses.
    if (!pGrid->IsCurrentCell(nRow, nCol) || pGrid->IsPrinting())
        return;
    m_rgbCellBack = GXResolveColor(style.GetInteriorBrush().GetColor());
    m_rgbCellText = GXResolveColor(style.GetTextColor());
}

void GXTabbedCell::RememberPick(const CString& sKey, const CString& sText)
{
    m_sPickedKey = sKey;
    m_sPickedText = sText;
    m_bPicked = TRUE;
}

BOOL GXTabbedCell::PickedKey(const CString& sText, CString& sKey) const
{
    // A different text only fails the comparison and leaves sKey alone; the pick itself stays, so
    // its key is found again if the text returns.
    if (!m_bPicked || sText != m_sPickedText)
        return FALSE;
    sKey = m_sPickedKey;
    return TRUE;
}

int GXTabbedCell::LayOutColumns(const int* anMeasured, int nMeasured, int nScrollBar)
{
    // Keeps the count between 0 and the size of m_anRight, whatever the caller measured.
    m_nCols = std::max(0, std::min(nMeasured, (int)GX_TABBED_MAX_COLS));
    // All edges are cleared first, so a list with fewer columns keeps none from the one before.
    std::fill(m_anRight, m_anRight + GX_TABBED_MAX_COLS, 0);
    const int nTotal =
        m_nCols > 0 ? GXTabbedColumnEdges(m_tab.sWidths, anMeasured, m_nCols, m_tab.bShowAll, m_tab.nTextCol, m_anRight)
                    : 0;
    // Column edges totalling 120 and a scroll bar of 17 give 137; without columns the width is the
    // scroll bar's alone.
    m_nListWidth = nTotal + nScrollBar;
    return m_nListWidth;
}

void GXTabbedCell::MeasureColumns(CDC* pDC, const CStringArray& lines, const CString& sTitle)
{
    int anMeasured[GX_TABBED_MAX_COLS] = {};
    int nCols = 0;
    auto measure = [&](const CString& sLine) {
        MeasureTabbedFields(pDC, sLine, GX_TABBED_MAX_COLS, anMeasured);
        int nFields = 1;
        for (int i = 0; i < sLine.GetLength(); i++)
            nFields += sLine[i] == '\t' ? 1 : 0;
        nCols = std::max(nCols, std::min(nFields, (int)GX_TABBED_MAX_COLS));
    };
    // Emptied even with titles off, so no title from an earlier measuring is left for the header.
    m_sTitleItem.Empty();
    if (m_tab.bTitles) {
        measure(sTitle);
        m_sTitleItem = GXTabbedItemString(sTitle, m_tab.nTextCol);
    }
    for (int i = 0; i < (int)lines.GetSize(); i++)
        measure(lines[i]);
#ifdef _WIN32
    LayOutColumns(anMeasured, nCols, ::GetSystemMetrics(SM_CXVSCROLL));
#else
    LayOutColumns(anMeasured, nCols, 0);
#endif
}

BOOL GXTabbedCell::ConvertTextToKey(CGXControl* pControl, BOOL bMaps, CString& str, ROWCOL nRow, ROWCOL nCol,
                                    const CGXStyle* pOldStyle)
{
    // An empty text needs no line to match and is accepted as it is.
    if (str.IsEmpty())
        return TRUE;
    CGXGridCore* pGrid = pControl->Grid();
    // Set only when the style is composed here; it then marks that this method has to recycle it,
    // while a style passed in stays the caller's.
    CGXStyle* pComposed = nullptr;
    if (pOldStyle == nullptr) {
        pComposed = pGrid->CreateStyle();
        pGrid->ComposeStyleRowCol(nRow, nCol, pComposed);
        pOldStyle = pComposed;
    }
    BOOL bFound = FALSE;
    CMapStringToString* pMap = bMaps ? GetTextMap(pControl, *pOldStyle) : nullptr;
    // A text map is enough to search with, even when the style includes no choice list.
    if (pMap != nullptr || pOldStyle->GetIncludeChoiceList()) {
        CString sKey;
        const GXTabbedSettings s = GXReadTabbedSettings(*pOldStyle);
        bFound = GXTabbedTextToKey(str, pOldStyle->GetChoiceList(), s, pMap, sKey);
        if (bFound) {
            str = sKey;
        } else {
            // A line's key as it is written: what a copy gives for a text that two lines show.
            CStringArray lines;
            GXTabbedChoiceLines(pOldStyle->GetChoiceList(), s, FALSE, lines);
            // The match is compared with str itself, so str already is the key and needs no
            // change.
            for (INT_PTR i = 0; i < lines.GetSize() && !bFound; i++)
                bFound = GXTabbedField(lines[i], s.nKeyCol) == str;
        }
    }
    // Found or not, control reaches this point, because a return inside the search would leave the
    // composed style unrecycled.
    if (pComposed != nullptr)
        pGrid->RecycleStyle(pComposed);
    return bFound;
}

CSize GXTabbedCell::CalcCellSize(CGXControl* pControl, CDC* pDC, const CGXStyle& style,
                                 const CGXStyle* pStandardStyle, const CStringArray& lines, int nTextCol)
{
    CSize size(0, 0);
#ifdef _WIN32
    if (pDC != nullptr && pDC->m_hDC != nullptr) {
        // The texts are measured in the cell's font, so it has to be selected before the metrics
        // are read; the font it replaces goes back in at the end.
        CFont* pOld = pControl->LoadFont(pDC, style, pStandardStyle);
        TEXTMETRIC tm = {};
        ::GetTextMetrics(pDC->m_hDC, &tm);
        size.cy = tm.tmHeight + tm.tmExternalLeading + 1;
        for (int i = 0; i < (int)lines.GetSize(); i++) {
            // The text field, or the pool bitmap it names.
            const CString sField = GXTabbedField(lines[i], nTextCol);
            SIZE ext = {0, 0};
            // When the field names a bitmap, ext already holds the bitmap's size and the text is
            // not measured.
            if (!GXTabbedPoolBitmapSize(sField, ext.cx, ext.cy))
                ::GetTextExtentPoint32(pDC->m_hDC, sField, sField.GetLength(), &ext);
            size.cx = std::max(size.cx, ext.cx);
            size.cy = std::max(size.cy, ext.cy);
        }
        if (pOld != nullptr)
            pDC->SelectObject(pOld);
    }
#else
    (void)pDC;
    (void)pStandardStyle;
    (void)lines;
    (void)nTextCol;
#endif
    // Without a device the size is still 0 x 0 here, and only the borders are added.
    return pControl->AddBorders(size, style);
}

#ifdef _WIN32

BOOL GXTabbedCell::DrawPoolBitmap(CGXControl* pControl, CDC* pDC, const CRect& rect, ROWCOL nRow, ROWCOL nCol,
                                  const CString& sText, const CGXStyle& style, const CGXStyle* pStandardStyle)
{
    HGLOBAL hDIB = pDC == nullptr || sText.IsEmpty() ? nullptr : GXGetDIBPool()->GetDIB(sText);
    if (hDIB == nullptr)
        return FALSE;
    pControl->DrawBackground(pDC, rect, style, TRUE);
    CRect rectCell = rect;
    const CRect rectInner = pControl->GetCellRect(nRow, nCol, &rectCell, &style);
    // An alignment the style does not include counts as 0, which is left and top. The mask below
    // keeps only the four placing bits: right with vertically centred is 2 | 4 = 6, while
    // DT_WORDBREAK (0x10) drops out.
    const UINT nAlign = (style.GetIncludeHorizontalAlignment() ? style.GetHorizontalAlignment() : 0) |
                        (style.GetIncludeVerticalAlignment() ? style.GetVerticalAlignment() : 0);
    GXDrawDIB(pDC->m_hDC, hDIB, rectInner, 0, nAlign & 0x0F, nullptr);
    // The qualified name calls the base class's Draw directly, not an override in the control's
    // own class, which could lead back here.
    pControl->CGXControl::Draw(pDC, rect, nRow, nCol, style, pStandardStyle);
    return TRUE;
}

BOOL GXTabbedCell::PlaceHeader(CRect& rectList, BOOL bBelow, HFONT hFont, CRect& rectHeader)
{
    rectHeader.SetRectEmpty();
    if (!m_tab.bTitles)
        return FALSE;
    GXPopupBusyScope busy;
    if (m_pHeader == nullptr)
        m_pHeader = new CGXTabbedLBoxHeader;
    // If the window cannot be created, the header object is kept and the next call tries again.
    if (m_pHeader->m_hWnd == nullptr && !m_pHeader->CreateHeader())
        return FALSE;
    m_pHeader->SetTitle(m_sTitleItem);
    // The title, column count and edges come from the last MeasureColumns, so that has to run
    // first. They are handed over before CalcHeight is asked.
    m_pHeader->SetListSettings(m_tab.bShowAll, m_tab.nTextCol, m_nCols, GetColRights(), hFont);
    const int nHeight = m_pHeader->CalcHeight() + 4;
    // For a list from 100 to 300 and a height of 24, below the cell the header takes 100 to 124
    // and the list moves to 124 to 324; otherwise the header takes 76 to 100 and the list stays.
    if (bBelow) {
        // Below the cell: the header takes the list's top, the list moves down.
        rectHeader.SetRect(rectList.left, rectList.top, rectList.right, rectList.top + nHeight);
        rectList.OffsetRect(0, nHeight);
    } else {
        rectHeader.SetRect(rectList.left, rectList.top - nHeight, rectList.right, rectList.top);
    }
    return TRUE;
}

void GXTabbedCell::ShowHeader(const CRect& rectHeader)
{
    // PlaceHeader leaves an empty rectangle when it answers FALSE, so passing that on shows
    // nothing.
    if (m_pHeader == nullptr || m_pHeader->m_hWnd == nullptr || rectHeader.IsRectEmpty())
        return;
    m_pHeader->SetWindowPos(&CWnd::wndTopMost, rectHeader.left, rectHeader.top, rectHeader.Width(),
                            rectHeader.Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
    m_pHeader->Invalidate();
    m_pHeader->UpdateWindow();
}

void GXTabbedCell::HideHeader()
{
    // The window is only hidden, so the next PlaceHeader can use it again.
    if (IsHeaderVisible())
        m_pHeader->ShowWindow(SW_HIDE);
}

BOOL GXTabbedCell::IsHeaderVisible() const
{
    return m_pHeader != nullptr && m_pHeader->m_hWnd != nullptr && ::IsWindowVisible(m_pHeader->m_hWnd);
}

#else // natively there is no window or bitmap

BOOL GXTabbedCell::DrawPoolBitmap(CGXControl*, CDC*, const CRect&, ROWCOL, ROWCOL, const CString&, const CGXStyle&,
                                  const CGXStyle*)
{
    return FALSE;
}

#endif
