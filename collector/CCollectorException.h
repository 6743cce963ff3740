// Failure of the Collector's own code, carrying the text the user sees.
#pragma once

#include <afx.h>

class CCollectorException : public CException {
public:
    // The text is "Collector Exception: <message>", cut to 511 characters.
    explicit CCollectorException(LPCTSTR lpszMessage);

    // Allocates the exception and throws it; the one way the Collector raises its own failures.
    [[noreturn]] static void Throw(LPCTSTR lpszMessage);

    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = NULL) override;
    const CString& GetText() const { return m_strText; }
    const CString& GetReason() const { return m_strMessage; }

private:
    CString m_strText;
    CString m_strMessage;
};
