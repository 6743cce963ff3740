// Number formatting, installed by the grid's features. Its presence switches on the number test of
// user-attribute values.
#pragma once

#include <afx.h>

class CGXAbstractNumberFormattingImp {
public:
    virtual ~CGXAbstractNumberFormattingImp() {}
    // TRUE with the number when the text reads as one.
    virtual BOOL GetNumber(LPCTSTR pszText, double& dValue) = 0;
};
