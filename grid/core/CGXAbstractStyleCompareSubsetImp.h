// Whether one style is contained in another; installed by the grid's features.
#pragma once

#include <afx.h>

class CGXStyle;

class CGXAbstractStyleCompareSubsetImp {
public:
    virtual ~CGXAbstractStyleCompareSubsetImp() {}
    virtual BOOL CompareSubset(const CGXStyle& style, const CGXStyle& other) = 0;
};
