/*
 * Builds and throws the SMTP client's exception, whose message is formatted and trimmed first.
 */
#include "CSMTPException.h"

IMPLEMENT_DYNAMIC(CSMTPException, CException)

CString FormatTextExceptionMessage(LPCTSTR lpszFormat, LPCTSTR lpszText) {
    CString message;
    message.Format(lpszFormat, lpszText ? lpszText : "");
    message.TrimRight();
    if (message.GetLength() >= 512)
        message = message.Left(511);
    return message;
}

// TRUE marks the object as heap-allocated, so that Delete frees it.
CSMTPException::CSMTPException(LPCTSTR lpszText) : CException(TRUE) {
    m_strMessage = FormatTextExceptionMessage("SMTP Exception: %s", lpszText);
}

void ThrowSMTPException(LPCTSTR lpszText) { throw new CSMTPException(lpszText); }
