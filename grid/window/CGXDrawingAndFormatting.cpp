// Text measuring, breaking and drawing helpers of the grid, the single instance and the rotated-
// text slot. The layout itself is portable (GXTextLayout), and so is the order of a cell's text
// drawing; the GDI bodies are in the Windows section at the end, natively nothing is drawn and
// texts measure zero wide.
#include "CGXDrawingAndFormatting.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <typeinfo>
#include <vector>

#include "CGXAbstractDrawRotatedTextImp.h"
#include "CGXControl.h"
#include "CGXDIB.h"
#include "CGXDIBPool.h"
#include "CGXGridCore.h"
#include "GXSavedDC.h"
#include "CGXGridGlobals.h"
#include "CGXGridParam.h"
#include "CGXNumberFormattingImp.h"
#include "CGXProperties.h"
#include "CGXStyle.h"
#include "GXDrawHelpers.h"
#include "GXPatterns.h"
#include "GXSysColorCache.h"
#include "GXTextLayout.h"

namespace {

// Turns a cell's style and value into text on a device context, through one replaceable object
// held in a process-wide slot. DrawStatic leads a cell's drawing: background, text, then a bitmap,
// rotated, ellipsis or plain multi-line path, and last the control's base drawing. On Windows the
// ellipsis and multi-line paths meet in DrawLines, which breaks text through the same
// ComputeLineBreaks that line counting and hit testing use, so a point maps to the line seen
// there. Number formatting and rotated text are optional plug-ins, looked up at each call, with
// plain fallbacks when none is installed.
CGXAbstractDrawRotatedTextImp* g_pDrawRotatedTextImp = NULL;

// The slot is a local static, so it is constructed at the first call, even one from another
// static's initialiser, and frees the instance it holds at process exit.
std::unique_ptr<CGXDrawingAndFormatting>& InstanceSlot()
{
    static std::unique_ptr<CGXDrawingAndFormatting> p;
    return p;
}

// NULL when no number formatting is installed or when the installed object is of another class, so
// each caller tests the result. Nothing is cached, so a newly installed one counts from the next
// call.
CGXNumberFormattingImp* NumberFormatting()
{
    return dynamic_cast<CGXNumberFormattingImp*>(GXGetAppData()->m_pNumberFormattingImp);
}

// A null text has length 0 whatever the count says. A count of 0 or more is taken as given and
// must not run past the text.
int TextLength(LPCTSTR pszText, int nCount)
{
    if (!pszText)
        return 0;
    return nCount < 0 ? (int)std::strlen(pszText) : nCount;
}

#ifdef _WIN32
// Measurements go to the attribute DC, which in MFC can differ from the output DC, for example in
// print preview; the output DC stands in when there is none.
HDC AttribDC(CDC* pDC) { return pDC ? (pDC->m_hAttribDC ? pDC->m_hAttribDC : pDC->m_hDC) : NULL; }

// Widths in the DC's selected font.
class DCMeasure : public GXTextMeasure {
public:
    explicit DCMeasure(CDC* pDC) : m_hDC(AttribDC(pDC)) {}
    // The width stays 0 for a null DC, an empty text or a failed call. The counter goes up even
    // when GDI is not asked.
    int TextWidth(LPCTSTR pszText, int nCount) const override
    {
        SIZE size = {0, 0};
        GXGetDrawCounters().nTextMeasurements++;
        if (m_hDC && nCount > 0)
            ::GetTextExtentPoint32A(m_hDC, pszText, nCount, &size);
        return size.cx;
    }

private:
    HDC m_hDC;
};

// The height is tmHeight alone, without the font's external leading, so lines are stacked with no
// extra gap. It is 0 without a DC or when the metrics can't be read.
int LineHeight(CDC* pDC)
{
    TEXTMETRICA tm;
    GXGetDrawCounters().nTextMeasurements++;
    return AttribDC(pDC) && ::GetTextMetricsA(AttribDC(pDC), &tm) ? tm.tmHeight : 0;
}

BOOL ReadsRightToLeft(CDC* pDC) { return AttribDC(pDC) && (::GetTextAlign(AttribDC(pDC)) & TA_RTLREADING) != 0; }
#else
class DCMeasure : public GXTextMeasure {
public:
    explicit DCMeasure(CDC*) {}
    int TextWidth(LPCTSTR, int) const override { return 0; }
};

int LineHeight(CDC*) { return 0; }
BOOL ReadsRightToLeft(CDC*) { return FALSE; }
#endif

} // namespace

CGXAbstractDrawRotatedTextImp* AFXAPI GXGetDrawRotatedTextImp() { return g_pDrawRotatedTextImp; }

// Only the pointer is kept and nothing here deletes it: the object must stay alive until another
// one or NULL is set.
void AFXAPI GXSetDrawRotatedTextImp(CGXAbstractDrawRotatedTextImp* pImp) { g_pDrawRotatedTextImp = pImp; }

// An empty slot, at first use or after a NULL was installed, is filled with the standard instance.
// The returned pointer is good only until a different instance is installed, so fetch it again
// instead of keeping it.
CGXDrawingAndFormatting* AFXAPI GXDrawingAndFormattingInstance()
{
    std::unique_ptr<CGXDrawingAndFormatting>& p = InstanceSlot();
    if (!p) {
        GXInitPatternBitmaps(); // pattern brushes draw once the grid draws
        p.reset(new CGXDrawingAndFormatting);
    }
    return p.get();
}

// The slot deletes the instance it held, so pending pointers to that one become invalid. The new
// object must come from new, since the slot frees it with delete.
void AFXAPI GXSetDrawingAndFormatting(CGXDrawingAndFormatting* pInstance)
{
    // Installing the instance in use again must not free it.
    std::unique_ptr<CGXDrawingAndFormatting>& p = InstanceSlot();
    if (pInstance != p.get())
        p.reset(pInstance);
}

CString AFXAPI GXFormatText(const CGXStyle& style, LPCTSTR pszValue, unsigned nValueType)
{
    CString strOut;
    return GXDrawingAndFormattingInstance()->FormatText(strOut, style, pszValue, nValueType);
}

// ---- portable operations ----------------------------------------------------------------------

int CGXDrawingAndFormatting::DrawRotatedText(CDC* pDC, LPCTSTR pszText, int nCount, const CRect& rect, UINT nFormat,
                                             LONG nOrientation, const CRect* pClipRect)
{
    CGXAbstractDrawRotatedTextImp* imp = GXGetDrawRotatedTextImp();
    return imp ? imp->DrawRotatedText(pDC, pszText, nCount, rect, nFormat, nOrientation, pClipRect) : 0;
}

int CGXDrawingAndFormatting::ComputeLineBreaks(CDC* pDC, LPCTSTR pszText, int nCount, const CRect& rect, UINT nFormat,
                                               int* pnStarts, int* pnEnds, int nMax)
{
    // Both arrays are needed to describe a line, so without either the answer is 0 lines.
    if (!pnStarts || !pnEnds)
        return 0;
    return GXBreakLines(DCMeasure(pDC), pszText, TextLength(pszText, nCount), rect.Width(), nFormat, pnStarts, pnEnds,
                        nMax);
}

int CGXDrawingAndFormatting::GetMultiLineTextBreakCount(CDC* pDC, LPCTSTR pszText, int nCount, const CRect& rect,
                                                        UINT nFormat)
{
    // n characters can make at most n + 1 lines: two line ends, for instance, separate three. The
    // extra entry also keeps the arrays non-null for an empty text, which ComputeLineBreaks would
    // otherwise turn away.
    const int nLen = TextLength(pszText, nCount);
    std::vector<int> starts((size_t)nLen + 1), ends((size_t)nLen + 1);
    return ComputeLineBreaks(pDC, pszText, nLen, rect, nFormat, starts.data(), ends.data(), nLen + 1);
}

int CGXDrawingAndFormatting::GetMultiLineTextPosUnderPt(CDC* pDC, LPCTSTR pszText, int nCount, const CRect& rect,
                                                        UINT nFormat, CPoint point)
{
    const int nLen = TextLength(pszText, nCount);
    std::vector<int> starts((size_t)nLen + 1), ends((size_t)nLen + 1);
    // The call is virtual, so a subclass's own line breaking applies to hit testing as well. The
    // DC must have the font selected that the text was drawn with, or widths and line height will
    // not match the screen.
    const int nLines = ComputeLineBreaks(pDC, pszText, nLen, rect, nFormat, starts.data(), ends.data(), nLen + 1);
    return GXCharIndexInLines(DCMeasure(pDC), pszText, starts.data(), ends.data(), nLines, rect, point, nFormat,
                              LineHeight(pDC), ReadsRightToLeft(pDC));
}

CString CGXDrawingAndFormatting::FormatText(CString& strOut, const CGXStyle& style, LPCTSTR pszValue,
                                            unsigned nValueType, int n1, int n2)
{
    // An installed number formatting decides the whole result. Without it a given text wins over
    // the style's value, and when neither exists the output is emptied so that no earlier content
    // survives.
    if (CGXNumberFormattingImp* imp = NumberFormatting())
        return imp->FormatValue(strOut, style, pszValue, nValueType, n1, n2);
    if (pszValue)
        strOut = pszValue;
    else if (style.GetIncludeValue())
        strOut = style.GetValue();
    else
        strOut.Empty();
    return strOut;
}

BOOL CGXDrawingAndFormatting::ParseNumber(LPCTSTR pszText, double& dValue, unsigned* pnFormat, unsigned* pnPlaces)
{
    CGXNumberFormattingImp* imp = NumberFormatting();
    // Without number formatting or without a text the result is FALSE and dValue keeps what the
    // caller had in it.
    return imp && pszText ? imp->ParseNumber(pszText, dValue, pnFormat, pnPlaces) : FALSE;
}

BOOL CGXDrawingAndFormatting::ParseFormattedValue(LPCTSTR pszText, const CGXStyle& style, double& dValue)
{
    CGXNumberFormattingImp* imp = NumberFormatting();
    if (!imp || !pszText)
        return FALSE;
    // With no format in the style there is nothing special to undo, so the text is read as a plain
    // number.
    if (!style.GetIncludeFormat())
        return imp->ParseNumber(pszText, dValue, NULL, NULL);
    // The value now in the style goes along as the old number. It is 0.0 when the style has no
    // value or its text doesn't begin with a number.
    const double dOld = style.GetIncludeValue() ? std::atof(style.GetValue()) : 0.0;
    return imp->ParseFormattedText(pszText, style.GetFormat(), dOld, dValue);
}

// ---- a cell's text ----------------------------------------------------------------------------

namespace {

// User attributes a cell's text honours: right-to-left reading and the ellipsis kind.
const WORD kUaRtlReading = 52570;
// Must stay the id under which CGXControlFactory::RegisterControlStyles registers the ellipsis
// kind.
const WORD kUaEllipseType = 52792;

// DrawText flags of a cell's text from its style.
UINT CellTextFormat(const CGXStyle& style)
{
    // The masks let through only the bits this drawing handles. Left and top have no bit of their
    // own: they are what remains when the others are clear.
    UINT nFormat = (UINT)(style.GetHorizontalAlignment() & (GX_DT_CENTER | GX_DT_RIGHT));
    nFormat |= (UINT)(style.GetVerticalAlignment() & (GX_DT_VCENTER | GX_DT_BOTTOM));
    // A centred, bottom-aligned, wrapping cell gives 0x1 | 0x8 | 0x810 = 0x819. No prefix means
    // that an ampersand in a cell is shown as it is and doesn't underline the next letter.
    nFormat |= style.GetWrapText() ? 0x810u : 0x820u; // word break or single line, no prefix
    return nFormat;
}

#ifdef _WIN32
HDC HdcOf(CDC* pDC) { return pDC ? pDC->m_hDC : NULL; }
BOOL IsEditWindow(CGXControl* pControl) { return pControl->IsWndKindOf(RUNTIME_CLASS(CEdit)); }

// Puts the DC's text colours, background mode and alignment back as the caller left them: each
// setting keeps the value its Set replaced.
class TextColourGuard {
public:
    explicit TextColourGuard(CDC* pDC) : m_hDC(HdcOf(pDC)) {}
    // Restores only what Set changed, so a guard whose Set was never called, or had no DC, leaves
    // the DC alone.
    ~TextColourGuard()
    {
        if (m_bSet) {
            ::SetTextColor(m_hDC, m_text);
            ::SetBkColor(m_hDC, m_back);
            ::SetBkMode(m_hDC, m_nMode);
            if (m_bAlign)
                ::SetTextAlign(m_hDC, m_nAlign);
        }
    }
    TextColourGuard(const TextColourGuard&) = delete;
    TextColourGuard& operator=(const TextColourGuard&) = delete;
    // Takes effect once. A second call would save the guard's own colours over the caller's, and
    // the destructor would then put back the wrong ones.
    void Set(COLORREF text, COLORREF back, BOOL bRightToLeft)
    {
        if (!m_hDC || m_bSet)
            return;
        m_bSet = TRUE;
        m_nMode = ::SetBkMode(m_hDC, TRANSPARENT);
        m_text = ::SetTextColor(m_hDC, text);
        m_back = ::SetBkColor(m_hDC, back);
        if (bRightToLeft) {
            m_bAlign = TRUE;
            // This replaces the whole alignment, and the left, top and no-update flags are all
            // zero, so only the reading order is set. TextStateGuard later keeps this bit while it
            // clears the other alignments.
            m_nAlign = ::SetTextAlign(m_hDC, TA_RTLREADING);
        }
    }

private:
    HDC m_hDC;
    BOOL m_bSet = FALSE, m_bAlign = FALSE;
    COLORREF m_text = 0, m_back = 0;
    int m_nMode = 0;
    UINT m_nAlign = 0;
};
#else
HDC HdcOf(CDC*) { return NULL; }
BOOL IsEditWindow(CGXControl*) { return FALSE; }
class TextColourGuard {
public:
    explicit TextColourGuard(CDC*) {}
    void Set(COLORREF, COLORREF, BOOL) {}
};
#endif

// Ends the font selection begun by LoadFont in DrawStatic. A null old font means there is nothing
// to put back.
void SelectFontBack(CDC* pDC, CFont* pOldFont)
{
#ifdef _WIN32
    if (pDC && pOldFont) {
        GXGetDrawCounters().nFontSelections++;
        pDC->SelectObject(pOldFont);
    }
#endif
}

// The pound mode asks whether the cell holds a number, not whether its shown text reads as one:
// a percent, a fraction or a date shows a number the number reader does not take.
int EllipsisMode(CGXDrawingAndFormatting* self, const CGXStyle& style, int nMode)
{
    // Only receives the parsed number, which isn't used; success alone sets the flag. A value of
    // type 1 skips the parsing. DrawLines splits the flag off again before it compares modes.
    double d = 0;
    if (nMode == GX_ELLIPSIS_POUND && style.GetIncludeValue() &&
        (style.GetValueType() == 1 || self->ParseNumber(style.GetValue(), d)))
        return nMode | GX_ELLIPSIS_NUMBER;
    return nMode;
}

} // namespace

UINT AFXAPI GXCellTextFormat(const CGXStyle& style) { return CellTextFormat(style); }

void CGXDrawingAndFormatting::DrawStatic(CGXControl* pControl, CDC* pDC, const CRect& rect, ROWCOL nRow, ROWCOL nCol,
                                         const CGXStyle& style, const CGXStyle* pStandardStyle)
{
    if (!pControl)
        return;
    // Filled before the text because the text is drawn in transparent mode and would otherwise
    // stand on whatever was there before.
    pControl->DrawBackground(pDC, rect, style);
    if (rect.Width() <= 1 || rect.Height() <= 1)
        return;
    CGXGridCore* pGrid = pControl->Grid();
    CString strText;
    const CGXGridParam* pParam = pGrid ? pGrid->GetParam() : NULL;
    if (pParam && (pParam->m_nDisplayFlags & 0x2))
        strText = pGrid->GetStoredValueRowCol(nRow, nCol);
    else
        pControl->GetControlText(strText, nRow, nCol, NULL, style);
    if (strText.IsEmpty()) {
        // The qualified name calls the base class's Draw directly. A virtual call would run the
        // derived control's own Draw, which would recurse without end if that is what called
        // DrawStatic.
        pControl->CGXControl::Draw(pDC, rect, nRow, nCol, style, pStandardStyle);
        return;
    }
    const UINT nFormat = CellTextFormat(style);
    CRect rcItem = rect;
    // A text that names a pooled bitmap shows the bitmap, fitted with its aspect kept.
    if (!IsEditWindow(pControl)) {
        // The lookup comes before the font is loaded, so a bitmap cell selects no font and has
        // none to put back. A control that is an edit window skips it: there a text equal to a
        // bitmap's name stays text.
        if (HGLOBAL hDIB = GXGetDIBPool()->GetDIB(strText)) {
            const CRect inner = pControl->GetCellRect(nRow, nCol, &rcItem, &style);
            // 0xF keeps the four alignment bits and drops the wrapping and prefix flags, which
            // mean nothing for a bitmap.
            GXDrawDIB(HdcOf(pDC), hDIB, inner, 2, nFormat & 0xF, NULL);
            pControl->CGXControl::Draw(pDC, rect, nRow, nCol, style, pStandardStyle);
            return;
        }
    }
    // The font must be in the DC before any text is measured, since DCMeasure and LineHeight use
    // whichever font is selected. It stays selected until the base drawing is done.
    CFont* pOldFont = pControl->LoadFont(pDC, style, pStandardStyle);
    const CRect inner = pControl->GetCellRect(nRow, nCol, &rcItem, &style);
    COLORREF rgbText = style.GetResolvedTextColor();
    COLORREF rgbBack = style.GetInteriorBrush().GetColor();
    // Black-and-white printing overrides both text colours whatever the style says, so a light
    // text colour doesn't fade on paper.
    if (pGrid && pGrid->PrintsBlackAndWhite()) {
        rgbText = RGB(0, 0, 0);
        rgbBack = RGB(255, 255, 255);
    }
    {
        // The inner block ends the guard's life before the base drawing, which therefore finds the
        // caller's colours, background mode and alignment again.
        TextColourGuard colours(pDC);
        const BOOL bRightToLeft = style.HasUserAttribute(kUaRtlReading) &&
                                  std::atoi(style.GetUserAttribute(kUaRtlReading).GetValueText()) != 0;
        colours.Set(rgbText, rgbBack, bRightToLeft);
        // Rotation is tested before the ellipsis attribute, so a cell with both is drawn rotated
        // and not shortened. A missing font or orientation counts as 0, which is level text.
        const LONG nOrientation =
            style.GetIncludeFont() && style.GetFont().GetIncludeOrientation() ? style.GetFont().GetOrientation() : 0;
        if (nOrientation != 0)
            DrawRotatedText(pDC, strText, strText.GetLength(), inner, nFormat, nOrientation, &rect);
        else if (style.HasUserAttribute(kUaEllipseType))
            DrawFormattedText(pDC, strText, strText.GetLength(), inner, nFormat, &rect,
                              EllipsisMode(this, style, (int)style.GetUserAttribute(kUaEllipseType).GetLongValue()));
        else
            DrawMultiLineText(pDC, strText, strText.GetLength(), inner, nFormat, &rect);
    }
    pControl->CGXControl::Draw(pDC, rect, nRow, nCol, style, pStandardStyle);
    SelectFontBack(pDC, pOldFont);
}

#ifdef _WIN32

// ---- drawing ----------------------------------------------------------------------------------

namespace {

// Keeps the DC's text alignment and clipping as the caller set them. Only a clip needs the DC's
// state saved; the alignment alone is put back by hand (a saved state costs far more).
class TextStateGuard {
public:
    // Members are initialised in declaration order: the old alignment is read through the handle
    // set just before it, and m_saved is ready before the body narrows the clip. Reordering them
    // would break this.
    explicit TextStateGuard(CDC* pDC, const CRect* pClip)
        : m_hDC(pDC->m_hDC), m_nOldAlign(::GetTextAlign(m_hDC)), m_saved(pClip ? pDC->m_hDC : nullptr)
    {
        // DrawLines works out the top left corner of each line, so GDI must read x and y that way.
        // With centred alignment or an updating current position it would place the text
        // elsewhere. The caller's reading order is kept.
        const UINT nAlign = (m_nOldAlign & TA_RTLREADING) | TA_LEFT | TA_TOP | TA_NOUPDATECP;
        m_bChanged = nAlign != m_nOldAlign;
        if (m_bChanged)
            ::SetTextAlign(m_hDC, nAlign);
        if (pClip)
            ::IntersectClipRect(m_hDC, pClip->left, pClip->top, pClip->right, pClip->bottom);
    }
    ~TextStateGuard()
    {
        if (m_bChanged)
            ::SetTextAlign(m_hDC, m_nOldAlign);
    }
    TextStateGuard(const TextStateGuard&) = delete;
    TextStateGuard& operator=(const TextStateGuard&) = delete;

private:
    HDC m_hDC;
    UINT m_nOldAlign;
    BOOL m_bChanged;
    GXSavedDC m_saved; // only a clip needs the DC's state saved
};

// Looks at the kind of the output handle and also at the MFC class, so a CMetaFileDC counts
// whatever handle type it reports.
BOOL IsMetafile(CDC* pDC)
{
    const DWORD nType = ::GetObjectType(pDC->m_hDC);
    return nType == OBJ_METADC || nType == OBJ_ENHMETADC || pDC->IsKindOf(RUNTIME_CLASS(CMetaFileDC));
}

// Draws the lines of the text; a metafile records no ETO_CLIPPED, so it gets an explicit clip.
void DrawLines(CGXDrawingAndFormatting* self, CDC* pDC, LPCTSTR pszText, int nCount, const CRect& rect,
               UINT nFormat, int nEllipseMode)
{
    const int nLen = TextLength(pszText, nCount);
    if (!pDC || !pDC->m_hDC || nLen == 0)
        return;
    const DCMeasure measure(pDC);
    // A text of one line (single-line format, or no line end and, with word breaks, narrow enough)
    // needs no line breaking; its width, measured once, also places it. Only the standard
    // instance knows its breaking gives that one line; a replacement breaks the text itself.
    int nOneStart = 0, nOneEnd = nLen, nOneWidth = -1;
    int nLines = 0;
    const int *pnStarts = &nOneStart, *pnEnds = &nOneEnd;
    std::vector<int> starts, ends;
    if (typeid(*self) == typeid(CGXDrawingAndFormatting) &&
        ((nFormat & GX_DT_SINGLELINE) || (!std::memchr(pszText, '\r', (size_t)nLen) && !std::memchr(pszText, '\n', (size_t)nLen)))) {
        nLines = 1;
        // Only wrapping text has to fit. In a 100 pixel wide rectangle a text of 80 stays one line
        // and keeps its measured width, while one of 120 sets nLines to 0 and goes to the line
        // breaker. Without wrapping a wide text stays one line and is cut at the edge.
        if ((nFormat & GX_DT_WORDBREAK) && !(nFormat & GX_DT_SINGLELINE)) {
            nOneWidth = measure.TextWidth(pszText, nLen);
            if (nOneWidth > rect.Width())
                nLines = 0; // wraps
        }
    }
    if (nLines == 0) {
        starts.resize((size_t)nLen + 1);
        ends.resize((size_t)nLen + 1);
        // Called through self, so a subclass that overrides the breaking also decides the lines
        // drawn here.
        nLines = self->ComputeLineBreaks(pDC, pszText, nLen, rect, nFormat, starts.data(), ends.data(), nLen + 1);
        pnStarts = starts.data();
        pnEnds = ends.data();
        // The width measured above belongs to the whole text; -1 makes each broken line be
        // measured by itself when its width is needed.
        nOneWidth = -1;
    }
    if (nLines <= 0)
        return;
    double dValue = 0;
    const BOOL bSaysNumber = (nEllipseMode & GX_ELLIPSIS_NUMBER) != 0;
    // The flag must go before the comparison below, because pound mode with 0x100 added would no
    // longer equal GX_ELLIPSIS_POUND.
    nEllipseMode &= ~GX_ELLIPSIS_NUMBER;
    const BOOL bNumber = nEllipseMode == GX_ELLIPSIS_POUND &&
                         (bSaysNumber || self->ParseNumber(CString(pszText, nLen), dValue));
    const BOOL bMetafile = IsMetafile(pDC);
    TextStateGuard guard(pDC, bMetafile ? &rect : NULL);
    // One line at the top needs no line height.
    const BOOL bOneTopLine = nLines == 1 && !(nFormat & (GX_DT_VCENTER | GX_DT_BOTTOM));
    // Saves a metrics query. The 0 does no harm: a single line at the top needs no block height,
    // and y is not used again after it.
    const int nLineHeight = bOneTopLine ? 0 : LineHeight(pDC);
    int y = GXFirstLineTop(rect, nLines, nLineHeight, nFormat);
    // Only a right-aligned or centred line is placed by its width.
    const BOOL bByWidth = (nFormat & (GX_DT_RIGHT | GX_DT_CENTER)) != 0;
    for (int i = 0; i < nLines; i++, y += nLineHeight) {
        LPCTSTR pszLine = pszText + pnStarts[(size_t)i];
        // Ends are exclusive, so a line from 4 to 9 has 5 characters, and an empty line has length
        // 0 but still takes up its height.
        int nLineLen = pnEnds[(size_t)i] - pnStarts[(size_t)i];
        int nWidth = nOneWidth;
        CString strLine;
        if (nEllipseMode != GX_ELLIPSIS_NONE) {
            // bNumber was decided from the whole text, so every line of a wrapped number is
            // treated alike. strLine owns the characters that pszLine points to from here on and
            // must live until the line is drawn.
            strLine = GXFitText(measure, pszLine, nLineLen, rect.Width(), nEllipseMode, bNumber);
            pszLine = strLine;
            nLineLen = strLine.GetLength();
            // The shortened line has a width of its own, so an earlier measurement no longer
            // places it.
            nWidth = -1;
        }
        if (bByWidth && nWidth < 0)
            nWidth = measure.TextWidth(pszLine, nLineLen);
        const int x = GXLineLeft(rect, bByWidth ? nWidth : 0, nFormat);
        ::ExtTextOutA(pDC->m_hDC, x, y, bMetafile ? 0 : ETO_CLIPPED, &rect, pszLine, (UINT)nLineLen, NULL);
    }
}

} // namespace

CBitmap* CGXDrawingAndFormatting::GetPatternBitmap(int nIndex)
{
    GXInitPatternBitmaps();
    // Checked before the index reaches the wrapper array below.
    if (nIndex < 0 || nIndex >= GX_PATTERN_COUNT)
        return NULL;
    // Wrappers of the shared pattern handles, kept for the life of the process.
    static CBitmap* apBitmaps[GX_PATTERN_COUNT] = {};
    if (!apBitmaps[nIndex]) {
        HBITMAP h = (HBITMAP)GXGetPatternBitmapHandle(nIndex);
        // A failure isn't remembered, so a later call tries again.
        if (!h)
            return NULL;
        // A CBitmap deletes its attached handle when destroyed, and this handle is shared, so the
        // wrapper is deliberately never deleted. Callers must not delete it either.
        apBitmaps[nIndex] = new CBitmap;
        apBitmaps[nIndex]->Attach(h);
    }
    return apBitmaps[nIndex];
}

// The cell rectangle parameter is unused here: the text is both placed in and clipped to rect.
void CGXDrawingAndFormatting::DrawFormattedText(CDC* pDC, LPCTSTR pszText, int nCount, const CRect& rect,
                                                UINT nFormat, const CRect*, int nEllipseMode)
{
    DrawLines(this, pDC, pszText, nCount, rect, nFormat, nEllipseMode);
}

void CGXDrawingAndFormatting::DrawMultiLineText(CDC* pDC, LPCTSTR pszText, int nCount, const CRect& rect,
                                                UINT nFormat, const CRect*)
{
    DrawLines(this, pDC, pszText, nCount, rect, nFormat, GX_ELLIPSIS_NONE);
}

void CGXDrawingAndFormatting::Draw3dFrame(CDC* pDC, int left, int top, int right, int bottom, int nWidth,
                                          COLORREF rgbTopLeft, COLORREF rgbBottomRight)
{
    const CRect rect(left, top, right, bottom);
    const int nRings = GXFrameRingCount(rect, nWidth);
    for (int i = 0; i < nRings; i++) {
        // Ring i lies i pixels inside the outer edge. In a frame from 0,0 to 10,6, ring 0 is 10 by
        // 6 and ring 1 starts at 1,1 and is 8 by 4. The top and left edges stop one pixel short,
        // so the top right and bottom left corners take the second colour.
        const int x = left + i, y = top + i, cx = rect.Width() - 2 * i, cy = rect.Height() - 2 * i;
        GXFillSolidRectXY(pDC, x, y, cx - 1, 1, rgbTopLeft);
        GXFillSolidRectXY(pDC, x, y, 1, cy - 1, rgbTopLeft);
        GXFillSolidRectXY(pDC, x + cx - 1, y, 1, cy, rgbBottomRight);
        GXFillSolidRectXY(pDC, x, y + cy - 1, cx, 1, rgbBottomRight);
    }
}

void CGXDrawingAndFormatting::DrawEdgeFrame(CDC* pDC, const CRect& rect, BOOL bOuter, BOOL bSunken)
{
    if (!pDC)
        return;
    // The order matters: the outer edge shrinks r, so the sunken edge lands inside it. Without the
    // outer edge the sunken one lies on the rectangle itself.
    CRect r = rect; // each edge adjusts it inwards
    if (bOuter)
        pDC->DrawEdge(&r, bSunken ? 12 : 3, bSunken ? 0x600F : 0xA00F);
    if (bSunken)
        pDC->DrawEdge(&r, EDGE_SUNKEN, 0x200F);
}

void CGXDrawingAndFormatting::DrawButtonText(CDC* pDC, const CRect& rect, BOOL bFocus, LPCTSTR pszText, UINT nFormat)
{
    if (!pDC || !pDC->m_hDC)
        return;
    const CString strText = pszText ? pszText : "";
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    CRect rcText = rect;
    // Only measures, since DT_CALCRECT draws nothing and resizes rcText. An empty caption is
    // measured as two dashes so that a focus frame still has some size, but the dashes are never
    // drawn.
    pDC->DrawText(strText.IsEmpty() ? CString("--") : strText, &rcText, (nFormat & ~(UINT)DT_VCENTER) | DT_CALCRECT);
    // Adds 3 pixels on each side of the text. A caption 40 wide in a rectangle from 0 to 100 gives
    // cx = 46 and a box from 27 to 73.
    const int cx = rcText.Width() + 6, cy = rcText.Height();
    rcText.left = rect.left + (rect.Width() - cx) / 2;
    rcText.top = rect.top + (rect.Height() - cy) / 2;
    rcText.right = rcText.left + cx;
    rcText.bottom = rcText.top + cy;
    // The box is already centred, and centring the lines inside it replaces any right alignment
    // from the caller.
    DrawMultiLineText(pDC, strText, strText.GetLength(), rcText, (nFormat & ~(UINT)DT_RIGHT) | DT_CENTER);
    if (bFocus) {
        CRect f = rcText;
        // For the box from 27 to 73 the frame spans 25 to 75. It can reach past rect when the
        // caption nearly fills the button.
        f.InflateRect(2, 2);
        const COLORREF rgb = GXGetSysColorCache()->clrBtnShadow;
        GXFillSolidRectXY(pDC, f.left, f.top, f.Width(), 1, rgb);
        GXFillSolidRectXY(pDC, f.left, f.bottom - 1, f.Width(), 1, rgb);
        GXFillSolidRectXY(pDC, f.left, f.top, 1, f.Height(), rgb);
        GXFillSolidRectXY(pDC, f.right - 1, f.top, 1, f.Height(), rgb);
    }
    pDC->SetBkMode(nOldMode);
}

#else

// Pattern setup still runs as it does on Windows, but there is no GDI bitmap to return for any
// index.
CBitmap* CGXDrawingAndFormatting::GetPatternBitmap(int)
{
    GXInitPatternBitmaps();
    return NULL;
}
// With these empty bodies DrawStatic goes through the same steps off Windows: the control still
// gets its background, text and base drawing calls, and only the output is absent.
void CGXDrawingAndFormatting::DrawFormattedText(CDC*, LPCTSTR, int, const CRect&, UINT, const CRect*, int) {}
void CGXDrawingAndFormatting::DrawMultiLineText(CDC*, LPCTSTR, int, const CRect&, UINT, const CRect*) {}
void CGXDrawingAndFormatting::Draw3dFrame(CDC*, int, int, int, int, int, COLORREF, COLORREF) {}
void CGXDrawingAndFormatting::DrawEdgeFrame(CDC*, const CRect&, BOOL, BOOL) {}
void CGXDrawingAndFormatting::DrawButtonText(CDC*, const CRect&, BOOL, LPCTSTR, UINT) {}

#endif
