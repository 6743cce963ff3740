// Small drawing helpers of the grid: solid fills in grid colours, clipped inversion, edges, and
// bitmap resources in system colours. Natively nothing is drawn.
#pragma once

#include <afx.h>

#include "GXWindowTypes.h"

// The colour to draw for a grid colour: a COLORREF whose top byte is 65..254 names system colour
// 254 - top byte (read through the grid's system colour cache); other colours are kept.
COLORREF AFXAPI GXResolveColor(COLORREF rgb);

// What the drawing did since the process started, counted where it happens: the painting
// benchmark reads the counts around one paint.
struct GXDrawCounters {
    long nStyleCompositions = 0; // cell styles composed (ComposeStyleRowCol)
    long nFontSelections = 0;    // fonts selected into a DC, and put back
    long nBrushSelections = 0;   // fill colours and brushes a fill set on a DC
    long nTextMeasurements = 0;  // text extents and text metrics asked of a DC
    long nObjectsMade = 0;       // fonts, brushes and pens made for the caches
};
GXDrawCounters& AFXAPI GXGetDrawCounters();

// Fills with a solid colour through the background colour and an opaque ExtTextOut, leaving the
// DC's background colour as it was.
void AFXAPI GXFillSolidRectXY(CDC* pDC, int x, int y, int cx, int cy, COLORREF rgb);
void AFXAPI GXFillSolidRect(CDC* pDC, const CRect& rect, COLORREF rgb);

// Inverts the rectangle, or its part inside the clip rectangle when that is not empty; nothing
// when the two do not meet.
void AFXAPI GXInvertRectClipped(CDC* pDC, const CRect& rect, const CRect& rectClip);

// DrawEdge of the edge type around the whole rectangle (bAdjust also adjusts, which a caller of
// this form does not see).
BOOL AFXAPI GXDrawEdge(CDC* pDC, int left, int top, int right, int bottom, UINT nEdge, BOOL bAdjust);

// How many nested one-pixel rings a 3-D frame of nWidth can draw in the rectangle: rings stop
// where the rectangle has no inside left.
int AFXAPI GXFrameRingCount(const CRect& rect, int nWidth);

#ifdef _WIN32
// Loads bitmap resource nID of the resource module with black, dark grey, light grey and white
// mapped to the button text, shadow, face and highlight colours. FALSE when it is missing.
BOOL AFXAPI GXLoadSysColorBitmap(CBitmap& bitmap, UINT nID);
// A copy of an RT_BITMAP resource in a new moveable global block, or NULL when it is missing.
HGLOBAL AFXAPI GXLoadBitmapResourceCopy(HINSTANCE hInst, LPCTSTR lpszResourceName);
// Colour-table entries of a DIB: biClrUsed when set, else 2, 16 or 256 for 1, 4 or 8 bits a
// pixel, else 0.
int AFXAPI GXGetDIBColorCount(const BITMAPINFOHEADER* pHeader);
#endif
