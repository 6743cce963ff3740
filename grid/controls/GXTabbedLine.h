// Lines of the multi-column ("tabbed") drop-down lists: fields separated by TAB, each drawn in its
// column between the columns' right edges (offsets from the item's left), or as the pool bitmap a
// field's text names. A line whose text column is above 0 starts with an extra copy of the text
// field; that copy is skipped when every column is shown. With text-only set the line is drawn as
// one field over the whole item.
#pragma once

#include <afx.h>

#include "GXWindowTypes.h"

// Fields of a tabbed line, the last taking the rest of the line (its further TABs kept).
// At most nMaxFields fields are split off; nMaxFields below 1 gives the whole line.
void AFXAPI GXSplitTabbedLine(const CString& sLine, int nMaxFields, CStringArray& fields);
// What of a line is shown: with text-only its first field, else the line less its leading copy
// of the text field (text column above 0).
CString AFXAPI GXTabbedLineShown(const CString& sLine, BOOL bTextOnly, int nTextCol);
// The field rectangles of an item: field i runs from the previous right edge (the first from the
// item's left) to column i's right edge, the field after the last column to the item's right.
void AFXAPI GXTabbedFieldRect(const CRect& rectItem, int nField, int nCols, const int* anRight, CRect& rect);

void AFXAPI DrawTabbedLine(CDC* pDC, const CRect& rectItem, const CString& sLine, BOOL bTextOnly, int nTextCol,
                           int nCols, const int* anRight, COLORREF rgbSeparator, COLORREF rgbBack,
                           COLORREF rgbText);
// The width and height of the pool bitmap a field's text names; FALSE when it names none.
BOOL AFXAPI GXTabbedPoolBitmapSize(const CString& sField, LONG& nWidth, LONG& nHeight);
// Raises anWidths[i] to the width of field i (its text extent or its pool bitmap's width) for the
// first nMaxCols fields.
void AFXAPI MeasureTabbedFields(CDC* pDC, const CString& sLine, int nMaxCols, int* anWidths);
// Raises nHeight to the tallest pool bitmap among the line's shown fields; texts keep the height.
void AFXAPI MeasureTabbedHeight(const CString& sLine, int& nHeight, BOOL bTextOnly, BOOL bHasPrefix, int nCols);
