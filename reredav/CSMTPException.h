// Failure of the SMTP client: "SMTP Exception: %s". Thrown by pointer; the catcher deletes it.
#pragma once

#include <afx.h>

class CSMTPException : public CException {
    DECLARE_DYNAMIC(CSMTPException)
public:
    explicit CSMTPException(LPCTSTR lpszText);

    CString m_strMessage;
};

[[noreturn]] void ThrowSMTPException(LPCTSTR lpszText);

// The message of a text exception: the format filled with the text, trailing white space
// removed, cut to 511 characters when longer.
CString FormatTextExceptionMessage(LPCTSTR lpszFormat, LPCTSTR lpszText);
