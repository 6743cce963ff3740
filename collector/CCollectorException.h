// Failure of the Collector's own code, carrying the text the user sees.
#pragma once

#include <afx.h>

class CCollectorException : public CException {
public:
    explicit CCollectorException(LPCTSTR lpszText);

    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = NULL) override;
    const CString& GetText() const { return m_strText; }

private:
    CString m_strText;
};
