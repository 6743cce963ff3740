// Literal text between the fields of the date-time control; never current.
#pragma once

#include "SECDTGadget.h"

class SECDTStaticGadget : public SECDTGadget {
    DECLARE_DYNCREATE(SECDTStaticGadget)
public:
    SECDTStaticGadget();

    void Initialise(SECDTGadgetOwner* pOwner, LPCTSTR lpszText, int nID = -1);

    void GetText(CString& text) const override { text = m_strText; }
    void CalcSize(CDC* pDC) override;
    void Draw(CDC* pDC) override;

    const CString& GetCaption() const { return m_strText; }

protected:
    CString m_strText;
};
