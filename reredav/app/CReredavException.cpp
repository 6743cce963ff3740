/*
 * Formats the message in the constructor and throws the object from the heap; CException(TRUE)
 * lets Delete free it.
 */
#include "CReredavException.h"

#include "CSMTPException.h"

IMPLEMENT_DYNAMIC(CReredavException, CException)

CReredavException::CReredavException(LPCTSTR lpszText) : CException(TRUE)
{
    m_strMessage = FormatTextExceptionMessage("Reredav Exception: %s", lpszText);
}

void ThrowReredavException(LPCTSTR lpszText) { throw new CReredavException(lpszText); }
