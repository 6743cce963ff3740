// The text a catcher shows for a class-library exception: the message of our own text
// exceptions, else the exception's error message, else the fixed fallback.
#pragma once

#include <afx.h>

CString ExceptionText(CException* e);

extern const LPCTSTR kNoErrorMessageText;  // "CException: no error message text available."
