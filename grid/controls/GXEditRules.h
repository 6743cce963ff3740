// The edit cell control's rules that need no window: text a typed character or a paste would
// produce, find and replace-all, which keys an active edit window hands to the grid, the window
// style a cell needs and where the window lies in the cell. The control (CGXEditControl) asks its
// window for the state and these functions for the answer, so the rules are tested natively.
#pragma once

#include <afx.h>
#include <windows.h>

#include "qelafx/rect.h"

#ifndef _WIN32
// The edit-window and key codes the rules name; the Windows tree takes them from <windows.h>.
#define ES_LEFT 0x0000L
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_MULTILINE 0x0004L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NOHIDESEL 0x0100L
#define ES_WANTRETURN 0x1000L
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_VSCROLL 0x00200000L
#define WS_TABSTOP 0x00010000L
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_ESCAPE 0x1B
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_F1 0x70
#define VK_F24 0x87
#endif

namespace GXEditRules {

// The text with the selection [nSelStart, nSelEnd) replaced by sInsert. Positions outside the text
// are clamped and a reversed selection is turned round, as the edit window does.
CString ReplaceSelection(const CString& sText, int nSelStart, int nSelEnd, const CString& sInsert);

// Where sFind first occurs in sText at or after nFrom, or -1. Without bCase letters are compared
// lower-cased. An empty find text is never found.
int Find(const CString& sText, int nFrom, const CString& sFind, BOOL bCase);

// Every occurrence of sFind at or after nFrom replaced by sReplace; the part before nFrom is kept.
// The result grows with the text (no length limit). Answers the number of replacements; sResult is
// the text unchanged when there were none.
int ReplaceAll(const CString& sText, int nFrom, const CString& sFind, const CString& sReplace, BOOL bCase,
               CString& sResult);

// What an active edit window knows when a key goes down.
struct KeyState {
    int nSelStart;   // selection start and end (character positions)
    int nSelEnd;
    int nTextLen;    // characters in the window
    int nCaretLine;  // the caret's line and the number of lines
    int nLineCount;
    BOOL bWantReturn; // the window takes Return itself (ES_WANTRETURN)
    BOOL bRtl;        // right-to-left reading
};

// Whether a key pressed in the active edit window (Ctrl not held) goes to the grid, which moves the
// current cell or ends editing: Tab, Escape, Page Up/Down, Up on the first line, Down on the last,
// Return unless the window takes it, Left at the start of the text and Right at its end (turned
// round for right-to-left reading), F1 to F24. Every other key stays in the window.
BOOL KeyGoesToGrid(UINT nKey, const KeyState& state);

// The edit-window alignment style (ES_LEFT, ES_CENTER, ES_RIGHT) of a horizontal alignment.
DWORD EditAlignment(DWORD dtHorzAlign);

// What the window style of a cell depends on.
struct StyleInput {
    DWORD dwAlign;       // ES_LEFT, ES_CENTER or ES_RIGHT
    BOOL bNoAlign;       // create without an alignment style
    BOOL bAllowEnter;
    BOOL bWrap;
    BOOL bVertScroll;
    int nClientWidth;    // the window's client area
    int nClientHeight;
    int nLineHeight;
    int nWidestChar;
    int nTextWidth;      // the window text's extent in the window's font
};

// The edit window's style for the cell: child, visible, tab stop, multi-line with auto vertical
// scroll and the selection kept; Return taken when the cell allows it; a single line that scrolls
// sideways when the text does not wrap or when only one line fits, with the alignment dropped while
// the text is wider than the window; else a vertical scroll bar when the cell asks for one.
DWORD CalcStyle(const StyleInput& in);

// The edit window's rectangle in the cell's text area: without wrapping one line high, placed by
// the vertical alignment (DT_TOP, DT_VCENTER, DT_BOTTOM); right-aligned text gets one more pixel.
CRect TextRect(const CRect& rectText, int nLineHeight, BOOL bWrap, DWORD dtVertAlign, DWORD dtHorzAlign);

} // namespace GXEditRules
