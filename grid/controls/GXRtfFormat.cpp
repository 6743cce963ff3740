/*
 * Translates between a cell style and the rich edit's formats, with the masks as the link between
 * both directions. FromStyle sets a mask bit for what the style includes and stores the value
 * beside it; ToStyle acts only on set bits. A clear effect bit therefore means "off" only while
 * its mask bit is set, and otherwise says nothing. Weight passes through a single bold bit, so the
 * exact number does not survive the way there and back.
 */
#include "GXRtfFormat.h"

#include <cmath>
#include <cstring>

#include "CGXStyle.h"
#include "GXPackedColor.h"

namespace {

const unsigned kSystemColor = 3;   // the packed colour type of a system colour
const DWORD kWindowTextIndex = 8; // COLOR_WINDOWTEXT

} // namespace

GXRtfFormat GXRtfFormat::FromStyle(const CGXStyle* pStyle)
{
    GXRtfFormat f;
    if (pStyle == nullptr)
        return f;
    if (pStyle->GetIncludeHorizontalAlignment()) {
        const DWORD dt = pStyle->GetHorizontalAlignment();
        f.dwParaMask |= maskAlignment;
        // DT_LEFT is 0 and cannot be tested as a bit, so left is what remains when neither other
        // bit is set.
        f.wAlignment = (dt & DT_RIGHT) ? alignRight : (dt & DT_CENTER) ? alignCenter : alignLeft;
    }
    if (pStyle->GetIncludeFont()) {
        const CGXFont& font = pStyle->GetFont();
        // For these three attributes the mask bit and the effect bit have the same value, so one
        // dwBit serves both fields.
        static const struct {
            BOOL (CGXFont::*pfnInclude)() const;
            BOOL (CGXFont::*pfnValue)() const;
            DWORD dwBit;
        } kFlags[] = {
            {&CGXFont::GetIncludeItalic, &CGXFont::GetItalic, maskItalic},
            {&CGXFont::GetIncludeUnderline, &CGXFont::GetUnderline, maskUnderline},
            {&CGXFont::GetIncludeStrikeOut, &CGXFont::GetStrikeOut, maskStrikeOut},
        };
        for (const auto& k : kFlags)
            if ((font.*k.pfnInclude)()) {
                f.dwCharMask |= k.dwBit;
                if ((font.*k.pfnValue)())
                    f.dwEffects |= k.dwBit;
            }
        if (font.GetIncludeWeight()) {
            f.dwCharMask |= maskBold;
            // A weight of 600 sets the mask but not the effect, and ToStyle makes 400 of it.
            if (font.GetWeight() >= 700)
                f.dwEffects |= effBold;
        }
        if (font.GetIncludeFaceName()) {
            f.dwCharMask |= maskFace;
            f.sFace = font.GetFaceName();
        }
        if (font.GetIncludeSize()) {
            f.dwCharMask |= maskSize;
            // A point is 20 twips: 10.5 points become 210.
            f.yHeight = (LONG)std::lround(font.GetSize() * 20.0);
        }
        if (const LOGFONT* plf = font.GetLogFont()) {
            f.bCharSet = plf->lfCharSet;
            f.bPitchAndFamily = plf->lfPitchAndFamily;
        }
    }
    if (pStyle->GetIncludeTextColor()) {
        // The window's text colour stays automatic, so the text follows it and the style's later
        // colours; another system colour goes in as its colour now, never as its encoded index.
        f.dwCharMask |= maskColor;
        unsigned nType = 0;
        DWORD dwValue = 0;
        GXPackedColor::FromColorRef(pStyle->GetTextColor(), nType, dwValue);
        // Both parts must match, since the value 8 means the window text only together with the
        // system colour type.
        if (nType == kSystemColor && dwValue == kWindowTextIndex)
            f.dwEffects |= effAutoColor;
        else
            f.crText = pStyle->GetResolvedTextColor();
    }
    return f;
}

void GXRtfFormat::ToStyle(CGXStyle& style) const
{
    CGXFont font;
    BOOL bFont = FALSE;
    if (dwCharMask & maskBold) {
        font.SetWeight((dwEffects & effBold) ? 700 : 400);
        bFont = TRUE;
    }
    if (dwCharMask & maskItalic) {
        font.SetItalic((dwEffects & effItalic) != 0);
        bFont = TRUE;
    }
    if (dwCharMask & maskUnderline) {
        font.SetUnderline((dwEffects & effUnderline) != 0);
        bFont = TRUE;
    }
    if (dwCharMask & maskStrikeOut) {
        font.SetStrikeOut((dwEffects & effStrikeOut) != 0);
        bFont = TRUE;
    }
    // A masked but empty face, like a height of 0 below, is skipped, so the style keeps its own.
    if ((dwCharMask & maskFace) && !sFace.IsEmpty()) {
        font.SetFaceName(sFace);
        bFont = TRUE;
    }
    if ((dwCharMask & maskSize) && yHeight > 0) {
        font.SetSize(yHeight / 20.0);
        bFont = TRUE;
    }
    // Without a font attribute the style's font is not touched at all.
    if (bFont)
        style.SetFont(font, gxOverride); // masked attributes replace the style's, others stay
    if ((dwCharMask & maskColor) && !(dwEffects & effAutoColor))
        style.SetTextColor(crText);
    if (dwParaMask & maskAlignment)
        style.SetHorizontalAlignment(wAlignment == alignRight ? DT_RIGHT : wAlignment == alignCenter ? DT_CENTER : DT_LEFT);
}
