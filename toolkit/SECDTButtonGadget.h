// The drop-down button of the date-time control: a 3-D button with a bitmap that reports a click.
#pragma once

#include "SECDTGadget.h"

#ifdef _WIN32
#include <afxwin.h>
#endif

class SECDTButtonGadget : public SECDTGadget {
    DECLARE_DYNCREATE(SECDTButtonGadget)
public:
    SECDTButtonGadget();

    void Initialise(SECDTGadgetOwner* pOwner, UINT nBmpID, int nID);

    void CalcSize(CDC* pDC) override;
    void Draw(CDC* pDC) override;
    void OnLButtonDown(UINT nFlags, int x, int y) override;
    void OnLButtonUp(UINT nFlags, int x, int y) override;
    void OnMouseMove(UINT nFlags, int x, int y) override;
    void OnCancelMode() override;
    void OnSysColorChange() override;

    BOOL IsPressed() const { return m_bPressed; }
    BOOL IsCaptured() const { return m_bCaptured; }

protected:
    BOOL Hit(int x, int y) const;
    void LoadButtonBitmap();

    // Resource id kept for reloading after a colour change; 0 means no bitmap.
    UINT m_nBmpID = 0;
#ifdef _WIN32
    CBitmap m_bitmap;
#endif
    // Set only while the mouse is captured and was last seen over the button.
    BOOL m_bPressed = FALSE;
    // Lasts from the press to the release or cancel; without it moves, releases and cancels are
    // ignored.
    BOOL m_bCaptured = FALSE;
};
