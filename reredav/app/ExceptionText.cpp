/*
 * Turns a caught exception into display text and leaves deleting it to the caller. The known
 * classes are tried first for their stored message; others are asked through GetErrorMessage, and
 * null, failure or empty text gives the fallback.
 */
#include "ExceptionText.h"

#include "CMailException.h"
#include "CReredavException.h"
#include "CSMTPException.h"
#include "CZipException.h"

const LPCTSTR kNoErrorMessageText = "CException: no error message text available.";

CString ExceptionText(CException* e)
{
    if (e == nullptr) return kNoErrorMessageText;
    if (auto* r = dynamic_cast<CReredavException*>(e)) return r->m_strMessage;
    if (auto* z = dynamic_cast<CZipException*>(e)) return z->m_strMessage;
    if (auto* s = dynamic_cast<CSMTPException*>(e)) return s->m_strMessage;
    if (auto* m = dynamic_cast<CMailException*>(e)) return m->m_strMessage;
    char text[256] = "";
    if (e->GetErrorMessage(text, 255) && text[0] != '\0') return CString(text);
    return kNoErrorMessageText;
}
