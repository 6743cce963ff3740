// Style exchange: the styles of a packed block of cells written as the grid's clipboard block
// (GXClipboardStyles) and such a block read back into the grid as one undo block. A block comes
// from any process: its sizes and objects are checked before anything changes, and it is cut to
// the grid when rows or columns may not be added.
// Entry points: the core's WriteStylesToArchive, GetClipboardStyleRowCol, ReadStylesFromArchive
// and ReadStylesFromFile; the cut-and-paste feature calls ReadStyles.
#include "CGXGridStyleDataExchangeImp.h"

#include "CGXControl.h"
#include "CGXGridParam.h"
#include "CGXStyle.h"
#include "CGXStylesMap.h"
#include "CGXUndoBlockGuard.h"
#include "GXClipboardStyles.h"
#include "GXClipboardSupport.h"
#include "GXPooledStyle.h"

#ifdef _WIN32
#include <afxwin.h>
#endif

namespace {

// Points the archive's document at the grid's styles map for a scope.
class StylesMapDocument {
public:
    StylesMapDocument(CArchive& ar, CGXGridCore* pGrid) : m_ar(ar), m_pOld(ar.m_pDocument)
    {
        // For the scope's life, code that asks the archive for m_pDocument gets the grid's styles
        // map instead of the caller's document. The old pointer is already saved by then, since
        // the member initialisers run before this body.
        ar.m_pDocument = CGXStylesMap::AsArchiveDocument(pGrid->GetStylesMap());
    }
    // Puts the caller's document back on each way out, so the early returns and the exceptions in
    // WriteStyles and ReadStyles need no clean-up of their own for it.
    ~StylesMapDocument() { m_ar.m_pDocument = m_pOld; }
    // A copy would write the old document back a second time, perhaps while the first object's
    // scope still needs the map.
    StylesMapDocument(const StylesMapDocument&) = delete;
    StylesMapDocument& operator=(const StylesMapDocument&) = delete;

private:
    CArchive& m_ar;
    CDocument* m_pOld;
};

// Shared by the size check of WriteStyles and its out-of-memory path. Outside Windows it shows
// nothing, so the caller's FALSE is then the only sign of the failure.
void ShowRangeTooBig()
{
#ifdef _WIN32
    AfxMessageBox(GXClipText(20187), MB_OK);
#endif
}

} // namespace

CGXGridStyleDataExchangeImp* GXCreateGridStyleDataExchangeImp() { return new CGXGridStyleDataExchangeImp; }

BOOL CGXGridStyleDataExchangeImp::GetClipboardStyle(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol, CGXStyle& style,
                                                    BOOL bComposed)
{
    BOOL bOk = TRUE;
    if (bComposed) {
        pGrid->ComposeStyleRowCol(nRow, nCol, &style);
    } else {
        // The stored style is asked for with kind 0 unless ClipStyleTypeSelector is set; only then
        // does ClipboardStyleType choose. ReadStyles passes ClipboardStyleType on without looking
        // at that flag.
        const int nKind = (pGrid->ClipboardFlags & CGXGridCore::ClipStyleTypeSelector) ? pGrid->ClipboardStyleType : 0;
        bOk = pGrid->GetStoredStyleRowCol(nRow, nCol, style, gxCopy, nKind);
    }
    // A cell that shows its value but copies no text of it (a password) keeps it out of this
    // block too: any program can read the block.
    if (bOk && style.GetIncludeValue() && !style.GetValue().IsEmpty()) {
        // The control is looked up in a separately composed style because, without bComposed, the
        // caller's style holds just what is stored for the cell and may not name its control.
        PooledStyle composed(pGrid);
        pGrid->ComposeStyleRowCol(nRow, nCol, composed.Get());
        CGXControl* pControl = pGrid->GetRegisteredControl(composed->GetControl());
        CString sCopy, sShown;
        // Both answers are needed: an empty copy text alone could simply be an empty cell. When
        // the control shows something but copies nothing, the value alone is blanked and the
        // style's other attributes still go into the block.
        if (pControl != NULL && pControl->GetCopyText(nRow, nCol, NULL, *composed, sCopy) && sCopy.IsEmpty() &&
            pControl->GetControlText(sShown, nRow, nCol, NULL, *composed) && !sShown.IsEmpty())
            style.SetValue("");
    }
    return bOk;
}

BOOL CGXGridStyleDataExchangeImp::WriteStyles(CGXGridCore* pGrid, CArchive& ar, const CGXRangeList& selList,
                                              BOOL bLoadBaseStyles)
{
    GXPackedBlock block;
    if (!block.Build(pGrid, selList))
        return FALSE;
    // Checked before the product of rows and columns is used as an array size below.
    if (!GXIsClipboardBlockSizeValid(block.nRows, block.nCols)) {
        ShowRangeTooBig();
        return FALSE;
    }
    CGXLongOperation op;
    op.SetStatusText(GXClipText(20148));
    GXLoopProgress progress(op);
    StylesMapDocument document(ar, pGrid);
    CObArray styles;
    BOOL bAborted = FALSE;
    try {
        // SetSize fills the array with NULL, so a cell whose style could not be fetched stays a
        // NULL entry and still keeps its place.
        styles.SetSize((INT_PTR)(block.nRows * block.nCols));
        const unsigned long long nTotal = block.nRows * block.nCols;
        unsigned long long nIndex = 0;
        block.ForEach([&](ROWCOL r, ROWCOL c) {
            CGXStyle* pStyle = new CGXStyle;
            if (pGrid->GetClipboardStyleRowCol(r, c, *pStyle, bLoadBaseStyles))
                styles.SetAt((INT_PTR)nIndex, pStyle);
            else
                delete pStyle;
            // Counted for cells without a style too, because the position is what ties an entry to
            // its cell: in a block of 3 columns, entry 3 is the first cell of the second row.
            nIndex++;
            bAborted = progress.Step(nIndex, nTotal);
            return !bAborted;
        });
        // The archive is written only once the whole array is filled, so an abort during the walk
        // leaves no part of the block in it.
        if (!bAborted)
            GXWriteClipboardStyles(ar, (DWORD)block.nRows, (DWORD)block.nCols, styles);
    } catch (CMemoryException* e) {
        e->Delete();
        GXFreeClipboardStyles(styles);
        ShowRangeTooBig();
        return FALSE;
    } catch (...) {
        GXFreeClipboardStyles(styles);
        throw;
    }
    // CObArray does not delete the objects it points to, so this call is needed here as on both
    // exception paths.
    GXFreeClipboardStyles(styles);
    pGrid->CopiedRowCount = (ROWCOL)block.nRows;
    pGrid->CopiedColCount = (ROWCOL)block.nCols;
    return !bAborted;
}

BOOL CGXGridStyleDataExchangeImp::ReadStyles(CGXGridCore* pGrid, CArchive& ar, const CGXRange& target,
                                             BOOL bSkipSizeCheck)
{
    if (!pGrid->GetParam())
        return FALSE;
    StylesMapDocument document(ar, pGrid);
    DWORD nRows = 0, nCols = 0;
    CObArray styles;
    if (!GXReadClipboardStyles(ar, nRows, nCols, styles))
        return FALSE;
    if (nRows == 0 || nCols == 0) {
        GXFreeClipboardStyles(styles);
        return FALSE;
    }
    // Only the target's top left corner places the block: 2 rows and 3 columns at row 5, column 2
    // cover rows 5 to 6 and columns 2 to 4. Empty blocks are turned away above, as the minus 1
    // would put the end before the start.
    CGXRange block(target.top, target.left, target.top + nRows - 1, target.left + nCols - 1);
    if (!bSkipSizeCheck && (block.bottom != target.bottom || block.right != target.right) &&
        !pGrid->ConfirmPasteSize()) {
        GXFreeClipboardStyles(styles);
        return FALSE;
    }
    if (!pGrid->StoreEditsBeforeChange()) {
        GXFreeClipboardStyles(styles);
        return FALSE;
    }

    // Opened after everything that can refuse the block, and before rows or columns are added, so
    // that the growth and the styles belong to the same undo step.
    CGXUndoBlockGuard undo(pGrid, GXClipText(20154), gxDo, TRUE);
    GXLongOperationRecord* pRecord = GXGetLongOperationRecord();
    CGXLongOperation op;
    pRecord->m_bRollbackPossible = TRUE;
    op.SetStatusText(GXClipText(20152));

    BOOL bOk = FALSE;
    try {
        // Growing is tried only when the flags allow it, and the row count is read again
        // afterwards, since a successful SetRowCount need not have reached the wanted row.
        if (block.bottom > pGrid->GetRowCount() &&
            ((pGrid->ClipboardFlags & CGXGridCore::ClipNoNewRows) || !pGrid->SetRowCount(block.bottom, GX_UPDATENOW) ||
             block.bottom > pGrid->GetRowCount())) {
            // Cut at the last row: the array is row by row, so its tail goes.
            const ROWCOL nKeep = pGrid->GetRowCount() >= block.top ? pGrid->GetRowCount() - block.top + 1 : 0;
            // With 10 rows in the grid and a block of 4 rows by 3 columns at row 9, nKeep is 2:
            // entries 6 to 11 are deleted, 6 remain and the bottom becomes 10.
            for (INT_PTR i = (INT_PTR)nKeep * nCols; i < styles.GetSize(); i++)
                delete styles[i];
            styles.SetSize((INT_PTR)nKeep * nCols);
            block.bottom = block.top + nKeep - 1;
        }
        if (block.right > pGrid->GetColCount() &&
            ((pGrid->ClipboardFlags & CGXGridCore::ClipNoNewCols) || !pGrid->SetColCount(block.right, GX_UPDATENOW) ||
             block.right > pGrid->GetColCount())) {
            // The row cut must come first: it and the modulo below both count in the block's
            // original width nCols. With 4 block columns at column 3 of a 4-column grid, nKeepCols
            // is 2 and entries 0, 1, 4 and 5 survive.
            const ROWCOL nKeepCols = pGrid->GetColCount() >= block.left ? pGrid->GetColCount() - block.left + 1 : 0;
            CObArray kept;
            for (INT_PTR i = 0; i < styles.GetSize(); i++) {
                if ((ROWCOL)(i % nCols) < nKeepCols)
                    kept.Add(styles[i]);
                else
                    delete styles[i];
            }
            // RemoveAll drops the pointers without deleting the styles; they return from kept, so
            // styles is again the one list to free.
            styles.RemoveAll();
            styles.Append(kept);
            block.right = block.left + nKeepCols - 1;
        }
        // A target wholly outside the grid leaves zero rows or columns, with the end before the
        // start. bOk then stays FALSE and the undo block is rolled back.
        if (block.top <= block.bottom && block.left <= block.right && block.top <= pGrid->GetRowCount() &&
            block.left <= pGrid->GetColCount() && styles.GetSize() > 0)
            bOk = pGrid->StoredOrUnchanged([&] {
                // The array must hold exactly one entry for each cell of the cut block, row by
                // row, which is why both cuts change styles and block together.
                return pGrid->SetStyleRange(block, nullptr, gxCopy, pGrid->ClipboardStyleType, &styles, GX_UPDATENOW,
                                            gxDo);
            });
    } catch (UserAbortException* e) {
        e->Delete();
        bOk = FALSE;
    }
    GXFreeClipboardStyles(styles);
    // An abort by itself does not undo a successful paste; it is rolled back only if the rollback
    // was requested as well.
    if (bOk && !(pRecord->m_bAbortDecided && pRecord->m_bRollbackRequested))
        undo.Commit();
    else
        undo.Rollback();
    return bOk;
}

BOOL CGXGridStyleDataExchangeImp::ReadStylesFromArchive(CGXGridCore* pGrid, CArchive& ar, ROWCOL nRow, ROWCOL nCol,
                                                        UINT flags)
{
    // The target is a single cell that gives just the corner, so the size comparison is skipped;
    // it would ask about nearly every block.
    return ReadStyles(pGrid, ar, CGXRange(nRow, nCol), TRUE);
}

BOOL CGXGridStyleDataExchangeImp::ReadStylesFromFile(CGXGridCore* pGrid, CFile& file, ROWCOL nRow, ROWCOL nCol)
{
    CArchive ar(&file, CArchive::load);
    const BOOL bOk = ReadStyles(pGrid, ar, CGXRange(nRow, nCol), TRUE);
    // Closes the archive only; the file was opened by the caller and stays open.
    ar.Close();
    return bOk;
}
