// Archive form of the grid's documents: the parameter object with what it owns, the cell store
// with its style arrays, the styles map and the properties. Loading reads into a new object and
// takes its content over only when the whole record was read, so a failed load changes nothing.
#pragma once

#include "CGXAbstractGridDocSerializeImp.h"

class CGXGridDocSerializeImp : public CGXAbstractGridDocSerializeImp {
public:
    void Serialize(CGXStylesMap* pStylesMap, CArchive& ar) override;
    void Serialize(CGXData* pData, CArchive& ar) override;
    void Serialize(CGXStylePtrArrayPtrArray* pArray, CArchive& ar) override;
    void Serialize(CGXStylePtrArray* pArray, CArchive& ar) override;
    void Serialize(CGXProperties* pProperties, CArchive& ar) override;
    void Serialize(CGXGridParam* pParam, CArchive& ar) override;

    enum { nParamSchema = 10, nStylesMapSchema = 2, nPropertiesSchema = 4 };
    // Style arrays read from an archive hold indexes below this.
    enum { nMaxLoadIndex = 0x01000000 };
};

// Installs the document archive with the style archive and the pools it relies on.
void AFXAPI GXInstallDocSerialize();
