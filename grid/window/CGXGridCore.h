// The grid engine: every step of a grid is a virtual operation here, so that a derived grid may
// replace any of them. The class has no base; CGXGridWnd (win32/) joins it to a window. This header
// is the map of the engine: the declarations are grouped under the .cpp file that implements them.
// Natively the window types are incomplete (GXWindowTypes.h) and the window calls answer neutrally,
// so the engine's logic runs under the sanitizers.
#pragma once

#include <afx.h>

#include <functional>
#include <memory>
#include <vector>

#include "GXWindowTypes.h"
#include "GXGridFeatureImps.h"
#include "CGXBrush.h"
#include "CGXCellStyleCache.h"
#include "CGXPen.h"
#include "CGXRange.h"
#include "CGXRangeList.h"
#include "CGXStyle.h"

#ifndef _WIN32
class CBrush;
class CPen;
// Handles the interface names; natively nothing creates them.
typedef struct HBRUSH__* HBRUSH;
typedef struct HICON__* HCURSOR;
#endif
struct tagMSG;

class CGXAbstractControlFactory;
class CGXControl;
class CGXGridCellTips;
class CGXData;
class CGXDragLineWnd;
class CGXDrawContext;
class GXPaintBuffer;
class CGXGridGlobals;
class CGXGridParam;
class CGXLongOperation;
class CGXProperties;
class CGXStoredSizes;
class CGXStyle;
class CGXStylesMap;
class CSplitterWnd;

// Update flags of row, column and redraw operations (only the low three bits are used).
#define GX_INVALIDATE 0x01u
#define GX_UPDATENOW 0x02u
#define GX_SMART 0x04u

// GetStylesForRange reads at most this many cells: an undo record of more would not fit in memory.
constexpr unsigned long long GX_MAX_RANGE_STYLES = 1ull << 24;

// Command types.
#define gxDo 0
#define gxRollback 1
#define gxUndo 2
#define gxRedo 3

// The grid's private messages (posted to itself) and its auto-scroll timer.
#define WM_GX_GETPARAMWORD 0x0790
#define WM_GX_NOTIFYTEXT 0x0791
#define WM_GX_CANLEAVEGRID 0x0792
#define WM_GX_NAVIGATERECORD 0x07A3
#define WM_GX_SETPAINTLOCK 0x07CB
#define GX_AUTOSCROLL_TIMER 992

// Explicit sizes of the cell-style cache and the style pool.
#define GX_MAX_RECYCLED_STYLES 500

class CGXGridCore {
public:
    // ---- CGXGridCoreCreate.cpp: life cycle, initialisation, ownership, small settings ----
    // pGridWnd: the window (null for a window-less core); pGridDoc: the document the grid marks
    // modified; pViewContext: the view the grid belongs to, when it is one.
    CGXGridCore(CWnd* pGridWnd = nullptr, CDocument* pGridDoc = nullptr, CWnd* pViewContext = nullptr);
    virtual ~CGXGridCore();
    virtual void InitGridCore();
    virtual void SetPrinting(BOOL bPrinting, BOOL bClientRect = FALSE);
    virtual CRect GetGridRect();
    virtual void AddFeature(CGXGridFeatureImp* pFeature);
    virtual void ReinitCurrentCellControl();
    virtual void ShowScrollBar(UINT nBar, BOOL bShow = TRUE);
    virtual BOOL IsReadOnly();
    // The parameter object locks a read-only grid against changes (its lock-read-only value is
    // set); a change is refused while this and IsReadOnly both hold.
    virtual BOOL IsLockReadOnly();
    virtual BOOL StoreReadOnly(BOOL bReadOnly);
    virtual BOOL SetReadOnly(BOOL bReadOnly = TRUE);
    virtual void SetModifiedFlag(BOOL bModified = TRUE);
    virtual int GetUserResizeState(int* pnMode, ROWCOL* pnIndex);
    virtual BOOL SetStyleRangeBasic(const CGXRange& range, const CGXStyle* pStyle, int mt = gxOverride,
                                    int nKind = 0, UINT flags = GX_INVALIDATE);
    virtual BOOL SetValueRange(const CGXRange& range, LPCTSTR pszValue, UINT flags = GX_INVALIDATE);
    virtual BOOL LockUpdate(BOOL bLock = TRUE);
    virtual void UpdateAllViews(CWnd* pSender, LPARAM lHint, CObject* pHint);
    virtual void SendHint(LPARAM lHint);
    // Parameter object: the core owns one it created (or was given with bOwn).
    virtual void SetParam(CGXGridParam* pParam, BOOL bOwn = TRUE);
    CGXGridParam* GetParam() const { return m_pParam; }
    CGXData* GetData() const;
    CGXProperties* GetProperties() const;
    CGXStylesMap* GetStylesMap() const;
    CWnd* GetGridWnd() const { return m_pGridWnd; }
    void SetGridWnd(CWnd* pGridWnd) { m_pGridWnd = pGridWnd; }
    CDocument* GetGridDoc() const { return m_pGridDoc; }
    // An explicit drawing rectangle (GetGridRect answers it while set); null clears it.
    void SetGridRect(BOOL bSet, const CRect* pRect = nullptr);
    BOOL IsInitialized() const { return m_bInitDone; }
    BOOL IsPrinting() const { return m_bPrinting; }
    // Cells are drawn black on white: the grid prints (the properties' printing switch that
    // SetPrinting sets) and the properties ask for black and white only.
    BOOL PrintsBlackAndWhite() const;
    // A change of this command type is recorded for undo: the grid has a command factory, its
    // parameter object enables undo and the change is no rollback.
    BOOL IsRecordingUndo(int ctCmd) const;
    // A change sends hints to the document's other views: asked for, a hint feature installed and
    // hints enabled.
    BOOL HintsWanted(BOOL bCreateHint) const { return m_pUpdateHintImp && bCreateHint && m_bHintsEnabled; }
    // The grids' list of installed feature objects (deleted with the core).
    const CPtrArray& GetFeatureList() const { return m_apFeatures; }
    // The engine's factory installs grid features into each new core unless this is set before
    // construction through the static switch.
    static BOOL s_bNoFeatures;
    // The engine's control factory (null before the engine is started).
    static CGXAbstractControlFactory* GetControlFactory();

    // ---- CGXGridCoreInstall.cpp: the grid-level feature installers ----
    virtual void InstallPrinting();
    virtual void InstallSort();
    virtual void InstallOldDrawing();
    virtual void InstallCoveredCells();
    virtual void InstallDrawSpannedCells();
    virtual void InstallFloatCells();
    virtual void InstallMergeCells();
    virtual void InstallCommandFactory();
    virtual void InstallUpdateHint();
    virtual void InstallResizeToFit();
    virtual void InstallCalcSize();
    virtual void InstallHideCells();
    virtual void InstallFindReplace();
    virtual void InstallUserSelectRange();
    virtual void InstallExcelLikeFrame();
    virtual void InstallExcelLikeFill();
    virtual void InstallClearCells();
    virtual void InstallUserDragSelectRange();
    virtual void InstallMoveRowsCols();
    virtual void InstallUserResizeCells();
    virtual void InstallOptimizedUpdate();
    virtual void InstallMarkEditHeader();
    virtual void InstallFreezeMenuHelper();
    virtual void InstallDirectCopyMoveCells();
    virtual void InstallTextDataExchange();
    virtual void InstallStyleDataExchange();
    virtual void InstallCutPaste();
    // The auto-scroll plug-in, made and attached once the grid has its window.
    virtual void InstallAutoScroll();
    // Every installer in the factory's order.
    void InstallAllFeatures();

    // ---- CGXGridCoreCells.cpp: cell access and style composition ----
    virtual BOOL GetStoredStyleRowCol(ROWCOL nRow, ROWCOL nCol, CGXStyle& style, int mt, int nKind);
    virtual CObArray* GetStylesForRange(const CGXRange& range, int nKind, CGXLongOperation* pLongOp);
    CObArray* SaveStylesForUndo(const CGXRange& range, int nKind, CGXLongOperation* pLongOp)
    {
        return GetStylesForRange(range, nKind, pLongOp);
    }
    virtual void ComposeStyleRowCol(ROWCOL nRow, ROWCOL nCol, CGXStyle* pStyle, BOOL bApplyStandard = TRUE);
    virtual BOOL StoreStyleRowCol(ROWCOL nRow, ROWCOL nCol, const CGXStyle* pStyle, int mt, int nKind = 0);
    virtual void RedrawRange(const CGXRange& range, const CGXStyle* pStyle, int mt, int nKind, UINT flags,
                             BOOL bCreateHint);
    virtual BOOL ChangeStylesMap(const CGXStylesMap& stylesMap, UINT flags = GX_INVALIDATE, int ctCmd = gxDo);
    virtual void UpdateStylesMap(UINT flags, BOOL bCreateHint);
    virtual BOOL ChangeProperties(const CGXProperties& properties, UINT flags = GX_INVALIDATE, int ctCmd = gxDo);
    virtual void UpdateProperties(UINT flags, BOOL bCreateHint);
    virtual BOOL ChangeBaseStyle(WORD wStyleId, const CGXStyle& style, int mt = gxOverride,
                                 UINT flags = GX_INVALIDATE, int ctCmd = gxDo);
    virtual void UpdateBaseStyle(WORD wStyleId, UINT flags, BOOL bCreateHint);
    virtual CGXControl* GetRegisteredControl(UINT nID);
    virtual BOOL SetControlTextRowCol(ROWCOL nRow, ROWCOL nCol, const CString& strText, UINT flags,
                                      const CGXStyle* pStyle = nullptr);
    virtual CGXStyle* CreateStyle();
    virtual void RecycleStyle(CGXStyle* pStyle);
    void RegisterControl(WORD nID, CGXControl* pControl, BOOL bDefault = FALSE, BOOL bAddName = FALSE);
    CGXStyle* GetStandardStyle();
    CGXStyle* GetBaseStyle(WORD wStyleId);
    const CString& GetValueRowCol(ROWCOL nRow, ROWCOL nCol);
    const CString& GetStoredValueRowCol(ROWCOL nRow, ROWCOL nCol);
    ROWCOL CalcLastVisibleRow(BOOL* pbPartial = nullptr);
    ROWCOL CalcLastVisibleCol(BOOL* pbPartial = nullptr);

    // ---- CGXGridCoreStyleRange.cpp: style changes of ranges ----
    virtual BOOL SetStyleRange(const CGXRange& range, const CGXStyle* pStyle, int mt, int nKind,
                               CObArray* pStyles, UINT flags, int ctCmd);
    // The block of cells or row/column/table styles a range addresses, with its height and width
    // counted in 64 bits; FALSE when it addresses nothing.
    BOOL NormalizeStyleRange(const CGXRange& range, int nKind, CGXRange& cells, unsigned long long& nHeight,
                             unsigned long long& nWidth);
    BOOL StoreStyleRangeCells(const CGXRange& cells, unsigned long long nWidth, unsigned long long nCount,
                              const CGXStyle* pStyle, int mt, int nKind, CObArray* pStyles, CGXLongOperation* pLongOp);
    BOOL StoreStyleRangeCell(ROWCOL nRow, ROWCOL nCol, const CGXStyle* pStyle, int mt, int nKind);
    // Runs a store and answers TRUE when it changed the cells or found them already as asked (a
    // value typed again): SetStyleRange answers FALSE then, as it does for a store refused.
    BOOL StoredOrUnchanged(const std::function<BOOL()>& fnStore);

    // ---- CGXGridCoreCurrentCell.cpp: the current cell ----
    BOOL GetCurrentCell(ROWCOL* pnRow, ROWCOL* pnCol, BOOL bIgnorePrinting = FALSE);
    BOOL IsCurrentCell(ROWCOL nRow = 0xFFFFFFFF, ROWCOL nCol = 0xFFFFFFFF, BOOL bIgnorePrinting = FALSE);
    BOOL IsCurrentCellActive();
    CGXControl* GetCurrentCellControl();
    void StoreCurrentCell(BOOL bSet, ROWCOL nRow = 0, ROWCOL nCol = 0);
    // The current cell's composed style, kept until a store reaches the cell or a redraw empties
    // the caches; looking it up makes its control the current control unless that is editing.
    CGXStyle* LookupCurrentCellStyle(ROWCOL nRow, ROWCOL nCol);
    void EmptyCurrentCellStyle();
    BOOL CalcSpannedRangeInView(const CGXRange& range, UINT nFlags, CGXRange* pSpanned, UINT nSpanFlags);
    virtual BOOL SetCurrentCell(ROWCOL nRow, ROWCOL nCol, UINT flags = GX_SMART | GX_UPDATENOW);
    virtual BOOL TransferCurrentCell(BOOL bSaveAndValidate = TRUE, UINT flags = GX_UPDATENOW,
                                     BOOL bCreateHint = TRUE);
    // The features' name for ending the current cell's edit (storing it with bSaveAndValidate).
    BOOL CommitCurrentCellEdit(BOOL bSaveAndValidate = TRUE, UINT flags = GX_UPDATENOW, BOOL bCreateHint = TRUE)
    {
        return TransferCurrentCell(bSaveAndValidate, flags, bCreateHint);
    }
    // Before records move or cells are rewritten: the edit of every view of the document is stored
    // (the other views' through the hint). FALSE when one cannot be (a text its cell refuses, a
    // held day): the operation is refused, the user kept in that cell with its message.
    BOOL StoreEditsBeforeChange() { return TransferCurrentCell(TRUE, GX_UPDATENOW, TRUE); }
    virtual BOOL FindNextCell(int nDirection, ROWCOL& nRow, ROWCOL& nCol);
    virtual BOOL MoveCurrentCell(int nDirection, UINT nCount = 1, BOOL bSetCurrentCell = TRUE);
    virtual void SaveCurrentCell(BOOL bStore = TRUE);
    virtual void HideCurrentCell();
    virtual void SetWarningText(LPCTSTR pszWarning);
    virtual void DisplayWarningText();
    virtual BOOL MoveCurrentCellEx(int nDirection, UINT nCount = 1);
    virtual void OnModifyCell(ROWCOL nRow, ROWCOL nCol);
    // An in-cell button of the cell was clicked (its control's OnClickedButton); nothing by default.
    virtual void OnClickedButtonRowCol(ROWCOL nRow, ROWCOL nCol);
    // The control of a cell tells the grid: the current cell left (old) for (new), TRUE by default;
    // editing of the cell was cancelled; the mouse moves over the cell (FALSE: not taken).
    virtual BOOL OnLeftCell(ROWCOL nOldRow, ROWCOL nOldCol, ROWCOL nNewRow, ROWCOL nNewCol);
    virtual void OnCanceledEditing(ROWCOL nRow, ROWCOL nCol);
    virtual BOOL OnMouseMoveOver(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint point);
    // A control painted this rectangle itself: the running paint does not copy over it.
    void AddRectToGridList(const CRect& rect);
    virtual BOOL OnTestCurrentCell(ROWCOL nRow, ROWCOL nCol, UINT nFlags, UINT nHint);
    virtual void OnMovedCurrentCell(ROWCOL nRow, ROWCOL nCol);
    virtual void OnChangedCurrentCell(ROWCOL nRow, ROWCOL nCol);
    virtual BOOL CanChangeCurrentCell(int nMode, ROWCOL nRow, ROWCOL nCol, ROWCOL nOldRow, ROWCOL nOldCol);
    virtual BOOL ScrollForCurrentCell(int nDirection, ROWCOL nCount);
    virtual BOOL SelectRangeLButtonClick(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint point, UINT nHitState);
    virtual BOOL SelectRangeMButtonClick(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint point, UINT nHitState);
    virtual BOOL SelectRangeRButtonClick(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint point, UINT nHitState);
    virtual BOOL OnLButtonDblClkRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint point, UINT nHit = 0);
    virtual BOOL OnMButtonDblClkRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint point, UINT nHit = 0);
    virtual BOOL OnRButtonDblClkRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint point, UINT nHit = 0);
    virtual BOOL OnLButtonClickedRowCol(ROWCOL nPressRow, ROWCOL nPressCol, ROWCOL nRow, ROWCOL nCol, CPoint point,
                                        UINT nFlags, WORD nHitState);
    virtual BOOL OnMButtonClickedRowCol(ROWCOL nPressRow, ROWCOL nPressCol, ROWCOL nRow, ROWCOL nCol, CPoint point,
                                        UINT nFlags, WORD nHitState);
    virtual BOOL OnRButtonClickedRowCol(ROWCOL nPressRow, ROWCOL nPressCol, ROWCOL nRow, ROWCOL nCol, CPoint point,
                                        UINT nFlags, WORD nHitState);
    virtual CGXControl* GetControl(ROWCOL nRow, ROWCOL nCol);
    virtual void TestGridDimension(ROWCOL nRow, ROWCOL nCol);

    // ---- CGXGridCoreKeys.cpp: keyboard ----
    virtual BOOL ProcessKeys(CWnd* pSender, UINT nMessage, UINT nChar, UINT nRepCnt = 1, UINT flags = 0);
    // Return's step: the current cell is stored, then moved the Return direction when one is set.
    BOOL TransferAndMoveByReturn();
    virtual BOOL OnGridKeyDown(UINT nChar, UINT nRepCnt, UINT flags);
    virtual BOOL OnGridKeyUp(UINT nChar, UINT nRepCnt, UINT flags);
    virtual BOOL OnGridChar(UINT nChar, UINT nRepCnt, UINT flags);
    virtual BOOL OnGridDoubleByteChar(const CString& strChar, UINT nRepCnt, UINT flags);
    virtual BOOL OnGridDeadChar(UINT nChar, UINT nRepCnt, UINT flags);
    virtual BOOL OnGridSysKeyDown(UINT nChar, UINT nRepCnt, UINT flags);
    virtual BOOL OnGridSysKeyUp(UINT nChar, UINT nRepCnt, UINT flags);
    virtual BOOL OnGridSysChar(UINT nChar, UINT nRepCnt, UINT flags);
    virtual BOOL OnGridSysDeadChar(UINT nChar, UINT nRepCnt, UINT flags);
    // Whether a key (Ctrl, Shift, Alt...) is held: GetKeyState's high bit.
    BOOL IsKeyDown(int nVirtKey) const;

    // ---- CGXGridCoreFeatures.cpp: feature entry points (0 while a feature is missing) ----
#define GX_DECLARE_CORE_ENTRY(member, ret, entry, op, params, args) virtual ret entry params;
#define GX_DECLARE_CORE_TABLE(table, cls, member) table(GX_DECLARE_CORE_ENTRY, member)
    GX_FEATURE_TABLES(GX_DECLARE_CORE_TABLE)
#undef GX_DECLARE_CORE_TABLE
#undef GX_DECLARE_CORE_ENTRY
    // The undo feature's names for the recording of computed-cell changes.
    BOOL SetDataUndoMode(BOOL bEnable) { return EnableCellChangeRecording(bEnable); }
    CObject* TakeDataUndoInfo() { return GetRecordedCellChanges(); }
    BOOL ApplyDataUndoInfo(CObject* pChanges, BOOL bApply, BOOL bBefore)
    {
        return ApplyRecordedCellChanges(pChanges, bApply, bBefore);
    }
    void DiscardDataUndoInfo() { DiscardRecordedCellChanges(); }
    // TRUE when there is something to undo (redo); the item's text names it.
    virtual BOOL UpdateUndoMenuText(CCmdUI* pCmdUI);
    virtual BOOL UpdateRedoMenuText(CCmdUI* pCmdUI);
    // Runs a recorded command on pGrid through the command factory (FALSE without one).
    virtual BOOL ExecuteCommand(CGXCommand* pCmd, CGXGridCore* pGrid, int ctCmd);
    // The refresh after Undo, Redo, a roll-back and bulk changes: the current cell's control is
    // loaded again from the changed cell (unless it is being edited) and, with bCreateHint, the
    // other views do the same (called with nMode 0 and no hint). A derived grid may refresh more.
    virtual void RefreshAfterCommand(UINT nMode = 1, DWORD dwValue = 0, BOOL bCreateHint = TRUE);
    // Named ranges: a grid that keeps names overrides these and records CGXSetRangeNameCmd /
    // CGXDeleteRangeNameCmd through the command factory. The plain grid keeps none: FALSE.
    virtual BOOL SetRangeName(LPCTSTR pszName, const CGXRange* pRange, CObject* pObject = nullptr,
                              UINT flags = GX_UPDATENOW, int ctCmd = gxDo);
    virtual BOOL DeleteRangeName(LPCTSTR pszName, UINT flags = GX_UPDATENOW, int ctCmd = gxDo);
    virtual CString GetCopyTextRowCol(ROWCOL nRow, ROWCOL nCol);
    // A fill from the source cell into (nRow, nCol): TRUE with the text that carries the source's
    // formula there (a grid whose data keeps formulas answers it); FALSE fills the cell's value.
    virtual BOOL GetFillFormulaRowCol(ROWCOL nSrcRow, ROWCOL nSrcCol, ROWCOL nRow, ROWCOL nCol, CString& strText);
    // SortRows on the given grid.
    virtual BOOL SortRowsOnGrid(CGXGridCore* pGrid, CGXSortInfoArray& sortInfo, UINT flags);
    virtual BOOL CopyCellsDirectRange(const CGXRange& range);
    virtual BOOL CutCellsRange(const CGXRange& range, BOOL bStyleOnly);
    virtual WORD GetFloatCellsMode();
    virtual WORD GetMergeCellsMode();
    virtual CObject* GetFloatCellsPool();
    virtual CGXRange* GetSpanRangeAt(ROWCOL nRow, ROWCOL nCol, CGXRange& range);
    virtual BOOL GetSelectedRowSpans(CDWordArray& awStart, CDWordArray& awEnd, BOOL bCurrentCell = TRUE);
    virtual BOOL GetSelectedRows(CDWordArray& awRows, BOOL bCurrentCell = TRUE);
    virtual BOOL CopySelectedRanges(CGXRangeList& list);
    virtual BOOL IsCellInRanges(ROWCOL nRow, ROWCOL nCol, const CGXRangeList& list);
    // Hooks that agree.
    virtual BOOL OnCellHook(WPARAM w1, WPARAM w2, WPARAM w3);
    virtual void OnCellHookNotify(WPARAM w1, WPARAM w2, WPARAM w3);
    virtual BOOL OnCanDropCells(WPARAM w1, WPARAM w2, WPARAM w3, WPARAM w4, WPARAM w5);
    virtual BOOL OnStartEditing(ROWCOL nRow, ROWCOL nCol);
    virtual BOOL OnCancelEditing(ROWCOL nRow, ROWCOL nCol);
    virtual BOOL OnEndEditing(ROWCOL nRow, ROWCOL nCol);
    virtual BOOL OnValidateCell(ROWCOL nRow, ROWCOL nCol);
    virtual BOOL OnDeleteCell(ROWCOL nRow, ROWCOL nCol);
    virtual BOOL OnPasteCell(ROWCOL nRow, ROWCOL nCol);
    virtual BOOL OnClearCell(ROWCOL nRow, ROWCOL nCol);
    virtual BOOL OnCopyCell(ROWCOL nRow, ROWCOL nCol);
    virtual BOOL OnFillCell(ROWCOL nRow, ROWCOL nCol);
    // Asked before a fill drag starts from the block range (the press's key flags and hit code):
    // FALSE refuses the fill. The plain grid agrees.
    virtual BOOL CanStartExcelFill(const CGXRange& range, UINT nFlags, int nHit);
    // The data object hears of a block about to change (not while DataHookSuppressed is set) and
    // of the end of a batch of changes, through its own hooks. A direct copy warns the grid before
    // it changes cells; a search tells the grid the row it reaches next. The plain grid does nothing
    // more.
    virtual void PrepareDataRange(const CGXRange& range);
    virtual void FinishDataChange(BOOL bFlag);
    virtual void PrepareCellsChange();
    virtual void PrepareSearchRow(ROWCOL nRow, UINT nFlags);
    virtual BOOL OnMoveCell(ROWCOL nRow, ROWCOL nCol);
    // A click landed inside the selected text of the cell's edit window (the selection is still
    // there while this runs): a cell drag may start from it. No cell-drag feature is installed, so
    // nothing takes it unless a derived grid does. TRUE when taken.
    virtual BOOL OnClickInSelection(ROWCOL nRow, ROWCOL nCol);
    BOOL StartCellDrag(ROWCOL nRow, ROWCOL nCol) { return OnClickInSelection(nRow, nCol); }
    virtual void RedrawMarkedHeaders(WPARAM w1, WPARAM w2, WPARAM w3);
    virtual void Beep(UINT nType = 0);
    virtual void GetCurrentCellControlText(CString& strText);
    virtual void AttachExcelLikeFill(CGXGridExcelLikeFillImp* pFill, BOOL bAdd);
    // The selection feature asks these around each change: FALSE from the first cancels it; the
    // second redraws the marked headers; the third may refuse a cell. bDown: a button press made
    // the change, bKey: a key did.
    virtual BOOL BeforeSelectionChange(const CGXRange* pRange, BOOL bDown, BOOL bKey);
    virtual void AfterSelectionChange(const CGXRange* pRange, BOOL bDown, BOOL bKey);
    virtual BOOL CanSelectCell(ROWCOL nRow, ROWCOL nCol, UINT nFlags, int x, int y);

    // ---- CGXGridCoreGeometry.cpp: sizes, units, rectangles, zoom, device mapping ----
    virtual int GetRowHeight(ROWCOL nRow);
    virtual int GetColWidth(ROWCOL nCol);
    virtual int GetDefaultRowHeight();
    virtual int GetDefaultColWidth();
    virtual BOOL StoreRowHeight(ROWCOL nRow, int nHeight);
    virtual BOOL StoreColWidth(ROWCOL nCol, int nWidth);
    virtual BOOL StoreDefaultRowHeight(int nHeight);
    virtual BOOL StoreDefaultColWidth(int nWidth);
    virtual BOOL SetRowHeight(ROWCOL nFrom, ROWCOL nTo, int nHeight, int* anHeights = nullptr,
                              UINT flags = GX_UPDATENOW, int ctCmd = gxDo);
    virtual BOOL SetColWidth(ROWCOL nFrom, ROWCOL nTo, int nWidth, int* anWidths = nullptr,
                             UINT flags = GX_UPDATENOW, int ctCmd = gxDo);
    virtual BOOL SetDefaultRowHeight(int nHeight, UINT flags = GX_UPDATENOW, int ctCmd = gxDo);
    virtual BOOL SetDefaultColWidth(int nWidth, UINT flags = GX_UPDATENOW, int ctCmd = gxDo);
    // Undo's way back to what lines stored (sizes in units or none, hidden bits when the record
    // has them), recorded like SetRowHeight; the default sizes likewise, in units. A step that
    // finds its state in place while undone, redone or rolled back is done (TRUE).
    virtual BOOL RestoreRowHeights(ROWCOL nFrom, const CGXStoredSizes& sizes, UINT flags, int ctCmd);
    virtual BOOL RestoreColWidths(ROWCOL nFrom, const CGXStoredSizes& sizes, UINT flags, int ctCmd);
    virtual BOOL RestoreDefaultRowHeight(LONG nUnits, UINT flags, int ctCmd);
    virtual BOOL RestoreDefaultColWidth(LONG nUnits, UINT flags, int ctCmd);
    virtual void UpdateChangedRowHeights(ROWCOL nFrom, ROWCOL nTo, int* anOldHeights, UINT flags,
                                         BOOL bCreateHint);
    virtual void UpdateChangedColWidths(ROWCOL nFrom, ROWCOL nTo, int* anOldWidths, UINT flags, BOOL bCreateHint);
    void GetRowHeights(ROWCOL nFrom, ROWCOL nTo, int* anHeights);
    void GetColWidths(ROWCOL nFrom, ROWCOL nTo, int* anWidths);
    int CalcSumOfRowHeights(ROWCOL nFrom, ROWCOL nTo, int nLimit = 0);
    int CalcSumOfColWidths(ROWCOL nFrom, ROWCOL nTo, int nLimit = 0);
    int CalcSumOfClientRowHeights(ROWCOL nFrom, ROWCOL nTo, int nLimit = 0);
    int CalcSumOfClientColWidthsRange(ROWCOL nFrom, ROWCOL nTo, int nLimit = 0);
    int CalcClientRowTop(ROWCOL nClientRow);
    int CalcSumOfClientColWidths(ROWCOL nClientCol);
    CRect CalcRectBelowRow(ROWCOL nRow);
    CRect CalcRectRightOfCol(ROWCOL nCol);
    // Where a drag line goes: one pixel along the top edge of row nIndex (nMode 2) or the left edge
    // of column nIndex (nMode 1), as long as the visible area; empty when that edge is not visible.
    virtual CRect CalcDragLineRect(int nMode, ROWCOL nIndex);
    virtual CRect CalcRangeRect(ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom, ROWCOL nRight, BOOL bNoClip = FALSE);
    virtual CRect CalcRectFromRange(ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom, ROWCOL nRight);
    virtual CRect CalcRectFromRangeClipped(ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom, ROWCOL nRight);
    virtual CRect CalcRectFromCell(ROWCOL nRow, ROWCOL nCol);
    virtual ROWCOL CalcClientRowFromY(CPoint point, int* pnTop = nullptr);
    virtual ROWCOL CalcClientColFromX(CPoint point, int* pnLeft = nullptr);
    virtual ROWCOL CalcBottomRowFromRect(const CRect& rect);
    virtual ROWCOL CalcRightColFromRect(const CRect& rect);
    virtual ROWCOL CalcBottomRowFromRectEx(const CRect& rect, BOOL& bAllVisible);
    virtual ROWCOL CalcRightColFromRectEx(const CRect& rect, BOOL& bAllVisible);
    virtual void CalcBottomRightCell(ROWCOL& nBottom, ROWCOL& nRight);
    virtual int GetZoom();
    virtual BOOL SetZoom(int nZoom, BOOL bCreateHint = TRUE);
    virtual BOOL ChangeZoom(int nZoom, UINT flags = GX_INVALIDATE);
    virtual void OnZoomChanged(int nOldZoom, UINT flags, BOOL bCreateHint);
    virtual void SetupDCMapping(CDC* pDC, BOOL bPrinting);

    // ---- CGXGridCoreMouse.cpp: hit testing, cursors, buttons ----
    // Hit codes of HitTest.
    enum {
        HitNone = 0,
        HitColResize = 1,
        HitRowResize = 2,
        HitCell = 3,
        HitHeader = 4,
        HitSelectionEdge = 5,
        HitFillHandle = 6,
        HitHiddenCol = 7,
        HitHiddenRow = 8,
    };
    virtual int HitTest(CPoint point, ROWCOL* pnRow = nullptr, ROWCOL* pnCol = nullptr, CRect* pRectHit = nullptr);
    virtual int HitTestSelectionEdge(ROWCOL nRow, ROWCOL nCol, CPoint point, const CRect& rectCell);
    virtual void UpdateCursor(CPoint point);
    virtual void SetExplicitCursor(UINT nCursorId);
    void SetCursorById(UINT nCursorId) { SetExplicitCursor(nCursorId); }
    virtual void SetGridCursor(UINT nCursorId, UINT nSysCursorId = 0);
    virtual BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT nMessage);
    virtual BOOL OnMouseMove(UINT nFlags, CPoint point);
    virtual BOOL OnLButtonDown(UINT nFlags, CPoint point);
    virtual BOOL OnLButtonUp(UINT nFlags, CPoint point);
    virtual BOOL OnLButtonDblClk(UINT nFlags, CPoint point);
    virtual BOOL OnMButtonDown(UINT nFlags, CPoint point);
    virtual BOOL OnMButtonUp(UINT nFlags, CPoint point);
    virtual BOOL OnMButtonDblClk(UINT nFlags, CPoint point);
    virtual BOOL OnRButtonDown(UINT nFlags, CPoint point);
    virtual BOOL OnRButtonUp(UINT nFlags, CPoint point);
    virtual BOOL OnRButtonDblClk(UINT nFlags, CPoint point);
    virtual BOOL OnCancelMode();
    virtual void CaptureMouse();
    virtual BOOL HasUserResizeFeature(ROWCOL nIndex);
    // The user's sizing of a row (nMode 1) or a column (nMode 2) by its header border, forwarded
    // to the user-resize feature. delta: the new size measured from the line's near edge (cx for
    // a column, cy for a row).
    virtual BOOL OnStartTracking(ROWCOL nRow, ROWCOL nCol, int nMode);
    virtual void OnMoveTracking(ROWCOL nRow, ROWCOL nCol, int nMode, CSize delta);
    virtual void OnEndTracking(ROWCOL nRow, ROWCOL nCol, int nMode, CSize delta);
    virtual void OnCancelTracking();
    // What the user-resize feature asks, so that a derived grid may refuse: may the line be sized
    // at all (TRUE when the feature is installed), may tracking start, may the line take the size
    // while dragged (FALSE: the line stays) and when released (FALSE: the old size stays).
    virtual BOOL CanResizeCol(ROWCOL nCol);
    virtual BOOL CanResizeRow(ROWCOL nRow);
    virtual BOOL OnStartTrackColWidth(ROWCOL nCol);
    virtual BOOL OnStartTrackRowHeight(ROWCOL nRow);
    virtual BOOL OnTrackColWidth(ROWCOL nCol, int nWidth);
    virtual BOOL OnTrackRowHeight(ROWCOL nRow, int nHeight);
    virtual BOOL OnEndTrackColWidth(ROWCOL nCol, int nWidth);
    virtual BOOL OnEndTrackRowHeight(ROWCOL nRow, int nHeight);
    // The cursor the grids show now (process-wide), its handle, and whether a cursor resource
    // was ever missing (a system cursor then stood in).
    static UINT GetGridCursorId(HCURSOR* phCursor = nullptr, BOOL* pbMissing = nullptr);
    BOOL HasGridCapture() const;
    void ReleaseGridCapture();
    // Steps of the button handlers.
    BOOL BeginPress(UINT nFlags, UINT nOtherButtons);
    BOOL PressCell(ROWCOL nRow, ROWCOL nCol, UINT nFlags, BOOL bNeedActive);
    void BeginTracking();
    WORD TrackEventFlags(WORD nEvent, ROWCOL nRow, ROWCOL nCol) const;
    BOOL OtherButtonDown(UINT nFlags, CPoint point, UINT nOtherButtons, BOOL bRight);
    BOOL OtherButtonUp(UINT nFlags, CPoint point, int nButton);
    BOOL ReleaseCell(CPoint point, UINT nFlags, int nButton);
    BOOL DoubleClick(UINT nFlags, CPoint point, int nButton);

    // ---- CGXGridCoreScroll.cpp: scrolling, scroll bars, auto-scroll ----
    virtual BOOL DoScroll(int nDirection, ROWCOL nCount);
    virtual BOOL ScrollWithHint(int nDirection, ROWCOL nCount);
    virtual BOOL ScrollCellInView(ROWCOL nRow, ROWCOL nCol, UINT flags = GX_UPDATENOW, BOOL bFloat = FALSE);
    virtual BOOL OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar = nullptr);
    virtual BOOL OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar = nullptr);
    virtual void SetScrollBarMode(int nBar, int nMode, BOOL bUpdate = TRUE);
    virtual int GetScrollBarMode(int nBar);
    virtual int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
    virtual int GetScrollPos(int nBar);
    virtual void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    virtual void GetScrollRange(int nBar, int* pnMinPos, int* pnMaxPos);
    virtual void UpdateScrollbars(BOOL bNoRepaint = TRUE, BOOL bOnlyWhenCountsChanged = FALSE);
    virtual BOOL LockScrollbars(BOOL bLock);
    virtual CScrollBar* GetScrollBarCtrl(int nBar) const;
    virtual void BeginAutoScroll(BOOL bCapture, BOOL bVertical, BOOL bHorizontal);
    virtual BOOL CanChangeTopRow(ROWCOL nNewTop);
    virtual BOOL CanChangeLeftCol(ROWCOL nNewLeft);
    virtual void OnTopRowChanged();
    virtual void OnLeftColChanged();
    virtual void PrepareGridExtent(ROWCOL nRows, ROWCOL nCols);
    // Ends a running auto-scroll at once: the timer is killed and no direction is held.
    void StopAutoScroll();
    // The top row (left column) of the last page: from it the rows to the end fill the window.
    ROWCOL CalcLastPageTopRow();
    ROWCOL CalcLastPageLeftCol();

    // ---- CGXGridCoreMessages.cpp: focus, activation, size and other window messages ----
    virtual BOOL OnActivateGrid(BOOL bActive);
    virtual BOOL CanLeaveGrid(BOOL bFlag = FALSE);
    virtual void OnSetFocus(CWnd* pOldWnd);
    virtual void OnKillFocus(CWnd* pNewWnd);
    virtual BOOL OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT nMessage, int& nResult);
    virtual BOOL OnSize(UINT nType, int cx, int cy);
    virtual BOOL OnShowWindow(BOOL bShow, UINT nStatus);
    virtual int OnDestroy();
    virtual HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    virtual UINT OnGetDlgCode(UINT nCode);
    virtual void OnWinIniChange(LPCTSTR pszSection);
    virtual void OnSysColorChange();
    virtual BOOL OnTimer(UINT_PTR nIDEvent);
    virtual LRESULT ForwardCommandToControl(WPARAM wParam, LPARAM lParam);
    virtual BOOL PreTranslateGridMessage(tagMSG* pMsg);
    virtual BOOL OnGridCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnGridCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);
    virtual BOOL DispatchToPlugins(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual void AddCellControl(CGXControl* pControl);
    virtual void SetPaintLock(BOOL bLock);
    // Shows the whole content of a cell that does not fit in a tip when the pointer rests on it.
    virtual void EnableCellTips(BOOL bEnable = TRUE);
    BOOL AreCellTipsEnabled() const { return m_bCellTipsEnabled; }
    // Hides a shown cell tip and forgets a pending one.
    void CancelCellTip();
    virtual void NavigateRecord(int nRequest, ROWCOL nCount);
    virtual LRESULT GetParamWord();
    virtual void NotifyTextFeature(CString& strText);
    // Hands strText to NotifyTextFeature through the grid window's 0x0791; the window takes a text
    // only from here (AcceptNotifyText), never a value another sender put in the message.
    void SendNotifyText(CString& strText);
    CString* AcceptNotifyText(LPARAM lParam) const;
    virtual void NotifyGridFeatures();
    // Lists a plug-in to be offered each window message first (not owned) and attaches it to the
    // grid window; answers the plug-in's PlugIn.
    virtual BOOL AddPlugin(CGXPluginComponent* pPlugin);
    // Takes the plug-in out of the list (a plug-in being destroyed does); it keeps its handle.
    void RemovePlugin(CGXPluginComponent* pPlugin);
    // Lets every listed plug-in go (the grid is being destroyed).
    void ReleasePlugins();
    // The grid activated last (null after it was destroyed), and the one open drop-down window
    // with the grid window it belongs to (closed when that grid is destroyed).
    static CGXGridCore* GetActiveGrid();
    static void SetOpenDropDown(CWnd* pDropDownWnd, CWnd* pOwnerWnd);
    static CWnd* GetOpenDropDown();
    // Deactivation of the current cell's active control: validated, stored, deactivated.
    BOOL DeactivateCurrentControl(CGXControl* pControl, ROWCOL nRow, ROWCOL nCol);
    // The dialog code for a key the dialog manager asks about: OnGetDlgCode, less the Tab wish when
    // Tab is to leave the grid (TabLeavesGrid).
    UINT GetDlgCodeFor(UINT nDefaultCode, UINT nMessage, WPARAM wKey, BOOL bShift);
    BOOL TabLeavesGrid(BOOL bShift);
    // Smart resize: the strips (at most 2) a resize from the old to the new client size repaints.
    int CalcResizeStrips(int nOldWidth, int nOldHeight, int nNewWidth, int nNewHeight, CRect* aStrips);
    void RepaintResized(int cx, int cy, BOOL bMaximizedChanged);
    void RememberClientSize(int cx, int cy, const CRect& rectWnd);
    // Character width and height of the standard font; kept when the font measures nothing.
    void RecalcStandardFontMeasures();
    // Measures the standard font again when it is no longer the one measured (a program may set
    // it on the style itself, which tells the grid nothing); TRUE when it did.
    BOOL MeasureChangedStandardFont();
    // Removes the key messages queued for a window (keys typed ahead of a warning or of leaving
    // the grid), a bounded number of them, so that a key held down cannot keep it busy.
    void DiscardKeyMessages(HWND hWnd);
    // The grid's row of a record (1 the first row below the headers; 0 counts as 1), saturated.
    ROWCOL CalcRecordRow(ROWCOL nRecord);
    // Every control of the grid (registered or added), once each.
    void GetGridControls(CPtrArray& controls);

    // ---- CGXGridCoreDraw.cpp: painting, invalidation, GDI caches ----
    virtual void RedrawRowCol(ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom, ROWCOL nRight, UINT flags = GX_INVALIDATE,
                              BOOL bCreateHint = TRUE);
    virtual void Redraw(UINT flags = GX_INVALIDATE, BOOL bCreateHint = TRUE);
    // The repaint asked for while the grid printed, if one was (without a hint).
    void RedrawPending(UINT flags);
    virtual CRect SubtractBorders(const CRect& rect, const CGXStyle& style, BOOL bGridLines = TRUE);
    virtual CSize AddBorders(CSize size, const CGXStyle& style);
    virtual void OnDraw(CDC* pDC);
    virtual void DrawCellWithControl(CGXDrawContext& dc, ROWCOL nRow, ROWCOL nCol, const CRect& rect,
                                     const CGXStyle& style);
    virtual BOOL MarkEditHeader(ROWCOL nRow, ROWCOL nCol, int nKind, UINT flags);
    virtual void DrawGridArea(ROWCOL nFirstRow, ROWCOL nFirstCol, ROWCOL nLastRow, ROWCOL nLastCol, CDC* pDC);
    virtual void DrawInvertCell(CDC* pDC, ROWCOL nRow, ROWCOL nCol, const CRect& rect);
    // The features' names for the two above.
    void DrawCellRange(ROWCOL nFirstRow, ROWCOL nFirstCol, ROWCOL nLastRow, ROWCOL nLastCol, CDC* pDC)
    {
        DrawGridArea(nFirstRow, nFirstCol, nLastRow, nLastCol, pDC);
    }
    void InvertCellSelection(CDC* pDC, ROWCOL nRow, ROWCOL nCol, const CRect& rect)
    {
        DrawInvertCell(pDC, nRow, nCol, rect);
    }
    virtual void DrawBoundaryLine(CDC* pDC, int nMode, ROWCOL nIndex, BOOL bFlag);
    virtual CFont* LoadFont(CDC* pDC, const CGXStyle& style, const CGXStyle* pOldStyle);
    virtual void FreeObjectCache();
    virtual CGXStyle* LookupStyleRowCol(ROWCOL nRow, ROWCOL nCol);
    virtual void CalcCharSize(CDC* pDC, int& nAvgWidth, int& nHeight);
    virtual void DrawCell(CGXDrawContext& dc, int nRowIndex, int nColIndex);
    virtual void PrepareCell(CGXDrawContext& dc, int nRowIndex, int nColIndex);
    virtual void PrepareRow(CGXDrawContext& dc, int nRowIndex);
    virtual void DrawHorzGridLine(CGXDrawContext& dc, int nRowIndex);
    virtual void DrawVertGridLine(CGXDrawContext& dc);
    virtual void DrawCellBorders(CDC* pDC, const CRect& rect, const CGXStyle& style);
    virtual void DrawBorderSide(CDC* pDC, const CRect& rect, const CGXPen& pen, int nSide);
    virtual void DrawPatternBitmap(CDC* pDC, const CRect& rect, const CGXBrush& brush);
    virtual void DrawSelectionFrameCell(CDC* pDC, ROWCOL nRow, ROWCOL nCol, const CRect& rect);
    virtual void RedrawRangeByType(const CGXRange& range, UINT flags, BOOL bCreateHint);
    virtual BOOL CalcClientRowColFromPoint(CPoint point, ROWCOL& nClientRow, ROWCOL& nClientCol,
                                           CRect* pRectCell = nullptr);
    virtual UINT SetInvalidateMode(UINT nMode);
    virtual BOOL CalcSpannedRange(const CGXRange& range, ROWCOL nLastRow, ROWCOL nLastCol, ROWCOL nFrozenRows,
                                  ROWCOL nFrozenCols, CGXRange* pSpanned);
    BOOL EvaluateSpansInView(const CGXRange& range, ROWCOL nLastRow, ROWCOL nLastCol, ROWCOL nFrozenRows,
                             ROWCOL nFrozenCols, CGXRange* pSpanned)
    {
        return CalcSpannedRange(range, nLastRow, nLastCol, nFrozenRows, nFrozenCols, pSpanned);
    }
    virtual BOOL CallOldDrawing(CDC* pDC);
    // The steps of a pass drawn the old way (the old drawing feature runs them): one cell and what
    // the grid notes about it, the horizontal grid line below a row (-1: above the first), the
    // vertical grid lines, and the inversion of the pass's selected cells.
    virtual void DrawCellOldStyle(CGXDrawContext& dc, int nRowIndex, int nColIndex);
    virtual void DrawHorzGridLineOldStyle(CGXDrawContext& dc, int nRowIndex);
    virtual void DrawVertGridLineOldStyle(CGXDrawContext& dc);
    virtual void DrawMarkedCellsOldStyle(CDC* pDC, CGXDrawContext& dc);
    virtual void OnPrepareLookAhead(ROWCOL nRow, ROWCOL nCol);
    virtual void ApplyPrintMargins(CPrintInfo* pInfo);
    virtual void PrintHeaderFooter(CDC* pDC, CPrintInfo* pInfo);
    void PrintHeaderAndFooter(CDC* pDC, CPrintInfo* pInfo) { PrintHeaderFooter(pDC, pInfo); }
    CBrush* LookupBrush(const CGXBrush& brush);
    CPen* LookupPen(const CGXPen& pen);
    BOOL CalcClientCellRectFirst(ROWCOL nClientRow, ROWCOL nClientCol, CRect& rect);
    BOOL CalcClientCellRectNext(ROWCOL nClientRow, ROWCOL nClientCol, CRect& rect);
    void DrawDragLine(int nMode, ROWCOL nIndex, BOOL bShow);
    // Paints the drag line in (x, y, cx, cy): the drag-line window's face (flags 1 for a column
    // boundary, 2 for a row boundary, nIndex the line's row or column) and the print frame's lines.
    virtual void PaintDragLine(CDC* pDC, int x, int y, int cx, int cy, UINT flags, ROWCOL nIndex, int nReserved);
    // Shows one cell's selection by inversion when selected(row, col) holds. A cell of a covered
    // block stands for its block: the block is inverted once, as one rectangle (the part in view),
    // by its top-left cell's answer; blocks collects the blocks a walk over cells has handled.
    void InvertSelectionCell(CDC* pDC, ROWCOL nRow, ROWCOL nCol, const CRect& rectCell,
                             const std::function<bool(ROWCOL, ROWCOL)>& selected, std::vector<CGXRange>& blocks);
    // The one paint routine: WM_PAINT and WM_PRINTCLIENT both arrive here with a DC.
    virtual void PaintGrid(CDC* pDC);

    // ---- CGXGridCoreRowCol.cpp: row and column counts, insertion, removal, moving ----
    virtual BOOL SetRowCount(ROWCOL nRows, UINT flags = GX_UPDATENOW);
    virtual BOOL SetColCount(ROWCOL nCols, UINT flags = GX_UPDATENOW);
    virtual ROWCOL GetRowCount();
    virtual ROWCOL GetColCount();
    virtual BOOL StoreRowCount(ROWCOL nRows);
    virtual BOOL StoreColCount(ROWCOL nCols);
    virtual void UpdateChangedRowCount(ROWCOL nOldRows, UINT flags, BOOL bCreateHint);
    virtual void UpdateChangedColCount(ROWCOL nOldCols, UINT flags, BOOL bCreateHint);
    virtual BOOL RemoveRows(ROWCOL nFrom, ROWCOL nTo, UINT flags = GX_UPDATENOW, int ctCmd = gxDo);
    virtual BOOL RemoveCols(ROWCOL nFrom, ROWCOL nTo, UINT flags = GX_UPDATENOW, int ctCmd = gxDo);
    virtual BOOL MoveRows(ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest, UINT flags = GX_UPDATENOW, int ctCmd = gxDo);
    virtual BOOL MoveCols(ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest, UINT flags = GX_UPDATENOW, int ctCmd = gxDo);
    virtual BOOL InsertRows(ROWCOL nRow, ROWCOL nCount, int* anHeights = nullptr, CObArray* pCells = nullptr,
                            CObArray* pRowStyles = nullptr, ROWCOL nColCount = 0, UINT flags = GX_UPDATENOW,
                            int ctCmd = gxDo);
    virtual BOOL InsertCols(ROWCOL nCol, ROWCOL nCount, int* anWidths = nullptr, CObArray* pCells = nullptr,
                            CObArray* pColStyles = nullptr, ROWCOL nRowCount = 0, UINT flags = GX_UPDATENOW,
                            int ctCmd = gxDo);
    virtual BOOL StoreInsertRows(ROWCOL nRow, ROWCOL nCount, BOOL bProcessed = FALSE);
    virtual BOOL StoreInsertCols(ROWCOL nCol, ROWCOL nCount, BOOL bProcessed = FALSE);
    virtual BOOL StoreRemoveRows(ROWCOL nFrom, ROWCOL nTo, BOOL bProcessed = FALSE);
    virtual BOOL StoreRemoveCols(ROWCOL nFrom, ROWCOL nTo, BOOL bProcessed = FALSE);
    virtual BOOL StoreMoveRows(ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest, BOOL bProcessed = FALSE);
    virtual BOOL StoreMoveCols(ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest, BOOL bProcessed = FALSE);
    virtual void UpdateInsertRows(ROWCOL nRow, ROWCOL nCount, UINT flags, BOOL bCreateHint);
    virtual void UpdateInsertCols(ROWCOL nCol, ROWCOL nCount, UINT flags, BOOL bCreateHint);
    virtual void UpdateRemoveRows(ROWCOL nFrom, ROWCOL nTo, int* anOldHeights, UINT flags, BOOL bCreateHint);
    virtual void UpdateRemoveCols(ROWCOL nFrom, ROWCOL nTo, int* anOldWidths, UINT flags, BOOL bCreateHint);
    virtual void UpdateMoveRows(ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest, UINT flags, BOOL bCreateHint);
    virtual void UpdateMoveCols(ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest, UINT flags, BOOL bCreateHint);
    virtual BOOL StartSelDrag(ROWCOL nRow, ROWCOL nCol);
    virtual BOOL DoSelDragMove(CPoint point, UINT nFlags, ROWCOL nRow, ROWCOL nCol);
    virtual BOOL EndSelDrag(CPoint point, UINT nFlags, ROWCOL nRow, ROWCOL nCol);
    virtual BOOL CancelSelDrag();
    virtual BOOL NoShiftOrCtrlDown();
    // What the header drag asks, so that a derived grid may refuse: may the block be picked up
    // (only without Ctrl or Shift), may it land before nTarget, and is that drop confirmed.
    virtual BOOL CanDragRows(ROWCOL nTop, ROWCOL nBottom);
    virtual BOOL CanDragCols(ROWCOL nLeft, ROWCOL nRight);
    virtual BOOL CanDropRows(ROWCOL nFirst, ROWCOL nLast, ROWCOL nTarget);
    virtual BOOL CanDropCols(ROWCOL nFirst, ROWCOL nLast, ROWCOL nTarget);
    virtual BOOL ConfirmDropRows(ROWCOL nFirst, ROWCOL nLast, ROWCOL nTarget);
    virtual BOOL ConfirmDropCols(ROWCOL nFirst, ROWCOL nLast, ROWCOL nTarget);

    // ---- CGXGridCoreFrozen.cpp: frozen and header rows and columns, top row, client mapping ----
    virtual BOOL SetFrozenRows(ROWCOL nFrozenRows, ROWCOL nHeaderRows = 0, UINT flags = GX_UPDATENOW,
                               int ctCmd = gxDo);
    virtual BOOL SetFrozenCols(ROWCOL nFrozenCols, ROWCOL nHeaderCols = 0, UINT flags = GX_UPDATENOW,
                               int ctCmd = gxDo);
    virtual ROWCOL GetFrozenRows();
    virtual ROWCOL GetFrozenCols();
    virtual ROWCOL GetHeaderRows();
    virtual ROWCOL GetHeaderCols();
    virtual BOOL StoreFrozenRows(ROWCOL nFrozenRows, ROWCOL nHeaderRows);
    virtual BOOL StoreFrozenCols(ROWCOL nFrozenCols, ROWCOL nHeaderCols);
    virtual void UpdateFrozenRows(ROWCOL nOldFrozenRows, ROWCOL nOldHeaderRows, UINT flags, BOOL bCreateHint);
    virtual void UpdateFrozenCols(ROWCOL nOldFrozenCols, ROWCOL nOldHeaderCols, UINT flags, BOOL bCreateHint);
    virtual void SetTopRow(ROWCOL nRow, UINT flags = GX_UPDATENOW, BOOL bCreateHint = TRUE);
    virtual void SetLeftCol(ROWCOL nCol, UINT flags = GX_UPDATENOW, BOOL bCreateHint = TRUE);
    virtual BOOL IsFrozenRow(ROWCOL nRow);
    virtual BOOL IsFrozenCol(ROWCOL nCol);
    virtual ROWCOL GetClientRow(ROWCOL nRow);
    virtual ROWCOL GetClientCol(ROWCOL nCol);
    virtual ROWCOL GetRow(ROWCOL nClientRow);
    virtual ROWCOL GetCol(ROWCOL nClientCol);
    ROWCOL GetTopRow() const { return m_bPrinting ? m_nPrintTopRow : m_nTopRow; }
    ROWCOL GetLeftCol() const { return m_bPrinting ? m_nPrintLeftCol : m_nLeftCol; }

    // ---- CGXGridCoreRecalc.cpp: recalculation entry and evaluation hooks ----
    virtual BOOL IsCellToEvaluate(ROWCOL nRow, ROWCOL nCol);
    virtual void OnCellDrawn(ROWCOL nRow, ROWCOL nCol, BOOL bFlag);
    virtual void RecalcRange(const CGXRange& range);
    virtual void RecalcWithMode(BOOL bFlag);
    virtual void ResetRecalc();
    virtual BOOL GetRecalcError(CString& strMessage);
    virtual BOOL Recalc(BOOL bForce = FALSE, CString* pMessageTarget = nullptr, BOOL bCreateHint = TRUE);

    // ---- CGXGridCoreWindow.cpp: the small window interface under the portable code ----
    // Natively (no window system) each answers neutrally: no window, nothing visible, empty rects.
    BOOL HasGridWindow() const;
    BOOL IsGridWindowVisible() const;
    CRect GetGridClientRect() const;
    void InvalidateGridRect(const CRect* pRect, BOOL bErase = TRUE);
    void UpdateGridWindow();
    DWORD GetGridWindowStyle() const;
    BOOL IsGridWindowChild(CWnd* pWnd) const;
    // Whether the grid window is a view (CView), and one that is not its frame's active view.
    BOOL IsGridView() const;
    BOOL IsInactiveGridView() const;
    HWND GetGridHwnd() const;
    LRESULT SendGridMessage(UINT nMessage, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL IsGridWindowChildHwnd(HWND hWnd) const;
    void SetFocusHwnd(HWND hWnd);
    void ValidateGridWindow();
    CRect GetGridWindowRect() const;
    BOOL HasGridParent() const;
    BOOL IsParentFrameMaximized() const;
    static int GetSystemMetricValue(int nIndex);

    // ==== Members, in the order of the files above ====

    // Feature objects (null until installed).
    CGXGridPrintImp* m_pPrintImp = nullptr;
    CGXGridSortImp* m_pSortImp = nullptr;
    CGXGridOldDrawingImp* m_pOldDrawingImp = nullptr;
    CGXGridCoveredCellsImp* m_pCoveredCellsImp = nullptr;
    CGXDrawSpannedCellsImp* m_pDrawSpannedCellsImp = nullptr;
    CGXGridFloatCellsImp* m_pFloatCellsImp = nullptr;
    CGXGridMergeCellsImp* m_pMergeCellsImp = nullptr;
    CGXCommandFactory* m_pCommandFactory = nullptr;
    CGXCalcSizeImp* m_pCalcSizeImp = nullptr;
    CGXGridUpdateHintImp* m_pUpdateHintImp = nullptr;
    CGXGridResizeToFitImp* m_pResizeToFitImp = nullptr;
    CGXGridHideCellsImp* m_pHideCellsImp = nullptr;
    CGXGridFindReplaceImp* m_pFindReplaceImp = nullptr;
    CGXGridUserSelectRangeImp* m_pUserSelectRangeImp = nullptr;
    CGXGridExcelLikeFrameImp* m_pExcelLikeFrameImp = nullptr;
    CGXGridExcelLikeFillImp* m_pExcelLikeFillImp = nullptr;
    CGXGridUserDragSelectRangeImp* m_pUserDragSelectRangeImp = nullptr;
    CGXGridMoveRowsColsImp* m_pMoveRowsColsImp = nullptr;
    CGXGridUserResizeCellsImp* m_pUserResizeCellsImp = nullptr;
    CGXGridOptimizedUpdateImp* m_pOptimizedUpdateImp = nullptr;
    CGXGridMarkEditHeaderImp* m_pMarkEditHeaderImp = nullptr;
    CGXGridFreezeMenuHelperImp* m_pFreezeMenuHelperImp = nullptr;
    CGXGridDirectCopyMoveCellsImp* m_pDirectCopyMoveImp = nullptr;
    CGXGridTextDataExchangeImp* m_pTextDataExchangeImp = nullptr;
    CGXGridStyleDataExchangeImp* m_pStyleDataExchangeImp = nullptr;
    CGXGridCutPasteImp* m_pCutPasteImp = nullptr;
    CGXGridClearCellsImp* m_pClearCellsImp = nullptr;
    CGXGridExtensionAImp* m_pExtensionAImp = nullptr;
    CGXGridExtensionBImp* m_pExtensionBImp = nullptr;
    CGXGridExtensionCImp* m_pExtensionCImp = nullptr;
    CGXAutoScrollPlugin* m_pAutoScrollPlugin = nullptr;
    // Four further slots that no part of the engine reads yet.
    CGXGridFeatureImp* m_apFurtherFeatures[4] = {};

    // Life cycle.
    CPtrArray m_apFeatures; // CGXGridFeatureImp*, deleted with the core
    CGXGridGlobals* m_pAppData = nullptr;
    CWnd* m_pGridWnd = nullptr;
    CDocument* m_pGridDoc = nullptr;
    CWnd* m_pViewContext = nullptr;
    CGXGridParam* m_pParam = nullptr;
    BOOL m_bOwnParam = FALSE;
    BOOL m_bInitDone = FALSE;
    BOOL m_bNoFeatures = FALSE;
    BOOL m_bSetModifiedFlag = TRUE; // the document is marked modified only while set
    BOOL m_bHintsEnabled = TRUE;
    BOOL m_bPrinting = FALSE;
    CRect m_rectPrint;
    BOOL m_bGridRectSet = FALSE;
    CRect m_rectGrid;
    CString m_strDataClassName = "CGXData";
    int m_nZoom = 100;
    int m_cxBorder = 1;
    int m_cyBorder = 1;
    int m_cxFrame = 4;
    int m_cyFrame = 4;
    HCURSOR m_hDefaultCursor = nullptr;
    // The core's user-resize tracking value and its two companions.
    int m_nUserResizeState = 0;
    int m_nUserResizeMode = 0;
    ROWCOL m_nUserResizeIndex = 0;

    // Cells.
    CGXStyle* m_pStyleScratch = nullptr;   // single values are composed here
    CGXCellStyleCache m_cellStyles;        // LookupStyleRowCol's answers outside a pass
    CGXStyle* m_pStyleScratch3 = nullptr;
    const CRuntimeClass* m_pStyleClass = nullptr;
    CPtrList m_StylePool;                  // CGXStyle*, emptied and ready for reuse
    BOOL m_bValueOnly = FALSE;
    BOOL m_bComposeFlag2 = FALSE;
    int m_nDefaultCellKind = 0;
    CGXStyle* m_pStyleColHeader = nullptr;
    CGXStyle* m_pStyleRowHeader = nullptr;
    CGXStyle* m_pStyleStandard = nullptr;
    CGXStyle* m_pStandardStyleCache = nullptr;
    CMapWordToPtr m_ControlMap;            // WORD id -> CGXControl*, owned
    CGXControl* m_pDefaultControl = nullptr;
    CPtrList m_RetiredControls;            // replaced in the map while still in use; owned
    UINT m_nLastControlId = 0xFFFFFFFF;
    CGXControl* m_pLastControl = nullptr;
    BOOL m_bNoDelayedUpdate = FALSE;
    CGXStyle* m_pCurrentCellStyle = nullptr;
    BOOL m_bCurrentCellStyleValid = FALSE;
    BOOL m_bCurrentCellStyleValid2 = FALSE;
    ROWCOL m_nCachedLastRow = 0;
    ROWCOL m_nCachedLastRowTop = 0;
    BOOL m_bCachedLastRowPartial = FALSE;
    ROWCOL m_nCachedLastCol = 0;
    ROWCOL m_nCachedLastColLeft = 0;
    BOOL m_bCachedLastColPartial = FALSE;

    // Style changes of ranges.
    WORD m_wQuietMode = 0;                  // any bit: no progress shown; 0x80: clicks keep the selection
    CGXStyle* m_pSharedComposeStyle = nullptr;
    // Stored before the user aborted the last SetStyleRange: whole rows, then part of one row.
    CGXRange m_rangeAbortedRows;
    CGXRange m_rangeAbortedRowPart;
    // Counts the SetStyleRange calls whose cells took the store and were left as they were.
    unsigned long m_nUnchangedStores = 0;

    // Current cell.
    ROWCOL m_nCurrentRow = 0;
    ROWCOL m_nCurrentCol = 0;
    BOOL m_bCurrentCellSet = FALSE;
    CGXControl* m_pCurrentControl = nullptr;
    CString m_strWarningText;
    BOOL m_bInTransition = FALSE;          // the current cell changes or its warning box is up: focus and keys wait
    BOOL m_bWarningShown = FALSE;
    BOOL m_bFocusWasInGrid = FALSE;
    BOOL m_bKeepActive = FALSE;
    ROWCOL m_nLastNotifiedRow = 0;
    ROWCOL m_nLastNotifiedCol = 0;
    BOOL m_bUpdateInProgress = FALSE;
    BOOL m_bMovingCurrentCell = FALSE;
    BYTE m_nPendingLeadByte = 0;
    BOOL m_bLeadBytePending = FALSE;
    BOOL m_bSelectCurrentCell = FALSE;      // a move selects the new current cell alone
    BOOL m_bClearSelectionOnMove = TRUE;    // ... clearing the selection unless the cell is in it
    BOOL m_bCurrentCellHint = TRUE;         // moves are told to the other views of the document
    WORD m_wHideCurrentCell = 0;            // 1: the current cell is not drawn specially
    WORD m_wReturnDirection = 0;            // MoveCurrentCellEx direction after Return; 0 stays
    BOOL m_bKeyAutoScroll = FALSE;          // a move key starts auto-scroll repeating it
    UINT m_nAutoScrollKey = 0;
    UINT m_nAutoScrollKeyFlags = 0;
    BOOL (*m_pfnKeyDown)(int nVirtKey) = nullptr; // answers IsKeyDown instead of the system

    // Features.
    BOOL m_bExcelFrameOff = FALSE;

    // Geometry.
    BOOL m_bFitRowsToWindow = FALSE;
    BOOL m_bFitColsToWindow = FALSE;
    int m_nLastVisibleClientRow = -1;
    int m_nLastVisibleClientCol = -1;
    int m_nFontHeight = 16;                 // line height of the standard font, pixels
    int m_nFontWidth = 7;                   // average character width of the standard font, pixels
    unsigned long long m_nMeasuredFont = 0; // the standard font those measures are of (0: none)

    // Mouse.
    WORD m_nButtonState = 0;
    UINT m_nButtonFlags = 0;
    ROWCOL m_nPressRow = 0;
    ROWCOL m_nPressCol = 0;
    ROWCOL m_nLastRow = 0;
    ROWCOL m_nLastCol = 0;
    int m_nClampMargin = 0;
    int m_nResizeTolerance = 4;
    UINT m_nExplicitCursor = 0;
    BOOL m_bTestSelectionEdge = FALSE;
    BOOL m_bSelectionDrag = FALSE;
    BOOL m_bAutoScrollOnDrag = TRUE;
    WORD m_wMouseOverSuppress = 0;
    BOOL m_bClickFlag40 = FALSE;
    BOOL m_bFillEnabled = FALSE;            // Excel-like fill: the fill handle is hit and tracked
    BOOL m_bHoldsCapture = FALSE;           // natively, where no window captures the mouse

    // Scrolling.
    ROWCOL m_nTopRow = 1;
    ROWCOL m_nLeftCol = 1;
    ROWCOL m_nPrintTopRow = 1;
    ROWCOL m_nPrintLeftCol = 1;
    ROWCOL m_nPrevTopRow = 0;
    ROWCOL m_nPrevLeftCol = 0;
    // The frozen rows (columns) scroll with the others: GetFrozenRows (Cols) answers 0. While
    // printing only when the third switch is set too.
    BOOL m_bSuppressFrozenRows = FALSE;
    BOOL m_bSuppressFrozenCols = FALSE;
    BOOL m_bSuppressFrozenWhilePrinting = FALSE;
    BOOL m_bScrolling = FALSE;
    int m_nVScrollMode = 0;
    int m_nHScrollMode = 0;
    int m_nVScrollUnit = 1;
    int m_nHScrollUnit = 1;
    BOOL m_bScrollbarsLocked = FALSE;
    BOOL m_bScrollRangeSet = FALSE;
    ROWCOL m_nLastScrollRowCount = 0;
    ROWCOL m_nLastScrollColCount = 0;
    BOOL m_bScrollbarUpdating = FALSE;
    int m_nScrollLock = 0;
    BOOL m_bNoScrollUpdate = FALSE;
    BOOL m_bAutoScrollStart = FALSE;
    BOOL m_bAutoScrollVert = FALSE;
    BOOL m_bAutoScrollHorz = FALSE;
    BOOL m_bAutoScrollStop = FALSE;
    UINT_PTR m_nAutoScrollTimer = 0;
    int m_nAutoScrollDirection = -1;
    BOOL m_bArrowsStartAutoScroll = TRUE;
    ROWCOL m_nVScrollMax = 0;               // the last page's top row the vertical bar was given
    ROWCOL m_nHScrollMax = 0;
    BOOL m_bThumbTrack = TRUE;              // the grid follows the thumb while it is dragged
    BOOL m_bLayoutChanged = FALSE;

    // Window messages.
    CString* m_pNotifyTextSent = nullptr; // the text SendNotifyText hands the window, while it is sent
    BOOL m_bClicked = FALSE;
    BOOL m_bValidating = FALSE;
    BOOL m_bActivationLock = FALSE;
    BOOL m_bRefreshOnFocus = FALSE;
    BOOL m_bFocusLost = FALSE;
    BOOL m_bIgnoreFocus = FALSE;
    CWnd* m_pFocusWnd = nullptr;
    int m_nRememberedClientWidth = 0;
    int m_nRememberedClientHeight = 0;
    CRect m_rectRememberedWindow;
    BOOL m_bParentMaximized = FALSE;
    BOOL m_bPaintLock = FALSE;
    BOOL m_bCellTipsEnabled = FALSE;
    CGXGridCellTips* m_pCellTip = nullptr;  // owned; made when tips are first enabled
    CPtrList m_Plugins;                     // CGXPluginComponent*, not owned
    CPtrList m_CellControls;                // CGXControl*, bound to the grid window
    BOOL m_bInSize = FALSE;                 // a resize is being handled
    BOOL m_bSmartResize = TRUE;             // a resize repaints only the strips that changed

    // Drawing.
    int m_nDrawingMode = 1;                 // 1: through an off-screen bitmap
    BOOL m_bGridFrame = FALSE;
    UINT m_nInvalidateMode = 0;
    BOOL m_bInvalidatingHeaders = FALSE;    // set while the marked header cells are invalidated
    // A change of the header rows' heights (header columns' widths) scrolls nothing: the window is
    // only updated (for a grid whose header rows or columns are not shown).
    BOOL m_bHeaderRowsNoScroll = FALSE;
    BOOL m_bHeaderColsNoScroll = FALSE;
    int m_nDrawNesting = 0;
    CGXDrawContext* m_pDrawContext = nullptr;
    std::unique_ptr<GXPaintBuffer> m_pPaintBuffer; // the off-screen bitmap kept between paints
    BOOL m_bInRecalcPaint = FALSE;
    BOOL m_bKeepCaches = FALSE;
    BOOL m_bRecalcLock = FALSE;
    // The current cell's control repaints its window where it stands at the next pass (its text
    // changed the cells around it): the pass does not hide the window first.
    BOOL m_bCurrentCellRefreshPending = FALSE;

    // Combo-box drop-down lists.
    BOOL m_bDropDownOpen = FALSE;           // a cell's drop-down list is open
    BOOL m_bDropDownShowing = FALSE;        // a cell builds and places its drop-down list

    // Undo and redo: what the command factory keeps for this grid.
    int m_nExecutingBlock = 0;              // block commands running in this grid (nested count)
    BOOL m_bRestorePending = FALSE;         // a command asked for the current cell while a block ran
    ROWCOL m_nRestoreRow = 0;               // ... that cell
    ROWCOL m_nRestoreCol = 0;
    BOOL m_bRestoreSet = FALSE;             // ... to be made current (else scrolled into view)
    CString m_strTransactionName;           // the open transaction's name
    CString m_strUndoMenuFormat;            // "Undo %1", built once from the menu
    CString m_strRedoMenuFormat;
    BOOL m_bUndoSkipped = FALSE;            // the last gathering for a removal went on without undo
    int m_nUserCellChanges = 0;             // user actions on cells running: read-only cells refuse them

    // User resize: the tracking record (m_nUserResizeState, Mode and Index above say what is tracked).
    BOOL m_bResizeMoved = FALSE;
    CRect m_rectResizeFixed;                // one pixel at the near edge of the tracked row or column
    CRect m_rectResizeStart;                // ... at its far edge when tracking began
    CRect m_rectResizeCurrent;              // ... where the mouse has it now
    int m_nResizeStartSize = 0;             // pixels when tracking began (0 when hidden)
    BOOL m_bResizeHadStored = FALSE;        // the size map held the line then
    LONG m_nResizeStoredUnits = 0;          // ... with this value
    BOOL m_bResizeWasHidden = FALSE;
    UINT m_nResizeSwitches = 0;             // live, header preview, inverted line, redraw cell
    UINT m_nResizeOldInvalidateMode = 0;

    // User selection, the selection frame and the fill (gridfeatures/).
    POSITION m_posActiveSelection = nullptr; // the range a gesture or Shift-move grows
    DWORD m_nActiveSelectionRemovals = 0;    // ... valid while the list's removal count is this
    ROWCOL m_nSelAnchorRow = 0;             // where that gesture started
    ROWCOL m_nSelAnchorCol = 0;
    ROWCOL m_nSelLastRow = 0;               // the cell it was last extended to
    ROWCOL m_nSelLastCol = 0;
    BOOL m_bKeepSingleCellSelected = FALSE; // a plain click leaves its cell selected
    int m_nSelectionRedrawDefer = 0;        // steps of one change redraw nothing until it ends
    BOOL m_bMarkedHeadersPending = FALSE;   // ... and the marked headers are repainted after it
    BOOL m_bSelectionGesture = FALSE;       // a press started a selection that moves extend
    BOOL m_bExcelLikeFrame = FALSE;         // the frame is drawn around the last selected range
    BOOL m_bExcelFrameOnGridLines = FALSE;  // ... one pixel up and left, over the grid lines
    CGXRange m_rangeExcelFrame;             // cells; invalid while there is no frame
    BOOL m_bExcelFrameShown = FALSE;        // the frame's inversion is on the screen
    int m_nExcelFrameKind = 0;              // 0 block or table, 2 whole rows, 7 whole columns
    BOOL m_bExcelFrameHiddenForScroll = FALSE;
    BOOL m_bFillInProgress = FALSE;
    BOOL m_bAutoScrollWithoutFocus = FALSE; // the auto-scroll goes on when the grid loses the focus

    // Dragging rows and columns by their headers.
    BOOL m_bDragPending = FALSE;            // a header drag started and the button is still down
    int m_nDragMode = 0;                    // 2 rows, 1 columns, 0 none
    ROWCOL m_nDragTargetRow = 0;            // the drop target shown last
    ROWCOL m_nDragTargetCol = 0;
    CGXRange m_rangeDragged;                // the whole rows (columns) being dragged
    CGXDragLineWnd* m_pDragLineWnd = nullptr; // the line showing where they land (a child window)
    BOOL m_bDragInProgress = FALSE;
    BOOL m_bDragInProgress2 = FALSE;

    // Update hints: views with another id ignore this grid's hints (-1: every view acts on them).
    int m_nViewID = -1;

    // ---- CGXGridCoreSplitter.cpp: a grid in a pane of a splitter window ----

    // The pane window: the grid's view when it has one, else the grid window.
    CWnd* GetPaneWnd() const;
    // Reads the splitter the pane lies in: the pane's row and column, the two header flags and, for
    // a bar the grid window lacks, whether the splitter shares one with the pane (scroll-bar mode).
    void ReadSplitterPane();
    // The pane beside (above or below) scrolled: this pane shows the same top row (left column).
    virtual void SyncTopRow(ROWCOL nRow, UINT flags);
    virtual void SyncLeftCol(ROWCOL nCol, UINT flags);
    CSplitterWnd* m_pSplitterWnd = nullptr; // null outside a splitter
    int m_nSplitRow = 0;
    int m_nSplitCol = 0;
    // Panes line up with the first splitter row (column), which alone shows the header rows
    // (columns); the panes after it hide theirs.
    BOOL m_bDisplayHeaderRow = TRUE;
    BOOL m_bDisplayHeaderCol = TRUE;

    // Clipboard, direct copy and move, find and replace. The bits of ClipboardFlags: ranges start
    // at the header row (column); text and the grid's styles are written and accepted, the styles
    // composed; a styles block of another size asks first; pasting adds no rows (columns); the
    // stored styles of ClipboardStyleType are copied; line breaks and tabs in text are escaped.
    enum : DWORD {
        ClipIncludeRowHeaders = 0x1,
        ClipIncludeColHeaders = 0x2,
        ClipText = 0x8,
        ClipStyles = 0x10,
        ClipComposedStyles = 0x20,
        ClipCheckPasteSize = 0x100,
        ClipNoNewRows = 0x200,
        ClipNoNewCols = 0x400,
        ClipStyleTypeSelector = 0x800,
        ClipEscapeControlChars = 0x1000,
    };
    DWORD ClipboardFlags = ClipText | ClipStyles;
    ROWCOL CopiedRowCount = 0;       // size of the block last written to the clipboard
    ROWCOL CopiedColCount = 0;
    CString CopySeparator;           // between cells of a copied row; empty: a tab
    CString PasteSeparators;         // any of these ends a pasted cell; empty: a tab
    int ClipboardStyleType = 0;      // the style kind copied and pasted
    BOOL DataHookSuppressed = FALSE; // blocks are not announced to the data object
    BOOL SearchAbortFlag = FALSE;    // the user aborted the running search
    ROWCOL SearchRow = 0;            // where the last search started
    // Old drawing mode.
    BOOL OldDrawingActive = FALSE;   // set by the first pass drawn the old way

    // Merged, floated and spanned cells, sorting by header (gridfeatures/).
    CGXRange m_rangeLastMergeSpan;          // the span the last merge comparison recorded
    BOOL m_bLockMergeEvaluation = FALSE;    // an evaluation runs: spans are not worked out again
    BOOL m_bLockFloatEvaluation = FALSE;
    BOOL m_bSortRowsByHeader = TRUE;        // a double click on a column header sorts the rows
    BOOL m_bSortColsByHeader = FALSE;       // ... on a row header the columns
    BOOL m_bSortToggle = TRUE;              // the same header again sorts the other way
    // The modes of merged and floated cells (their features make the pools anew); nothing while
    // the feature is missing.
    void SetMergeCellsMode(WORD nMode, BOOL bRedraw = TRUE);
    void SetFloatCellsMode(WORD nMode, BOOL bRedraw = TRUE);

    // The grids listed under a key (parameter object, properties, styles map, data), in the order
    // they were listed.
    static void GetGridsListedUnder(const void* pKey, CPtrArray& grids);

    // Printing (gridfeatures/CGXGridPrintImp): the first grid column (row) of each page column (page
    // row), the last entry ending the printed range, and the page column and row that hold the
    // window's top-left cell; valid from the beginning of a print job to its end.
    CDWordArray m_awPageFirstCol;
    CDWordArray m_awPageFirstRow;
    int m_nWindowPageCol = 0;
    int m_nWindowPageRow = 0;
    // When a print job begins, a grid that fills its rows on demand is asked for all of them
    // (TestGridDimension with the ends, 0xFFFFFFFE): 0 never (pages ask two pages ahead as they
    // print), 1 always, 2 when printing but not in a print preview.
    int m_nPrintRangeMode = 0;

private:
    // The measuring context (CGXGridDC.cpp), reached only through a CGXGridDC holder.
    friend class CGXGridDC;
    CDC* GetGridDC();
    void ReleaseGridDC();
    // The process-wide state that names this grid (the active grid, its measuring DC) forgets it.
    void ForgetProcessState();
    CGXGridCore(const CGXGridCore&) = delete;
    CGXGridCore& operator=(const CGXGridCore&) = delete;
    void DeleteFeatures();
    void DeleteControls();
    void DeleteStyles();
    void ReleaseParam();
    void LookupBaseStyles();
    BOOL IsControlInUse(CGXControl* pControl);
    void RegisterDefaultControl();
    void SetInitialState();
};
