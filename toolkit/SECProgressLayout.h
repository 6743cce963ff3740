// Arithmetic of the self-painting progress bar, apart from any window: the filled fraction, the
// bar and background rectangles, and the text drawn over them.
#pragma once

#include <afx.h>

namespace varnex {
namespace foundation {

struct SECProgressRect {
    int left, top, right, bottom;
    bool operator==(const SECProgressRect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

class SECProgressLayout {
public:
    // Style word bits.
    enum : DWORD {
        Vertical = 0x1,
        FromRight = 0x10,
        FromTop = 0x20,
        PercentText = 0x100,
        CustomText = 0x200,
        TextLeft = 0x1000,
        TextRight = 0x2000,
        Native = 0x10000,
    };

    // Per cent of the range covered by the position, clamped to the bounds; 0 when they are equal;
    // counting down when the range is given high to low.
    static float Fraction(int position, int lower, int upper);
    // Splits the client rectangle into the bar and the background for the given per cent.
    static void BarRects(DWORD style, float percent, const SECProgressRect& client, SECProgressRect& bar,
                         SECProgressRect& background);
    // The text to draw: the rounded percentage, the custom text, or nothing (FALSE).
    static BOOL Text(DWORD style, float percent, const CString& custom, CString& out);
};

} // namespace foundation
} // namespace varnex
