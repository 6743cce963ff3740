// The second currency edit window a currency cell owns: the same editor, kept apart from the one
// that edits the current cell, so that nothing done for another cell reaches the live window.
#pragma once

#include "CGXBCurrencyEdit.h"

class CGXCaptiveCurEdit : public CGXBCurrencyEdit {
#ifdef _WIN32
    DECLARE_DYNAMIC(CGXCaptiveCurEdit)
#endif
};
