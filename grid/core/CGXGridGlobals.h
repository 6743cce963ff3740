// The grid library's process-wide state: what the engine start sets up (clipboard format, texts,
// window class names, platform version, control factory, window lists), the data-level feature
// objects the value types forward to (each null until installed) and the pattern bitmaps of
// pattern brushes. It belongs to the user-interface thread.
#pragma once

#include <afx.h>

#include <map>
#include <vector>

class CGXAbstractControlFactory;

class CGXAbstractStyleSerializeImp;
class CGXAbstractStyleCompareSubsetImp;
class CGXAbstractGridProfileImp;
class CGXAbstractNumberFormattingImp;
class CGXAbstractGridDocSerializeImp;
class CGXAbstractGridParamCopyOperatorImp;
class CGXAbstractDataCopyMoveCellsImp;
class CGXAbstractGridSortMoveDataImp;
class CGXAbstractCoveredCellPoolImp;

// The platform's version as the drawing code asks for it.
struct GXPlatformVersion {
    WORD wVersion;      // major << 8 | minor
    BOOL bNotNT;        // not NT-based
    BOOL bVersion4;     // major version 4 or later
    BOOL bBelow4;       // major version below 4
    BOOL bWin32s;       // the 32-bit extension of a 16-bit platform: not NT-based and below 4

    void Set(int nMajor, int nMinor, BOOL bNT);
};

class CGXGridGlobals {
public:
    CGXGridGlobals();
    CGXGridGlobals(const CGXGridGlobals&) = delete;
    CGXGridGlobals& operator=(const CGXGridGlobals&) = delete;

    // ---- engine start
    BOOL m_bEngineStarted;
    UINT m_uiStylesClipboardFormat;     // "Grid Styles " and the module instance

    // Status texts and names of undoable operations, loaded by LoadTexts (the long operations'
    // texts are kept by their own record).
    CString m_sRedoingText;             // "Redoing %1 ..."
    CString m_sUndoingText;             // "Undoing %1 ..."
    CString m_sGenUndoText;
    CString m_sStoringCellsText;
    CString m_sRestoringCellsText;
    CString m_sCellsText;
    CString m_sRemovingRowsText;
    CString m_sRemovingColsText;
    CString m_sCopyingTextText;
    CString m_sCopyingInternalText;
    CString m_sCutDataText;
    CString m_sCuttingDataText;
    CString m_sPastingText;
    CString m_sPasteText;
    CString m_sReplacingText;
    CString m_sReplaceAllText;
    CString m_sSearchingText;
    CString m_sMoveRowsText;
    CString m_sMoveColsText;
    CString m_sInsertRowsText;
    CString m_sInsertColsText;
    CString m_sFreezeColsText;
    CString m_sFreezeRowsText;
    CString m_sResizingRowsText;
    CString m_sResizingColsText;
    CString m_sCurrentCellText;
    CString m_sClipboardSizeText;
    CString m_sCopyText;
    CString m_sMoveText;
    CString m_sClearCellsText;
    // Loads every text above from the grid's string table.
    void LoadTexts();

    CString m_sSaveBitsClass;           // window class with the save-bits style
    GXPlatformVersion m_version;

    // The control factory, owned: the engine start deletes the one it replaces.
    CGXAbstractControlFactory* m_pControlFactory;

    // Windows listed once each (GXAddUniqueToList), and lists of windows kept under a key pointer;
    // a key's list exists only while it holds a window.
    std::vector<void*> m_windowList;
    std::map<const void*, std::vector<void*>> m_mapKeyedWindows;
    // Stores the edits of the grids on a parameter object before a document is loaded into it (set
    // by the grid engine's grids); FALSE when one could not be stored.
    BOOL (*m_pfnStoreEditsBeforeLoad)(const void* pParam) = nullptr;

    // ---- data-level features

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
