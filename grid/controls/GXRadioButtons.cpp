// Radio-button groups: the texts, the value, one layout for drawing and hit testing, and the
// drawing. Only the drawing and measuring need a device; natively texts measure 0 wide.
#include "GXRadioButtons.h"

#include <algorithm>
#include <climits>

#include "GXNumberFields.h"
#include "GXSavedDC.h"

namespace {

enum { kBitmap3d = 20019, kImageWidth = 14, kImageHeight = 13 };

#ifdef _WIN32
// The 3-D buttons' bitmap, loaded once and kept for the life of the process.
HBITMAP Radio3dBitmap()
{
    // The handle is shared by all groups, and no code here deletes it. A failed load leaves it
    // NULL, so the next call tries both modules again.
    static HBITMAP hBitmap = NULL;
    if (hBitmap == NULL) {
        hBitmap = ::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kBitmap3d));
        if (hBitmap == NULL)
            hBitmap = ::LoadBitmapA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(kBitmap3d));
    }
    return hBitmap;
}

// A memory DC holding the 3-D bitmap for the scope; null when it cannot be had.
class Radio3dSource {
public:
    // Ends in one of two states: DC made, bitmap selected and m_dc attached, or m_hDC NULL with
    // nothing left to release. Get and the destructor therefore test m_hDC alone.
    explicit Radio3dSource(HDC hTarget)
    {
        HBITMAP hBitmap = Radio3dBitmap();
        if (hBitmap == NULL || (m_hDC = ::CreateCompatibleDC(hTarget)) == NULL)
            return;
        m_hOld = ::SelectObject(m_hDC, hBitmap);
        // GDI lets a bitmap be selected into only one DC at a time, so a second source living
        // alongside another ends here and gives null.
        if (m_hOld == NULL || m_hOld == HGDI_ERROR) {
            ::DeleteDC(m_hDC);
            m_hDC = NULL;
            return;
        }
        m_dc.Attach(m_hDC);
    }
    ~Radio3dSource()
    {
        if (m_hDC == NULL)
            return;
        // Detached first, or m_dc's own destructor would delete the DC a second time. Putting the
        // old bitmap back frees the shared one for the next source.
        m_dc.Detach();
        ::SelectObject(m_hDC, m_hOld);
        ::DeleteDC(m_hDC);
    }
    Radio3dSource(const Radio3dSource&) = delete;
    Radio3dSource& operator=(const Radio3dSource&) = delete;
    CDC* Get() { return m_hDC ? &m_dc : NULL; }

private:
    HDC m_hDC = NULL;
    HGDIOBJ m_hOld = NULL;
    CDC m_dc;
};

int DrawGroup(CDC* pDC, const CRect& rect, const CString& strValue, const CString& strChoiceList, BOOL b3d,
              BOOL bHorizontal, BOOL bTextRight)
{
    if (pDC == NULL || pDC->m_hDC == NULL)
        return 0;
    const std::vector<CString> texts = GXRadioButtonTexts(strChoiceList);
    // An index without a button, such as -1 or 5 in a group of three, simply draws every button
    // unselected.
    const int nSelected = GXRadioValueIndex(strValue);
    // The state must be saved before the clip region is narrowed, so that every return below gives
    // the caller its own clip back.
    GXSavedDC saved(pDC->m_hDC);
    ::IntersectClipRect(pDC->m_hDC, rect.left, rect.top, rect.right, rect.bottom);
    Radio3dSource source(pDC->m_hDC);
    if (b3d && source.Get() == NULL)
        return 0;
    const std::vector<GXRadioItem> items = GXMeasureRadioButtons(pDC, rect, texts, bHorizontal, bTextRight);
    for (size_t i = 0; i < items.size(); i++) {
        DrawRadioButton(pDC, items[i].ptGlyph, (int)i == nSelected, b3d, source.Get());
        // DT_NOPREFIX keeps an "&" as a plain character, which is also how the text was measured.
        // The copy is needed because DrawTextA takes a writable rectangle.
        RECT r = items[i].rectText;
        ::DrawTextA(pDC->m_hDC, texts[i], texts[i].GetLength(), &r, DT_SINGLELINE | DT_NOPREFIX);
    }
    return (int)items.size();
}
#endif

} // namespace

std::vector<CString> AFXAPI GXRadioButtonTexts(const CString& strChoiceList)
{
    std::vector<CString> texts;
    const int n = strChoiceList.GetLength();
    int nStart = 0;
    // Runs one step past the last character, so a last line without a line end is stored too.
    // "a\r\nb" gives "a" at i = 1, nothing at i = 2 because the line is empty, and "b" at i = 4.
    // Empty lines take no index, so they never shift a button's value.
    for (int i = 0; i <= n; i++) {
        if (i < n && strChoiceList[i] != '\r' && strChoiceList[i] != '\n')
            continue;
        if (i > nStart)
            texts.push_back(strChoiceList.Mid(nStart, i - nStart));
        nStart = i + 1;
    }
    return texts;
}

int AFXAPI GXRadioValueIndex(const CString& strValue)
{
    // The empty value is tested first because a text without digits counts as 0, which is the
    // first button.
    return strValue.IsEmpty() ? -1 : GXNumberFields::LeadingInt(strValue, FALSE);
}

// Plain arithmetic without a device. The items keep the order of the widths, so an item's index is
// also its value. Nothing is cut to the rectangle: buttons that do not fit still get their places.
std::vector<GXRadioItem> AFXAPI GXLayoutRadioButtons(const CRect& rect, int nLineHeight, int nGap,
                                                     const std::vector<int>& anTextWidths, BOOL bHorizontal,
                                                     BOOL bTextRight)
{
    const int L = nLineHeight, B = GX_RADIO_BUTTON_WIDTH;
    // Centres the 12-pixel circle in the line: a line of 16 puts it 2 pixels down, a line of 12 at
    // the top.
    const int yGlyph = (L - GX_RADIO_GLYPH) / 2;
    std::vector<GXRadioItem> items;
    int x = rect.left;
    for (size_t i = 0; i < anTextWidths.size(); i++) {
        const int w = anTextWidths[i];
        const int top = bHorizontal ? rect.top : rect.top + (int)i * L;
        GXRadioItem item;
        // Both branches below move x on for the side-by-side case, so a column has to start again
        // at the left edge for each line.
        if (!bHorizontal)
            x = rect.left;
        if (bTextRight) {
            item.ptGlyph = CPoint(x + 3, top + yGlyph);
            // In a column the text may be drawn up to the rectangle's right edge, but the hit area
            // ends with the measured text, so a click further right selects nothing.
            item.rectText = CRect(x + B, top, bHorizontal ? x + B + w : (int)rect.right, top + L);
            item.rectHit = CRect(x, top, x + B + w, top + L);
            // With x = 0, w = 30 and a gap of 12, the image is at 3, the text spans 18 to 48, the
            // hit area 0 to 48, and the next button starts at 62.
            x += B + w + 2 + nGap;
        } else {
            // The text first, then the button's 18 pixels with the image 3 pixels in.
            item.rectText = CRect(x + 3, top, x + 3 + w, top + L);
            item.ptGlyph = CPoint(x + 3 + w + 3, top + yGlyph);
            item.rectHit = CRect(x, top, x + 3 + w + B, top + L);
            // With the same numbers the text spans 3 to 33, the image is at 36, the hit area ends
            // at 51 and the next button starts at 63.
            x += 3 + w + B + nGap;
        }
        items.push_back(item);
    }
    return items;
}

int AFXAPI GXRadioItemAt(const std::vector<GXRadioItem>& items, CPoint pt)
{
    // PtInRect leaves out the right and bottom edges, so a point on the border of two lines
    // belongs to the lower one only.
    for (size_t i = 0; i < items.size(); i++)
        if (items[i].rectHit.PtInRect(pt))
            return (int)i;
    return -1;
}

// Drawing and hit testing both measure here, so they agree only when the same font is selected
// into the DC for both.
std::vector<GXRadioItem> AFXAPI GXMeasureRadioButtons(CDC* pDC, const CRect& rect, const std::vector<CString>& texts,
                                                      BOOL bHorizontal, BOOL bTextRight)
{
    int nLine = GX_RADIO_MIN_LINE, nGap = GX_RADIO_MIN_LINE;
    // One width for each text even without a device, so the layout still returns every button.
    std::vector<int> anWidths(texts.size(), 0);
#ifdef _WIN32
    if (pDC && pDC->m_hDC) {
        TEXTMETRIC tm = {};
        ::GetTextMetrics(pDC->m_hDC, &tm);
        nLine = std::max<int>(GX_RADIO_MIN_LINE, tm.tmHeight + tm.tmExternalLeading);
        nGap = std::max<int>(GX_RADIO_MIN_LINE, tm.tmMaxCharWidth);
        for (size_t i = 0; i < texts.size(); i++) {
            SIZE extent = {0, 0};
            ::GetTextExtentPoint32A(pDC->m_hDC, texts[i], texts[i].GetLength(), &extent);
            anWidths[i] = extent.cx;
        }
    }
#else
    (void)pDC;
#endif
    return GXLayoutRadioButtons(rect, nLine, nGap, anWidths, bHorizontal, bTextRight);
}

void AFXAPI DrawRadioButton(CDC* pDC, CPoint pt, BOOL bSelected, BOOL b3d, CDC* pMemDC)
{
#ifdef _WIN32
    if (pDC == NULL || pDC->m_hDC == NULL)
        return;
    HDC hDC = pDC->m_hDC;
    if (b3d) {
        // The images are read from the bitmap's row at y = 13: the unselected one at x = 0, the
        // selected one at x = 14.
        if (pMemDC != NULL)
            ::BitBlt(hDC, pt.x, pt.y, kImageWidth, kImageHeight, pMemDC->m_hDC, bSelected ? kImageWidth : 0,
                     kImageHeight, SRCCOPY);
        return;
    }
    // Stock objects need no deleting. The brush returned here is the caller's; the one replaced
    // for the dot below is only the white stock brush, so that result is not kept.
    const HGDIOBJ hOldPen = ::SelectObject(hDC, ::GetStockObject(BLACK_PEN));
    const HGDIOBJ hOldBrush = ::SelectObject(hDC, ::GetStockObject(WHITE_BRUSH));
    ::Ellipse(hDC, pt.x, pt.y, pt.x + GX_RADIO_GLYPH, pt.y + GX_RADIO_GLYPH);
    if (bSelected) {
        ::SelectObject(hDC, ::GetStockObject(BLACK_BRUSH));
        ::Ellipse(hDC, pt.x + 2, pt.y + 2, pt.x + GX_RADIO_GLYPH - 2, pt.y + GX_RADIO_GLYPH - 2);
    }
    ::SelectObject(hDC, hOldBrush);
    ::SelectObject(hDC, hOldPen);
#else
    (void)pDC;
    (void)pt;
    (void)bSelected;
    (void)b3d;
    (void)pMemDC;
#endif
}

int AFXAPI DrawRadioButtons(CDC* pDC, const CRect& rect, const CString& strValue, const CString& strChoiceList,
                            BOOL b3d, const CString& strTextAlign)
{
#ifdef _WIN32
    // Only the exact text "1" puts the texts on the right; anything else, an empty text included,
    // puts them left.
    return DrawGroup(pDC, rect, strValue, strChoiceList, b3d, FALSE, strTextAlign == "1");
#else
    (void)pDC;
    (void)rect;
    (void)strValue;
    (void)b3d;
    (void)strTextAlign;
    return (int)GXRadioButtonTexts(strChoiceList).size();
#endif
}

int AFXAPI DrawRadioButtonsHorz(CDC* pDC, const CRect& rect, const CString& strValue, const CString& strChoiceList,
                                BOOL b3d, const CString& strTextAlign)
{
#ifdef _WIN32
    return DrawGroup(pDC, rect, strValue, strChoiceList, b3d, TRUE, strTextAlign == "1");
#else
    (void)pDC;
    (void)rect;
    (void)strValue;
    (void)b3d;
    (void)strTextAlign;
    return (int)GXRadioButtonTexts(strChoiceList).size();
#endif
}

int AFXAPI HitTestRadioButtons(CDC* pDC, const CRect& rect, const CString& strChoiceList, CPoint pt,
                               const CString& strTextAlign)
{
    return GXRadioItemAt(GXMeasureRadioButtons(pDC, rect, GXRadioButtonTexts(strChoiceList), FALSE,
                                               strTextAlign == "1"),
                         pt);
}

int AFXAPI HitTestRadioButtonsHorz(CDC* pDC, const CRect& rect, const CString& strChoiceList, CPoint pt,
                                   const CString& strTextAlign)
{
    return GXRadioItemAt(GXMeasureRadioButtons(pDC, rect, GXRadioButtonTexts(strChoiceList), TRUE,
                                               strTextAlign == "1"),
                         pt);
}
