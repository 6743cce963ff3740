#include "SECProgressLayout.h"

namespace varnex {
namespace foundation {

float SECProgressLayout::Fraction(int position, int lower, int upper) {
    // A range given high to low counts down: the position is clamped to the two bounds whichever
    // comes first, so the result stays within 0..100.
    int low = lower < upper ? lower : upper, high = lower < upper ? upper : lower;
    if (position < low)
        position = low;
    if (position > high)
        position = high;
    // 64-bit differences: bounds far apart must not overflow.
    long long span = (long long)upper - lower;
    if (span == 0)
        span = 1;
    return float(double((long long)position - lower) / double(span) * 100.0);
}

void SECProgressLayout::BarRects(DWORD style, float percent, const SECProgressRect& client, SECProgressRect& bar,
                                 SECProgressRect& background) {
    double p = percent * 0.01;
    bar = background = client;
    if (style & Vertical) {
        int length = int((client.bottom - client.top) * p);
        if (style & FromTop) {
            bar.bottom = client.top + length;
            background.top = bar.bottom;
        } else {
            bar.top = client.bottom - length;
            background.bottom = bar.top;
        }
    } else {
        int length = int((client.right - client.left) * p);
        if (style & FromRight) {
            bar.left = client.right - length;
            background.right = bar.left;
        } else {
            bar.right = client.left + length;
            background.left = bar.right;
        }
    }
}

BOOL SECProgressLayout::Text(DWORD style, float percent, const CString& custom, CString& out) {
    if (style & PercentText) {
        int shown = int(percent + 0.5f);
        if (shown > 100)
            shown = 100;
        out.Format("%d %%", shown);
        return TRUE;
    }
    if (style & CustomText) {
        out = custom;
        return TRUE;
    }
    out.Empty();
    return FALSE;
}

} // namespace foundation
} // namespace varnex
