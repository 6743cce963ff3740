// The grid's 8x8 pattern bitmaps for pattern brushes. The table defines every index below
// GX_PATTERN_COUNT; a packed brush can name up to 64 (6 bits), and an index at or above the count
// has no bitmap, so such a brush draws as hollow.
//   Row bytes, most significant bit leftmost: a 0 bit is drawn in the brush's foreground colour
//   (the DC's text colour), a 1 bit in its background colour.
//   33..36: horizontal dash, dot, dash-dot, dash-dot-dot (every row alike, for 1-pixel-high runs);
//   37..40: the same vertically (every column alike, for 1-pixel-wide runs).
#pragma once

#include <afx.h>

enum { GX_PATTERN_COUNT = 41 };

// The eight row bytes of pattern n, or NULL outside 0..GX_PATTERN_COUNT-1.
const BYTE* AFXAPI GXGetPatternRows(int nPattern);

// Makes the patterns available to brushes (the engine start and the drawing helpers call it):
// afterwards CGXGridGlobals reports GX_PATTERN_COUNT pattern bitmaps.
void AFXAPI GXInitPatternBitmaps();

// The bitmap handle of pattern n, made on first use; 0 when n is not below the grid's pattern
// count or no bitmap can be made (always natively, where nothing is drawn).
ULONG_PTR AFXAPI GXGetPatternBitmapHandle(int nPattern);
