#include "CGXCellTipBase.h"

CGXCellTipBase::~CGXCellTipBase() {}

UINT CGXCellTipBase::NeedsTip(DWORD, DWORD, const CGXStyle&) { return 0; }

int CGXCellTipBase::GetTipKind(DWORD, DWORD, const CGXStyle&) { return 0; }

void CGXCellTipBase::ShowTip(DWORD, DWORD, const CGXStyle&, CWnd*) {}
