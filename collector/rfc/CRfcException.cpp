/*
 * Turns library error records and plain texts into heap-allocated exceptions with a group, a key
 * and a bounded message, and copies an exception's text into a caller's string.
 */
#include "CRfcException.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CRfcException, CException)

namespace {

// Includes the 15 characters of the "RFC Exception: " prefix, so at most 496 of the text itself
// remain.
const int kMaxMessage = 511;

void Finish(CString& message) {
    message.TrimRight();
    if (message.GetLength() > kMaxMessage) message = message.Left(kMaxMessage);
}

// Stops at the width as well as at a zero, so a field filled to its last byte is not read past.
CString Bounded(const char* text, size_t width) {
    size_t n = 0;
    while (n < width && text[n]) ++n;
    return CString(text, static_cast<int>(n));
}

} // namespace

CRfcException::CRfcException(const RFC_ERROR_INFO_EX& error) : CException(TRUE), m_group(error.group) {
    m_key = Bounded(error.key, sizeof error.key);
    m_key.TrimRight();
    m_message = CString("RFC Exception: ") + Bounded(error.message, sizeof error.message);
    Finish(m_message);
}

CRfcException::CRfcException(LPCTSTR text) : CException(TRUE), m_group(0), m_key("RFC_EXCEPTION_MESSAGE") {
    m_message = CString("RFC Exception: ") + (text ? text : "");
    Finish(m_message);
}

void ThrowRfcException(const RFC_ERROR_INFO_EX* error) {
    // Stands in for a null record: group 0, an empty key and the message "RFC Exception:", its
    // last blank trimmed.
    RFC_ERROR_INFO_EX empty{};
    throw new CRfcException(error ? *error : empty);
}

void ThrowRfcMessage(LPCTSTR text) { throw new CRfcException(text); }

CString& GetExceptionMessage(CException* e, CString& text) {
    char buffer[256] = {};
    if (e && e->GetErrorMessage(buffer, sizeof buffer, nullptr))
        text = buffer;
    else
        text = "CException: no error message text available.";
    return text;
}
