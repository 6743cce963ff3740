// Keyboard: ProcessKeys offers a key of the grid window to the current cell's control first, then
// dispatches it to the key handlers; OnGridKeyDown moves the current cell, edits and clipboard
// keys; OnGridChar takes the control characters and leaves every other character to the control.
// Entry points: ProcessKeys, OnGridKeyDown, OnGridChar, OnGridSysKeyDown.
#include "CGXGridCore.h"

#include "CGXGridParam.h"
#include "GXDoubleByte.h"
#include "GXGridCoreLinks.h"
#include "GXVirtualKeys.h"

namespace {

enum : UINT { kWmSysDeadChar = 0x107, kWmCancelMode = 0x001F };

// The move keys: MoveCurrentCellEx's direction without and with Ctrl (0: not handled).
struct MoveKey {
    UINT nKey;
    int nDirection;
    int nCtrlDirection;
    BOOL bRepeat; // the repeat count moves as many cells
};
const MoveKey kMoveKeys[] = {
    {kVkLeft, 2, 9, TRUE},   {kVkUp, 1, 7, TRUE},    {kVkRight, 4, 10, TRUE}, {kVkDown, 3, 8, TRUE},
    {kVkPrior, 6, 6, TRUE},  {kVkNext, 5, 5, TRUE},  {kVkHome, 0, 11, FALSE}, {kVkEnd, 0, 12, FALSE},
};

} // namespace

BOOL CGXGridCore::IsKeyDown(int nVirtKey) const
{
    if (m_pfnKeyDown)
        return m_pfnKeyDown(nVirtKey);
#ifdef _WIN32
    return ::GetKeyState(nVirtKey) < 0;
#else
    return FALSE;
#endif
}

BOOL CGXGridCore::ProcessKeys(CWnd* pSender, UINT nMessage, UINT nChar, UINT nRepCnt, UINT flags)
{
    // A key that reaches the grid while the current cell changes or its warning box is up (the
    // box's own loop passes posted keys on) would change the cell a second time mid-way.
    if (m_bInTransition)
        return TRUE;
#ifdef _WIN32
    if (HasGridWindow() && ::GetCapture() == GetGridHwnd()) {
        if (nMessage == kWmKeyDown && nChar == kVkEscape) {
            SendGridMessage(kWmCancelMode);
            return TRUE;
        }
    }
#endif
    // The control sees the key first; a key its own window passed on is not offered back.
    ROWCOL nRow = 0, nCol = 0;
    if (pSender == m_pGridWnd && GetCurrentCell(&nRow, &nCol)) {
        if (CGXControl* pControl = GetControl(nRow, nCol)) {
            if (!pControl->IsInitFor(nRow, nCol))
                pControl->Init(nRow, nCol);
            if (pControl->ProcessKeys(pSender, nMessage, nChar, nRepCnt, flags)) {
                ScrollCellInView(nRow, nCol, GX_UPDATENOW);
                UpdateGridWindow();
                return TRUE;
            }
        }
    }
    switch (nMessage) {
    case 0x100: return OnGridKeyDown(nChar, nRepCnt, flags);
    case 0x101: return OnGridKeyUp(nChar, nRepCnt, flags);
    case 0x102: {
        CString strChar;
        if (GXCharToString(nChar, strChar, m_bLeadBytePending, m_nPendingLeadByte)) {
            if (m_bLeadBytePending)
                return TRUE; // the lead byte waits for its second byte
            return OnGridDoubleByteChar(strChar, nRepCnt, flags);
        }
        return OnGridChar(nChar, nRepCnt, flags);
    }
    case 0x103: return OnGridDeadChar(nChar, nRepCnt, flags);
    case 0x104: return OnGridSysKeyDown(nChar, nRepCnt, flags);
    case 0x105: return OnGridSysKeyUp(nChar, nRepCnt, flags);
    case 0x106: return OnGridSysChar(nChar, nRepCnt, flags);
    case 0x107: return OnGridSysDeadChar(nChar, nRepCnt, flags);
    default: return FALSE;
    }
}

BOOL CGXGridCore::OnGridKeyDown(UINT nChar, UINT nRepCnt, UINT flags)
{
    const BOOL bCtrl = IsKeyDown(kVkControl), bShift = IsKeyDown(kVkShift), bAlt = IsKeyDown(kVkMenu);
    const UINT nCount = nRepCnt ? nRepCnt : 1;
    BOOL bHandled = TRUE, bMoved = FALSE;
    ROWCOL nRow = 0, nCol = 0;
    const BOOL bCurrent = GetCurrentCell(&nRow, &nCol);
    CGXControl* pControl = bCurrent ? GetControl(nRow, nCol) : nullptr;

    const MoveKey* pMove = nullptr;
    for (const MoveKey& key : kMoveKeys)
        if (key.nKey == nChar)
            pMove = &key;
    if (pMove) {
        const int nDirection = bCtrl ? pMove->nCtrlDirection : pMove->nDirection;
        if (nDirection == 0)
            return FALSE;
        bMoved = MoveCurrentCellEx(nDirection, pMove->bRepeat ? nCount : 1);
    } else {
        switch (nChar) {
        case kVkTab:
            if (TransferCurrentCell(TRUE, GX_INVALIDATE, TRUE))
                bMoved = MoveCurrentCell(bShift ? 2 : 4, 1, TRUE);
            break;
        case kVkReturn:
            if (bAlt || bCtrl || bShift)
                return FALSE;
            bMoved = TransferAndMoveByReturn();
            break;
        case kVkBack:
            if (!bCtrl)
                return FALSE;
            Redo();
            break;
        case kVkInsert:
            if (bCtrl) {
                if (CanCopy())
                    Copy();
            } else if (bShift) {
                if (CanPasteCells())
                    Paste();
            } else {
                return FALSE;
            }
            break;
        case kVkDelete:
            if (bShift) {
                if (CanCut())
                    Cut();
            } else if (pControl && !pControl->IsActive() && CanClear() && pControl->OnValidateCell()) {
                Clear(bCtrl);
            }
            break;
        case kVkF2:
            if (!pControl) {
                bMoved = TransferAndMoveByReturn();
            } else if (!pControl->IsActive()) {
                TransferCurrentCell(FALSE, GX_UPDATENOW, TRUE);
                if (!pControl->IsReadOnly() && pControl->OnStartEditing()) {
                    pControl->SetActive(TRUE);
                    pControl->Refresh();
                }
            } else {
                TransferCurrentCell(TRUE, GX_UPDATENOW, TRUE);
            }
            break;
        case kVkEscape:
            if (m_pParam && m_pParam->CutPending) { // the cells cut for a move show unmarked again
                m_pParam->CutPending = 0;
                Redraw(GX_UPDATENOW, TRUE);
            }
            if (pControl) {
                if (!pControl->OnCancelEditing()) {
                    pControl->Refresh();
                } else {
                    pControl->Init(nRow, nCol);
                    pControl->Refresh();
                    pControl->OnCanceledEditing();
                }
                ScrollCellInView(nRow, nCol, GX_UPDATENOW);
            }
            if (!m_bSelectCurrentCell)
                SetSelectionAt(nullptr, 0, 0, 0, 0);
            break;
        default:
            return FALSE;
        }
    }
    UpdateGridWindow();
    if (m_bKeyAutoScroll && bMoved && !m_bWarningShown && m_nAutoScrollTimer == 0) {
        m_nAutoScrollKey = nChar;
        m_nAutoScrollKeyFlags = flags;
        BeginAutoScroll(FALSE, FALSE, FALSE);
    }
    return bHandled;
}

BOOL CGXGridCore::TransferAndMoveByReturn()
{
    return TransferCurrentCell(TRUE, GX_INVALIDATE, TRUE) && m_wReturnDirection != 0 &&
           MoveCurrentCellEx(m_wReturnDirection, 1);
}

BOOL CGXGridCore::OnGridKeyUp(UINT nChar, UINT nRepCnt, UINT flags) { return FALSE; }

BOOL CGXGridCore::OnGridChar(UINT nChar, UINT nRepCnt, UINT flags)
{
    switch (nChar) {
    case 3: // Ctrl+C
        if (CanCopy())
            Copy();
        return TRUE;
    case 22: // Ctrl+V
        if (CanPasteCells())
            Paste();
        return TRUE;
    case 24: // Ctrl+X
        if (CanCut())
            Cut();
        return TRUE;
    case 26: // Ctrl+Z
        Undo();
        return TRUE;
    case 18: // Ctrl+R
        Redo();
        return TRUE;
    case 9:
    case 13:
    case 127: // Tab, Return and Ctrl+Backspace did their work as keys
        return TRUE;
    default: // every other character belongs to the cell's control
        return FALSE;
    }
}

BOOL CGXGridCore::OnGridDoubleByteChar(const CString& strChar, UINT nRepCnt, UINT flags) { return FALSE; }
BOOL CGXGridCore::OnGridDeadChar(UINT nChar, UINT nRepCnt, UINT flags) { return FALSE; }

BOOL CGXGridCore::OnGridSysKeyDown(UINT nChar, UINT nRepCnt, UINT flags)
{
    if (nChar == kVkBack && IsKeyDown(kVkMenu)) {
        Undo();
        return TRUE;
    }
    return FALSE;
}

BOOL CGXGridCore::OnGridSysKeyUp(UINT nChar, UINT nRepCnt, UINT flags) { return FALSE; }
BOOL CGXGridCore::OnGridSysChar(UINT nChar, UINT nRepCnt, UINT flags) { return FALSE; }
BOOL CGXGridCore::OnGridSysDeadChar(UINT nChar, UINT nRepCnt, UINT flags) { return FALSE; }
