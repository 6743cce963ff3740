/*
 * Falls back from the RFC message to GetErrorMessage to a fixed text, which a null exception also
 * gets.
 */
#include "CaptureErrorText.h"

#include "CRfcException.h"

CString CaptureErrorText(CException* e)
{
    if (CRfcException* rfc = dynamic_cast<CRfcException*>(e))
        if (!rfc->m_message.IsEmpty())
            return rfc->m_message;
    char text[512] = "";
    if (e != NULL && e->GetErrorMessage(text, sizeof text))
        return CString(text);
    return CString("CException: no error message text available.");
}
