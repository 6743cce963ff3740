// Whether one style contains another: every attribute that the other includes is included in
// the style with the same value.
#pragma once

#include "CGXAbstractStyleCompareSubsetImp.h"

class CGXStyleCompareSubsetImp : public CGXAbstractStyleCompareSubsetImp {
public:
    BOOL CompareSubset(const CGXStyle& style, const CGXStyle& other) override;
};

void AFXAPI GXInstallStyleCompareSubset();
