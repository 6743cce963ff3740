// Failure of a reduction run, of the information wizard or of the engine: "Reredav Exception: %s".
// Thrown by pointer through ThrowReredavException; the catcher deletes it and reads m_strMessage
// after testing the run-time class.
#pragma once

#include <afx.h>

class CReredavException : public CException {
    DECLARE_DYNAMIC(CReredavException)
public:
    explicit CReredavException(LPCTSTR lpszText);

    CString m_strMessage;
};

[[noreturn]] void ThrowReredavException(LPCTSTR lpszText);
