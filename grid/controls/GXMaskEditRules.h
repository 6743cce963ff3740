// The masked edit cell's editing rules that need no window: what a typed character, Backspace,
// Delete, a paste and the caret keys do to the mask being edited, how a stored value (the typed
// characters only) is shown and how a shown or pasted text becomes a value again. The control
// (CGXMaskControl) reads the window's selection, asks these functions and puts the mask's display
// text back into the window, so the rules are tested natively. Positions count characters.
#pragma once

#include <afx.h>

class CGXMaskData;

namespace GXMaskEditRules {

// Sets a mask object up for a cell: its mask string (empty: free text), its prompt (empty: "_";
// a prompt of more than one character is refused and the previous one stays) and the cell's
// maximum length (0: none), which bounds free text only. The content is emptied.
void InitMask(CGXMaskData& mask, const CString& sMask, const CString& sPrompt, int nMaxLength);

enum CharResult {
    charStored,  // the character went in; nCaret is where the caret goes
    charBeep,    // no input position at or after the selection start (inside the selection)
    charRefused, // the position does not take that character
    charFull,    // insert mode and the mask is full: nothing changed
};

// A character typed over the selection [nStart, nEnd) in insert or overwrite mode.
CharResult TypeChar(CGXMaskData& mask, int nStart, int nEnd, const CString& sChar, BOOL bInsert, int& nCaret);

// Backspace: with a selection its input characters go, else the input character before the caret;
// later characters shift back across the literals. FALSE when nothing was there to delete.
BOOL Backspace(CGXMaskData& mask, int nStart, int nEnd, int& nCaret);

// Delete without a selection: the input character at (or next after) the caret goes, later ones
// shift back. FALSE when nothing changed. A selection is deleted through ReplaceSel with "".
BOOL DeleteChar(CGXMaskData& mask, int nCaret);

// Replaces the selection by a text. A text holding the literals (the display form) is tried first,
// then the typed characters alone (the input form); bInputOnly skips the display form (the mask's
// own clipboard format). FALSE when the text fits neither, or not whole in the room left: the
// content is then left unchanged.
// A selection is replaced by the text in either mode (what follows it moves up behind the text);
// overwrite mode writes over the characters after the caret only without a selection.
BOOL ReplaceSel(CGXMaskData& mask, int nStart, int nEnd, const CString& sText, BOOL bInsert, BOOL bInputOnly,
                int& nCaret);

// Replace All in a mask's content: every occurrence of sFind in the display text (letter case
// counting only with bCase) replaced, last to first, as ReplaceSel in insert mode replaces a
// selection; an occurrence the mask cannot take is left as it was. Returns the occurrences found.
int ReplaceAll(CGXMaskData& mask, const CString& sFind, const CString& sReplace, BOOL bCase);

enum KeyAction {
    keyDefault, // the window handles the key itself (Shift selections, other keys)
    keyGrid,    // the key goes to the grid (it may move to another cell)
    keySelect,  // set the selection to [nNewStart, nNewEnd) (a caret when equal)
};

// What a caret key (Home, End, Left, Right) or a key the grid takes (Escape, Tab, Return, Page
// Up/Down, F1-F24) does in the active masked window, Ctrl not held. Up and Down depend on the
// window's lines and are not decided here (keyDefault).
KeyAction NavigateKey(const CGXMaskData& mask, UINT nKey, BOOL bShift, int nStart, int nEnd, int& nNewStart,
                      int& nNewEnd);

// Loads a stored value (the typed characters) into the mask; TRUE when every character found its
// place (a value the mask refuses part-way or that runs past its end does not fit).
BOOL ValueFits(CGXMaskData& mask, const CString& sValue);

// The text a cell shows for a stored value (the typed characters): the mask's display text, or ""
// for an empty value unless the empty mask is to be shown. FALSE when the value does not fit: the
// value is then shown as it is.
BOOL FormatValue(CGXMaskData& mask, const CString& sValue, BOOL bShowEmptyMask, CString& sDisplay);

// A text with or without the literals turned into the value to store (typed characters, trailing
// blanks trimmed). In the form with the literals a prompt character is the typed character where
// the position takes it, else an empty position. FALSE, text unchanged, when it fits the mask in neither form: a form fits only
// when every character of the text finds its position (a text that is refused part-way or runs
// past the mask's end does not). Free text is cut to the maximum length.
BOOL TextToValue(CGXMaskData& mask, CString& sText);

// The text a copy of the positions [nStart, nEnd) gives: the shown text, except that an empty
// position whose prompt character the position would take as typed is a blank, and blanks at the
// end are left out, so that TextToValue reads back what the positions hold.
CString CopyTextOf(const CGXMaskData& mask, int nStart, int nEnd);

// The text a copy of a cell holding a stored value gives (CopyTextOf all positions); "" for an
// empty value. FALSE when the value does not fit: the copy is then the value as it is.
BOOL CopyValue(CGXMaskData& mask, const CString& sValue, CString& sCopy);

// The typed characters of the positions [nStart, nEnd), literals left out, trailing blanks trimmed.
CString InputTextOf(const CGXMaskData& mask, int nStart, int nEnd);

} // namespace GXMaskEditRules
