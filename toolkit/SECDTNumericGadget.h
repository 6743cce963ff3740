// A number field of the date-time control: shows its value, takes typed digits and steps.
#pragma once

#include "SECDTGadget.h"

class SECDTNumericGadget : public SECDTGadget {
    DECLARE_DYNCREATE(SECDTNumericGadget)
public:
    SECDTNumericGadget();

    void Initialise(SECDTGadgetOwner* pOwner, int nMin, int nMax, int nValue, BOOL bZeroPad, int nID);

    void GetText(CString& text) const override;
    void CalcSize(CDC* pDC) override;
    void Draw(CDC* pDC) override;
    BOOL SetFocus(BOOL bFocus) override;
    void OnKeyDown(UINT nChar) override;
    void OnChar(UINT nChar) override;
    void OnCancelMode() override;

    // Ends typing: the typed value is offered to the owner; TRUE when it was accepted.
    BOOL CommitTyping();
    BOOL IsTyping() const { return m_bTyping; }
    int GetDigits() const { return m_nDigits; }
    int GetMin() const { return m_nMin; }
    int GetMax() const { return m_nMax; }
    BOOL IsZeroPadded() const { return m_bZeroPad; }

    static int DigitsFor(int nMax) { return nMax < 10 ? 1 : nMax < 100 ? 2 : nMax < 1000 ? 3 : 4; }

protected:
    int m_nMin = 0, m_nMax = 0;
    int m_nDigits = 1;
    BOOL m_bZeroPad = FALSE;
    BOOL m_bTyping = FALSE;
    int m_nNewValue = 0;
    int m_nNewDigits = 0;
};
