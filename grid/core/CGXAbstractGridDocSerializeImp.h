// Archive form of the grid's documents; installed by the grid's features. Without it the data
// objects read and write nothing.
#pragma once

#include <afx.h>

class CGXStylesMap;
class CGXData;
class CGXStylePtrArrayPtrArray;
class CGXStylePtrArray;
class CGXProperties;
class CGXGridParam;

class CGXAbstractGridDocSerializeImp {
public:
    virtual ~CGXAbstractGridDocSerializeImp() {}
    virtual void Serialize(CGXStylesMap* pStylesMap, CArchive& ar) = 0;
    virtual void Serialize(CGXData* pData, CArchive& ar) = 0;
    virtual void Serialize(CGXStylePtrArrayPtrArray* pArray, CArchive& ar) = 0;
    virtual void Serialize(CGXStylePtrArray* pArray, CArchive& ar) = 0;
    virtual void Serialize(CGXProperties* pProperties, CArchive& ar) = 0;
    virtual void Serialize(CGXGridParam* pParam, CArchive& ar) = 0;
};
