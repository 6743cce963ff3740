// The grid-level feature interfaces: every optional behaviour of a grid (sorting, hidden, covered,
// merged and floated cells, undo, clipboard, find and replace, printing, user selection...) is an
// object behind one of these classes, held by CGXGridCore in a pointer that may be null.
//
// The core reaches most of them through entry operations that forward the caller's arguments with
// the grid first. Those entries are described once, in the GX_*_ENTRIES tables below: each row
// (result, core entry, feature operation, (parameters), (arguments)) declares the feature's pure
// operation here and the core's virtual entry in CGXGridCore.h, and CGXGridCoreFeatures.cpp
// defines every entry from the same row (0, FALSE or null while the feature is missing). The other
// operations of a feature, which the core calls directly, are declared in its class.
#pragma once

#include <afx.h>

#include <map>
#include <memory>
#include <utility>

#include "GXWindowTypes.h"
#include "CGXRange.h"
#include "CGXRangeList.h"

class CGXGridCore;
class CGXStyle;
class CGXCommand;
class CGXControl;
class CGXDrawContext;
class CGXLongOperation;
class CGXSortInfoArray;
struct GXSortItems;
class CGXProperties;
class CGXGridParam;
class CGXData;
class CGXStylesMap;
class CGXStoredSizes;
class CGXGridPropertiesPrint;
class CRect;

typedef DWORD ROWCOL;

// Prepends the grid to a parenthesised parameter or argument list (the list may be empty).
#define GX_WITH_GRID_PARAMS(...) (CGXGridCore * pGrid __VA_OPT__(, ) __VA_ARGS__)
#define GX_WITH_GRID_ARGS(...) (this __VA_OPT__(, ) __VA_ARGS__)

// Sorting of rows (columns) by the texts of key columns (rows): the items of a sort put into their
// order, the whole sort of a range, the data put into an order (recorded for undo), the data
// object's move, the refresh after it and the key texts of one row (column). The keys' type
// decides how texts compare.
#define GX_SORT_ENTRIES(E, X)                                                                                           \
    E(X, void, SortItems, SortItems, (GXSortItems & items, CGXSortInfoArray & sortInfo), (items, sortInfo))             \
    E(X, BOOL, SortRows, SortRows, (CGXRange range, CGXSortInfoArray & sortInfo, UINT flags), (range, sortInfo, flags)) \
    E(X, BOOL, MoveDataRows, MoveDataRows, (const CGXRange& range, const CDWordArray& awOrder, UINT flags, int ctCmd),  \
      (range, awOrder, flags, ctCmd))                                                                                \
    E(X, BOOL, StoreMoveDataRows, StoreMoveDataRows, (const CGXRange& range, const CDWordArray& awOrder),               \
      (range, awOrder))                                                                                              \
    E(X, void, UpdateMoveDataRows, UpdateMoveDataRows, (const CGXRange& range, UINT flags, BOOL bCreateHint),           \
      (range, flags, bCreateHint))                                                                                   \
    E(X, BOOL, GetSortKeyTexts, GetSortKeyTexts, (ROWCOL nRow, CGXSortInfoArray & sortInfo, CStringArray & texts),      \
      (nRow, sortInfo, texts))                                                                                       \
    E(X, BOOL, SortCols, SortCols, (CGXRange range, CGXSortInfoArray & sortInfo, UINT flags), (range, sortInfo, flags)) \
    E(X, BOOL, MoveDataCols, MoveDataCols, (const CGXRange& range, const CDWordArray& awOrder, UINT flags, int ctCmd),  \
      (range, awOrder, flags, ctCmd))                                                                                \
    E(X, BOOL, StoreMoveDataCols, StoreMoveDataCols, (const CGXRange& range, const CDWordArray& awOrder),               \
      (range, awOrder))                                                                                              \
    E(X, void, UpdateMoveDataCols, UpdateMoveDataCols, (const CGXRange& range, UINT flags, BOOL bCreateHint),           \
      (range, flags, bCreateHint))                                                                                   \
    E(X, BOOL, GetSortKeyTextsCol, GetSortKeyTextsCol,                                                                  \
      (ROWCOL nCol, CGXSortInfoArray & sortInfo, CStringArray & texts), (nCol, sortInfo, texts))

// Hidden rows and columns (a hidden row or column measures 0).
#define GX_HIDECELLS_ENTRIES(E, X)                                                                                      \
    E(X, BOOL, HideRows, HideRows,                                                                                      \
      (ROWCOL nFrom, ROWCOL nTo, BOOL bHide, CByteArray* pabHide, UINT flags, int ctCmd),                            \
      (nFrom, nTo, bHide, pabHide, flags, ctCmd))                                                                    \
    E(X, BOOL, IsRowHidden, IsRowHidden, (ROWCOL nRow), (nRow))                                                         \
    E(X, BOOL, StoreHideRow, StoreHideRow, (ROWCOL nRow, BOOL bHide), (nRow, bHide))                                    \
    E(X, BOOL, HideCols, HideCols,                                                                                      \
      (ROWCOL nFrom, ROWCOL nTo, BOOL bHide, CByteArray* pabHide, UINT flags, int ctCmd),                            \
      (nFrom, nTo, bHide, pabHide, flags, ctCmd))                                                                    \
    E(X, BOOL, IsColHidden, IsColHidden, (ROWCOL nCol), (nCol))                                                         \
    E(X, BOOL, StoreHideCol, StoreHideCol, (ROWCOL nCol, BOOL bHide), (nCol, bHide))

// Row heights and column widths fitted to the cells' contents.
#define GX_RESIZETOFIT_ENTRIES(E, X)                                                                                    \
    E(X, BOOL, ResizeRowHeightsToFit, ResizeRowHeightsToFit, (CGXRange range, BOOL bResizeCovered, UINT flags),          \
      (range, bResizeCovered, flags))                                                                                \
    E(X, BOOL, ResizeColWidthsToFit, ResizeColWidthsToFit, (CGXRange range, BOOL bResizeCovered, UINT flags),            \
      (range, bResizeCovered, flags))

// Selection by the user.
#define GX_USERSELECT_ENTRIES(E, X)                                                                                     \
    E(X, void, SelectCellRange, SelectRange, (const CGXRange& range, BOOL bSelect, BOOL bUpdate), (range, bSelect, bUpdate)) \
    E(X, BOOL, MoveCurrentCellSelecting, MoveCurrentCellSelecting, (int nDirection, UINT nCount), (nDirection, nCount))                 \
    E(X, void, OnEndSelection, OnEndSelection, (CPoint point, UINT nFlags), (point, nFlags))                    \
    E(X, void, SetSelectionAt, SetSelectionAt,                                                                              \
      (POSITION pos, ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom, ROWCOL nRight),                                      \
      (pos, nTop, nLeft, nBottom, nRight))                                                                           \
    E(X, void, OnStartSelection, OnStartSelection,                                                                      \
      (CPoint point, UINT nFlags, int nHit, ROWCOL nRow, ROWCOL nCol), (point, nFlags, nHit, nRow, nCol))            \
    E(X, void, CancelSelectRange, CancelSelectRange, (BOOL bRedraw), (bRedraw))                                     \
    E(X, BOOL, DeselectHeaderClick, DeselectHeaderClick, (ROWCOL nRow, ROWCOL nCol), (nRow, nCol))                  \
    E(X, BOOL, StoreSelectRange, StoreSelectRange, (const CGXRange& range, BOOL bSelect), (range, bSelect))            \
    E(X, void, RedrawSelectionChange, RedrawSelectionChange,                                                        \
      (const CGXRange* pRange, const CGXRangeList& previous, BOOL bHint), (pRange, previous, bHint))                \
    E(X, void, RedrawSelectionResize, RedrawSelectionResize,                                                        \
      (POSITION pos, ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom, ROWCOL nRight, BOOL bHint),                         \
      (pos, nTop, nLeft, nBottom, nRight, bHint))                                                                   \
    E(X, void, RedrawClearedSelection, RedrawClearedSelection, (BOOL bHint), (bHint))

// The frame drawn around the selection, Excel style.
#define GX_EXCELFRAME_ENTRIES(E, X)                                                                                     \
    E(X, void, SetExcelFrameRange, SetExcelFrameRange, (CGXRange range, BOOL bRedraw), (range, bRedraw))                \
    E(X, void, DrawExcelFrame, DrawExcelFrame, (CDC * pDC, const CGXRange& range, int nKind, BOOL bHandleOnly),         \
      (pDC, range, nKind, bHandleOnly))                                                                              \
    E(X, void, InvalidateExcelFrame, InvalidateExcelFrame, (CDC * pDC, BOOL bRecalc, UINT flags),                       \
      (pDC, bRecalc, flags))                                                                                         \
    E(X, void, RefreshExcelFrame, RefreshExcelFrame, (), ())                                                            \
    E(X, BOOL, LockExcelFrame, LockExcelFrame, (BOOL bLock, BOOL bRedraw), (bLock, bRedraw))                        \
    E(X, void, DrawExcelFramePart, DrawExcelFramePart,                                                              \
      (CDC * pDC, const CRect& rect, const CRect& rectClip, BOOL bTop, BOOL bLeft, int nKind, BOOL bHandleOnly),   \
      (pDC, rect, rectClip, bTop, bLeft, nKind, bHandleOnly))                                                       \
    E(X, void, RedrawExcelFrameHandle, RedrawExcelFrameHandle, (), ())

// Filling by dragging the fill handle, Excel style.
#define GX_EXCELFILL_ENTRIES(E, X)                                                                                      \
    E(X, void, DrawExcelFillHandle, DrawExcelFillHandle, (CDC * pDC, BOOL bShow), (pDC, bShow))                         \
    E(X, void, EnableExcelFill, EnableExcelFill, (BOOL bEnable), (bEnable))

// Covered cells: a block shown as one cell.
#define GX_COVERED_ENTRIES(E, X)                                                                                        \
    E(X, BOOL, SetCoveredRange, SetCoveredCellsRowCol,                                                            \
      (ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom, ROWCOL nRight, UINT flags, int ctCmd),                             \
      (nTop, nLeft, nBottom, nRight, flags, ctCmd))                                                                  \
    E(X, CGXRange*, GetCoveredRangeAt, GetCoveredCellsRowCol, (ROWCOL nRow, ROWCOL nCol, CGXRange & range),                 \
      (nRow, nCol, range))                                                                                           \
    E(X, BOOL, SaveCoveredRange, SaveCoveredCellsRowCol,                                                        \
      (ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom, ROWCOL nRight, BOOL bSet),                                         \
      (nTop, nLeft, nBottom, nRight, bSet))                                                                          \
    E(X, void, UpdateCoveredCells, UpdateCoveredCellsRowCol,                                                      \
      (ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom, ROWCOL nRight, UINT flags, BOOL bCreateHint),                      \
      (nTop, nLeft, nBottom, nRight, flags, bCreateHint))                                                            \
    E(X, BOOL, ExpandRangeByCoveredCells, ExpandRangeByCoveredCells, (CGXRange & range), (range))

// Floated cells: text that runs over empty neighbours.
#define GX_FLOAT_ENTRIES(E, X)                                                                                          \
    E(X, void, MarkFloatCellsDirty, DelayFloatCells, (const CGXRange& range, LONG nFlag), (range, nFlag))               \
    E(X, BOOL, EvaluateFloatCells, EvaluateFloatCells,                                                                  \
      (const CGXRange& range, BOOL bUpdate, UINT flags, BOOL bCreateHint), (range, bUpdate, flags, bCreateHint))     \
    E(X, CGXRange*, GetFloatRangeAt, GetFloatedCellsRange, (ROWCOL nRow, ROWCOL nCol, CGXRange & range),                \
      (nRow, nCol, range))                                                                                           \
    E(X, BOOL, CanFloatCell, CanFloatCellByValue,                                                                       \
      (ROWCOL nRow, ROWCOL nCol, const CGXStyle* pStyle, BOOL bLeft, BOOL bRight),                                   \
      (nRow, nCol, pStyle, bLeft, bRight))                                                                           \
    E(X, void, UpdateFloatCellsForStyle, UpdateFloatCellsForStyle,                                                      \
      (const CGXRange& range, const CGXStyle* pStyle, int mt, int nKind, UINT flags),                                \
      (range, pStyle, mt, nKind, flags))                                                                             \
    E(X, void, RedrawFloatRange, UpdateFloatedCellsRowCol,                                                              \
      (ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom, ROWCOL nRight, UINT flags, BOOL bCreateHint),                      \
      (nTop, nLeft, nBottom, nRight, flags, bCreateHint))                                                            \
    E(X, BOOL, ExpandRangeByFloatCells, ExpandRangeByFloatedCells, (CGXRange & range), (range))

// Merged cells: neighbours with equal values shown as one.
#define GX_MERGE_ENTRIES(E, X)                                                                                          \
    E(X, void, MarkMergeCellsDirty, DelayMergeCells, (const CGXRange& range, LONG nRowFlag, LONG nColFlag),             \
      (range, nRowFlag, nColFlag))                                                                                   \
    E(X, BOOL, EvaluateMergeCells, EvaluateMergeCells,                                                                  \
      (const CGXRange& range, BOOL bUpdate, UINT flags, BOOL bCreateHint), (range, bUpdate, flags, bCreateHint))     \
    E(X, CGXRange*, GetMergeRangeAt, GetMergedCellsRange, (ROWCOL nRow, ROWCOL nCol, CGXRange & range, UINT nMergeFlags), \
      (nRow, nCol, range, nMergeFlags))                                                                              \
    E(X, BOOL, CanMergeCell, CanMergeCell,                                                                              \
      (ROWCOL nRow, ROWCOL nCol, const CGXStyle* pStyle, BOOL bHorz, BOOL bVert),                                    \
      (nRow, nCol, pStyle, bHorz, bVert))                                                                            \
    E(X, BOOL, CanMergeStyles, CanMergeStyles, (const CGXStyle& style1, const CGXStyle& style2), (style1, style2))      \
    E(X, void, UpdateMergeCellsForStyle, UpdateMergeCellsForStyle,                                                      \
      (const CGXRange& range, const CGXStyle* pStyle, int mt, int nKind, UINT flags, BOOL bCreateHint),              \
      (range, pStyle, mt, nKind, flags, bCreateHint))                                                                \
    E(X, void, RedrawMergeRange, UpdateMergedCellsRowCol,                                                               \
      (ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom, ROWCOL nRight, UINT flags, BOOL bCreateHint),                      \
      (nTop, nLeft, nBottom, nRight, flags, bCreateHint))                                                            \
    E(X, BOOL, ExpandRangeByMergeCells, ExpandRangeByMergedCells, (CGXRange & range), (range))

// Dragging whole selected rows (columns) by their headers: nRow (nCol) 0 for a column (row) drag.
#define GX_DRAGSELECT_ENTRIES(E, X)                                                                                     \
    E(X, BOOL, StartDragSelection, StartDragSelection, (ROWCOL nRow, ROWCOL nCol), (nRow, nCol))                        \
    E(X, void, DragSelectionFeedback, DragSelectionFeedback, (ROWCOL nFromRow, ROWCOL nFromCol, ROWCOL nRow, ROWCOL nCol), \
      (nFromRow, nFromCol, nRow, nCol))                                                                              \
    E(X, BOOL, DropSelection, DropSelection, (ROWCOL nTop, ROWCOL nLeft, ROWCOL nRow, ROWCOL nCol),                     \
      (nTop, nLeft, nRow, nCol))                                                                                     \
    E(X, void, CancelDragSelection, CancelDragSelection, (), ())

// Find and replace.
#define GX_FINDREPLACE_ENTRIES(E, X)                                                                                    \
    E(X, void, ShowFindReplaceDialog, ShowDialog, (BOOL bFindOnly), (bFindOnly))                             \
    E(X, BOOL, FindNextText, FindNext, (LPCTSTR pszFind, BOOL bNext, BOOL bCase), (pszFind, bNext, bCase))                  \
    E(X, BOOL, SearchCells, SearchCells, (LPCTSTR pszFind, ROWCOL & nRow, ROWCOL & nCol), (pszFind, nRow, nCol))        \
    E(X, BOOL, FindNextFromCurrentCell, FindFromCurrentCell, (BOOL bNext), (bNext))                                 \
    E(X, BOOL, ReplaceText, Replace, (LPCTSTR pszFind, BOOL bNext, BOOL bCase, LPCTSTR pszReplace),                   \
      (pszFind, bNext, bCase, pszReplace))                                                                           \
    E(X, BOOL, ReplaceAllText, ReplaceAll, (LPCTSTR pszFind, LPCTSTR pszReplace, BOOL bCase), (pszFind, pszReplace, bCase)) \
    E(X, LRESULT, OnFindReplace, OnFindReplace, (LPARAM lParam), (lParam))

// Undo and redo: the command factory. The two menu-text entries and ExecuteCommand (whose grid is
// an argument of its own) are written out in CGXGridCoreFeatures.cpp (the menu entries disable the
// item without a factory).
#define GX_COMMAND_ENTRIES(E, X)                                                                                        \
    E(X, BOOL, EnableCellChangeRecording, SetDataUndoMode, (BOOL bEnable), (bEnable))                                  \
    E(X, CObject*, GetRecordedCellChanges, TakeDataUndoInfo, (), ())                                                   \
    E(X, BOOL, ApplyRecordedCellChanges, ApplyDataUndoInfo, (CObject * pChanges, BOOL bApply, BOOL bBefore),           \
      (pChanges, bApply, bBefore))                                                                                   \
    E(X, void, DiscardRecordedCellChanges, DiscardDataUndoInfo, (), ())                                                \
    E(X, void, AddCommand, AddCommand, (CGXCommand * pCmd, int ctCmd), (pCmd, ctCmd))                                   \
    E(X, void, RemoveLastCommand, DiscardLastCommand, (int ctCmd), (ctCmd))                                             \
    E(X, BOOL, Undo, Undo, (), ())                                                                                      \
    E(X, BOOL, Redo, Redo, (), ())                                                                                      \
    E(X, void, BeginUndoBlock, BeginTransaction, (LPCTSTR pszDescription), (pszDescription))                            \
    E(X, void, CommitUndoBlock, CommitTransaction, (), ())                                                            \
    E(X, void, RollbackUndoBlock, Rollback, (), ())                                                                     \
    E(X, void, RestoreCurrentCell, RestoreCurrentCell, (ROWCOL nRow, ROWCOL nCol, BOOL bFlag), (nRow, nCol, bFlag))

// Clipboard: copy, cut and paste. CopyCellsDirectRange and CutCellsRange wrap a range in a list.
// CanPasteCells is the whole test a paste makes (read-only protection, a pending direct paste, the
// current cell's control, then the clipboard's formats); CanPaste asks for the formats alone.
#define GX_CUTPASTE_ENTRIES(E, X)                                                                                       \
    E(X, BOOL, CanCopy, CanCopy, (), ())                                                                                \
    E(X, BOOL, Copy, Copy, (), ())                                                                                      \
    E(X, BOOL, CopyCellsDirect, CopyCellsDirect, (const CGXRangeList& selList), (selList))                              \
    E(X, BOOL, CopyTextToClipboard, CopyTextToClipboard, (const CGXRangeList& selList), (selList))                      \
    E(X, BOOL, CopyStylesToClipboard, CopyStylesToClipboard, (const CGXRangeList& selList, BOOL bLoadBaseStyles),       \
      (selList, bLoadBaseStyles))                                                                                    \
    E(X, BOOL, CanCut, CanCut, (), ())                                                                                  \
    E(X, BOOL, Cut, Cut, (), ())                                                                                        \
    E(X, BOOL, CutCells, CutCells, (const CGXRangeList& selList, BOOL bStyleOnly), (selList, bStyleOnly))               \
    E(X, void, ClearCutMark, ClearCutMark, (), ())                                                                      \
    E(X, BOOL, CanPasteCells, CanPaste, (), ())                                                                         \
    E(X, BOOL, CanPaste, CanPasteFormats, (), ())                                                                       \
    E(X, BOOL, Paste, Paste, (), ())                                                                                    \
    E(X, BOOL, PasteCellsDirect, PasteCellsDirect, (const CGXRange& target), (target))                                  \
    E(X, BOOL, PasteFromClipboard, PasteFromClipboard, (const CGXRange& target), (target))                              \
    E(X, BOOL, ConfirmPasteSize, ConfirmPasteSize, (), ())                                                              \
    E(X, BOOL, PasteTextFromBuffer, PasteTextFromBuffer, (LPCTSTR pszText), (pszText))                                  \
    E(X, BOOL, PasteCellsFromArchive, PasteCellsFromArchive, (CArchive & ar), (ar))                                     \
    E(X, void, EndPaste, EndPaste, (), ())

// Text import and export. GetCopyTextRowCol (a text result) is written out in
// CGXGridCoreFeatures.cpp.
#define GX_TEXTEXCHANGE_ENTRIES(E, X)                                                                                   \
    E(X, BOOL, WriteTextToFile, WriteTextToFile, (CFile & file, const CGXRange& range), (file, range))                  \
    E(X, BOOL, CopyTextToFile, CopyTextToFile, (CFile & file, const CGXRangeList& selList, LPCTSTR pszSeparator),       \
      (file, selList, pszSeparator))                                                                                 \
    E(X, BOOL, PasteTextRowCol, PasteTextRowCol,                                                                        \
      (ROWCOL nRow, ROWCOL nCol, const CString& strText, UINT nFlags, const CGXStyle* pStyle),                       \
      (nRow, nCol, strText, nFlags, pStyle))                                                                         \
    E(X, BOOL, ReadTextFromFile, ReadTextFromFile, (CFile & file, ROWCOL nRow, ROWCOL nCol, LPCTSTR pszSeparator),      \
      (file, nRow, nCol, pszSeparator))                                                                              \
    E(X, BOOL, StoreCellText, StoreCellText,                                                                            \
      (ROWCOL nRow, ROWCOL nCol, const CString& strText, UINT flags, const CGXStyle* pStyle),                        \
      (nRow, nCol, strText, flags, pStyle))                                                                          \
    E(X, BOOL, CalcTextDimension, CalcTextDimension, (const char* pBuffer, size_t nSize, DWORD& nRows, DWORD& nCols),   \
      (pBuffer, nSize, nRows, nCols))

// Style import and export through archives.
#define GX_STYLEEXCHANGE_ENTRIES(E, X)                                                                                  \
    E(X, BOOL, WriteStylesToArchive, WriteStyles,                                                                       \
      (CArchive & ar, const CGXRangeList& selList, BOOL bLoadBaseStyles), (ar, selList, bLoadBaseStyles))            \
    E(X, BOOL, GetClipboardStyleRowCol, GetClipboardStyle, (ROWCOL nRow, ROWCOL nCol, CGXStyle & style, BOOL bComposed), \
      (nRow, nCol, style, bComposed))                                                                                \
    E(X, BOOL, ReadStylesFromArchive, ReadStylesFromArchive, (CArchive & ar, ROWCOL nRow, ROWCOL nCol, UINT flags),     \
      (ar, nRow, nCol, flags))                                                                                       \
    E(X, BOOL, ReadStylesFromFile, ReadStylesFromFile, (CFile & file, ROWCOL nRow, ROWCOL nCol), (file, nRow, nCol))

// Clearing cells.
#define GX_CLEARCELLS_ENTRIES(E, X)                                                                                     \
    E(X, BOOL, CanClear, CanClear, (), ())                                                                              \
    E(X, BOOL, Clear, Clear, (BOOL bStyleOnly), (bStyleOnly))                                                           \
    E(X, BOOL, ClearCells, ClearCells, (const CGXRangeList& selList, BOOL bStyleOnly), (selList, bStyleOnly))

// Copying and moving blocks of cells inside the grid.
#define GX_DIRECTCOPYMOVE_ENTRIES(E, X)                                                                                 \
    E(X, BOOL, CopyCells, CopyCells, (CGXRange range, ROWCOL nRow, ROWCOL nCol, UINT flags), (range, nRow, nCol, flags))\
    E(X, BOOL, CopyCellsData, CopyCellsData, (CGXRange range, ROWCOL nRow, ROWCOL nCol), (range, nRow, nCol))        \
    E(X, BOOL, MoveCells, MoveCells,                                                                                    \
      (CGXRange range, ROWCOL nRow, ROWCOL nCol, CObject*& pUndoInfo, UINT flags, int ctCmd),                        \
      (range, nRow, nCol, pUndoInfo, flags, ctCmd))                                                                  \
    E(X, BOOL, MoveCellsData, MoveCellsData,                                                                          \
      (CGXRange range, ROWCOL nRow, ROWCOL nCol, BOOL bCreateUndoInfo, CObject*& pUndoInfo, int ctCmd),              \
      (range, nRow, nCol, bCreateUndoInfo, pUndoInfo, ctCmd))

// The freeze and unfreeze menu commands.
#define GX_FREEZEMENU_ENTRIES(E, X)                                                                                     \
    E(X, void, FreezeCols, FreezeCols, (), ())                                                                          \
    E(X, BOOL, CanFreezeCols, CanFreezeCols, (), ())                                                                    \
    E(X, void, UnfreezeCols, UnfreezeCols, (), ())                                                                      \
    E(X, BOOL, CanUnfreezeCols, CanUnfreezeCols, (), ())                                                                \
    E(X, void, FreezeRows, FreezeRows, (), ())                                                                          \
    E(X, BOOL, CanFreezeRows, CanFreezeRows, (), ())                                                                    \
    E(X, void, UnfreezeRows, UnfreezeRows, (), ())                                                                      \
    E(X, BOOL, CanUnfreezeRows, CanUnfreezeRows, (), ())

// Printing.
#define GX_PRINT_ENTRIES(E, X)                                                                                          \
    E(X, void, OnGridBeginPrinting, OnBeginPrinting, (CDC * pDC, CPrintInfo * pInfo), (pDC, pInfo))                    \
    E(X, void, OnGridPrint, OnPrint, (CDC * pDC, CPrintInfo * pInfo), (pDC, pInfo))                                    \
    E(X, void, OnGridEndPrinting, OnEndPrinting, (CDC * pDC, CPrintInfo * pInfo), (pDC, pInfo))

// Three extension slots that no installer of this system fills; their entries always answer 0.
#define GX_EXTENSION_A_ENTRIES(E, X)                                                                                    \
    E(X, BOOL, ExtensionA1, ExtensionA1, (WPARAM w1, WPARAM w2, WPARAM w3, WPARAM w4, WPARAM w5),                       \
      (w1, w2, w3, w4, w5))                                                                                          \
    E(X, BOOL, ExtensionA2, ExtensionA2, (WPARAM w1, WPARAM w2), (w1, w2))                                              \
    E(X, BOOL, ExtensionA3, ExtensionA3, (WPARAM w1, WPARAM w2, WPARAM w3), (w1, w2, w3))
#define GX_EXTENSION_B_ENTRIES(E, X)                                                                                    \
    E(X, BOOL, ExtensionB1, ExtensionB1, (WPARAM w1, WPARAM w2, WPARAM w3), (w1, w2, w3))                               \
    E(X, BOOL, ExtensionB2, ExtensionB2, (WPARAM w1), (w1))                                                             \
    E(X, BOOL, ExtensionB3, ExtensionB3, (WPARAM w1, WPARAM w2, WPARAM w3), (w1, w2, w3))                               \
    E(X, BOOL, ExtensionB4, ExtensionB4, (WPARAM w1, WPARAM w2, WPARAM w3, WPARAM w4), (w1, w2, w3, w4))                \
    E(X, BOOL, ExtensionB5, ExtensionB5, (WPARAM w1, WPARAM w2, WPARAM w3, WPARAM w4), (w1, w2, w3, w4))                \
    E(X, BOOL, ExtensionB6, ExtensionB6, (), ())                                                                        \
    E(X, BOOL, ExtensionB7, ExtensionB7, (WPARAM w1, WPARAM w2, WPARAM w3, WPARAM w4), (w1, w2, w3, w4))                \
    E(X, BOOL, ExtensionB8, ExtensionB8, (WPARAM w1, WPARAM w2, WPARAM w3, WPARAM w4, WPARAM w5),                       \
      (w1, w2, w3, w4, w5))                                                                                          \
    E(X, BOOL, ExtensionB9, ExtensionB9, (WPARAM w1, WPARAM w2, WPARAM w3), (w1, w2, w3))                               \
    E(X, BOOL, ExtensionB10, ExtensionB10, (WPARAM w1, WPARAM w2, WPARAM w3, WPARAM w4), (w1, w2, w3, w4))
#define GX_EXTENSION_C_ENTRIES(E, X)                                                                                    \
    E(X, BOOL, ExtensionC1, ExtensionC1, (WPARAM w1, WPARAM w2), (w1, w2))                                              \
    E(X, BOOL, ExtensionC2, ExtensionC2, (WPARAM w1, WPARAM w2, WPARAM w3, WPARAM w4), (w1, w2, w3, w4))

// Every table with the feature class and the core member that holds it:
// F(table, feature class, member). A table is expanded as table(E, member): each row is
// E(member, result, core entry, feature operation, (parameters), (arguments)).
#define GX_FEATURE_TABLES(F)                                                            \
    F(GX_SORT_ENTRIES, CGXGridSortImp, m_pSortImp)                                      \
    F(GX_HIDECELLS_ENTRIES, CGXGridHideCellsImp, m_pHideCellsImp)                       \
    F(GX_RESIZETOFIT_ENTRIES, CGXGridResizeToFitImp, m_pResizeToFitImp)                 \
    F(GX_USERSELECT_ENTRIES, CGXGridUserSelectRangeImp, m_pUserSelectRangeImp)          \
    F(GX_EXCELFRAME_ENTRIES, CGXGridExcelLikeFrameImp, m_pExcelLikeFrameImp)            \
    F(GX_EXCELFILL_ENTRIES, CGXGridExcelLikeFillImp, m_pExcelLikeFillImp)               \
    F(GX_COVERED_ENTRIES, CGXGridCoveredCellsImp, m_pCoveredCellsImp)                   \
    F(GX_FLOAT_ENTRIES, CGXGridFloatCellsImp, m_pFloatCellsImp)                         \
    F(GX_MERGE_ENTRIES, CGXGridMergeCellsImp, m_pMergeCellsImp)                         \
    F(GX_DRAGSELECT_ENTRIES, CGXGridUserDragSelectRangeImp, m_pUserDragSelectRangeImp)  \
    F(GX_FINDREPLACE_ENTRIES, CGXGridFindReplaceImp, m_pFindReplaceImp)                 \
    F(GX_COMMAND_ENTRIES, CGXCommandFactory, m_pCommandFactory)                         \
    F(GX_EXTENSION_A_ENTRIES, CGXGridExtensionAImp, m_pExtensionAImp)                   \
    F(GX_CUTPASTE_ENTRIES, CGXGridCutPasteImp, m_pCutPasteImp)                          \
    F(GX_TEXTEXCHANGE_ENTRIES, CGXGridTextDataExchangeImp, m_pTextDataExchangeImp)      \
    F(GX_STYLEEXCHANGE_ENTRIES, CGXGridStyleDataExchangeImp, m_pStyleDataExchangeImp)   \
    F(GX_CLEARCELLS_ENTRIES, CGXGridClearCellsImp, m_pClearCellsImp)                    \
    F(GX_DIRECTCOPYMOVE_ENTRIES, CGXGridDirectCopyMoveCellsImp, m_pDirectCopyMoveImp)   \
    F(GX_EXTENSION_C_ENTRIES, CGXGridExtensionCImp, m_pExtensionCImp)                   \
    F(GX_EXTENSION_B_ENTRIES, CGXGridExtensionBImp, m_pExtensionBImp)                   \
    F(GX_FREEZEMENU_ENTRIES, CGXGridFreezeMenuHelperImp, m_pFreezeMenuHelperImp)        \
    F(GX_PRINT_ENTRIES, CGXGridPrintImp, m_pPrintImp)

// A feature operation: the entry's parameters with the grid first.
#define GX_DECLARE_FEATURE_OP(member, ret, entry, op, params, args) virtual ret op GX_WITH_GRID_PARAMS params = 0;

// Every grid-level feature object; the core deletes the installed ones through this base.
class CGXGridFeatureImp {
public:
    virtual ~CGXGridFeatureImp() {}
};

#define GX_DECLARE_BUILT_FEATURE_OP(member, ret, entry, op, params, args) virtual ret op GX_WITH_GRID_PARAMS params;
#define GX_DECLARE_ABSTRACT_FEATURE(abstractClass, table)                                \
    class abstractClass : public CGXGridFeatureImp {                                     \
    public:                                                                              \
        table(GX_DECLARE_FEATURE_OP, _)                                                  \
    };

// The abstract base of each feature class: its table's operations pure, so that another
// implementation can be installed in the core's pointer; the features without a table have a
// base of their name only.
GX_DECLARE_ABSTRACT_FEATURE(CGXAbstractGridSortImp, GX_SORT_ENTRIES)
GX_DECLARE_ABSTRACT_FEATURE(CGXAbstractGridHideCellsImp, GX_HIDECELLS_ENTRIES)
GX_DECLARE_ABSTRACT_FEATURE(CGXAbstractGridResizeToFitImp, GX_RESIZETOFIT_ENTRIES)
GX_DECLARE_ABSTRACT_FEATURE(CGXAbstractGridUserSelectRangeImp, GX_USERSELECT_ENTRIES)
GX_DECLARE_ABSTRACT_FEATURE(CGXAbstractGridExcelLikeFrameImp, GX_EXCELFRAME_ENTRIES)
GX_DECLARE_ABSTRACT_FEATURE(CGXAbstractGridExcelLikeFillImp, GX_EXCELFILL_ENTRIES)
GX_DECLARE_ABSTRACT_FEATURE(CGXAbstractGridCoveredCellsImp, GX_COVERED_ENTRIES)
GX_DECLARE_ABSTRACT_FEATURE(CGXAbstractGridFloatCellsImp, GX_FLOAT_ENTRIES)
GX_DECLARE_ABSTRACT_FEATURE(CGXAbstractGridMergeCellsImp, GX_MERGE_ENTRIES)
GX_DECLARE_ABSTRACT_FEATURE(CGXAbstractGridFindReplaceImp, GX_FINDREPLACE_ENTRIES)
GX_DECLARE_ABSTRACT_FEATURE(CGXAbstractCommandFactory, GX_COMMAND_ENTRIES)
GX_DECLARE_ABSTRACT_FEATURE(CGXAbstractGridCutPasteImp, GX_CUTPASTE_ENTRIES)
GX_DECLARE_ABSTRACT_FEATURE(CGXAbstractGridTextDataExchangeImp, GX_TEXTEXCHANGE_ENTRIES)
GX_DECLARE_ABSTRACT_FEATURE(CGXAbstractGridStyleDataExchangeImp, GX_STYLEEXCHANGE_ENTRIES)
GX_DECLARE_ABSTRACT_FEATURE(CGXAbstractGridClearCellsImp, GX_CLEARCELLS_ENTRIES)
GX_DECLARE_ABSTRACT_FEATURE(CGXAbstractGridDirectCopyMoveCellsImp, GX_DIRECTCOPYMOVE_ENTRIES)
GX_DECLARE_ABSTRACT_FEATURE(CGXAbstractGridFreezeMenuHelperImp, GX_FREEZEMENU_ENTRIES)
GX_DECLARE_ABSTRACT_FEATURE(CGXAbstractGridPrintImp, GX_PRINT_ENTRIES)
GX_DECLARE_ABSTRACT_FEATURE(CGXAbstractGridUserDragSelectRangeImp, GX_DRAGSELECT_ENTRIES)
class CGXAbstractGridOldDrawingImp : public CGXGridFeatureImp {};
class CGXAbstractDrawSpannedCellsImp : public CGXGridFeatureImp {};
class CGXAbstractCalcSizeImp : public CGXGridFeatureImp {};
class CGXAbstractGridUpdateHintImp : public CGXGridFeatureImp {};
class CGXAbstractGridOptimizedUpdateImp : public CGXGridFeatureImp {};
class CGXAbstractGridMoveRowsColsImp : public CGXGridFeatureImp {};
class CGXAbstractGridUserResizeCellsImp : public CGXGridFeatureImp {};
class CGXAbstractGridMarkEditHeaderImp : public CGXGridFeatureImp {};

// Built in gridfeatures/CGXGridSortImp.cpp: rows (columns) sorted by the texts of key columns (rows)
// in a stable order and moved in the data object as one undoable change. An order holds for each
// new position the old one; GetSortKeyTexts gives a row's texts of the keys, as its cells show
// them. Each step goes through the core's entry of its name, so a derived grid may replace it.
class CGXGridSortImp : public CGXAbstractGridSortImp {
public:
    GX_SORT_ENTRIES(GX_DECLARE_BUILT_FEATURE_OP, _)
    // Double click on a header (row, column, key flags, point, further word): a column header
    // sorts the rows by that column, a row header the columns (each when its core switch is on);
    // the same header again sorts the other way. TRUE when taken.
    virtual BOOL OnLButtonDblClkRowCol(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint point,
                                       UINT nHit);

private:
    // MoveDataRows and MoveDataCols: puts the lines of range into an order, redraws and records the
    // opposite order (unless ctCmd is the rollback mode); FALSE when the data refused the order.
    BOOL ApplyOrder(CGXGridCore* pGrid, BOOL bRows, const CGXRange& range, const CDWordArray& awOrder, UINT flags,
                    int ctCmd);
    // The order ApplyOrder is putting the lines into, for the other views' hint; null between.
    const CDWordArray* m_pApplying = nullptr;
};

// Built in gridfeatures/CGXGridHideCellsImp.cpp: one bit per row and column in the parameter object,
// kept by CGXHiddenBits (grid/features).
class CGXGridHideCellsImp : public CGXAbstractGridHideCellsImp {
public:
    GX_HIDECELLS_ENTRIES(GX_DECLARE_BUILT_FEATURE_OP, _)
    // Hidden rows and columns move with the data.
    virtual void InsertRowBits(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCount);
    virtual void RemoveRowBits(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo);
    virtual void InsertColBits(CGXGridCore* pGrid, ROWCOL nCol, ROWCOL nCount);
    virtual void RemoveColBits(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo);
    // The bits of a moved block travel with it (the move feature calls these).
    virtual void MoveRowBits(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest);
    virtual void MoveColBits(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest);
};

// Built in gridfeatures/CGXGridResizeToFitImp.cpp: rows (columns) sized to what their cells need, as
// one undo block under a long operation.
class CGXGridResizeToFitImp : public CGXAbstractGridResizeToFitImp {
public:
    GX_RESIZETOFIT_ENTRIES(GX_DECLARE_BUILT_FEATURE_OP, _)
};

// Built in gridfeatures/CGXGridUserSelectRangeImp.cpp: clicks, drags and Shift-extended moves become
// the parameter object's selection list; only cells whose selected state changes are redrawn
// (inverted on the screen). The gesture state lives in the core (the selection members).
// Built in gridfeatures/CGXGridUserSelectRangeImp.cpp: clicks, drags and Shift-extended moves become
// the parameter object's selection list; only cells whose selected state changes are redrawn
// (inverted on the screen). The gesture state lives in the core (the selection members).
class CGXGridUserSelectRangeImp : public CGXAbstractGridUserSelectRangeImp {
public:
    GX_USERSELECT_ENTRIES(GX_DECLARE_BUILT_FEATURE_OP, _)
    // Click on a cell (the core's SelectRangeLButtonClick forwards its five words); the press,
    // move and release entries do the work, so this answers FALSE.
    virtual BOOL SelectRangeClick(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint point,
                                  UINT nHitState);
    // The tracked mouse entered another cell: the active range grows to it.
    virtual void OnExtendSelection(CGXGridCore* pGrid, CPoint point, UINT nFlags, ROWCOL nRow, ROWCOL nCol);
};

// Built in gridfeatures/CGXGridExcelLikeFrameImp.cpp: a thick inverted frame with a handle around the
// last selected range, drawn only while the core's frame switch is on. Its state lives in the core.
class CGXGridExcelLikeFrameImp : public CGXAbstractGridExcelLikeFrameImp {
public:
    GX_EXCELFRAME_ENTRIES(GX_DECLARE_BUILT_FEATURE_OP, _)
    // Erases the frame shown (bErase) and, with a range, moves the frame there and draws it (pDC).
    virtual void MoveExcelFrame(CGXGridCore* pGrid, CDC* pDC, BOOL bErase, const CGXRange* pRange);
    // Erases the frame and forgets its range (the selection became empty).
    virtual void ClearExcelFrame(CGXGridCore* pGrid, CDC* pDC);

private:
    // Erases the frame (bLock) or draws it around the last selected range again.
    void SwitchFrame(CGXGridCore* pGrid, BOOL bLock);
};

// Built in gridfeatures/CGXGridExcelLikeFillImp.cpp: the selected block dragged by its handle over
// neighbouring cells is repeated into them (or, dragged back, its dropped part is cleared).
class CGXGridExcelLikeFillImp : public CGXAbstractGridExcelLikeFillImp {
public:
    GX_EXCELFILL_ENTRIES(GX_DECLARE_BUILT_FEATURE_OP, _)
    virtual void OnFillPress(CGXGridCore* pGrid, CPoint point, UINT nFlags, int nHit, ROWCOL nRow, ROWCOL nCol);
    virtual BOOL OnFillMove(CGXGridCore* pGrid, CPoint point, UINT nFlags, ROWCOL nRow, ROWCOL nCol);
    virtual void OnFillRelease(CGXGridCore* pGrid, CPoint point, UINT nFlags);
    // Called before the window content scrolls while a fill drag runs: the dotted frame goes.
    virtual void HideFillMarks(CGXGridCore* pGrid);
    // The steps: the target a point asks for, the dotted frame, the fill and the new selection.
    virtual CGXRange CalcFillTarget(CGXGridCore* pGrid, CPoint point, ROWCOL nRow, ROWCOL nCol);
    virtual void DrawFillFrame(CGXGridCore* pGrid, const CGXRange* pRange, BOOL bEraseOld, BOOL bDrawNew);
    virtual void FillRange(CGXGridCore* pGrid, const CGXRange& source, const CGXRange& target);
    virtual void SelectFilled(CGXGridCore* pGrid, const CGXRange& target);
    // Where the mouse lies from a rectangle: 0 up, 1 left, 2 down, 3 right, 4 inside.
    static int FillDirection(CPoint point, const CRect& rect);

    CGXRange m_rangeSource; // the block being extended
    CRect m_rectFrame;      // the dotted frame drawn last (empty: none)
    CGXRange m_rangeTarget; // what a release fills
};

// Built in gridfeatures/CGXGridCoveredCellsImp.cpp (GXCreateGridCoveredCellsImp makes one).
class CGXGridCoveredCellsImp : public CGXAbstractGridCoveredCellsImp {
public:
    GX_COVERED_ENTRIES(GX_DECLARE_BUILT_FEATURE_OP, _)
    // Told before a removal so that covered blocks follow it: a block starting in the removed
    // rows (columns) is uncovered, one reaching into them from before ends just before them;
    // flags becomes 1 when anything changed. Only for the user's removal (ctCmd gxDo): undo, redo
    // and rollback leave the blocks to the commands recorded with it.
    virtual void PrepareRemoveRows(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, UINT& flags, int ctCmd);
    virtual void PrepareRemoveCols(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, UINT& flags, int ctCmd);

private:
    BOOL PrepareRemove(CGXGridCore* pGrid, BOOL bRows, ROWCOL nFrom, ROWCOL nTo, UINT& flags);
};

class GXSpanStyleCache;

// Built in gridfeatures/CGXGridFloatCellsImp.cpp: a text wider than its cell runs on over empty
// neighbours; the spans live in the parameter object's float pools. CanFloatCellByValue is the rule
// of the text cells (a non-empty text floats unless rotated, an empty cell is floated over).
class CGXGridFloatCellsImp : public CGXAbstractGridFloatCellsImp {
public:
    GX_FLOAT_ENTRIES(GX_DECLARE_BUILT_FEATURE_OP, _)
    // A new mode makes the pools anew (the delayed mode: everything pending); bRedraw redraws.
    virtual void SetFloatCellsMode(CGXGridCore* pGrid, WORD nMode, BOOL bRedraw);
    // Works out the spans of a range (the pending part of it in the delayed mode), widening
    // pChanged by what changed; no redraw. TRUE when a span changed.
    virtual BOOL EvaluateFloatRange(CGXGridCore* pGrid, const CGXRange& range, CGXRange* pChanged);
    // The delayed mode's part of EvaluateFloatRange: only the cells of the range still pending.
    virtual BOOL EvaluatePendingFloatRange(CGXGridCore* pGrid, const CGXRange& range, CGXRange* pChanged);
    // One cell: its own run and that of the text on its left.
    virtual BOOL EvaluateFloatCell(CGXGridCore* pGrid, GXSpanStyleCache& styles, ROWCOL nRow, ROWCOL nCol,
                                   CGXRange* pChanged);
    // How far the text of the span holding (nRow, nCol) runs; records the new extent.
    virtual BOOL EvaluateFloatRun(CGXGridCore* pGrid, GXSpanStyleCache& styles, ROWCOL nRow, ROWCOL nCol,
                                  CGXRange* pChanged);
    // bFloat: may the cell's text float; else may the cell be floated over (mode, covered and
    // merged cells, the style's switches, then the cell's control).
    virtual BOOL CanFloatCell(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style, BOOL bFloat);
    // Records one span (a single cell clears it); flags not 0 redraw it. TRUE when it changed.
    virtual BOOL SetFloatedCellsRowCol(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol, ROWCOL nToRow, ROWCOL nToCol,
                                       UINT flags);
    // Records the span in the float span pool (bSet FALSE clears the one starting at the cell),
    // nothing else; FALSE when floating is off or nothing changed.
    virtual BOOL StoreFloatSpan(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol, ROWCOL nToRow, ROWCOL nToCol, BOOL bSet);
};

// Built in gridfeatures/CGXGridMergeCellsImp.cpp: neighbours whose styles ask for it and whose
// contents agree are joined into spans across rows and down columns (the parameter object's
// merge pools). GetMergedCellsRange's flags: 0 either direction, 1 across, 2 down.
class CGXGridMergeCellsImp : public CGXAbstractGridMergeCellsImp {
public:
    GX_MERGE_ENTRIES(GX_DECLARE_BUILT_FEATURE_OP, _)
    // A new mode makes the pools anew (the delayed mode: everything pending); bRedraw redraws.
    virtual void SetMergeCellsMode(CGXGridCore* pGrid, WORD nMode, BOOL bRedraw);
    // Works out the spans of a range (the pending part of it in the delayed mode), widening
    // pChanged by what changed; no redraw. TRUE when a span changed.
    virtual BOOL EvaluateMergeRange(CGXGridCore* pGrid, const CGXRange& range, CGXRange* pChanged);
    // Whether the cell may merge in a direction (0 across, 1 down): mode, attribute, covered
    // cells, then the control (an empty cell never merges).
    virtual BOOL CanMergeCell(CGXGridCore* pGrid, CGXControl* pControl, ROWCOL nRow, ROWCOL nCol,
                              const CGXStyle& style, int nDirection);
    // Records one span of a direction (a single cell clears the span starting there); flags not 0
    // redraw it. TRUE when it changed.
    virtual BOOL SetMergedCellsRowCol(CGXGridCore* pGrid, int nDirection, ROWCOL nRow, ROWCOL nCol, ROWCOL nToRow,
                                      ROWCOL nToCol, UINT flags);
};

// Built in gridfeatures/CGXGridFindReplaceImp.cpp: searching the current cell's column for a text, up
// or down without wrapping, and replacing it, driven by the find/replace dialog or called directly.
// The process-wide search state is GXGetFindReplaceState (CGXGridFindReplaceImp.h).
class CGXGridFindReplaceImp : public CGXAbstractGridFindReplaceImp {
public:
    GX_FINDREPLACE_ENTRIES(GX_DECLARE_BUILT_FEATURE_OP, _)
    // The base control's FindText and ReplaceAll: one cell's display text (pFindState is a
    // GXFindRecord).
    virtual BOOL FindTextInCell(CGXControl* pControl, const void* pFindState, ROWCOL nRow, ROWCOL nCol,
                                BOOL bIncludeCurrent, BOOL bMoveCurrent);
    virtual BOOL ReplaceAllInCell(CGXControl* pControl, const void* pFindState, ROWCOL nRow, ROWCOL nCol);
    // The base control's ReplaceSel while Replace runs: the hit found in the control's cell is
    // replaced alone. FALSE when there is none (the control then stores the whole text).
    virtual BOOL ReplaceFoundText(CGXControl* pControl, LPCTSTR pszReplace);
    // Walks the column from the row after (before) nRow; TRUE with the hit's row and column.
    virtual BOOL SearchColumn(CGXGridCore* pGrid, ROWCOL& nRow, ROWCOL& nCol, BOOL bMoveCurrent);
};

// Built in gridfeatures/CGXCommandFactory.cpp (GXCreateCommandFactory makes one): the grid's undo
// manager. The undo and redo lists live in the parameter object, so grids sharing one share the
// history; the creators make the commands the core records (gridfeatures/CGXCommand.h).
class CGXCommandFactory : public CGXAbstractCommandFactory {
public:
    GX_COMMAND_ENTRIES(GX_DECLARE_BUILT_FEATURE_OP, _)
    // The same four data-undo operations under the names the core's entries carry.
    BOOL EnableCellChangeRecording(CGXGridCore* pGrid, BOOL bEnable) { return SetDataUndoMode(pGrid, bEnable); }
    CObject* GetRecordedCellChanges(CGXGridCore* pGrid) { return TakeDataUndoInfo(pGrid); }
    BOOL ApplyRecordedCellChanges(CGXGridCore* pGrid, CObject* pChanges, BOOL bApply, BOOL bBefore)
    {
        return ApplyDataUndoInfo(pGrid, pChanges, bApply, bBefore);
    }
    void DiscardRecordedCellChanges(CGXGridCore* pGrid) { DiscardDataUndoInfo(pGrid); }
    // Sets the menu item's text ("Undo <name>") and enables it when there is something to undo.
    // TRUE when Undo (Redo) is possible.
    virtual BOOL UpdateUndoMenuText(CGXGridCore* pGrid, CCmdUI* pCmdUI);
    virtual BOOL UpdateRedoMenuText(CGXGridCore* pGrid, CCmdUI* pCmdUI);
    // Runs a command with the read-only protection off and the data object's record applied.
    virtual BOOL ExecuteCommand(CGXCommand* pCmd, CGXGridCore* pGrid, int ctCmd);

    // Commands: each owns what it is given; null when it cannot be made.
    virtual CGXCommand* CreateBlockCmd(LPCTSTR pszName);
    virtual CGXCommand* CreateSetStyleRangeCmd(const CGXRange& range, int nKind, CObArray* pStyles);
    virtual CGXCommand* CreateChangeStylesMapCmd(CObject* pOldStylesMap, int ctCmd);
    virtual CGXCommand* CreateChangePropertiesCmd(CObject* pOldProperties, int ctCmd);
    virtual CGXCommand* CreateChangeBaseStyleCmd(WORD wStyleId, const CGXStyle& style, LPCTSTR pszName, int ctCmd);
    // The sizes are what the lines stored (units or none), the defaults in units.
    virtual CGXCommand* CreateSetRowHeightCmd(ROWCOL nFrom, ROWCOL nTo, CGXStoredSizes* pOldHeights, int ctCmd);
    virtual CGXCommand* CreateSetDefaultRowHeightCmd(int nOldHeight, int ctCmd);
    virtual CGXCommand* CreateSetColWidthCmd(ROWCOL nFrom, ROWCOL nTo, CGXStoredSizes* pOldWidths, int ctCmd);
    virtual CGXCommand* CreateSetDefaultColWidthCmd(int nOldWidth, int ctCmd);
    virtual CGXCommand* CreateRemoveRowsCmd(ROWCOL nFrom, ROWCOL nTo);
    virtual CGXCommand* CreateRemoveColsCmd(ROWCOL nFrom, ROWCOL nTo);
    virtual CGXCommand* CreateInsertRowsCmd(ROWCOL nRow, ROWCOL nCount, CGXStoredSizes* pOldSizes, CObArray* pCells,
                                            CObArray* pRowStyles, ROWCOL nColCount);
    virtual CGXCommand* CreateInsertColsCmd(ROWCOL nCol, ROWCOL nCount, CGXStoredSizes* pOldSizes, CObArray* pCells,
                                            CObArray* pColStyles, ROWCOL nRowCount);
    virtual CGXCommand* CreateSetFrozenRowsCmd(ROWCOL nOldFrozen, ROWCOL nOldHeader);
    virtual CGXCommand* CreateSetFrozenColsCmd(ROWCOL nOldFrozen, ROWCOL nOldHeader);
    // Covering (nRow, nCol) again to its old extent undoes a covered-cells change.
    virtual CGXCommand* CreateSetCoveredCellsCmd(ROWCOL nRow, ROWCOL nCol, ROWCOL nOldBottom, ROWCOL nOldRight,
                                                 int ctCmd);
    // Hiding first..last again in their old states (one byte per line, owned by the command from
    // here on) undoes a hide or show.
    virtual CGXCommand* CreateHideRowsCmd(ROWCOL nFrom, ROWCOL nTo, CByteArray* pOldStates, int ctCmd);
    virtual CGXCommand* CreateHideColsCmd(ROWCOL nFrom, ROWCOL nTo, CByteArray* pOldStates, int ctCmd);
    // Moving first..last so that first becomes the destination undoes a move.
    virtual CGXCommand* CreateMoveRowsCmd(ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest);
    virtual CGXCommand* CreateMoveColsCmd(ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest);
    // Moving the block at (nDestRow, nDestCol) of range's size back to range undoes a move of cells.
    virtual CGXCommand* CreateMoveCellsCmd(const CGXRange& range, ROWCOL nDestRow, ROWCOL nDestCol,
                                           CObject* pUndoInfo);
    // Putting the lines of range into awOrder (for each new position the old one) undoes a sort.
    virtual CGXCommand* CreateMoveDataRowsCmd(const CGXRange& range, const CDWordArray& awOrder);
    virtual CGXCommand* CreateMoveDataColsCmd(const CGXRange& range, const CDWordArray& awOrder);
    // Setting the name back to its old range (bExisted) or deleting it undoes setting a name;
    // setting it again with its range and attached object (owned by the command) undoes a deletion.
    virtual CGXCommand* CreateSetRangeNameCmd(LPCTSTR pszName, BOOL bExisted, const CGXRange& oldRange);
    virtual CGXCommand* CreateDeleteRangeNameCmd(LPCTSTR pszName, const CGXRange& range, CObject* pObject);
    // Gathers the styles of a run about to be removed; FALSE when the user cancelled. When the run
    // is too large to keep and the user goes on, nothing is gathered, the grid's m_bUndoSkipped is
    // set and the history the change makes wrong is dropped.
    virtual BOOL CollectRowStylesForUndo(CGXGridCore* pGrid, ROWCOL& nFrom, ROWCOL& nCount, ROWCOL& nColCount,
                                          CObArray*& pCells, CObArray*& pRowStyles, CGXLongOperation* pLongOp);
    virtual BOOL CollectColStylesForUndo(CGXGridCore* pGrid, ROWCOL& nFrom, ROWCOL& nCount, ROWCOL& nRowCount,
                                          CObArray*& pCells, CObArray*& pColStyles, CGXLongOperation* pLongOp);
    // Drops every command of the grid's history (an open transaction stays open, emptied).
    virtual void DropHistory(CGXGridCore* pGrid);
    // The question before a change too large to keep for undo: TRUE to go on without undo.
    virtual BOOL AskContinueWithoutUndo(CGXGridCore* pGrid);
    // Asks that question; going on drops the history, whose commands would undo onto cells the
    // unrecorded change leaves different from what they expect. TRUE to go on.
    BOOL GoOnWithoutUndo(CGXGridCore* pGrid);
};

class CGXGridExtensionAImp : public CGXGridFeatureImp {
public:
    GX_EXTENSION_A_ENTRIES(GX_DECLARE_FEATURE_OP, _)
};

class CGXGridExtensionBImp : public CGXGridFeatureImp {
public:
    GX_EXTENSION_B_ENTRIES(GX_DECLARE_FEATURE_OP, _)
};

class CGXGridExtensionCImp : public CGXGridFeatureImp {
public:
    GX_EXTENSION_C_ENTRIES(GX_DECLARE_FEATURE_OP, _)
};

// Built in gridfeatures/CGXGridCutPasteImp.cpp: copy, cut and paste of the selected cells through the
// clipboard (text and the grid's styles) or, between views of one parameter object, directly.
class CGXGridCutPasteImp : public CGXAbstractGridCutPasteImp {
public:
    // CanPasteFormats: TRUE when text or the grid's styles are on the clipboard. PasteCellsDirect:
    // the direct paste of the last copied (cut) ranges to the target's top-left cell.
    // PasteFromClipboard: the clipboard's styles or text into the target (the clipboard is open).
    // ConfirmPasteSize: "Clipboard size is different from selected range", TRUE to paste anyway.
    GX_CUTPASTE_ENTRIES(GX_DECLARE_BUILT_FEATURE_OP, _)
};

// Built in gridfeatures/CGXGridTextDataExchangeImp.cpp: cells as tab-separated lines and back.
class CGXGridTextDataExchangeImp : public CGXAbstractGridTextDataExchangeImp {
public:
    GX_TEXTEXCHANGE_ENTRIES(GX_DECLARE_BUILT_FEATURE_OP, _)
    // The text kept for a cell when copied.
    virtual CString GetCopyText(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol);
    // The text of the ranges' block (null separator: the grid's); TRUE when some cell had text.
    virtual BOOL WriteText(CGXGridCore* pGrid, CString& strOut, const CGXRangeList& selList, LPCTSTR pszSeparator);
    // Pastes a text buffer of nSize bytes from the target's top-left cell on, as one undo block.
    virtual BOOL PasteText(CGXGridCore* pGrid, const char* pBuffer, size_t nSize, const CGXRange& target);
};

// Built in gridfeatures/CGXGridStyleDataExchangeImp.cpp: cells' styles as the grid's clipboard block.
class CGXGridStyleDataExchangeImp : public CGXAbstractGridStyleDataExchangeImp {
public:
    // GetClipboardStyle: a cell's style as a copy writes it (composed, or the stored style alone).
    GX_STYLEEXCHANGE_ENTRIES(GX_DECLARE_BUILT_FEATURE_OP, _)
    // Reads a block into the target's top-left cell on, as one undo block; FALSE for a block that
    // is not valid, a cancelled size question or a failed store.
    virtual BOOL ReadStyles(CGXGridCore* pGrid, CArchive& ar, const CGXRange& target, BOOL bSkipSizeCheck);
};

// Built in gridfeatures/CGXGridClearCellsImp.cpp: values or whole styles of ranges cleared as one
// undo block.
class CGXGridClearCellsImp : public CGXAbstractGridClearCellsImp {
public:
    GX_CLEARCELLS_ENTRIES(GX_DECLARE_BUILT_FEATURE_OP, _)
};

// Built in gridfeatures/CGXGridDirectCopyMoveCellsImp.cpp: a block of cells copied or moved inside
// the grid's data, recorded for undo.
class CGXGridDirectCopyMoveCellsImp : public CGXAbstractGridDirectCopyMoveCellsImp {
public:
    GX_DIRECTCOPYMOVE_ENTRIES(GX_DECLARE_BUILT_FEATURE_OP, _)
};

// Built in gridfeatures/CGXGridFreezeMenuHelperImp.cpp: the selected block of columns (rows) moves
// to the front and is frozen; unfreezing moves it back.
class CGXGridFreezeMenuHelperImp : public CGXAbstractGridFreezeMenuHelperImp {
public:
    GX_FREEZEMENU_ENTRIES(GX_DECLARE_BUILT_FEATURE_OP, _)
};

// Built in gridfeatures/CGXGridPrintImp.cpp: the pages of the printed range, one page at a time with
// margins, centring, frame, header and footer.
class CGXGridPrintImp : public CGXAbstractGridPrintImp {
public:
    CGXGridPrintImp();
    ~CGXGridPrintImp() override;
    GX_PRINT_ENTRIES(GX_DECLARE_BUILT_FEATURE_OP, _)

    // The print services of the grid's properties, which reach them while the grid prints.
    // Fills the token values and prints the header and the footer of the page.
    virtual void OnPrintHeaderAndFooter(CGXProperties* pProp, CDC* pDC, CPrintInfo* pInfo, CDocument* pDoc,
                                        CGXGridParam* pParam);
    // The height of a header or footer table: the tallest of its three columns.
    virtual int CalcHeaderFooterHeight(CGXProperties* pProp, CDC* pDC, CGXData* pData, CGXStylesMap* pMap);
    // Draws a header or footer table into the band: columns left, centred and right aligned.
    virtual void PrintHeaderFooter(CGXProperties* pProp, CDC* pDC, CPrintInfo* pInfo, const CRect& rect,
                                   CGXData* pData, CGXStylesMap* pMap);
    // The text with every token name (tried in index order) replaced by its text.
    virtual CString ReplaceTokens(CGXProperties* pProp, const CString& text);
    // The text of a token; the date takes its format from the start of rest.
    virtual CString GetTokenText(CGXProperties* pProp, int nToken, CString& rest);
    // The format between "{" and "}" at the start of rest, which then continues after the "}".
    virtual CString ParseTokenFormat(CGXProperties* pProp, CString& rest);

private:
    // What the properties find under their address while the grid prints; it hands on to the
    // operations above.
    std::unique_ptr<CGXGridPropertiesPrint> m_pPropertiesPrint;
};

// Features the core calls directly (no entry table).

// Built in gridfeatures/CGXGridOldDrawingImp.cpp: a pass drawn cell by cell with per-row clipping,
// then the grid lines, once the parameter object's OldDrawingEnabled is set.
class CGXGridOldDrawingImp : public CGXAbstractGridOldDrawingImp {
public:
    // Draws the cells of a whole pass its own way; TRUE when it did (the core's layers are
    // skipped), FALSE when the core draws them.
    virtual BOOL DrawCells(CGXGridCore* pGrid, CDC* pDC, CGXDrawContext& dc);
    // Fills runs of neighbouring cells of one interior at once (only while the mode is active
    // without being enabled); reached through CGXGridCore::CallOldDrawing.
    virtual void EraseBackgrounds(CGXGridCore* pGrid, CGXDrawContext& dc);
};

// Built in gridfeatures/CGXDrawSpannedCellsImp.cpp: covered blocks, merged and floated spans drawn
// as one cell each.
class CGXDrawSpannedCellsImp : public CGXAbstractDrawSpannedCellsImp {
public:
    // TRUE when it drew the cell (the core then skips it).
    virtual BOOL DrawSpannedCell(CGXGridCore* pGrid, CGXDrawContext& dc, int nRowIndex, int nColIndex);
    // Works out the merged and floated cells of a block and gives the block widened to every
    // span that reaches into it; TRUE when a span does.
    virtual BOOL EvaluateSpansInView(CGXGridCore* pGrid, const CGXRange& range, ROWCOL nLastRow, ROWCOL nLastCol,
                                  ROWCOL nFrozenRows, ROWCOL nFrozenCols, CGXRange* pSpanned);
    // Marks the pass's cells of spans (MarkSpannedCell for each cell of the pass).
    virtual void MarkSpannedCells(CGXGridCore* pGrid, CGXDrawContext& dc);
    // Marks visible cell (i, j) of the pass as a cell of the span that holds it: the first cell
    // of each visible part takes the span's top-left style, the others draw nothing, and only the
    // span's outer edges keep grid lines. FALSE when no span holds the cell.
    virtual BOOL MarkSpannedCell(CGXGridCore* pGrid, CGXDrawContext& dc, int i, int j);
    // The span drawn at a cell: covered, else merged (across, then down), else floated; the cell
    // being edited draws itself unless it is its span's first cell.
    virtual BOOL SpanAt(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol, CGXRange& span, BOOL& bCovered);

private:
    // The border sides of a span (its top-left cell's style); within MarkSpannedCells composed
    // once per span.
    WORD SpanBorders(CGXGridCore* pGrid, const CGXRange& span);
    std::map<std::pair<ROWCOL, ROWCOL>, WORD> m_spanBorders;
    BOOL m_bPassCache = FALSE;
};

// Built in gridfeatures/CGXCalcSizeImp.cpp: the size a text cell needs, borders included (height mode:
// bVert TRUE). The text cells' CalcSize asks it.
class CGXCalcSizeImp : public CGXAbstractCalcSizeImp {
public:
    virtual CSize CalcSize(CGXGridCore* pGrid, CGXControl* pControl, CDC* pDC, ROWCOL nRow, ROWCOL nCol,
                           const CGXStyle& style, const CGXStyle* pStandardStyle, BOOL bVert);
};

class CGXGridHint;

// Built in gridfeatures/CGXGridUpdateHintImp.cpp: each Hint operation tells the other views of the
// grid's document about a change (a CGXGridHint through CGXGridCore::UpdateAllViews); HintUpdate
// repeats a received change in the receiving grid without sending it on.
class CGXGridUpdateHintImp : public CGXAbstractGridUpdateHintImp {
public:
    virtual void HintSetCurrentCell(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol, UINT flags);
    virtual BOOL HintCommitCurrentCellEdit(CGXGridCore* pGrid, BOOL bSave, UINT flags);
    virtual void HintRedrawRange(CGXGridCore* pGrid, const CGXRange& range, const CGXStyle* pStyle, int mt,
                                 int nKind, UINT flags);
    virtual void HintRedrawRowCol(CGXGridCore* pGrid, ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom, ROWCOL nRight,
                                  UINT flags);
    virtual void HintUpdateStylesMap(CGXGridCore* pGrid);
    virtual void HintUpdateProperties(CGXGridCore* pGrid);
    virtual void HintUpdateBaseStyle(CGXGridCore* pGrid, WORD wStyleId);
    virtual void HintUpdateSheetName(CGXGridCore* pGrid, const CString& strText);
    virtual void HintSyncScroll(CGXGridCore* pGrid, int nDirection, ROWCOL nCount);
    virtual void HintUpdateChangedRowHeights(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, CDWordArray* pOld, UINT flags);
    virtual void HintUpdateChangedColWidths(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, CDWordArray* pOld, UINT flags);
    virtual void HintSetZoom(CGXGridCore* pGrid, int nZoom);
    virtual void HintOnZoomChanged(CGXGridCore* pGrid, int nZoom, UINT flags);
    virtual void HintUpdateChangedRowCount(CGXGridCore* pGrid, ROWCOL nOldCount, UINT flags);
    virtual void HintUpdateChangedColCount(CGXGridCore* pGrid, ROWCOL nOldCount, UINT flags);
    virtual void HintUpdateInsertRows(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCount, UINT flags);
    virtual void HintUpdateInsertCols(CGXGridCore* pGrid, ROWCOL nCol, ROWCOL nCount, UINT flags);
    virtual void HintUpdateRemoveRows(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, CDWordArray* pOld, UINT flags);
    virtual void HintUpdateRemoveCols(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, CDWordArray* pOld, UINT flags);
    virtual void HintUpdateFrozenRows(CGXGridCore* pGrid, ROWCOL nOldFrozen, ROWCOL nOldHeader, UINT flags);
    virtual void HintUpdateFrozenCols(CGXGridCore* pGrid, ROWCOL nOldFrozen, ROWCOL nOldHeader, UINT flags);
    virtual void HintSyncTopRow(CGXGridCore* pGrid, ROWCOL nRow, UINT flags);
    virtual void HintSyncLeftCol(CGXGridCore* pGrid, ROWCOL nCol, UINT flags);
    virtual void HintRedraw(CGXGridCore* pGrid, UINT flags);
    virtual void HintRecalc(CGXGridCore* pGrid, CString* pMessageTarget);
    virtual void HintGeneric(CGXGridCore* pGrid, LPARAM lHint);
    virtual void HintUpdateMoveRows(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest, UINT flags);
    virtual void HintUpdateMoveCols(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest, UINT flags);
    // The selection: changed from a previous list (pRange the range that changed, or null), the
    // range at pos resized to new bounds, or cleared. Sent before a resize or clear is stored in the
    // shared list and after a change, so that every view inverts the same cells.
    virtual void HintUpdateSelectRange(CGXGridCore* pGrid, const CGXRange* pRange, const CGXRangeList& previous);
    virtual void HintUpdateChangedSelection(CGXGridCore* pGrid, POSITION pos, ROWCOL nTop, ROWCOL nLeft,
                                            ROWCOL nBottom, ROWCOL nRight);
    virtual void HintUpdateSelectionReset(CGXGridCore* pGrid);
    // The selection frame was switched off (bLock) or on again.
    virtual void HintLockExcelFrame(CGXGridCore* pGrid, BOOL bLock);
    // A covered, floated or merged block was redrawn.
    virtual void HintUpdateCoveredCells(CGXGridCore* pGrid, ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom, ROWCOL nRight,
                                        UINT flags);
    virtual void HintRedrawFloatRange(CGXGridCore* pGrid, ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom, ROWCOL nRight,
                                      UINT flags);
    virtual void HintRedrawMergeRange(CGXGridCore* pGrid, ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom, ROWCOL nRight,
                                      UINT flags);
    // The grid became read-only or writable again: the current cell's control is set up anew.
    virtual void HintReinitCurrentCellControl(CGXGridCore* pGrid);
    // Undo, redo or a rollback changed the cells: the current cell's control shows them. The
    // value of the sender's refresh travels with the hint.
    virtual void HintRefreshAfterCommand(CGXGridCore* pGrid, DWORD dwValue);
    // The rows (columns) of range were put into a new order: pOrder, when given, holds for each new
    // block position the position the line stood at, so that a view's current cell follows its line.
    virtual void HintUpdateMoveDataRows(CGXGridCore* pGrid, const CGXRange& range, UINT flags,
                                        const CDWordArray* pOrder = nullptr);
    virtual void HintUpdateMoveDataCols(CGXGridCore* pGrid, const CGXRange& range, UINT flags,
                                        const CDWordArray* pOrder = nullptr);
    // A hint that reached a view: the change is repeated in pGrid (not sent on). Anything that is
    // not a grid hint, or one meant for another view id, is ignored.
    virtual void HintUpdate(CGXGridCore* pGrid, CObject* pHint);

protected:
    // Hands the hint to the other views; FALSE when it could not be sent.
    virtual void Send(CGXGridCore* pGrid, CGXGridHint& hint);

private:
    // Sends a hint of kind nId with its first and second row and column: a block (nTop, nLeft) to
    // (nBottom, nRight), or the lines a change names (0 where it names none), and pValue.
    void SendBlock(CGXGridCore* pGrid, int nId, ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom, ROWCOL nRight, UINT flags,
                   const void* pValue = nullptr);
    // Sends the top row (bRows) to the splitter pane beside the grid's, or the left column to the
    // pane above or below it; nothing outside a splitter with a pane there.
    void SendSync(CGXGridCore* pGrid, bool bRows, ROWCOL n, UINT flags);
};

// Built in gridfeatures/CGXGridOptimizedUpdateImp.cpp: after rows or columns are inserted, removed or
// resized, the part of the window that only moved is scrolled and only the changed band repainted.
class CGXGridOptimizedUpdateImp : public CGXAbstractGridOptimizedUpdateImp {
public:
    virtual void UpdateChangedRowHeights(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, CDWordArray* pOld, UINT flags);
    virtual void UpdateChangedColWidths(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, CDWordArray* pOld, UINT flags);
    virtual void UpdateInsertRows(CGXGridCore* pGrid, ROWCOL& nRow, ROWCOL& nCount, UINT& flags);
    virtual void UpdateInsertCols(CGXGridCore* pGrid, ROWCOL& nCol, ROWCOL& nCount, UINT& flags);
    virtual void UpdateRemoveRows(CGXGridCore* pGrid, ROWCOL& nFrom, ROWCOL& nTo, CDWordArray* pOld, UINT flags);
    virtual void UpdateRemoveCols(CGXGridCore* pGrid, ROWCOL& nFrom, ROWCOL& nTo, CDWordArray* pOld, UINT flags);

private:
    void UpdateInsert(CGXGridCore* pGrid, bool bRows, ROWCOL nFirst, ROWCOL nCount, UINT flags);
    void UpdateRemove(CGXGridCore* pGrid, bool bRows, ROWCOL nFirst, ROWCOL nLast, CDWordArray* pOld, UINT flags);
    void UpdateChanged(CGXGridCore* pGrid, bool bRows, ROWCOL nFirst, ROWCOL nLast, CDWordArray* pOld, UINT flags);
};

// Built in gridfeatures/CGXGridUserDragSelectRangeImp.cpp: whole selected rows (columns) picked up by
// their header, dragged with a line showing where they land, and moved there. Its state lives in
// the core (the drag members).
class CGXGridUserDragSelectRangeImp : public CGXAbstractGridUserDragSelectRangeImp {
public:
    // Each answers TRUE when it took the message.
    virtual BOOL OnStartDrag(CGXGridCore* pGrid, CPoint point, UINT nFlags, int nHit, ROWCOL nRow,
                                   ROWCOL nCol);
    virtual BOOL OnDragMouseMove(CGXGridCore* pGrid, CPoint point, UINT nFlags);
    virtual BOOL OnDragButtonUp(CGXGridCore* pGrid, CPoint point, UINT nFlags);
    // Dragging a selection by its edge is not this feature's: these answer FALSE, but cancelling
    // ends a header drag.
    virtual BOOL StartSelDrag(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol);
    virtual BOOL DoSelDragMove(CGXGridCore* pGrid, CPoint point, UINT nFlags, ROWCOL nRow, ROWCOL nCol);
    virtual BOOL EndSelDrag(CGXGridCore* pGrid, CPoint point, UINT nFlags, ROWCOL nRow, ROWCOL nCol);
    virtual BOOL CancelSelDrag(CGXGridCore* pGrid);

    // The steps of a header drag, reached through the core's entries of the same names; whether a
    // block may be picked up, dropped before a line and whether the drop is confirmed is asked of
    // the core's hooks (CanDragRows, CanDropRows, ConfirmDropRows and the column twins).
    GX_DRAGSELECT_ENTRIES(GX_DECLARE_BUILT_FEATURE_OP, _)
    // The drop target under a point for the running drag: the row (column) before whose top
    // (left) edge the block lands, the count + 1 past the last one; the other index 0.
    void CalcDropTarget(CGXGridCore* pGrid, CPoint point, ROWCOL& nRow, ROWCOL& nCol);

private:
    void HideDragLine(CGXGridCore* pGrid);
    void DestroyDragLine(CGXGridCore* pGrid);
};

// Built in gridfeatures/CGXGridMoveRowsColsImp.cpp: a block of rows (columns) taken out and put back
// so that its first line becomes the destination, in the data and everything keyed by line,
// recorded for undo as the opposite move.
class CGXGridMoveRowsColsImp : public CGXAbstractGridMoveRowsColsImp {
public:
    virtual BOOL MoveRows(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest, UINT flags, int ctCmd);
    virtual BOOL MoveCols(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest, UINT flags, int ctCmd);
    virtual BOOL StoreMoveRows(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest, BOOL bProcessed);
    virtual BOOL StoreMoveCols(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest, BOOL bProcessed);
    virtual void UpdateMoveRows(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest, UINT flags,
                                BOOL bCreateHint);
    virtual void UpdateMoveCols(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest, UINT flags,
                                BOOL bCreateHint);
    // Where line n is after the block nFrom..nTo moved to nDest.
    static ROWCOL MovedIndex(ROWCOL n, ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest);
};

// Built in gridfeatures/CGXGridUserResizeCellsImp.cpp: sizing, hiding and revealing rows and columns
// by dragging or double-clicking their header borders. The tracking record lives in the core.
class CGXGridUserResizeCellsImp : public CGXAbstractGridUserResizeCellsImp {
public:
    virtual BOOL OnMouseMove(CGXGridCore* pGrid, CPoint point, UINT nFlags);
    virtual BOOL OnLButtonDown(CGXGridCore* pGrid, CPoint point, UINT nFlags, int nHit, ROWCOL nRow, ROWCOL nCol);
    virtual void OnLButtonUp(CGXGridCore* pGrid, CPoint point, UINT nFlags);
    virtual BOOL OnLButtonDblClk(CGXGridCore* pGrid, CPoint point, UINT nFlags, int nHit, ROWCOL nRow, ROWCOL nCol);
    // Reached through the core's resize forwarders (nMode 1 a row, 2 a column).
    virtual BOOL OnStartTracking(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol, int nMode);
    virtual void OnMoveTracking(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol, int nMode, CSize delta);
    virtual void OnCancelTracking(CGXGridCore* pGrid);
    virtual void OnEndTracking(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol, int nMode, CSize delta);
};

// Built in gridfeatures/CGXGridMarkEditHeaderImp.cpp: the current cell's row and column headers are
// drawn marked, and redrawn alone when the current cell moves.
class CGXGridMarkEditHeaderImp : public CGXAbstractGridMarkEditHeaderImp {
public:
    // Redraws the headers of (nRow, nCol): nWhich 0 both, 1 the column header, 2 the row header.
    virtual void RedrawEditHeaders(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol, int nWhich, UINT flags);
    // Whether the header cell (nRow, nCol) is drawn marked.
    virtual BOOL IsHeaderMarked(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol);
};

// The grid's plug-ins (gridfeatures/CGXPluginComponent.h, CGXAutoScrollPlugin.h): windows that see
// the grid window's messages before the grid does.
class CGXPluginComponent;
class CGXAutoScrollPlugin;
