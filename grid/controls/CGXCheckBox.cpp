// The check-box cell: state and toggle rules, the box's place, the strip's recolouring, drawing
// and the click and key handling. The rules and the recolouring are portable; natively no strip
// is loaded and nothing is drawn.
#include "CGXCheckBox.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "CGXDIB.h"
#include "CGXDrawingAndFormatting.h"
#include "CGXGridCore.h"
#include "CGXStyle.h"
#include "CGXStylesMap.h"
#include "GXDrawHelpers.h"
#include "CGXGridDC.h"
#include "GXSavedDC.h"
#include "GXSysColorCache.h"
#include "GXVirtualKeys.h"

GX_IMPLEMENT_CONTROL(CGXCheckBox, CGXControl)

namespace {

// System colour indices the strip's placeholders turn into.
enum { kColorWindow = 5, kColorWindowFrame = 6, kColorWindowText = 8, kColorBtnFace = 15 };

// A COLORREF keeps red in its lowest byte, so 0x0000FF is red and not blue.
const COLORREF kBlack = 0x000000, kWhite = 0xFFFFFF, kPureRed = 0x0000FF, kPureGreen = 0x00FF00,
               kLightGrey = 0xC0C0C0;

CString TextOf(const CGXStyle& style, WORD nId, const char* pszDefault)
{
    // A missing attribute and an empty one both give the default. The checked and unchecked texts
    // are therefore never empty, which leaves the empty value free to mean undetermined in a
    // tri-state cell.
    const CString s = style.HasUserAttribute(nId) ? CString(style.GetUserAttribute(nId).GetValue()) : CString();
    return s.IsEmpty() ? CString(pszDefault) : s;
}

#ifdef _WIN32
// Replaces every colour-table entry of the packed bitmap by what the control maps it to.
void Recolour(std::vector<BYTE>& dib, CGXCheckBox& control, BOOL bForPrint)
{
    GXDIBInfo info;
    if (dib.empty() || !GXReadDIBInfo(dib.data(), dib.size(), info))
        return;
    // The colour table follows the header directly, four bytes to an entry. A bitmap without a
    // table has no entries and stays as it is.
    BYTE* pTable = dib.data() + info.nHeaderSize;
    for (DWORD i = 0; i < info.nColors; i++) {
        BYTE* q = pTable + 4 * i; // blue, green, red, reserved
        // The table stores blue first and a COLORREF has red lowest, so the bytes change places
        // here and again on the way back: the entry 00 00 FF 00 reads as 0x0000FF, red.
        const COLORREF rgb = (COLORREF)q[2] | ((COLORREF)q[1] << 8) | ((COLORREF)q[0] << 16);
        const COLORREF mapped = control.MapBitmapColor(rgb, bForPrint);
        if (mapped == rgb)
            continue;
        q[0] = (BYTE)(mapped >> 16);
        q[1] = (BYTE)(mapped >> 8);
        q[2] = (BYTE)mapped;
    }
}

// A bitmap resource as a packed bitmap, from the resource module or else the program's instance;
// empty when neither has it or it does not hold together.
std::vector<BYTE> LoadStrip(UINT nId)
{
    HGLOBAL h = GXLoadBitmapResourceCopy(AfxGetResourceHandle(), MAKEINTRESOURCE(nId));
    if (!h)
        h = GXLoadBitmapResourceCopy(AfxGetInstanceHandle(), MAKEINTRESOURCE(nId));
    std::vector<BYTE> dib;
    if (!h)
        return dib;
    // The handle is a copy owned by this function and is freed even when it cannot be locked; the
    // vector is then empty.
    if (const BYTE* p = static_cast<const BYTE*>(::GlobalLock(h))) {
        // GlobalSize may be rounded up, so the vector can end a little after the bitmap.
        dib.assign(p, p + ::GlobalSize(h));
        ::GlobalUnlock(h);
    }
    ::GlobalFree(h);
    GXDIBInfo info;
    // Checked once at loading, so that callers need to test only for an empty vector.
    if (!dib.empty() && !GXReadDIBInfo(dib.data(), dib.size(), info))
        dib.clear();
    return dib;
}
#endif

// The number a plain decimal text writes ("+1.00", "-0", ".5"), exactly, as a canonical text: the
// sign, the integer digits and the fraction without the zeros that say nothing ("1", "-1", "0.5",
// zero unsigned "0"); FALSE for any other text. No double rounds "1.0000000000000001" to 1.
BOOL ExactNumber(CString s, CString& sNumber)
{
    s.Trim();
    BOOL bNegative = FALSE;
    if (!s.IsEmpty() && (s[0] == '+' || s[0] == '-')) {
        bNegative = s[0] == '-';
        s = s.Mid(1);
    }
    // "+01.50" arrives here as "01.50", splits into "01" and "50" and ends as "1.5". A second
    // point falls into the fraction, where the digit test refuses it.
    const int nPoint = s.Find('.');
    CString sWhole = nPoint >= 0 ? s.Left(nPoint) : s, sFraction = nPoint >= 0 ? s.Mid(nPoint + 1) : CString();
    // A lone sign or point is no number, but "5." and ".5" are.
    if (sWhole.IsEmpty() && sFraction.IsEmpty())
        return FALSE;
    for (const CString* p : {&sWhole, &sFraction})
        for (int i = 0; i < p->GetLength(); i++)
            if ((*p)[i] < '0' || (*p)[i] > '9')
                return FALSE;
    sWhole.TrimLeft('0');
    sFraction.TrimRight('0');
    sNumber = (sWhole.IsEmpty() ? CString("0") : sWhole) + (sFraction.IsEmpty() ? CString() : "." + sFraction);
    // "-0" and "-0.00" lose their sign, so they compare equal to "0".
    if (bNegative && sNumber != "0")
        sNumber = "-" + sNumber;
    return TRUE;
}

} // namespace

// A zero id chooses the default strip: for the screen the 3d or the flat one by bDraw3d, for the
// printer the flat one in both cases.
CGXCheckBox::CGXCheckBox(CGXGridCore* pGrid, BOOL bDraw3d, UINT nScreenBitmapId, UINT nPrintBitmapId)
    : CGXControl(pGrid), m_bDraw3d(bDraw3d),
      m_nScreenBitmapId(nScreenBitmapId ? nScreenBitmapId : bDraw3d ? (UINT)idBitmap3d : (UINT)idBitmapFlat),
      m_nPrintBitmapId(nPrintBitmapId ? nPrintBitmapId : (UINT)idBitmapFlat)
{
}

CGXCheckBox::~CGXCheckBox() = default;

void AFXAPI CGXCheckBox::RegisterUserAttributes(CGXStylesMap* pStylesMap)
{
    if (pStylesMap == NULL)
        return;
    pStylesMap->AddUserAttribute(idCheckedValue, NULL);
    pStylesMap->AddUserAttribute(idUncheckedValue, NULL);
}

// ---- rules ----

CString AFXAPI CGXCheckBox::CheckedText(const CGXStyle& style) { return TextOf(style, idCheckedValue, "1"); }

CString AFXAPI CGXCheckBox::UncheckedText(const CGXStyle& style) { return TextOf(style, idUncheckedValue, "0"); }

BOOL AFXAPI CGXCheckBox::IsTriState(const CGXStyle& style) { return style.GetIncludeTriState() && style.GetTriState(); }

// A two-state cell goes "1", "0", "1"; a tri-state one "1", "0", empty, "1". A value that is none
// of these becomes checked, so one click always leads back into the cycle.
CString AFXAPI CGXCheckBox::ToggledValue(const CGXStyle& style)
{
    const CString& sValue = style.GetValue();
    if (sValue == CheckedText(style))
        return UncheckedText(style);
    if (IsTriState(style) && sValue == UncheckedText(style))
        return CString();
    return CheckedText(style);
}

UINT AFXAPI CGXCheckBox::AlignmentFlags(const CGXStyle& style)
{
    // Zero means left and top, which is also what a style without alignments gets.
    UINT nAlign = 0;
    if (style.GetIncludeHorizontalAlignment()) {
        const DWORD h = style.GetHorizontalAlignment();
        nAlign |= h == DT_CENTER ? alignCenter : h == DT_RIGHT ? alignRight : 0;
    }
    if (style.GetIncludeVerticalAlignment()) {
        const DWORD v = style.GetVerticalAlignment();
        nAlign |= v == DT_VCENTER ? alignVCenter : v == DT_BOTTOM ? alignBottom : 0;
    }
    return nAlign;
}

CRect AFXAPI CGXCheckBox::PlaceBox(const CRect& rect, int nLineHeight, int nBlockWidth, UINT nAlign)
{
    const int S = nBoxSize;
    const int W = rect.Width();
    // F is the free height beside one line of text. Without a vertical flag a cell 20 high with a
    // line of 13 has F = 7 and puts the box 3 down; F = 2 puts it 2 down, and a negative F at the
    // top.
    const int F = rect.Height() - nLineHeight;
    // In a cell 100 wide a block of 40 starts at 3, or at 30 when centred and 60 at the right. A
    // block wider than the cell starts at the left edge for both of these.
    int x = rect.left + 3;
    int y = rect.top + (F > 3 ? 3 : F >= 0 ? F : 0);
    if (nAlign & alignCenter)
        x = rect.left + std::max((W - nBlockWidth) / 2, 0);
    else if (nAlign & alignRight)
        x = rect.left + std::max(W - nBlockWidth, 0);
    // A cell lower than the line keeps the box at its top (centring would push it further out).
    if (nAlign & alignVCenter)
        y = rect.top + std::max(F / 2, 0);
    else if (nAlign & alignBottom)
        y = rect.top + std::max(F, 0);
    // Cut at the cell's right and bottom edges, so in a tiny cell the width or height can be zero
    // or less; DrawCheckBox tests for that before it draws.
    return CRect(x, y, std::min<int>(rect.right, x + S), std::min<int>(rect.bottom, y + S));
}

int AFXAPI CGXCheckBox::ImageIndex(WORD nState)
{
    // The strip's pictures are 0 unchecked, 1 checked, 2 and 3 the same two in grey, and 4
    // undetermined, which has no grey form of its own.
    if (!(nState & (stateChecked | stateUnchecked)))
        return 4;
    return ((nState & stateGrey) ? 2 : 0) + ((nState & stateChecked) ? 1 : 0);
}

WORD CGXCheckBox::ComputeState(ROWCOL nRow, ROWCOL nCol, const CGXStyle& style)
{
    WORD nState = (style.GetIncludeEnabled() && !style.GetEnabled()) ? stateGrey : 0;
    // The control has one pressed flag but draws whichever cell it is asked for, so the flag
    // counts for the current cell alone.
    if (m_bInit && m_pGrid->IsCurrentCell(nRow, nCol)) {
        nState |= stateCurrent;
        // A pressed box borrows the picture of a disabled one: both set the same bit.
        if (m_bPressed)
            nState |= stateGrey;
    }
    const CString& sValue = style.GetValue();
    // In a two-state cell whatever is not the checked text shows as unchecked. In a tri-state cell
    // a value that is neither text sets neither bit, and ImageIndex then picks the undetermined
    // picture.
    if (sValue == CheckedText(style))
        nState |= stateChecked;
    else if (!IsTriState(style) || sValue == UncheckedText(style))
        nState |= stateUnchecked;
    return nState;
}

COLORREF CGXCheckBox::MapBitmapColor(COLORREF rgb, BOOL bForPrint)
{
    // Four fixed colours in the strip are placeholders and others pass through unchanged. Printing
    // keeps black on white for the mark and the inside, so a dark desktop scheme does not carry
    // over to them; the frame and the face still follow the system colours.
    switch (rgb) {
    case kBlack: return bForPrint ? kBlack : GXSysColorCache::PlatformColor(kColorWindowText);
    case kPureRed: return bForPrint ? kWhite : GXSysColorCache::PlatformColor(kColorWindow);
    case kPureGreen: return GXSysColorCache::PlatformColor(kColorWindowFrame);
    case kLightGrey: return GXSysColorCache::PlatformColor(kColorBtnFace);
    default: return rgb;
    }
}

BOOL CGXCheckBox::LoadCheckBoxBitmaps()
{
    // Recolouring overwrites the placeholders, so a strip cannot be mapped a second time: each
    // call starts again from the resource.
    m_screenBitmap.clear();
    m_printBitmap.clear();
#ifdef _WIN32
    m_screenBitmap = LoadStrip(m_nScreenBitmapId);
    if (m_screenBitmap.empty())
        return FALSE;
    // A missing print strip is no failure, as DrawCheckBox then prints with the screen strip.
    m_printBitmap = LoadStrip(m_nPrintBitmapId);
    Recolour(m_screenBitmap, *this, FALSE);
    Recolour(m_printBitmap, *this, TRUE);
    return TRUE;
#else
    return FALSE;
#endif
}

// ---- geometry ----

CRect CGXCheckBox::ComputeCheckBoxRect(CDC* pDC, const CRect& rect, const CString& strLabel, UINT nAlign)
{
    const int S = m_nBoxSize;
    int nLine = S, nBlock = S;
    if (!strLabel.IsEmpty()) {
        // The block is the box, a gap of half a box and the label: a box of 12 and a label of 50
        // make 18 + 50 = 68. Without a DC the label's width is left out.
        nBlock = 3 * S / 2;
#ifdef _WIN32
        if (pDC && pDC->m_hDC) {
            TEXTMETRIC tm = {};
            ::GetTextMetrics(pDC->m_hDC, &tm);
            // Capped at the box's size, so a large font does not move the box as if the line were
            // taller than the box.
            nLine = std::min<int>(tm.tmHeight + tm.tmInternalLeading, S);
            SIZE extent = {0, 0};
            ::GetTextExtentPoint32A(pDC->m_hDC, strLabel, strLabel.GetLength(), &extent);
            nBlock += extent.cx;
        }
#else
        (void)pDC;
#endif
    }
    return PlaceBox(rect, nLine, nBlock, nAlign);
}

CRect CGXCheckBox::BoxRectOfCell(const CGXStyle& style)
{
    // Goes the same way as Draw, with the cell's inner rectangle, font, label and alignment, so
    // that the box the mouse hits is the box on the screen.
    const CRect inner = GetCellRect(m_nRow, m_nCol, NULL, &style);
    const CString sLabel = style.GetIncludeChoiceList() ? style.GetChoiceList() : CString();
    CGXGridDC dc(m_pGrid);
    CDC* pDC = dc.Get();
    CRect box;
#ifdef _WIN32
    if (pDC && pDC->m_hDC) {
        GXSavedDC saved(pDC->m_hDC);
        // The font comes before the measuring, because the label's width decides where a centred
        // or right-aligned box lies.
        LoadFont(pDC, style, NULL);
        box = ComputeCheckBoxRect(pDC, inner, sLabel, AlignmentFlags(style));
    } else
#else
    (void)pDC;
#endif
        box = ComputeCheckBoxRect(NULL, inner, sLabel, AlignmentFlags(style));
    return box;
}

CSize CGXCheckBox::CalcSize(CDC* pDC, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
                            const CGXStyle* pStandardStyle, BOOL bVert)
{
    const int S = m_nBoxSize;
    CSize text(0, 0);
#ifdef _WIN32
    if (pDC && pDC->m_hDC) {
        GXSavedDC saved(pDC->m_hDC);
        LoadFont(pDC, style, pStandardStyle);
        TEXTMETRIC tm = {};
        ::GetTextMetrics(pDC->m_hDC, &tm);
        const int nHalfFrame = ::GetSystemMetrics(SM_CXFRAME) / 2;
        // The margin on each side of the text, at least 3: a frame of 4 gives a half of 2 and so
        // 3, a frame of 10 gives 5.
        const int M = nHalfFrame < 4 ? 3 : nHalfFrame;
        const int nLine = tm.tmHeight + tm.tmExternalLeading;
        const CString sLabel = style.GetIncludeChoiceList() ? style.GetChoiceList() : CString();
        CRect inner = GetCellRect(nRow, nCol, NULL, &style);
        // The label has the room that Draw leaves it, from one and a half boxes in.
        inner.left += 3 * S / 2;
        if (sLabel.IsEmpty()) {
            // Without a label there is still room for one character of the widest kind.
            text = CSize(tm.tmMaxCharWidth + 2 * M, nLine + 1);
        } else {
            CGXDrawingAndFormatting* pDraw = GXDrawingAndFormattingInstance();
            const BOOL bWrap = style.GetIncludeWrapText() && style.GetWrapText();
            // The 32 handed to ComputeLineBreaks below is the length of these arrays; the two have
            // to change together.
            int anStart[32], anEnd[32];
            int nLines = 1;
            if (bWrap)
                nLines = std::max(1, pDraw->ComputeLineBreaks(pDC, sLabel, sLabel.GetLength(), inner,
                                                              DT_WORDBREAK | DT_NOPREFIX, anStart, anEnd, 32));
            else {
                anStart[0] = 0;
                anEnd[0] = sLabel.GetLength();
            }
            auto widest = [&](int n) {
                int w = 0;
                for (int i = 0; i < n; i++) {
                    SIZE e = {0, 0};
                    ::GetTextExtentPoint32A(pDC->m_hDC, (LPCTSTR)sLabel + anStart[i], anEnd[i] - anStart[i], &e);
                    w = std::max<int>(w, e.cx);
                }
                return w;
            };
            if (bVert) {
                // With bVert the width is taken as given, and the number of lines at that width
                // sets the height.
                text = CSize(inner.Width(), (nLine + 1) * nLines);
            } else if (bWrap && (nLine + 1) * nLines <= inner.Height()) {
                // The wrapped label already fits the cell's height, so its breaks stay and the
                // width becomes that of its longest line.
                text = CSize(widest(nLines) + 2 * M, nLine * nLines);
            } else {
                // The label cut at its own line breaks.
                nLines = pDraw->ComputeLineBreaks(pDC, sLabel, sLabel.GetLength(), CRect(0, 0, 0x7FFF, 0x7FFF),
                                                  DT_NOPREFIX, anStart, anEnd, 32);
                text = CSize(widest(nLines) + 2 * M, nLine * nLines);
            }
        }
    }
#else
    (void)pDC;
    (void)nRow;
    (void)nCol;
    (void)pStandardStyle;
    (void)bVert;
#endif
    // Without a DC the text is (0, 0) and the box alone counts: a box of 12 gives 18 by 16 before
    // the borders are added.
    return AddBorders(CSize(S + text.cx + 6, std::max<int>(text.cy, S + 4)), style);
}

// ---- drawing ----

void CGXCheckBox::DrawCheckBox(CDC* pDC, const CRect& rect, WORD nState, UINT nAlign, const CString& strLabel)
{
#ifdef _WIN32
    if (!pDC || !pDC->m_hDC)
        return;
    const CRect box = ComputeCheckBoxRect(pDC, rect, strLabel, nAlign);
    // The strips are loaded at the first drawing; after a failed load the next drawing tries
    // again.
    if (m_screenBitmap.empty() && !LoadCheckBoxBitmaps())
        return;
    const std::vector<BYTE>& dib = m_pGrid->IsPrinting() && !m_printBitmap.empty() ? m_printBitmap : m_screenBitmap;
    const int S = m_nBoxSize;
    const int nIndex = ImageIndex(nState);
    GXDIBInfo info;
    // The strip has to reach to the end of the wanted picture: index 4 needs five box widths. The
    // height may be negative, which marks a bitmap stored from the top down.
    if (!GXReadDIBInfo(dib.data(), dib.size(), info) || info.nWidth < (nIndex + 1) * S ||
        std::abs(info.nHeight) < S)
        return;
    // Where the cell cuts the box, the whole picture is scaled into the smaller rectangle instead
    // of being cropped.
    const int cx = std::min(S, box.Width()), cy = std::min(S, box.Height());
    if (cx <= 0 || cy <= 0)
        return;
    // The source row is counted from the bottom of a bottom-up bitmap: the strip's top S rows.
    const int ySrc = info.nHeight > 0 ? info.nHeight - S : 0;
    // COLORONCOLOR drops surplus pixel rows and columns without blending them, so a shrunk box
    // keeps its plain colours.
    const int nOldMode = ::SetStretchBltMode(pDC->m_hDC, COLORONCOLOR);
    ::StretchDIBits(pDC->m_hDC, box.left, box.top, cx, cy, nIndex * S, ySrc, S, S, dib.data() + info.nBitsOffset,
                    reinterpret_cast<const BITMAPINFO*>(dib.data()), DIB_RGB_COLORS, SRCCOPY);
    ::SetStretchBltMode(pDC->m_hDC, nOldMode);
#else
    (void)pDC;
    (void)rect;
    (void)nState;
    (void)nAlign;
    (void)strLabel;
#endif
}

void CGXCheckBox::Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
                       const CGXStyle* pStandardStyle)
{
#ifdef _WIN32
    if (!pDC || !pDC->m_hDC)
        return;
    const WORD nState = ComputeState(nRow, nCol, style);
    const UINT nAlign = AlignmentFlags(style);
    GXSavedDC saved(pDC->m_hDC);
    LoadFont(pDC, style, pStandardStyle);
    // The background covers the whole rectangle, so it has to come before the box and the label.
    DrawBackground(pDC, rect, style);
    ::SetBkMode(pDC->m_hDC, TRANSPARENT);
    ::SetBkColor(pDC->m_hDC, GXResolveColor(style.GetInteriorBrush().GetColor()));
    ::SetTextColor(pDC->m_hDC, GXResolveColor(style.GetTextColor()));
    const CRect inner = GetCellRect(nRow, nCol, &rect, &style);
    const CString sLabel = style.GetIncludeChoiceList() ? style.GetChoiceList() : CString();
    DrawCheckBox(pDC, inner, nState, nAlign, sLabel);
    // This one offset also suits centred and right-aligned cells, since the text is aligned in the
    // rest of the rectangle. In a width of 200 with a box of 12 and a label of 50, PlaceBox puts a
    // centred box at 66, and the label starts at 18 + (182 - 50) / 2 = 84, again 18 after it.
    const int nLabelLeft = inner.left + 3 * m_nBoxSize / 2;
    if (!sLabel.IsEmpty() && nLabelLeft < inner.right) {
        const BOOL bWrap = style.GetIncludeWrapText() && style.GetWrapText();
        // The alignment bits of PlaceBox go into the text format unchanged, so their values have
        // to match the DT_ flags.
        const UINT nFormat = nAlign | DT_NOPREFIX | (bWrap ? DT_WORDBREAK : DT_SINGLELINE);
        GXDrawingAndFormattingInstance()->DrawFormattedText(
            pDC, sLabel, sLabel.GetLength(), CRect(nLabelLeft, inner.top, inner.right, inner.bottom), nFormat, &rect);
    }
    CGXControl::Draw(pDC, rect, nRow, nCol, style, pStandardStyle);
#else
    (void)pDC;
    (void)rect;
    (void)nRow;
    (void)nCol;
    (void)style;
    (void)pStandardStyle;
#endif
}

// ---- values ----

int AFXAPI CGXCheckBox::TruthOf(const CString& strText)
{
    // The answer is 1 for true, 0 for false and -1 for a text that means neither, such as an empty
    // one, "2" or "-1".
    CString s = strText;
    s.Trim();
    static const char* const kTrue[] = {"true", "yes", "on"};
    static const char* const kFalse[] = {"false", "no", "off"};
    for (const char* p : kTrue)
        if (s.CompareNoCase(p) == 0)
            return 1;
    for (const char* p : kFalse)
        if (s.CompareNoCase(p) == 0)
            return 0;
    // A number that is 1 or 0 ("1.0", "0.00").
    CString sNumber;
    if (ExactNumber(s, sNumber) && (sNumber == "1" || sNumber == "0"))
        return sNumber == "1" ? 1 : 0;
    return -1;
}

BOOL CGXCheckBox::TextToValue(CString& str, ROWCOL nRow, ROWCOL nCol, const CGXStyle* pOldStyle)
{
    CGXStyle* pComposed = NULL;
    // Without a style from the caller the cell's own is composed, as the checked and unchecked
    // texts and the tri-state setting come from it.
    if (pOldStyle == NULL) {
        pComposed = m_pGrid->CreateStyle();
        m_pGrid->ComposeStyleRowCol(nRow, nCol, pComposed);
        pOldStyle = pComposed;
    }
    // The cell compares its values exactly: a text that names one of them in other letters is
    // stored in the cell's own spelling ("YES" as "Yes"), or it would show as neither. So is a
    // text that means true or false ("TRUE", "yes", "1.0"); a tri-state cell empties any other
    // text (undetermined), a two-state one takes an empty text as unchecked and refuses any other:
    // stored, it showed unchecked.
    const CString sChecked = CheckedText(*pOldStyle), sUnchecked = UncheckedText(*pOldStyle);
    BOOL bTaken = TRUE;
    if (str != sChecked && str != sUnchecked) {
        // A number equal to one of the values ("-1.0" for -1) is that value.
        CString sNumber, sValue;
        const BOOL bNumber = ExactNumber(str, sNumber);
        // Both texts have to be numbers, so a cell with "Yes" and "No" never matches here.
        const auto equals = [&](const CString& sOwn) { return bNumber && ExactNumber(sOwn, sValue) && sValue == sNumber; };
        const int nTruth = TruthOf(str);
        // The cell's own values go before the general meaning. With "Yes" and "No" the text "1.0"
        // means true and is stored as "Yes"; in a cell whose unchecked value is "1" and checked
        // value "0", the same text is stored as "1", unchecked.
        if (str.CompareNoCase(sChecked) == 0 || equals(sChecked) ||
            (nTruth == 1 && str.CompareNoCase(sUnchecked) != 0 && !equals(sUnchecked)))
            str = sChecked;
        else if (str.CompareNoCase(sUnchecked) == 0 || equals(sUnchecked) || nTruth == 0)
            str = sUnchecked;
        else if (IsTriState(*pOldStyle))
            str.Empty();
        else if (str.IsEmpty())
            str = sUnchecked; // a cleared cell, an empty field of a pasted block
        else
            bTaken = FALSE;
    }
    // Only a style created above is given back; one passed in stays the caller's. A refused text
    // leaves str as it came.
    if (pComposed)
        m_pGrid->RecycleStyle(pComposed);
    return bTaken;
}

// ---- mouse and keys ----

BOOL CGXCheckBox::PressBox(const CGXStyle& style, CPoint pt)
{
    // A read-only cell answers FALSE, and OnLButtonDown then refuses the press.
    if (IsReadOnly() || style.GetReadOnly())
        return FALSE;
    // Kept for the rest of the click: the move, release and double-click handlers test this
    // rectangle without working it out again.
    m_rectBox = BoxRectOfCell(style);
    if (m_rectBox.PtInRect(pt)) {
        m_bPressed = TRUE;
        Refresh();
    }
    // TRUE for a press beside the box too: the cell accepts it, but nothing is drawn pressed.
    return TRUE;
}

BOOL CGXCheckBox::OnLButtonDown(UINT nFlags, CPoint pt)
{
    if (!m_bInit || !PressBox(Style(), pt))
        return FALSE;
    CGXControl::OnLButtonDown(nFlags, pt);
    return TRUE;
}

BOOL CGXCheckBox::OnMouseMove(UINT nFlags, CPoint pt)
{
    // Dragging off the box raises it and coming back sinks it, with a repaint only when that
    // changes. The && gives 0 or 1, so it compares directly with the stored flag.
    const BOOL bPressed = m_pGrid->m_bClickFlag40 && m_rectBox.PtInRect(pt);
    if (bPressed != m_bPressed) {
        m_bPressed = bPressed;
        Refresh();
    }
    CGXControl::OnMouseMove(nFlags, pt);
    return TRUE;
}

BOOL CGXCheckBox::OnLButtonUp(UINT nFlags, CPoint pt)
{
    // The box is raised before the click is handled, so the new value is not drawn with the grey
    // picture of a pressed box.
    const BOOL bWasPressed = m_bPressed;
    m_bPressed = FALSE;
    if (bWasPressed)
        Refresh();
    // The base class stands first in the condition, so it sees the release in each case; if it
    // answers TRUE, the box does not toggle.
    if (!CGXControl::OnLButtonUp(nFlags, pt) && m_pGrid->m_bClickFlag40 && m_rectBox.PtInRect(pt))
        OnClickedButton(NULL);
    return TRUE;
}

BOOL CGXCheckBox::OnLButtonDblClk(UINT nFlags, CPoint pt)
{
    // Windows sends the second press of a quick pair as a double-click in place of a button-down,
    // so it toggles here, against the rectangle kept from the first press.
    m_bPressed = FALSE;
    if (!CGXControl::OnLButtonDblClk(nFlags, pt) && m_rectBox.PtInRect(pt))
        OnClickedButton(NULL);
    return TRUE;
}

BOOL CGXCheckBox::ProcessKeys(CWnd* pSender, UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // The base class has the first say on a key. The space bar then acts on its character message,
    // which the keyboard repeats while the bar is held.
    if (CGXControl::ProcessKeys(pSender, nMessage, nChar, nRepCnt, nFlags))
        return TRUE;
    if (nMessage != kWmChar || nChar != ' ')
        return FALSE;
    OnClickedButton(NULL);
    return TRUE;
}

void CGXCheckBox::OnClickedButton(CGXChild* pChild)
{
    // Mouse and keyboard both end here. Nothing changes when the control is not set up on a cell
    // or OnStartEditing refuses.
    if (!m_bInit || !OnStartEditing())
        return;
    const CGXStyle* pStyle = m_pGrid->LookupStyleRowCol(m_nRow, m_nCol);
    // Tested again although PressBox did so, because the space bar does not pass through PressBox.
    if (pStyle == NULL || IsReadOnly() || pStyle->GetReadOnly())
        return;
    const CString sNew = ToggledValue(*pStyle);
    m_pGrid->SetValueRange(CGXRange(m_nRow, m_nCol), sNew, GX_UPDATENOW);
    // Told last, when the grid has already been given the new value.
    CGXControl::OnClickedButton(pChild);
}

void CGXCheckBox::OnGridSysColorChange()
{
    // The strips hold the old system colours in their tables, so they are loaded and mapped again.
    LoadCheckBoxBitmaps();
    CGXControl::OnGridSysColorChange();
}

void CGXCheckBox::OnGridCancelMode()
{
    // An interrupted press raises the box without toggling the value.
    if (m_bPressed) {
        m_bPressed = FALSE;
        Refresh();
    }
    CGXControl::OnGridCancelMode();
}
