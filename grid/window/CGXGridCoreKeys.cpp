// Keyboard: ProcessKeys dispatches the key messages of the grid window to the key handlers.
// Entry points: ProcessKeys, OnGridKeyDown, OnGridChar.
// Not built yet: the control's first refusal, double-byte characters and every key's action
// (the handlers answer FALSE: the key is not handled).
#include "CGXGridCore.h"

BOOL CGXGridCore::ProcessKeys(CWnd* pSender, UINT nMessage, UINT nChar, UINT nRepCnt, UINT flags)
{
    switch (nMessage) {
    case 0x100: return OnGridKeyDown(nChar, nRepCnt, flags);
    case 0x101: return OnGridKeyUp(nChar, nRepCnt, flags);
    case 0x102: return OnGridChar(nChar, nRepCnt, flags);
    case 0x103: return OnGridDeadChar(nChar, nRepCnt, flags);
    case 0x104: return OnGridSysKeyDown(nChar, nRepCnt, flags);
    case 0x105: return OnGridSysKeyUp(nChar, nRepCnt, flags);
    case 0x106: return OnGridSysChar(nChar, nRepCnt, flags);
    case 0x107: return OnGridSysDeadChar(nChar, nRepCnt, flags);
    default: return FALSE;
    }
}

BOOL CGXGridCore::OnGridKeyDown(UINT nChar, UINT nRepCnt, UINT flags) { return FALSE; }
BOOL CGXGridCore::OnGridKeyUp(UINT nChar, UINT nRepCnt, UINT flags) { return FALSE; }
BOOL CGXGridCore::OnGridChar(UINT nChar, UINT nRepCnt, UINT flags) { return FALSE; }
BOOL CGXGridCore::OnGridDoubleByteChar(const CString& strChar, UINT nRepCnt, UINT flags) { return FALSE; }
BOOL CGXGridCore::OnGridDeadChar(UINT nChar, UINT nRepCnt, UINT flags) { return FALSE; }
BOOL CGXGridCore::OnGridSysKeyDown(UINT nChar, UINT nRepCnt, UINT flags) { return FALSE; }
BOOL CGXGridCore::OnGridSysKeyUp(UINT nChar, UINT nRepCnt, UINT flags) { return FALSE; }
BOOL CGXGridCore::OnGridSysChar(UINT nChar, UINT nRepCnt, UINT flags) { return FALSE; }
BOOL CGXGridCore::OnGridSysDeadChar(UINT nChar, UINT nRepCnt, UINT flags) { return FALSE; }
