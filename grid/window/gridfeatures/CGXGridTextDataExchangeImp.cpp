// Text exchange: a block of cells written as lines of separated cell texts (the clipboard's text),
// and such a text pasted back cell by cell as one undo block, adding rows and columns as allowed.
// The escapes and the token walk are GXClipboardText's.
// Entry points: the core's WriteTextToFile, CopyTextToFile, PasteTextRowCol, ReadTextFromFile,
// StoreCellText, CalcTextDimension and GetCopyTextRowCol; the cut-and-paste feature calls WriteText
// and PasteText.
#include "CGXGridTextDataExchangeImp.h"

#include <vector>

#include "CGXControl.h"
#include "CGXGridParam.h"
#include "CGXStyle.h"
#include "CGXUndoBlockGuard.h"
#include "GXClipboardSupport.h"
#include "GXClipboardText.h"
#include "GXPooledStyle.h"

CGXGridTextDataExchangeImp* GXCreateGridTextDataExchangeImp() { return new CGXGridTextDataExchangeImp; }

// WriteText reaches this through the core's GetCopyTextRowCol, once for each cell. A cell whose
// control is not registered gives its raw value.
CString CGXGridTextDataExchangeImp::GetCopyText(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol)
{
    // The cell's control says what a copy of it holds (a password cell: nothing, never its mask).
    CGXStyle* pStyle = pGrid->CreateStyle();
    CString strText;
    try {
        pGrid->ComposeStyleRowCol(nRow, nCol, pStyle);
        CGXControl* pControl = pGrid->GetRegisteredControl(pStyle->GetControl());
        if (pControl == NULL)
            strText = pStyle->GetValue();
        else
            pControl->GetCopyText(nRow, nCol, NULL, *pStyle, strText);
    } catch (...) {
        // The style comes from CreateStyle and must be handed back by RecycleStyle, so an
        // exception hands it back before travelling on.
        pGrid->RecycleStyle(pStyle);
        throw;
    }
    pGrid->RecycleStyle(pStyle);
    return strText;
}

// Builds the text in one walk over the packed block. With tabs, two rows of two cells become
// "a\tb\r\nc\td\r\n". FALSE can also mean that each cell gave an empty text, although strOut then
// still holds the separators and line breaks.
BOOL CGXGridTextDataExchangeImp::WriteText(CGXGridCore* pGrid, CString& strOut, const CGXRangeList& selList,
                                           LPCTSTR pszSeparator)
{
    strOut.Empty();
    GXPackedBlock block;
    if (!block.Build(pGrid, selList))
        return FALSE;
    CGXLongOperation op;
    op.SetStatusText(GXClipText(20147));
    GXLoopProgress progress(op);
    // NULL means the grid's CopySeparator, or a tab if that is empty. An empty string passed in is
    // not NULL and is used as it stands, joining the fields directly.
    const CString strSep = pszSeparator ? CString(pszSeparator)
                                        : pGrid->CopySeparator.IsEmpty() ? CString("\t") : pGrid->CopySeparator;
    const BOOL bEscape = (pGrid->ClipboardFlags & CGXGridCore::ClipEscapeControlChars) != 0;
    const unsigned long long nTotal = block.nRows * block.nCols;
    unsigned long long nDone = 0;
    ROWCOL nLastRow = 0;
    BOOL bFirstRow = TRUE, bFirstCol = TRUE, bContent = FALSE, bAborted = FALSE;
    block.ForEach([&](ROWCOL r, ROWCOL c) {
        if (bFirstRow || r != nLastRow) { // the header row 0 starts a row too
            if (!bFirstRow)
                strOut += "\r\n";
            bFirstRow = FALSE;
            bFirstCol = TRUE;
            nLastRow = r;
        }
        if (!bFirstCol)
            strOut += strSep;
        bFirstCol = FALSE;
        const CString s = pGrid->GetCopyTextRowCol(r, c);
        bContent = bContent || !s.IsEmpty();
        GXAppendClipboardCell(strOut, s, (size_t)s.GetLength(), bEscape);
        bAborted = progress.Step(++nDone, nTotal);
        return !bAborted;
    });
    // A single cell gets no closing line break, so its text can be pasted into other text without
    // starting a new line.
    if (block.nRows > 1 || block.nCols > 1)
        strOut += "\r\n";
    pGrid->CopiedRowCount = (ROWCOL)block.nRows;
    pGrid->CopiedColCount = (ROWCOL)block.nCols;
    return !bAborted && bContent;
}

BOOL CGXGridTextDataExchangeImp::WriteTextToFile(CGXGridCore* pGrid, CFile& file, const CGXRange& range)
{
    CGXRangeList list;
    list.AddTail(new CGXRange(range));
    return CopyTextToFile(pGrid, file, list, NULL);
}

BOOL CGXGridTextDataExchangeImp::CopyTextToFile(CGXGridCore* pGrid, CFile& file, const CGXRangeList& selList,
                                                LPCTSTR pszSeparator)
{
    CString s;
    const BOOL bOk = WriteText(pGrid, s, selList, pszSeparator);
    // Written whatever WriteText returned, so a range of empty cells still gives its separators
    // and line breaks. If no block could be built, strOut was emptied first and nothing is added
    // to the file.
    file.Write((LPCTSTR)s, (UINT)s.GetLength());
    return bOk;
}

BOOL CGXGridTextDataExchangeImp::StoreCellText(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol, const CString& strText,
                                               UINT flags, const CGXStyle* pStyle)
{
    // A tab or line break inside the text came from an escape and belongs to this one cell; the
    // control would spread it over the cells beside and below.
    if (strText.FindOneOf("\t\r\n") >= 0) {
        // SetValueRange below does not go through the control's text entry, so the read-only state
        // is looked at here. Without a pStyle this check is left out.
        if (pStyle && pStyle->GetReadOnly())
            return FALSE;
        return pGrid->SetValueRange(CGXRange(nRow, nCol), strText, flags);
    }
    return pGrid->SetControlTextRowCol(nRow, nCol, strText, flags, pStyle);
}

BOOL CGXGridTextDataExchangeImp::PasteTextRowCol(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol, const CString& strText,
                                                 UINT nFlags, const CGXStyle* pStyle)
{
    // Goes through the core's entry rather than this class's own StoreCellText, so a grid that
    // replaces that step is honoured. PasteText calls the same core entry directly and does not
    // pass through here.
    return pGrid->StoreCellText(nRow, nCol, strText, nFlags, pStyle);
}

BOOL CGXGridTextDataExchangeImp::CalcTextDimension(CGXGridCore* pGrid, const char* pBuffer, size_t nSize,
                                                   DWORD& nRows, DWORD& nCols)
{
    // Uses the same PasteSeparators as the reader in PasteText, so the size found here fits a
    // later paste only while that setting is unchanged.
    GXCalcClipboardTextDimension(pBuffer, nSize, pGrid->PasteSeparators, nRows, nCols);
    return TRUE;
}

// Only the top left corner of target counts; the text decides how far the paste reaches. Fields
// are stored as they are read, so a failure can come after earlier cells have changed, and the
// undo block deals with those.
BOOL CGXGridTextDataExchangeImp::PasteText(CGXGridCore* pGrid, const char* pBuffer, size_t nSize,
                                           const CGXRange& target)
{
    if (!pGrid->GetParam() || pBuffer == NULL)
        return FALSE;
    GXLongOperationRecord* pRecord = GXGetLongOperationRecord();
    CGXLongOperation op;
    pRecord->m_bRollbackPossible = TRUE;
    op.SetStatusText(GXClipText(20152));
    GXLoopProgress progress(op);
    // Done before the undo block opens, so what was being typed is stored ahead of the paste and
    // not as part of it.
    if (!pGrid->StoreEditsBeforeChange())
        return FALSE;
    CGXUndoBlockGuard block(pGrid, GXClipText(20154), gxDo, TRUE);

    const BOOL bEscape = (pGrid->ClipboardFlags & CGXGridCore::ClipEscapeControlChars) != 0;
    GXClipboardTextReader reader(pBuffer, nSize, pGrid->PasteSeparators);
    GXClipboardTextReader::Token token;
    ROWCOL nRow = target.top, nCol = target.left, nMaxCol = target.left;
    BOOL bFailed = FALSE, bAborted = FALSE;
    try {
        // Pasting "a\tb\r\nc" at row 2, column 3 stores a in (2,3), b in (2,4) and c in (3,3).
        while (reader.Next(token)) {
            BOOL bStore = TRUE;
            // The grid grows by one row at a time, when a field first needs it. Leaving the loop
            // here sets neither bFailed nor bAborted, so the part that fitted is committed and the
            // result is TRUE.
            if (nRow > pGrid->GetRowCount() &&
                ((pGrid->ClipboardFlags & CGXGridCore::ClipNoNewRows) || !pGrid->SetRowCount(nRow, GX_UPDATENOW) ||
                 nRow > pGrid->GetRowCount()))
                break; // no more rows: what was pasted stays
            // Unlike a missing row, a missing column does not end the loop: the field's end must
            // still be handled below, or the next line would start in the wrong place.
            if (nCol > pGrid->GetColCount() &&
                ((pGrid->ClipboardFlags & CGXGridCore::ClipNoNewCols) || !pGrid->SetColCount(nCol, GX_UPDATENOW) ||
                 nCol > pGrid->GetColCount()))
                bStore = FALSE; // the field is dropped, the row goes on
            if (bStore) {
                const CString s = GXUnescapeClipboardToken(pBuffer + token.nStart, token.nLength, bEscape);
                PooledStyle style(pGrid);
                // Composed anew for each field, because StoreCellText judges the cell by this
                // style and the cells of a row can differ.
                pGrid->ComposeStyleRowCol(nRow, nCol, style.Get());
                // A field the cell already holds is pasted as well: the paste goes on.
                const BOOL bStored = pGrid->StoredOrUnchanged(
                    [&] { return pGrid->StoreCellText(nRow, nCol, s, GX_INVALIDATE, style.Get()); });
                // One refused field ends the whole paste; the fields after it are not tried.
                if (!bStored) {
                    bFailed = TRUE;
                    break;
                }
                if (nCol > nMaxCol)
                    nMaxCol = nCol;
            }
            // A new line goes back to the target's own left column, not to the first column of the
            // grid. A token that ends with the text moves nothing.
            if (token.end == GXClipboardTextReader::LineBreak) {
                nRow++;
                nCol = target.left;
            } else if (token.end == GXClipboardTextReader::Separator) {
                nCol++;
            }
            // Progress is measured in bytes of the text, since the number of fields is not known
            // until the reader is through.
            if (progress.Step(reader.GetPosition(), nSize)) {
                bAborted = TRUE;
                break;
            }
        }
    } catch (UserAbortException* e) {
        // An abort thrown from inside a store or a resize is treated like one noticed by the
        // progress step.
        e->Delete();
        bAborted = TRUE;
    }
    if (bAborted || bFailed)
        block.EndAfterAbort();
    else
        block.Commit();
    // nRow can stand just past the last row, after a closing line break or when no row could be
    // added, so it is cut for the redraw. The redraw also runs after a failure, because cells may
    // have changed by then.
    const ROWCOL nLastRow = nRow > pGrid->GetRowCount() ? pGrid->GetRowCount() : nRow;
    pGrid->RedrawRowCol(target.top, target.left, nLastRow, nMaxCol, GX_UPDATENOW, TRUE);
    return !bFailed && !bAborted;
}

BOOL CGXGridTextDataExchangeImp::ReadTextFromFile(CGXGridCore* pGrid, CFile& file, ROWCOL nRow, ROWCOL nCol,
                                                  LPCTSTR pszSeparator)
{
    // Reading starts at the file's current position, so anything the caller has already read is
    // not pasted.
    const DWORD nLength = file.GetLength() - file.GetPosition();
    std::vector<char> buffer(nLength);
    // A short read ends here, before the grid or its separators are touched.
    if (nLength > 0 && file.Read(buffer.data(), nLength) != nLength)
        return FALSE;
    // PasteText takes its separators from the grid and not as a parameter, so the caller's are put
    // there for the call and the grid's own are restored afterwards. NULL leaves the grid's in
    // use.
    const CString strSaved = pGrid->PasteSeparators;
    if (pszSeparator)
        pGrid->PasteSeparators = pszSeparator;
    const BOOL bOk = PasteText(pGrid, buffer.data(), buffer.size(), CGXRange(nRow, nCol));
    pGrid->PasteSeparators = strSaved;
    return bOk;
}
