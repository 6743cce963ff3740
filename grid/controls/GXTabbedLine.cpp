// Splitting, drawing and measuring of tabbed list lines. The splitting and the field rectangles
// are portable; drawing and text measuring need a device context (Windows tree). The tabbed
// combo cell's list (CGXTabbedComboLBox) and header (CGXTabbedLBoxHeader) draw through them.
#include "GXTabbedLine.h"

#include <algorithm>

#include "CGXDIB.h"
#include "CGXDIBPool.h"
#include "CGXDrawingAndFormatting.h"

namespace {

// Cuts a tabbed list line into fields, places each field between the column edges, and draws or
// measures it as text or as the pool bitmap it names. Drawing first picks the part of the line to
// show, then splits it, then asks for a rectangle per field. Height measuring picks and splits the
// same way, so it looks at the fields that get drawn. The measuring routines only raise the
// caller's numbers, so these must be initialised first and can be carried from line to line.
CString FirstField(const CString& s)
{
    const int nTab = s.Find('\t');
    return nTab < 0 ? s : s.Left(nTab);
}

} // namespace

BOOL AFXAPI GXTabbedPoolBitmapSize(const CString& sField, LONG& nWidth, LONG& nHeight)
{
    return !sField.IsEmpty() && GXGetDIBSize(GXGetDIBPool()->GetDIB(sField), nWidth, nHeight);
}

void AFXAPI GXSplitTabbedLine(const CString& sLine, int nMaxFields, CStringArray& fields)
{
    fields.RemoveAll();
    CString sRest = sLine;
    // One field fewer than the limit is cut off, because the rest is added after the loop. "a TAB
    // b TAB c" with a limit of 2 gives "a" and "b TAB c", and an empty line still gives one empty
    // field.
    while (fields.GetSize() < nMaxFields - 1) {
        const int nTab = sRest.Find('\t');
        if (nTab < 0)
            break;
        fields.Add(sRest.Left(nTab));
        sRest = sRest.Mid(nTab + 1);
    }
    fields.Add(sRest);
}

CString AFXAPI GXTabbedLineShown(const CString& sLine, BOOL bTextOnly, int nTextCol)
{
    // Text only: the first field (the copy of the text field where there is one).
    if (bTextOnly)
        return FirstField(sLine);
    if (nTextCol <= 0)
        return sLine;
    // "Red TAB 7 TAB Red" is shown as "7 TAB Red". A line without a TAB holds nothing but the
    // leading copy, so nothing is left to show.
    const int nTab = sLine.Find('\t');
    return nTab < 0 ? CString() : sLine.Mid(nTab + 1);
}

void AFXAPI GXTabbedFieldRect(const CRect& rectItem, int nField, int nCols, const int* anRight, CRect& rect)
{
    rect = rectItem;
    // With edges 50 and 130, two columns and an item from 10 to 300, the fields span 10 to 60, 60
    // to 140 and 140 to 300. The min keeps later fields on the last edge. When edges are given and
    // nField is above 0, nCols must be at least 1, or the index falls to -1.
    if (nField > 0 && anRight != nullptr)
        rect.left = rectItem.left + anRight[std::min(nField, nCols) - 1];
    if (nField < nCols && anRight != nullptr)
        rect.right = rectItem.left + anRight[nField];
}

#ifdef _WIN32

void AFXAPI DrawTabbedLine(CDC* pDC, const CRect& rectItem, const CString& sLine, BOOL bTextOnly, int nTextCol,
                           int nCols, const int* anRight, COLORREF rgbSeparator, COLORREF rgbBack,
                           COLORREF rgbText)
{
    if (pDC == nullptr || pDC->m_hDC == nullptr)
        return;
    const CString sShown = GXTabbedLineShown(sLine, bTextOnly, nTextCol);
    // Zero columns makes everything below treat the line as a single field: no separators, a split
    // limit of 1, and the whole item as rectangle.
    if (bTextOnly || anRight == nullptr)
        nCols = 0;
    HDC hDC = pDC->m_hDC;
    HBRUSH hBack = ::CreateSolidBrush(rgbBack);
    ::FillRect(hDC, &rectItem, hBack);
    ::DeleteObject(hBack);
    if (nCols > 0) {
        HBRUSH hSep = ::CreateSolidBrush(rgbSeparator);
        for (int i = 0; i < nCols; i++) {
            // The separator is one pixel wide and lies just inside its column: for a right edge of
            // 50 it fills pixel 48.
            const int x = rectItem.left + anRight[i] - 2;
            const RECT line = {x, rectItem.top, x + 1, rectItem.bottom};
            ::FillRect(hDC, &line, hSep);
        }
        ::DeleteObject(hSep);
    }
    // The device context belongs to the caller, so its colours and background mode are saved here
    // and put back at the end.
    const COLORREF rgbOldBack = ::SetBkColor(hDC, rgbBack);
    const COLORREF rgbOldText = ::SetTextColor(hDC, rgbText);
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    CStringArray fields;
    // The extra field takes whatever follows the last column and is drawn up to the item's right
    // edge.
    GXSplitTabbedLine(sShown, nCols + 1, fields);
    for (int i = 0; i < (int)fields.GetSize(); i++) {
        CRect rect;
        GXTabbedFieldRect(rectItem, i, nCols, anRight, rect);
        // Hidden columns have equal left and right edges, so their fields are skipped here.
        if (rect.Width() <= 0)
            continue;
        HGLOBAL hDIB = fields[i].IsEmpty() ? nullptr : GXGetDIBPool()->GetDIB(fields[i]);
        if (hDIB != nullptr)
            GXDrawDIB(hDC, hDIB, rect, 2, 4, nullptr);
        else
            GXDrawingAndFormattingInstance()->DrawFormattedText(pDC, fields[i], fields[i].GetLength(), rect,
                                                               DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS);
    }
    ::SetBkMode(hDC, nOldMode);
    ::SetTextColor(hDC, rgbOldText);
    ::SetBkColor(hDC, rgbOldBack);
}

void AFXAPI MeasureTabbedFields(CDC* pDC, const CString& sLine, int nMaxCols, int* anWidths)
{
    if (pDC == nullptr || pDC->m_hDC == nullptr || anWidths == nullptr || nMaxCols <= 0)
        return;
    CStringArray fields;
    // Splitting one field beyond the limit keeps the rest of the line out of the last measured
    // column. The line is split as given, with no leading text copy removed, so anWidths[i]
    // belongs to its field i.
    GXSplitTabbedLine(sLine, nMaxCols + 1, fields);
    for (int i = 0; i < std::min((int)fields.GetSize(), nMaxCols); i++) {
        const CString sField = FirstField(fields[i]);
        LONG cx = 0, cy = 0;
        if (!GXTabbedPoolBitmapSize(sField, cx, cy)) {
            SIZE size = {0, 0};
            ::GetTextExtentPoint32(pDC->m_hDC, sField, sField.GetLength(), &size);
            cx = size.cx;
        }
        anWidths[i] = std::max(anWidths[i], (int)cx);
    }
}

#else // natively nothing is drawn or measured by text

void AFXAPI DrawTabbedLine(CDC*, const CRect&, const CString&, BOOL, int, int, const int*, COLORREF, COLORREF,
                           COLORREF)
{
}
void AFXAPI MeasureTabbedFields(CDC*, const CString&, int, int*) {}

#endif

void AFXAPI MeasureTabbedHeight(const CString& sLine, int& nHeight, BOOL bTextOnly, BOOL bHasPrefix, int nCols)
{
    // GXTabbedLineShown only tests whether the text column is above 0, so 1 stands for any line
    // with a leading copy.
    const CString sShown = GXTabbedLineShown(sLine, bTextOnly, bHasPrefix ? 1 : 0);
    CStringArray fields;
    GXSplitTabbedLine(sShown, bTextOnly ? 1 : nCols + 1, fields);
    for (int i = 0; i < (int)fields.GetSize(); i++) {
        LONG cx = 0, cy = 0;
        if (GXTabbedPoolBitmapSize(fields[i], cx, cy))
            nHeight = std::max(nHeight, (int)cy);
    }
}
