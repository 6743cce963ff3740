// Everything about one grid that is not window state: the cell store, the properties, the styles
// map, the undo and redo lists, the covered cells and their pool, row heights and column widths
// and the switches that say which user interactions are allowed. Several grids may share one.
#pragma once

#include <afx.h>

#include "CGXMapDWordToLong.h"
#include "CGXRangeList.h"

class CGXData;
class CGXGridGlobals;
class CGXProperties;
class CGXStylesMap;

class CGXGridParam : public CObject {
    DECLARE_SERIAL(CGXGridParam)
public:
    CGXGridParam();
    ~CGXGridParam() override;

    void Serialize(CArchive& ar) override;
    // Copies through the installed copy feature; nothing without it.
    virtual CGXGridParam& Assign(const CGXGridParam& src);

    // The object is deleted with the parameter object when bOwn is set. A previous owned object
    // of the kind is deleted first (unless it is the one given again).
    void SetProperties(CGXProperties* pProperties, BOOL bOwn = TRUE);
    void SetStylesMap(CGXStylesMap* pStylesMap, BOOL bOwn = TRUE);
    void SetData(CGXData* pData, BOOL bOwn = TRUE);
    void SetPrintDevice(CObject* pPrintDevice, BOOL bOwn = TRUE);
    CGXProperties* GetProperties() const { return m_pProperties; }
    CGXStylesMap* GetStylesMap() const { return m_pStylesMap; }
    CGXData* GetData() const { return m_pData; }
    CObject* GetPrintDevice() const { return m_pPrintDevice; }

    // Command lists, newest at the head; the parameter object deletes the commands.
    CObList* GetUndoList() { return &m_UndoList; }
    CObList* GetRedoList() { return &m_RedoList; }
    void EmptyRedoList();
    BOOL IsUndoEnabled() const { return UndoEnabled; }

    BOOL IsSelectionEnabled(WORD wMask) const { return (m_wAllowSelection & wMask) != 0; }
    BOOL IsDragSelectionEnabled() const { return m_bDragSelection; }
    BOOL TestRowSizingFlags(WORD wMask) const { return (m_wAllowTrackRowHeight & wMask) != 0; }
    BOOL TestColSizingFlags(WORD wMask) const { return (m_wAllowTrackColWidth & wMask) != 0; }
    BOOL TestMoveFlags(WORD wMask) const { return (m_wMoveFlags & wMask) != 0; }

    // The covered-cell pool comes from the installed covered-cell feature.
    void CreateCoveredCellPool();
    void UpdateCoveredCellPool();
    CObject* GetCoveredCellPool() const { return m_pCoveredCellPool; }

    // Members in their stored order; the settings named only by width are read by the grid and
    // its features.
    CGXGridGlobals* m_pAppData;
    BOOL ProtectReadOnlyPaste;        // 1
    BOOL m_bCurrentCellSelected;      // 1
    LONG m_nZoom;                     // 100
    LONG m_nFrozenRows;
    LONG m_nFrozenCols;
    WORD m_wUndoStyleFlagsRows;       // 3: bit 1 whole-row styles, bit 2 cell styles
    WORD m_wUndoStyleFlagsCols;       // 3
    LONG m_nHeaderRows;
    LONG m_nHeaderCols;
    WORD m_wActivateCell;             // 1
    WORD m_wAllowSelection;           // 0xFF
    BOOL m_bDragSelection;            // 1: columns may be dragged
    BOOL m_bDragRows;                 // 1: rows may be dragged
    WORD m_wAllowTrackRowHeight;      // 0xB2
    WORD m_wAllowTrackColWidth;       // 0xB2
    WORD m_wMoveFlags;                // 0: 1 single-row list mode, 2 multiple-row list mode
    BOOL RefreshRowHeaders;           // 1
    BOOL RefreshColHeaders;           // 1
    BOOL m_bMarkHeaders;              // 1
    WORD m_wFloatCellsMode;
    WORD m_wMergeCellsMode;
    LONG m_nLockReadOnly;
    WORD m_wFillMode;                 // 2
    WORD m_wHideEndDrag;
    LONG m_nMinTrackRowHeight;
    LONG m_nMinTrackColWidth;
    BOOL m_bNumberedColHeaders;       // 1
    BOOL m_bNumberedRowHeaders = TRUE; // row headers show their row numbers
    CString m_sTitle;
    LONG m_anSettings[14];            // 0: settings of features kept and archived by index
    BOOL DirectPasteMode;             // 1
    BOOL ClipboardAlwaysAllowed;      // 1
    LONG m_nMaxUndo;                  // 512
    WORD m_wSharedZoomFlags;          // 4
    BOOL OldDrawingEnabled = FALSE;   // passes drawn the old way (cell by cell, rows clipped)
    BOOL m_bReadOnly = FALSE;          // every grid on this object refuses changes
    // Drawing: the grid lines' pen style (low three bits: 0 solid, 1 dashed, 2 dotted ...), the
    // grid lines along each cell's bottom and right edge instead of its top and left, the current
    // cell left out of the selection's inversion, an inverted frame along the edges of a selected
    // current cell, and whether the boundary lines after the last row and column may be drawn.
    WORD m_wGridLineStyle = 0;
    BOOL m_bGridLinesBottomRight = FALSE;
    BOOL m_bCurrentCellNotInverted = TRUE;
    BOOL m_bCurrentCellSelectionFrame = FALSE;
    BOOL m_bAllowBoundaryLines = TRUE;
    // The edit cells: a value goes into the edit window as stored, not in its display format; and
    // Delete on a cell not being edited is left to the grid, which clears the cell at once, instead
    // of starting an edit with an empty text (both off: formatted, and an edit).
    BOOL m_bTransferValuesUnformatted = FALSE;
    BOOL m_bDirectDeletion = FALSE;
    CGXRangeList m_SelRects;
    CGXRangeList m_CoveredCellsList;
    CObject* m_pCoveredCellPool;
    enum { nPools = 7 };
    // Float span, float delayed ranges, horizontal and vertical merge spans, merge delayed ranges,
    // print-time spans and print-time delayed ranges.
    CObject* m_apPools[nPools];
    BOOL m_bOwnProperties;
    CGXProperties* m_pProperties;
    BOOL m_bOwnStylesMap;
    CGXStylesMap* m_pStylesMap;
    BOOL m_bOwnData;
    CGXData* m_pData;
    BOOL m_bOwnPrintDevice;
    CObject* m_pPrintDevice;
    LONG m_nTransactionLevel;
    BOOL UndoEnabled;                 // 1
    CObList m_UndoList;
    CObList m_RedoList;
    LONG LockUpdate;
    BOOL m_bEnableHints;              // 1
    CByteArray m_abHiddenRows;
    CByteArray m_abHiddenCols;
    CGXMapDWordToLong m_RowHeights;   // key 0: 1400
    CGXMapDWordToLong m_ColWidths;    // key 0: 6000
    LONG m_nDefaultHeight;            // 1200
    LONG m_nDefaultWidth;             // 10000
    LONG m_nDisplayFlags;             // 0x02: measure the stored value
    LONG m_nCellOffset;               // from the process record
    WORD m_wSharedZoom;               // from the process record
    // The blocks the freeze commands moved: position after the headers, count, source position.
    LONG FrozenColsInfo[3];           // 0
    LONG FrozenRowsInfo[3];           // 0
    LONG m_nLastSortedCol;            // -1
    LONG m_nLastSortedRow;            // -1
    LONG m_nSortDirection;
    LONG m_anFormulaSwitches[4] = {}; // 0; a formula sheet's InitParam sets all four to 1
    LONG m_nDirectCopyMode;           // bit 1: DirectCopyEnabled, bit 2: DirectCutEnabled
    // Copy and cut leave the cells where they are and a direct paste copies or moves them.
    BOOL DirectCopyEnabled() const { return (m_nDirectCopyMode & 1) != 0; }
    BOOL DirectCutEnabled() const { return (m_nDirectCopyMode & 2) != 0; }
    CGXRangeList ClipboardRanges;
    WORD CutPending;
    CGXRangeList m_PrintRanges;
    // The tabbed combo cells' look-up maps by unique choice-list id (GXTabbedChoices.h): key maps
    // and text maps (CMapStringToString*, NULL until built), deleted with the parameter object, and
    // the count of their invalidations.
    CPtrArray m_apOwnedObjects;
    CPtrArray m_apOwnedObjects2;
    LONG m_nOwnedObjectState;
    CMapPtrToPtr m_mapKeyed;
    // Single cells a store asks to be told of again once a recalculation has repainted
    // (OnCellDrawn with FALSE), then forgotten.
    CGXRangeList m_CellsToRefresh;
    // A grid that is a view takes the focus with the click that activates it (the click goes no
    // further) and shows the plain cursor while another view of its frame is active.
    BOOL m_bViewFocus = FALSE;
    // A repaint asked for while the grid printed (the screen is not painted then): done at the end
    // of the page or at the next cancel mode.
    BOOL m_bRedrawPending = FALSE;

private:
    CGXGridParam(const CGXGridParam&) = delete;
    CGXGridParam& operator=(const CGXGridParam&) = delete;
    static void DeleteCommands(CObList& list);
    template <class T>
    void Replace(T*& pHeld, BOOL& bOwnHeld, T* pNew, BOOL bOwn);
};
