// The drop-down arrow buttons of the combo cells. CGXComboBoxButton (the combo cell with its own
// list) is drawn in the current cell and, when its owner's arrow-in-every-cell switch is on, in
// every other cell too (released there). CGXComboBoxWndButton (the combo cell over a system combo
// box) is not drawn while its owner is active, since the real combo box shows its own button, and
// shows the disabled arrow for a cell whose style says "Enabled" FALSE. Both faces are the button
// face with a small downward triangle; a click goes to the owner's OnClickedButton (the combo
// cells open their lists there).
#pragma once

#include "CGXButton.h"

class CGXComboBoxButton : public CGXButton {
public:
    // pShowAlways: the owner's switch that shows the arrow outside the current cell (read at each
    // drawing; NULL: only in the current cell).
    explicit CGXComboBoxButton(CGXControl* pOwner, const BOOL* pShowAlways = NULL);
    void Draw(CDC* pDC, BOOL bActive) override;

protected:
    const BOOL* m_pShowAlways;
};

class CGXComboBoxWndButton : public CGXButton {
public:
    explicit CGXComboBoxWndButton(CGXControl* pOwner, const BOOL* pShowAlways = NULL);
    // Draws through a default style.
    void Draw(CDC* pDC, BOOL bActive) override;
    void DrawWithStyle(CDC* pDC, BOOL bActive, const CGXStyle& style) override;

protected:
    const BOOL* m_pShowAlways;
};

// The arrow's rows in a combo button rectangle (the face less 2 pixels at top and bottom): rows of
// 7, 5, 3 and 1 pixels centred in a 7 by 6 box, moved by (1, 1) when sunk, clipped to the
// rectangle less its last column and row. Returns the number of rows (clipped ones are empty).
int AFXAPI GXLayOutComboArrow(const CRect& rectButton, BOOL bSunk, CRect arcRows[4]);
