// The grid library's process-wide state as far as the value types need it: the data-level feature
// objects they forward to (each null until installed) and the pattern bitmaps of pattern brushes.
// It belongs to the user-interface thread.
#pragma once

#include <afx.h>

class CGXAbstractStyleSerializeImp;
class CGXAbstractStyleCompareSubsetImp;
class CGXAbstractGridProfileImp;
class CGXAbstractNumberFormattingImp;

class CGXGridGlobals {
public:
    CGXGridGlobals();

    CGXAbstractStyleSerializeImp* m_pStyleSerializeImp;
    CGXAbstractStyleCompareSubsetImp* m_pStyleCompareSubsetImp;
    CGXAbstractGridProfileImp* m_pProfileImp;
    CGXAbstractNumberFormattingImp* m_pNumberFormattingImp;

    // Handles of the pattern bitmaps, filled by the drawing helpers; a pattern index at or above the
    // count has no bitmap.
    enum { nMaxPatterns = 64 };
    int m_nPatternBitmaps;
    ULONG_PTR m_ahPatternBitmaps[nMaxPatterns];
};

CGXGridGlobals* AFXAPI GXGetAppData();
