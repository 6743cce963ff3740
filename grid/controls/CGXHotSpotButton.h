// The hot-spot button of the hot-spot edit and the object-preview cell: a small button with a
// glyph of black bars, drawn only in the current cell. A click goes to the owner's
// OnClickedButton, which by default tells the grid.
#pragma once

#include "CGXButton.h"

class CGXHotSpotButton : public CGXButton {
public:
    explicit CGXHotSpotButton(CGXControl* pOwner) : CGXButton(pOwner) {}
    void Draw(CDC* pDC, BOOL bActive) override;

    // The glyph's bars (x, y, width, height from the button's corner), drawn when the button is
    // more than 11 pixels high.
    static const RECT kGlyph[6];
};
