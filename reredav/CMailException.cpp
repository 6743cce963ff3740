/*
 * Builds the mail exception with its prefixed text and throws it as a heap object, matching the
 * TRUE given to CException so that Delete() frees it.
 */
#include "CMailException.h"

#include "CSMTPException.h"

IMPLEMENT_DYNAMIC(CMailException, CException)

CMailException::CMailException(LPCTSTR lpszText) : CException(TRUE) {
    m_strMessage = FormatTextExceptionMessage("Mail Exception: %s", lpszText);
}

void ThrowMailException(LPCTSTR lpszText) { throw new CMailException(lpszText); }
