// Assignment of parameter objects, styles maps and properties; installed by the grid's features.
// Without it assignment leaves the target unchanged.
#pragma once

#include <afx.h>

class CGXGridParam;
class CGXStylesMap;
class CGXProperties;

class CGXAbstractGridParamCopyOperatorImp {
public:
    virtual ~CGXAbstractGridParamCopyOperatorImp() {}
    virtual void CopyParam(CGXGridParam& dst, const CGXGridParam& src) = 0;
    virtual void CopyStylesMap(CGXStylesMap& dst, const CGXStylesMap& src) = 0;
    virtual void CopyProperties(CGXProperties& dst, const CGXProperties& src) = 0;
};
