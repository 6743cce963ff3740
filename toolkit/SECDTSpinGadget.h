// The spin button of the date-time control: the upper half increases the current field, the
// lower half decreases it, repeating while held, faster the longer it is held.
#pragma once

#include "SECDTGadget.h"

class SECDTSpinGadget : public SECDTGadget {
    DECLARE_DYNCREATE(SECDTSpinGadget)
public:
    enum : UINT { FirstDelay = 500, RepeatDelay = 100 };
    enum Half { None = 0, Upper = 1, Lower = 2 };

    SECDTSpinGadget();

    void CalcSize(CDC* pDC) override;
    void Draw(CDC* pDC) override;
    void OnLButtonDown(UINT nFlags, int x, int y) override;
    void OnLButtonUp(UINT nFlags, int x, int y) override;
    void OnMouseMove(UINT nFlags, int x, int y) override;
    void OnCancelMode() override;
    void OnTimer() override;

    Half GetPressedHalf() const { return m_nPressed; }
    BOOL IsShownPressed() const { return m_bShownPressed; }
    int GetRepeatCount() const { return m_nRepeat; }
    // The step a repeat tick sends: 1 for ticks 1-20, 2 for 21-50, then 5.
    static int StepForTick(int nTick) { return nTick <= 20 ? 1 : nTick <= 50 ? 2 : 5; }
    // Height of an arrow drawn in a half of the given height.
    static int ArrowHeight(int nHalfHeight) { int h = nHalfHeight / 4 + 1; return h > 4 ? 4 : h; }

protected:
    Half HitTest(int x, int y) const;
    void Release();

    Half m_nPressed = None;
    BOOL m_bCaptured = FALSE;
    BOOL m_bShownPressed = FALSE;
    BOOL m_bFastTimer = FALSE;
    int m_nRepeat = 0;
};
