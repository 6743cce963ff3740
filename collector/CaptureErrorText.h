// The text a capture step logs for a class-library exception. The RFC layer's exception keeps
// its text in m_message without answering GetErrorMessage, so it is asked for first.
#pragma once

#include <afx.h>

CString CaptureErrorText(CException* e);
