// In-cell buttons that repeat while held: CGXArrowButton clicks at once when pressed, again after
// 500 ms and then ever faster (150, 145, ... down to every 50 ms) while the left button holds it
// and the mouse stays over it; the repeats come from the mouse moves its owner passes on (the
// held-button watch of CGXButton keeps them coming while the mouse stands still). The up and down
// arrows (the spin edit's) draw a small triangle, only in the current cell; they differ only in
// the triangle's rows.
#pragma once

#include "CGXButton.h"

class CGXArrowButton : public CGXButton {
public:
    explicit CGXArrowButton(CGXControl* pOwner);

    // Pressed: a click at once, the repeat clock starts at 500 ms.
    BOOL OnLButtonDown(UINT nFlags, CPoint pt) override;
    // While pressed and over the button, a click each time the repeat delay has passed.
    BOOL OnMouseMove(UINT nFlags, CPoint pt) override;
    // Released: no click (the clicks came with the press and the repeats).
    BOOL OnLButtonUp(UINT nFlags, CPoint pt) override;

    int GetRepeatDelay() const { return m_nRepeatDelay; }

    enum { kFirstDelay = 500, kSecondDelay = 150, kDelayStep = 5, kFastestDelay = 50 };

protected:
    // Milliseconds of the system's tick count.
    virtual DWORD Now() const;

    DWORD m_nLastRepeat = 0;
    int m_nRepeatDelay = kFirstDelay;
};

// The triangles: rows of 1, 3, 5 and 7 pixels (up) or 7, 5, 3 and 1 (down), the fourth row only in
// a button 8 pixels high or more; nothing but the frame below 5 pixels.
struct GXArrowFace {
    int nSmallTopFree; // h - this, halved: the top offset in a button 5 to 7 pixels high
    int nLargeTopFree; // the same from 8 pixels on
    int anRows[4];
};

class CGXUpArrowButton : public CGXArrowButton {
public:
    explicit CGXUpArrowButton(CGXControl* pOwner) : CGXArrowButton(pOwner) {}
    void Draw(CDC* pDC, BOOL bActive) override;
    static const GXArrowFace kFace;
};

class CGXDownArrowButton : public CGXArrowButton {
public:
    explicit CGXDownArrowButton(CGXControl* pOwner) : CGXArrowButton(pOwner) {}
    void Draw(CDC* pDC, BOOL bActive) override;
    static const GXArrowFace kFace;
};

// Where the rows of a triangle go in a button rectangle: the left end and width of each row drawn
// (rows that would reach the bottom edge are left out). The count of rows is returned.
int AFXAPI GXLayOutArrowRows(const GXArrowFace& face, const CRect& rect, BOOL bSunk, CRect arcRows[4]);
