// The push button that lives inside a cell (CGXChild): a raised face with its caption, sunk while
// pressed by the left mouse button or the space bar; a release over it is a click, which goes to
// the owning control's OnClickedButton. The arrow, hot-spot and combo buttons change only the face
// (and the arrows add auto-repeat).
//
// While the left button holds a button down, the button watches the mouse itself (a short thread
// timer in the Windows tree): it passes the pointer's position on to its owner as a mouse move
// even when the mouse stands still (the arrows repeat from those moves), and when the button was
// let go where the owner does not see it (another cell, the capture lost) it leaves its pressed
// state without a click.
#pragma once

#include "CGXChild.h"

class CGXButton : public CGXChild {
public:
    explicit CGXButton(CGXControl* pOwner);
    ~CGXButton() override;

    // With user attribute 52569 ("Pushbutton face color") the face takes that colour and, when
    // the style says "Enabled" FALSE, grey text; without it the plain face is drawn.
    void DrawWithStyle(CDC* pDC, BOOL bActive, const CGXStyle& style) override;
    // The button face in the button colour with the caption centred.
    void Draw(CDC* pDC, BOOL bActive) override;

    BOOL OnLButtonDown(UINT nFlags, CPoint pt) override;
    BOOL OnMouseMove(UINT nFlags, CPoint pt) override;
    BOOL OnLButtonUp(UINT nFlags, CPoint pt) override;
    // The space bar presses the button and its release clicks it.
    BOOL OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void CancelPress() override;

    BOOL IsPressed() const { return m_bPressed; }
    BOOL IsTracking() const { return m_bTracking; }
    // Whether every state change repaints the button (on from construction).
    void SetInvalidateOnChange(BOOL bInvalidate) { m_bInvalidateOnChange = bInvalidate; }

    enum { idFaceColor = 52569 };

protected:
    // Sets the pressed state, repainting on a change.
    void SetPressed(BOOL bPressed);
    void Repaint();
    // The state to draw: released and unfocused outside the current cell; in it focused as the
    // owner's active child, and then sunk while pressed.
    BOOL DrawFocused(BOOL bActive) const { return bActive && IsActiveChild(); }
    BOOL DrawSunk(BOOL bActive) const { return DrawFocused(bActive) && m_bPressed; }
    // Fills the rectangle with the face colour and draws the raised or sunken edge.
    void DrawFace(CDC* pDC, BOOL bSunk, COLORREF rgbFace) const;
    // Face, edge and caption; bGrey draws the caption in the grey-text colour.
    void DrawCaptionButton(CDC* pDC, BOOL bActive, COLORREF rgbFace, BOOL bGrey);
    // Starts and stops watching the held mouse.
    void BeginHold();
    void EndHold();

    BOOL m_bPressed = FALSE;
    BOOL m_bTracking = FALSE;
    BOOL m_bInvalidateOnChange = TRUE;

private:
    friend class GXHeldButtonWatch;
    // One tick of watching the held mouse.
    void OnHoldTick();
};
