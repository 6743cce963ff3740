// The grid library's process-wide state as far as the value types need it: the data-level feature
// objects they forward to (each null until installed) and the pattern bitmaps of pattern brushes.
// It belongs to the user-interface thread.
#pragma once

#include <afx.h>

class CGXAbstractStyleSerializeImp;
class CGXAbstractStyleCompareSubsetImp;
class CGXAbstractGridProfileImp;
class CGXAbstractNumberFormattingImp;
class CGXAbstractGridDocSerializeImp;
class CGXAbstractGridParamCopyOperatorImp;
class CGXAbstractDataCopyMoveCellsImp;
class CGXAbstractGridSortMoveDataImp;
class CGXAbstractCoveredCellPoolImp;

class CGXGridGlobals {
public:
    CGXGridGlobals();

    CGXAbstractStyleSerializeImp* m_pStyleSerializeImp;
    CGXAbstractStyleCompareSubsetImp* m_pStyleCompareSubsetImp;
    CGXAbstractGridProfileImp* m_pProfileImp;
    CGXAbstractNumberFormattingImp* m_pNumberFormattingImp;
    CGXAbstractGridDocSerializeImp* m_pDocSerializeImp;
    CGXAbstractGridParamCopyOperatorImp* m_pParamCopyOperatorImp;
    CGXAbstractDataCopyMoveCellsImp* m_pDataCopyMoveCellsImp;
    CGXAbstractGridSortMoveDataImp* m_pSortMoveDataImp;
    CGXAbstractCoveredCellPoolImp* m_pCoveredCellPoolImp;

    // Header look set by the engine start: when both are set the standard header styles get
    // null borders.
    BOOL m_bFlatHeaders;
    BOOL m_bNoHeaderBorders;

    // Unit of the default print margins and distances, in printer logical units.
    LONG m_nPrintUnit;
    // Copied into every new parameter object.
    LONG m_nCellOffset;
    WORD m_wSharedZoom;

    // Objects registered under a key: the print services of a properties object are registered
    // under the properties' address.
    CMapPtrToPtr m_mapRegisteredObjects;

    // Handles of the pattern bitmaps, filled by the drawing helpers; a pattern index at or above the
    // count has no bitmap.
    enum { nMaxPatterns = 64 };
    int m_nPatternBitmaps;
    ULONG_PTR m_ahPatternBitmaps[nMaxPatterns];
};

CGXGridGlobals* AFXAPI GXGetAppData();

void AFXAPI GXRegisterObject(const void* pKey, void* pObject);
void AFXAPI GXUnregisterObject(const void* pKey);
// The object registered under the key, or NULL.
void* AFXAPI GXLookupRegisteredObject(const void* pKey);
