/*
 * Builds the text of a zip failure, copies it out on request and throws it as a heap object.
 */
#include "CZipException.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CZipException, CException)

CZipException::CZipException(LPCTSTR lpszText) : CException(TRUE) {
    m_strMessage.Format("ZIP Exception: %s", lpszText ? lpszText : "");
    m_strMessage.TrimRight();
    // Keeps the text within 512 bytes including its terminator.
    if (m_strMessage.GetLength() >= 512)
        m_strMessage = m_strMessage.Left(511);
}

BOOL CZipException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) {
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (lpszError && nMaxError > 0) {
        std::strncpy(lpszError, m_strMessage, nMaxError - 1);
        // strncpy adds no terminator when the text fills the buffer.
        lpszError[nMaxError - 1] = '\0';
    }
    return TRUE;
}

void ThrowZipException(LPCTSTR lpszText) { throw new CZipException(lpszText); }
