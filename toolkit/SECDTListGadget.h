// A name field of the date-time control (month or day names, AM/PM): steps through its texts and
// finds one by the letters typed.
#pragma once

#include "SECDTGadget.h"

class SECDTListGadget : public SECDTGadget {
    DECLARE_DYNCREATE(SECDTListGadget)
public:
    enum : UINT { SearchTimeout = 2000 };

    SECDTListGadget();

    void Initialise(SECDTGadgetOwner* pOwner, const CStringArray& texts, int nValue, int nID);

    void GetText(CString& text) const override;
    void CalcSize(CDC* pDC) override;
    void Draw(CDC* pDC) override;
    void OnKeyDown(UINT nChar) override;
    void OnChar(UINT nChar) override;
    void OnTimer() override;
    void OnCancelMode() override;

    int GetCount() const { return m_nCount; }
    CString GetItem(int i) const { return m_texts[i]; }
    const CString& GetSearchPrefix() const { return m_strSearch; }

protected:
    void StopSearch();
    BOOL Search(const CString& prefix, int nStart);

    CStringArray m_texts;
    int m_nCount = 0;
    CString m_strSearch;
    char m_dbcs[2] = {0, 0};
    BOOL m_bSearchTimer = FALSE;
};
