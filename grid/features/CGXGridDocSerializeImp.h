// Archive form of the grid's documents: the parameter object with what it owns, the cell store
// with its style arrays, the styles map and the properties. Loading reads into a new object and
// takes its content over only when the whole record was read, so a failed load changes nothing.
#pragma once

#include "CGXAbstractGridDocSerializeImp.h"

class CGXGridDocSerializeImp : public CGXAbstractGridDocSerializeImp {
public:
    void SerializeStylesMap(CGXStylesMap* pStylesMap, CArchive& ar) override;
    void SerializeData(CGXData* pData, CArchive& ar) override;
    void SerializeStylePtrArrayPtrArray(CGXStylePtrArrayPtrArray* pArray, CArchive& ar) override;
    void SerializeStylePtrArray(CGXStylePtrArray* pArray, CArchive& ar) override;
    void SerializeProperties(CGXProperties* pProperties, CArchive& ar) override;
    void SerializeParam(CGXGridParam* pParam, CArchive& ar) override;

    enum { nParamSchema = 10, nStylesMapSchema = 2, nPropertiesSchema = 4 };
};

// Installs the document archive with the style archive and the pools it relies on.
void AFXAPI GXInstallDocSerialize();
