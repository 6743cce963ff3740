// The character and paragraph formats of the rich edit cell, and how they meet a cell's style:
// a style's font, text colour and horizontal alignment become formats that are applied to the
// rich text, and the formats of a text become a style again. Window-free (the masks and effects
// have the rich edit's values), so both directions are tested natively.
#pragma once

#include <afx.h>

class CGXStyle;

struct GXRtfFormat {
    // Character mask bits and effects.
    enum : DWORD {
        maskBold = 0x1, maskItalic = 0x2, maskUnderline = 0x4, maskStrikeOut = 0x8,
        maskFace = 0x20000000, maskColor = 0x40000000, maskSize = 0x80000000,
    };
    enum : DWORD { effBold = 0x1, effItalic = 0x2, effUnderline = 0x4, effStrikeOut = 0x8, effAutoColor = 0x40000000 };
    // Paragraph mask bit and alignments.
    enum : DWORD { maskAlignment = 0x8 };
    enum : WORD { alignLeft = 1, alignRight = 2, alignCenter = 3 };

    DWORD dwCharMask = 0;
    DWORD dwEffects = 0;
    LONG yHeight = 0; // twips
    COLORREF crText = 0;
    BYTE bCharSet = 0;
    BYTE bPitchAndFamily = 0;
    CString sFace;
    DWORD dwParaMask = 0;
    WORD wAlignment = 0;

    BOOL HasMask() const { return dwCharMask != 0 || dwParaMask != 0; }

    // What a style sets (nothing for none): the alignment it includes, from its font the weight
    // (bold from 700), italic, underline, strike-out, face and size (points x 20) that are set, and
    // the text colour it includes.
    static GXRtfFormat FromStyle(const CGXStyle* pStyle);
    // The formats' masked parts into a style: font attributes, text colour (not an automatic
    // one) and horizontal alignment; other attributes of the style stay as they are.
    void ToStyle(CGXStyle& style) const;
};
