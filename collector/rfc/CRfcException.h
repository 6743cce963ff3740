// The failure of a remote operation, of a check of the RFC layer, or a cancel seen before a
// remote operation. Thrown by pointer with auto-delete on; the handler calls Delete().
#pragma once

#include <windows.h>

#include "qelafx/exception.h"
#include "qelafx/string.h"
#include "qelrfc/rfc.h"

class CRfcException : public CException {
    DECLARE_DYNAMIC(CRfcException)
public:
    // From the library's error record: group, key (trailing blanks removed), and
    // "RFC Exception: " + message, trailing blanks removed, cut to 511 characters.
    explicit CRfcException(const RFC_ERROR_INFO_EX& error);
    // From a text of the layer: group 0, key "RFC_EXCEPTION_MESSAGE".
    explicit CRfcException(LPCTSTR text);

    int m_group;
    CString m_key;
    CString m_message;
};

[[noreturn]] void ThrowRfcException(const RFC_ERROR_INFO_EX* error);
[[noreturn]] void ThrowRfcMessage(LPCTSTR text);
// The text of any class-layer exception (255 characters at most), or
// "CException: no error message text available.".
CString& GetExceptionMessage(CException* e, CString& text);
