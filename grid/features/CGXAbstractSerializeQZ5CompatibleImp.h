// Reader of the user attributes of styles stored by releases before archive version 5.
#pragma once

#include <afx.h>

class CGXStyle;

class CGXAbstractSerializeQZ5CompatibleImp {
public:
    virtual ~CGXAbstractSerializeQZ5CompatibleImp() {}
    virtual void ReadUserAttributes(CGXStyle& style, CArchive& ar) = 0;
};
