// Cut and paste: the selected cells go to the clipboard as text and as the grid's styles block
// (and, for views sharing one parameter object, as a direct-copy marker naming it with the
// process); a paste takes the grid's styles, else text, or, for a direct copy or a pending direct
// cut, copies or moves the cells themselves. Each change is one undo block whose guard ends it on
// every way out, exceptions included, so no block stays open and no grid stays locked.
// Entry points: the core's CanCopy, Copy, CopyCellsDirect, CopyTextToClipboard,
// CopyStylesToClipboard, CanCut, Cut, CutCells, ClearCutMark, CanPasteCells, CanPaste, Paste,
// PasteCellsDirect, PasteFromClipboard, ConfirmPasteSize, PasteTextFromBuffer,
// PasteCellsFromArchive and EndPaste (Ctrl+C, Ctrl+X, Ctrl+V and their Insert and Delete twins
// reach them).
#include "CGXGridCutPasteImp.h"

#include <cstring>
#include <cwchar>
#include <vector>

#include "CGXControl.h"
#include "CGXGridGlobals.h"
#include "CGXGridParam.h"
#include "CGXUndoBlockGuard.h"
#include "GXClipboardStyles.h"
#include "GXClipboardSupport.h"
#include "GXLineEdit.h"

#ifdef _WIN32
#include <afxwin.h>
#endif

namespace {

// The order in which the runs of one direction go to their targets, packed from nTarget on, so
// that no run is overwritten before it was read: the runs whose target lies before their start go
// first, first to last, then the others, last to first. A target only reaches runs on the side its
// own run travels to, and those have gone already.
std::vector<INT_PTR> PasteOrder(const CDWordArray& awStart, const CDWordArray& awEnd, ROWCOL nTarget)
{
    std::vector<INT_PTR> forward, backward;
    long long nDest = nTarget;
    for (INT_PTR i = 0; i < awStart.GetSize(); i++) {
        (nDest < (long long)awStart[i] ? forward : backward).push_back(i);
        nDest += (long long)awEnd[i] - awStart[i] + 1;
    }
    forward.insert(forward.end(), backward.rbegin(), backward.rend());
    return forward;
}

#ifdef _WIN32
// The clipboard opened for the grid window for one scope.
class ClipboardOpen {
public:
    explicit ClipboardOpen(CGXGridCore* pGrid)
    {
        for (int i = 0; i < 10 && !m_bOpen; i++) {
            m_bOpen = ::OpenClipboard(pGrid->GetGridHwnd());
            if (!m_bOpen)
                ::Sleep(10); // another program may hold it for a moment
        }
    }
    ~ClipboardOpen()
    {
        if (m_bOpen)
            ::CloseClipboard();
    }
    BOOL IsOpen() const { return m_bOpen; }

private:
    BOOL m_bOpen = FALSE;
};

BOOL OpenByOther(CGXGridCore* pGrid)
{
    HWND hOpen = ::GetOpenClipboardWindow();
    return hOpen != NULL && hOpen != pGrid->GetGridHwnd();
}

// Puts a copy of the bytes on the (open) clipboard under the format.
BOOL SetBlock(UINT nFormat, const void* p, size_t n, BOOL bTerminate)
{
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, n + (bTerminate ? 1 : 0));
    if (h == NULL)
        return FALSE;
    char* pDest = static_cast<char*>(::GlobalLock(h));
    if (pDest == NULL) {
        ::GlobalFree(h);
        return FALSE;
    }
    if (n)
        std::memcpy(pDest, p, n);
    if (bTerminate)
        pDest[n] = 0;
    ::GlobalUnlock(h);
    if (::SetClipboardData(nFormat, h) == NULL) {
        ::GlobalFree(h);
        return FALSE;
    }
    return TRUE;
}

const char kLostCharacters[] = "The pasted text holds characters this program cannot show; they will be "
                                "pasted as question marks.";

// A copy of a format's block from the (open) clipboard.
BOOL GetBlock(UINT nFormat, std::vector<char>& data)
{
    HANDLE h = ::GetClipboardData(nFormat);
    if (h == NULL)
        return FALSE;
    const SIZE_T n = ::GlobalSize(h);
    const char* p = static_cast<const char*>(::GlobalLock(h));
    if (p == NULL)
        return FALSE;
    data.assign(p, p + n);
    ::GlobalUnlock(h);
    return TRUE;
}
// The clipboard's text in the program's code page: its Unicode text converted where there is one,
// so that a character the code page lacks is not turned into '?' unseen: the user is told and
// may leave the paste. Else its ANSI or OEM text. FALSE when there is none or the user declined.
BOOL GetText(std::vector<char>& data)
{
    std::vector<char> wide;
    if (GetBlock(CF_UNICODETEXT, wide)) {
        const int nChars = (int)wcsnlen(reinterpret_cast<const wchar_t*>(wide.data()), wide.size() / sizeof(wchar_t));
        const wchar_t* pWide = reinterpret_cast<const wchar_t*>(wide.data());
        BOOL bLost = FALSE;
        const int n = nChars ? ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, pWide, nChars, NULL, 0, NULL, &bLost) : 0;
        data.assign((size_t)n + 1, 0);
        if (n)
            ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, pWide, nChars, data.data(), n, NULL, &bLost);
        return !bLost || AfxMessageBox(kLostCharacters, MB_OKCANCEL | MB_ICONWARNING) == IDOK;
    }
    if (GetBlock(CF_TEXT, data))
        return TRUE;
    if (!GetBlock(CF_OEMTEXT, data))
        return FALSE;
    if (!data.empty()) {
        data.push_back(0);
        ::OemToCharBuffA(data.data(), data.data(), (DWORD)data.size());
    }
    return TRUE;
}
#endif

BOOL EmptyClipboardFor(CGXGridCore* pGrid)
{
#ifdef _WIN32
    ClipboardOpen clip(pGrid);
    if (!clip.IsOpen() || !::EmptyClipboard())
        return FALSE;
    return TRUE;
#else
    (void)pGrid;
    return TRUE;
#endif
}

// Whether anything is on the clipboard.
BOOL ClipboardHoldsData()
{
#ifdef _WIN32
    return ::CountClipboardFormats() > 0;
#else
    return TRUE;
#endif
}

BOOL PutOnClipboard(CGXGridCore* pGrid, UINT nFormat, const void* p, size_t n, BOOL bTerminate)
{
#ifdef _WIN32
    ClipboardOpen clip(pGrid);
    return clip.IsOpen() && nFormat != 0 && SetBlock(nFormat, p, n, bTerminate);
#else
    (void)pGrid, (void)nFormat, (void)p, (void)n, (void)bTerminate;
    return FALSE;
#endif
}

BOOL IsFormatAvailable(UINT nFormat)
{
#ifdef _WIN32
    return nFormat != 0 && ::IsClipboardFormatAvailable(nFormat);
#else
    (void)nFormat;
    return FALSE;
#endif
}

DWORD ThisProcessId()
{
#ifdef _WIN32
    return ::GetCurrentProcessId();
#else
    return 0;
#endif
}

// The clipboard holds a direct copy made from this parameter object in this process.
BOOL ClipboardNamesParam(CGXGridCore* pGrid)
{
#ifdef _WIN32
    const UINT nFormat = GXGetDirectCopyFormat();
    if (!IsFormatAvailable(nFormat))
        return FALSE;
    ClipboardOpen clip(pGrid);
    std::vector<char> data;
    return clip.IsOpen() && GetBlock(nFormat, data) &&
           GXDirectCopyMarker::Matches(data.data(), data.size(), pGrid->GetParam(), ThisProcessId());
#else
    (void)pGrid;
    return FALSE;
#endif
}

void ShowMessage(UINT nID)
{
#ifdef _WIN32
    AfxMessageBox(GXClipText(nID), MB_OK);
#else
    (void)nID;
#endif
}

// The selected ranges, or the current cell when asked and nothing is selected.
BOOL TakeSelection(CGXGridCore* pGrid, CGXRangeList& list, BOOL bCurrentCell)
{
    list.DeleteAll();
    if (pGrid->CopySelectedRanges(list))
        return TRUE;
    ROWCOL nRow = 0, nCol = 0;
    if (!bCurrentCell || !pGrid->GetCurrentCell(&nRow, &nCol))
        return FALSE;
    list.AddTail(new CGXRange(nRow, nCol));
    return TRUE;
}

// The paste target: the single selected range (or the current cell) moved past the headers.
BOOL PasteTarget(CGXGridCore* pGrid, CGXRange& target, BOOL bAskMulti)
{
    CGXRangeList list;
    if (!TakeSelection(pGrid, list, TRUE))
        return FALSE;
    if (list.GetCount() > 1) {
        if (bAskMulti)
            ShowMessage(20210);
        return FALSE;
    }
    GXPrepareClipboardRanges(pGrid, list);
    target = *list.GetHead();
    return TRUE;
}

} // namespace

UINT AFXAPI GXGetDirectCopyFormat()
{
#ifdef _WIN32
    static UINT s_nFormat = 65535;
    if (s_nFormat == 65535)
        s_nFormat = ::RegisterClipboardFormat("GX_DIRECTCOPY");
    return s_nFormat;
#else
    return 0;
#endif
}

CGXGridCutPasteImp* GXCreateGridCutPasteImp() { return new CGXGridCutPasteImp; }

BOOL CGXGridCutPasteImp::CanCopy(CGXGridCore* pGrid)
{
#ifdef _WIN32
    if (OpenByOther(pGrid))
        return FALSE;
#endif
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam)
        return FALSE;
    if (pParam->ClipboardAlwaysAllowed)
        return TRUE;
    CGXControl* pControl = pGrid->IsCurrentCell() ? pGrid->GetCurrentCellControl() : nullptr;
    return pControl && pControl->CanCopy();
}

BOOL CGXGridCutPasteImp::CanCut(CGXGridCore* pGrid)
{
#ifdef _WIN32
    if (OpenByOther(pGrid))
        return FALSE;
#endif
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam || GXIsGridLockedReadOnly(pGrid) || pGrid->IsReadOnly())
        return FALSE;
    if (pParam->ClipboardAlwaysAllowed)
        return TRUE;
    CGXControl* pControl = pGrid->IsCurrentCell() ? pGrid->GetCurrentCellControl() : nullptr;
    return pControl && pControl->CanCut();
}

BOOL CGXGridCutPasteImp::Copy(CGXGridCore* pGrid)
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam)
        return FALSE;
    CGXControl* pControl = pGrid->IsCurrentCell() ? pGrid->GetCurrentCellControl() : nullptr;
    const BOOL bActive = pControl && pControl->IsActive();
    BOOL bResult = FALSE;
    CGXRangeList& ranges = pParam->ClipboardRanges;
    const BOOL bSelected = TakeSelection(pGrid, ranges, FALSE);
    // The control is asked first and fills the clipboard itself. The clipboard is emptied before:
    // one that copies nothing (a password cell) leaves nothing behind that a paste would take for
    // its copy, and the copy answers FALSE.
    if ((!bSelected || bActive) && pControl && EmptyClipboardFor(pGrid) && pControl->Copy()) {
        bResult = ClipboardHoldsData();
    } else if ((bSelected || TakeSelection(pGrid, ranges, TRUE)) && EmptyClipboardFor(pGrid)) {
        CGXLongOperation op;
        GXPrepareClipboardRanges(pGrid, ranges);
        bResult = pGrid->CopyCellsDirect(ranges);
    }
    if (pParam->CutPending) {
        pParam->CutPending = 0;
        pGrid->Redraw(GX_UPDATENOW, TRUE);
    }
    return bResult;
}

BOOL CGXGridCutPasteImp::CopyCellsDirect(CGXGridCore* pGrid, const CGXRangeList& selList)
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam)
        return FALSE;
    CGXLongOperation op;
    BOOL bResult = FALSE;
    if (pGrid->ClipboardFlags & CGXGridCore::ClipText)
        bResult |= CopyTextToClipboard(pGrid, selList);
    if (pGrid->ClipboardFlags & CGXGridCore::ClipStyles)
        bResult |=
            CopyStylesToClipboard(pGrid, selList, (pGrid->ClipboardFlags & CGXGridCore::ClipComposedStyles) != 0);
    if (pParam->DirectCopyEnabled() || pParam->DirectCutEnabled()) {
        unsigned char abMarker[GXDirectCopyMarker::nSize];
        GXDirectCopyMarker::Encode(pParam, ThisProcessId(), abMarker);
        PutOnClipboard(pGrid, GXGetDirectCopyFormat(), abMarker, sizeof abMarker, FALSE);
    }
    return bResult;
}

BOOL CGXGridCutPasteImp::CopyTextToClipboard(CGXGridCore* pGrid, const CGXRangeList& selList)
{
    if (!pGrid->m_pTextDataExchangeImp)
        return FALSE;
    CString s;
    if (!pGrid->m_pTextDataExchangeImp->WriteText(pGrid, s, selList, NULL))
        return FALSE;
    return PutOnClipboard(pGrid, 1 /* CF_TEXT */, (LPCTSTR)s, (size_t)s.GetLength(), TRUE);
}

BOOL CGXGridCutPasteImp::CopyStylesToClipboard(CGXGridCore* pGrid, const CGXRangeList& selList, BOOL bLoadBaseStyles)
{
    CMemFile file(4096);
    BOOL bOk = FALSE;
    {
        CArchive ar(&file, CArchive::store, 4096);
        bOk = pGrid->WriteStylesToArchive(ar, selList, bLoadBaseStyles);
        ar.Close();
    }
    if (!bOk)
        return FALSE;
    const DWORD n = file.GetLength();
    std::vector<char> data(n);
    file.SeekToBegin();
    if (n && file.Read(data.data(), n) != n)
        return FALSE;
    return PutOnClipboard(pGrid, GXGetAppData()->m_uiStylesClipboardFormat, data.data(), data.size(), FALSE);
}

BOOL CGXGridCutPasteImp::Cut(CGXGridCore* pGrid)
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam)
        return FALSE;
    CGXLongOperation op;
    CGXControl* pControl = pGrid->IsCurrentCell() ? pGrid->GetCurrentCellControl() : nullptr;
    CGXRangeList& ranges = pParam->ClipboardRanges;
    TakeSelection(pGrid, ranges, FALSE);
    // Only an editing control cuts from its own text: an inactive one would clear the cell without
    // putting anything on the clipboard. The control fills the clipboard itself (as in Copy).
    if (pControl && pControl->IsActive() && pControl->Cut())
        return TRUE;
    if (!EmptyClipboardFor(pGrid))
        return FALSE;
    if (pParam->DirectCutEnabled()) {
        Copy(pGrid);
        pParam->CutPending = 1;
        pGrid->Redraw(GX_UPDATENOW, TRUE);
        return TRUE;
    }
    if (!TakeSelection(pGrid, ranges, TRUE))
        return FALSE;
    GXPrepareClipboardRanges(pGrid, ranges);
    return CutCells(pGrid, ranges, (pGrid->ClipboardFlags & CGXGridCore::ClipStyles) != 0);
}

BOOL CGXGridCutPasteImp::CutCells(CGXGridCore* pGrid, const CGXRangeList& selList, BOOL bStyleOnly)
{
    // The clipboard gets the cells with what the views were typing into them.
    if (!pGrid->StoreEditsBeforeChange())
        return FALSE;
    CGXUndoBlockGuard undo(pGrid, GXClipText(20150));
    const BOOL bOk = pGrid->CopyCellsDirect(selList) && pGrid->ClearCells(selList, bStyleOnly);
    if (bOk)
        undo.Commit();
    else
        undo.Rollback();
    return bOk;
}

void CGXGridCutPasteImp::ClearCutMark(CGXGridCore* pGrid)
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (pParam && pParam->CutPending) {
        pParam->CutPending = 0;
        pGrid->Redraw(GX_UPDATENOW, TRUE);
    }
}

// The pending ranges follow their cells, as a selection does, so that a paste moves (or copies)
// the cells the user cut and sees marked, not what came to stand in their place. Where that is not
// one block any more (a sort among them, a move of part of them), or the cells went, the pending
// cut is dropped as Escape drops it, and its ranges with it: a direct paste then has nothing to
// take rather than the wrong cells.
void GXFollowPendingClipboard(CGXGridCore* pGrid, const GXLineEdit& edit)
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam || pParam->ClipboardRanges.IsEmpty())
        return;
    CGXRangeList& ranges = pParam->ClipboardRanges;
    BOOL bSplit = FALSE;
    for (POSITION pos = ranges.GetHeadPosition(); pos != NULL && !bSplit;) {
        const POSITION at = pos;
        CGXRange* r = ranges.GetNext(pos);
        if (r->IsTable() || (edit.Rows() ? r->IsCols() : r->IsRows()))
            continue; // the range holds every line of this side
        DWORD& nLo = edit.Rows() ? r->top : r->left;
        DWORD& nHi = edit.Rows() ? r->bottom : r->right;
        const GXLineEdit::Fate fate = edit.Follow(nLo, nHi);
        if (fate == GXLineEdit::kGone)
            ranges.RemoveAt(at);
        bSplit = fate == GXLineEdit::kSplit;
    }
    if (bSplit)
        ranges.DeleteAll();
    if (ranges.IsEmpty() && pParam->CutPending) {
        pParam->CutPending = 0;
        // Cells that stayed are marked no more.
        if (bSplit && !pParam->LockUpdate)
            pGrid->InvalidateGridRect(nullptr, TRUE);
    }
}

BOOL CGXGridCutPasteImp::CanPasteFormats(CGXGridCore* pGrid)
{
    (void)pGrid;
    return IsFormatAvailable(1) || IsFormatAvailable(7) ||
           IsFormatAvailable(GXGetAppData()->m_uiStylesClipboardFormat);
}

BOOL CGXGridCutPasteImp::CanPaste(CGXGridCore* pGrid)
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam)
        return FALSE;
    if (pGrid->IsReadOnly() && pParam->ProtectReadOnlyPaste)
        return FALSE;
    if (pParam->DirectPasteMode && ((pParam->DirectCutEnabled() && pParam->CutPending) ||
                                       (pParam->DirectCopyEnabled() && !pParam->CutPending)))
        return TRUE;
    CGXControl* pControl = pGrid->IsCurrentCell() ? pGrid->GetCurrentCellControl() : nullptr;
    if (pControl && pControl->CanPaste())
        return TRUE;
    return pGrid->CanPaste();
}

BOOL CGXGridCutPasteImp::Paste(CGXGridCore* pGrid)
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam || !pGrid->CanPasteCells())
        return FALSE;
    CGXRangeList list;
    if (!TakeSelection(pGrid, list, TRUE))
        return FALSE;
    CGXControl* pControl = pGrid->IsCurrentCell() ? pGrid->GetCurrentCellControl() : nullptr;
    // Only an editing control takes the paste into its own text; otherwise the cells are pasted.
    if (pControl && pControl->IsActive() && pControl->CanPaste() && pControl->Paste())
        return TRUE;
    CGXRange target;
    if (!PasteTarget(pGrid, target, TRUE))
        return FALSE;
    const BOOL bCutPending = pParam->DirectCutEnabled() && pParam->CutPending;
    // A direct copy whose ranges were dropped (a sort or a move scattered the copied cells) is
    // pasted from the clipboard's formats, which still hold what was copied.
    const BOOL bCopyKept = pParam->DirectCopyEnabled() && !pParam->CutPending && !pParam->ClipboardRanges.IsEmpty();
    if (pParam->DirectPasteMode && (bCutPending || (bCopyKept && ClipboardNamesParam(pGrid))))
        return pGrid->PasteCellsDirect(target);
#ifdef _WIN32
    ClipboardOpen clip(pGrid);
    if (!clip.IsOpen())
        return FALSE;
#endif
    return pGrid->PasteFromClipboard(target);
}

BOOL CGXGridCutPasteImp::PasteCellsDirect(CGXGridCore* pGrid, const CGXRange& target)
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam || pParam->ClipboardRanges.IsEmpty())
        return FALSE;
    GXPackedBlock block;
    if (!block.Build(pGrid, pParam->ClipboardRanges))
        return FALSE;
    const BOOL bMove = pParam->DirectCutEnabled() && pParam->CutPending;
    const CString strName = GXClipText(bMove ? 20179 : 20178);
    // Each run's offset in the packed target.
    std::vector<ROWCOL> anRowOffset(1, 0), anColOffset(1, 0);
    for (INT_PTR i = 0; i < block.awRowStart.GetSize(); i++)
        anRowOffset.push_back(anRowOffset.back() + block.awRowEnd[i] - block.awRowStart[i] + 1);
    for (INT_PTR j = 0; j < block.awColStart.GetSize(); j++)
        anColOffset.push_back(anColOffset.back() + block.awColEnd[j] - block.awColStart[j] + 1);
    // The cells are copied or moved whole, read-only attribute included: a read-only cell in the
    // target refuses the paste, as it refuses a typed value, and nothing changes (a pending cut
    // stays pending).
    for (INT_PTR i = 0; i < block.awRowStart.GetSize(); i++)
        for (INT_PTR j = 0; j < block.awColStart.GetSize(); j++) {
            const ROWCOL nRow = target.top + anRowOffset[(size_t)i], nCol = target.left + anColOffset[(size_t)j];
            const CGXRange dest(nRow, nCol, nRow + (block.awRowEnd[i] - block.awRowStart[i]),
                                nCol + (block.awColEnd[j] - block.awColStart[j]));
            if (GXHoldsReadOnlyCell(pGrid, dest))
                return FALSE;
        }
    BOOL bOk = TRUE, bCurrentInDest = FALSE;
    ROWCOL nCurRow = 0, nCurCol = 0;
    const BOOL bHasCurrent = pGrid->GetCurrentCell(&nCurRow, &nCurCol);
    try {
        CGXLongOperation op;
        op.SetStatusText(strName);
        CGXUndoBlockGuard undo(pGrid, pParam->DirectPasteMode > 1 ? (LPCTSTR)strName : NULL,
                               pParam->DirectPasteMode > 1 ? gxDo : gxRollback, bMove || pParam->DirectPasteMode > 1);
        // The runs in an order that reads every source before a target overwrites it.
        for (const INT_PTR i : PasteOrder(block.awRowStart, block.awRowEnd, target.top)) {
            for (const INT_PTR j : PasteOrder(block.awColStart, block.awColEnd, target.left)) {
                if (!bOk)
                    break;
                const CGXRange src(block.awRowStart[i], block.awColStart[j], block.awRowEnd[i], block.awColEnd[j]);
                const ROWCOL nRow = target.top + anRowOffset[(size_t)i], nCol = target.left + anColOffset[(size_t)j];
                if (bMove) {
                    CObject* pUndoInfo = nullptr;
                    bOk = pGrid->MoveCells(src, nRow, nCol, pUndoInfo, GX_INVALIDATE, gxDo);
                    delete pUndoInfo; // left only when nothing took it over
                } else {
                    bOk = pGrid->CopyCells(src, nRow, nCol, GX_INVALIDATE);
                }
                const CGXRange dest(nRow, nCol, nRow + (src.bottom - src.top), nCol + (src.right - src.left));
                bCurrentInDest = bCurrentInDest || (bHasCurrent && dest.IsCellInRange(nCurRow, nCurCol));
            }
        }
        if (bOk)
            undo.Commit();
        else
            undo.Rollback();
    } catch (CMemoryException* e) {
        e->Delete();
        ShowMessage(20187);
        bOk = FALSE;
    }
    if (bMove) {
        pParam->CutPending = 0;
        pParam->ClipboardRanges.DeleteAll();
    }
    pGrid->FinishDataChange(FALSE);
    pGrid->Redraw(GX_UPDATENOW, TRUE);
    if (bCurrentInDest) {
        pGrid->MarkFloatCellsDirty(CGXRange(nCurRow, nCurCol), -1);
        pGrid->SetCurrentCell(nCurRow, nCurCol, 10);
    }
    return bOk;
}

BOOL CGXGridCutPasteImp::PasteFromClipboard(CGXGridCore* pGrid, const CGXRange& range)
{
    CGXRange target(range);
    if (target.top < GXClipFirstRow(pGrid))
        target.top = GXClipFirstRow(pGrid);
    if (target.left < GXClipFirstCol(pGrid))
        target.left = GXClipFirstCol(pGrid);
#ifdef _WIN32
    const UINT nStyles = GXGetAppData()->m_uiStylesClipboardFormat;
    std::vector<char> data;
    if ((pGrid->ClipboardFlags & CGXGridCore::ClipStyles) && pGrid->m_pStyleDataExchangeImp &&
        IsFormatAvailable(nStyles) && GetBlock(nStyles, data)) {
        CMemFile file(reinterpret_cast<BYTE*>(data.data()), (UINT)data.size());
        CArchive ar(&file, CArchive::load, 4096);
        const BOOL bOk = pGrid->m_pStyleDataExchangeImp->ReadStyles(
            pGrid, ar, target, !(pGrid->ClipboardFlags & CGXGridCore::ClipCheckPasteSize));
        ar.Abort();
        return bOk;
    }
    if ((pGrid->ClipboardFlags & CGXGridCore::ClipText) && pGrid->m_pTextDataExchangeImp) {
        if (!GetText(data))
            return FALSE;
        return pGrid->m_pTextDataExchangeImp->PasteText(pGrid, data.data(), data.size(), target);
    }
#endif
    return FALSE;
}

BOOL CGXGridCutPasteImp::ConfirmPasteSize(CGXGridCore* pGrid)
{
    (void)pGrid;
#ifdef _WIN32
    return AfxMessageBox(GXClipText(20175), MB_OKCANCEL) == IDOK;
#else
    return FALSE; // no one to ask: nothing is pasted unasked
#endif
}

BOOL CGXGridCutPasteImp::PasteTextFromBuffer(CGXGridCore* pGrid, LPCTSTR pszText)
{
    CGXRange target;
    if (!pszText || !pGrid->m_pTextDataExchangeImp || !PasteTarget(pGrid, target, FALSE))
        return FALSE;
    return pGrid->m_pTextDataExchangeImp->PasteText(pGrid, pszText, std::strlen(pszText), target);
}

BOOL CGXGridCutPasteImp::PasteCellsFromArchive(CGXGridCore* pGrid, CArchive& ar)
{
    CGXRange target;
    if (!pGrid->m_pStyleDataExchangeImp || !PasteTarget(pGrid, target, FALSE))
        return FALSE;
    return pGrid->m_pStyleDataExchangeImp->ReadStyles(pGrid, ar, target,
                                                      !(pGrid->ClipboardFlags & CGXGridCore::ClipCheckPasteSize));
}

void CGXGridCutPasteImp::EndPaste(CGXGridCore* pGrid) { (void)pGrid; }
