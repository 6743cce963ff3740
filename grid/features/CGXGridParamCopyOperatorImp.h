// Assignment of parameter objects, styles maps and properties. A copied parameter object owns
// every object it creates for itself (styles map, data, properties, print device); objects the
// source only shares are shared by the copy too.
#pragma once

#include "CGXAbstractGridParamCopyOperatorImp.h"
#include "CGXMapDWordToLong.h"

class CGXGridParamCopyOperatorImp : public CGXAbstractGridParamCopyOperatorImp {
public:
    void CopyParam(CGXGridParam& dst, const CGXGridParam& src) override;
    void CopyStylesMap(CGXStylesMap& dst, const CGXStylesMap& src) override;
    void CopyProperties(CGXProperties& dst, const CGXProperties& src) override;

    // The settings of a parameter object that are plain values (flags, counts, sizes, texts).
    static void CopySettings(CGXGridParam& dst, const CGXGridParam& src);
    // Row heights or column widths.
    static void CopySizes(CGXMapDWordToLong& dst, const CGXMapDWordToLong& src);
};

void AFXAPI GXInstallGridParamCopyOperator();
