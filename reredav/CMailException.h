// Failure of the message builder: "Mail Exception: %s". Thrown by pointer; the catcher deletes it.
#pragma once

#include <afx.h>

class CMailException : public CException {
    DECLARE_DYNAMIC(CMailException)
public:
    explicit CMailException(LPCTSTR lpszText);

    CString m_strMessage;
};

[[noreturn]] void ThrowMailException(LPCTSTR lpszText);
