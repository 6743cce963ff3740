// Failure of the zip writer: "ZIP Exception: %s". Thrown by pointer; the catcher deletes it.
#pragma once

#include "qelafx/exception.h"
#include "qelafx/string.h"

class CZipException : public CException {
    DECLARE_DYNAMIC(CZipException)
public:
    explicit CZipException(LPCTSTR lpszText);

    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = NULL) override;

    CString m_strMessage;
};

[[noreturn]] void ThrowZipException(LPCTSTR lpszText);
