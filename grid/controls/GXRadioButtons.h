// Drawing and hit testing of a radio-button group inside one cell, for both radio-button cells.
// The buttons come from the choice list (one per non-empty line); the value is the selected
// button's index. Drawing and hit testing take their rectangles from one layout, so a click
// selects the button (or its text) that is drawn under it.
#pragma once

#include <afx.h>

#include <vector>

#include "GXWindowTypes.h"

// One button of the group: the top-left corner of its image (a 12-pixel circle, or a 14 x 13
// bitmap), its text and the area that selects it.
struct GXRadioItem {
    CPoint ptGlyph;
    CRect rectText;
    CRect rectHit;
};

// Fixed metrics: a button takes 18 pixels of width; a line is at least 12 high; the gap between
// buttons side by side is at least 12 pixels.
enum { GX_RADIO_BUTTON_WIDTH = 18, GX_RADIO_GLYPH = 12, GX_RADIO_MIN_LINE = 12 };

// The texts of the buttons: the non-empty lines of the choice list (CR, LF or both end a line).
std::vector<CString> AFXAPI GXRadioButtonTexts(const CString& strChoiceList);
// The selected index of a value: -1 for an empty value, else the decimal number its leading
// digits give (0 without digits).
int AFXAPI GXRadioValueIndex(const CString& strValue);
// Where each button goes in the rectangle: one under the other (lines of nLineHeight) or side by
// side (gaps of nGap), each text right or left of its button.
std::vector<GXRadioItem> AFXAPI GXLayoutRadioButtons(const CRect& rect, int nLineHeight, int nGap,
                                                     const std::vector<int>& anTextWidths, BOOL bHorizontal,
                                                     BOOL bTextRight);
// The button whose area holds the point, or -1.
int AFXAPI GXRadioItemAt(const std::vector<GXRadioItem>& items, CPoint pt);

// With a device context: the line height, gap and text widths of the DC's font, then the layout
// (natively: no widths, lines of 12).
std::vector<GXRadioItem> AFXAPI GXMeasureRadioButtons(CDC* pDC, const CRect& rect, const std::vector<CString>& texts,
                                                      BOOL bHorizontal, BOOL bTextRight);

// One button with its image at pt; pMemDC holds the 3-D bitmap (20019) for 3-D buttons.
void AFXAPI DrawRadioButton(CDC* pDC, CPoint pt, BOOL bSelected, BOOL b3d, CDC* pMemDC);
// The group one under the other, or side by side; the number of buttons drawn (0 when the 3-D
// bitmap cannot be had). Text alignment "1": texts right of their buttons.
int AFXAPI DrawRadioButtons(CDC* pDC, const CRect& rect, const CString& strValue, const CString& strChoiceList,
                            BOOL b3d, const CString& strTextAlign = "1");
int AFXAPI DrawRadioButtonsHorz(CDC* pDC, const CRect& rect, const CString& strValue, const CString& strChoiceList,
                                BOOL b3d, const CString& strTextAlign);
int AFXAPI HitTestRadioButtons(CDC* pDC, const CRect& rect, const CString& strChoiceList, CPoint pt,
                               const CString& strTextAlign = "1");
int AFXAPI HitTestRadioButtonsHorz(CDC* pDC, const CRect& rect, const CString& strChoiceList, CPoint pt,
                                   const CString& strTextAlign);
