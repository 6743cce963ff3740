// The date-time cell's hidden drawing window (Windows tree only): a date-time window that never
// lays its gadgets out by itself. Its owner, the date-time cell, loads a cell's value, sizes the
// window to the cell's text rectangle and then places the gadgets (PlaceGadgets) before they are
// painted into the cell.
#pragma once

#ifdef _WIN32
#include "CGXDateTimeWndPart.h"

class CGXCaptiveDateTimeCtrl : public CGXDateTimeWndPart {
    DECLARE_DYNAMIC(CGXCaptiveDateTimeCtrl)
public:
    CGXCaptiveDateTimeCtrl() : CGXDateTimeWndPart(nullptr) {}

    // Nothing: the owner places the gadgets.
    void LayoutGadgets() override {}
    // The layout of the date-time window, asked for by the owner.
    void PlaceGadgets() { CGXDateTimeWndPart::LayoutGadgets(); }
};
#endif
