/*
 * Builds the user's text once, at construction, keeps the bare message beside it, and copies the
 * text out on request, cut to the caller's buffer.
 */
#include "CCollectorException.h"

#include <algorithm>
#include <cstring>

CCollectorException::CCollectorException(LPCTSTR lpszMessage)
    : CException(TRUE), m_strMessage(lpszMessage)
{
    m_strText.Format("Collector Exception: %s", lpszMessage);
    if (m_strText.GetLength() >= 512)
        m_strText = m_strText.Left(511);
}

void CCollectorException::Throw(LPCTSTR lpszMessage)
{
    // Thrown by pointer from the heap, so the handler that ends it must call Delete.
    throw new CCollectorException(lpszMessage);
}

BOOL CCollectorException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext)
{
    if (pnHelpContext != NULL)
        *pnHelpContext = 0;
    if (lpszError == NULL || nMaxError == 0)
        return FALSE;
    // One place is kept for the terminator: a buffer of 8 takes at most 7 characters.
    std::size_t n = std::min<std::size_t>(m_strText.GetLength(), nMaxError - 1);
    std::memcpy(lpszError, (LPCTSTR)m_strText, n);
    lpszError[n] = '\0';
    return TRUE;
}
