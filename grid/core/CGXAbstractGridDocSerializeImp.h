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
    virtual void SerializeStylesMap(CGXStylesMap* pStylesMap, CArchive& ar) = 0;
    virtual void SerializeData(CGXData* pData, CArchive& ar) = 0;
    virtual void SerializeStylePtrArrayPtrArray(CGXStylePtrArrayPtrArray* pArray, CArchive& ar) = 0;
    virtual void SerializeStylePtrArray(CGXStylePtrArray* pArray, CArchive& ar) = 0;
    virtual void SerializeProperties(CGXProperties* pProperties, CArchive& ar) = 0;
    virtual void SerializeParam(CGXGridParam* pParam, CArchive& ar) = 0;
};
