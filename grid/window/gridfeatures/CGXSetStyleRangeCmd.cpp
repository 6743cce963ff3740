// The style-range command: the old styles are copied back over the range (entries without a
// style remove the cell's style).
#include "CGXSetStyleRangeCmd.h"

IMPLEMENT_DYNAMIC(CGXSetStyleRangeCmd, CGXCommand)

CGXSetStyleRangeCmd::CGXSetStyleRangeCmd(const CGXRange& range, int nKind, CObArray* pOldStyles)
    : m_range(range), m_nKind(nKind), m_pOldStyles(pOldStyles)
{
}

CGXSetStyleRangeCmd::~CGXSetStyleRangeCmd() { GXDeleteUndoStyles(m_pOldStyles); }

BOOL CGXSetStyleRangeCmd::Execute(CGXGridCore* pGrid, int nMode)
{
    return pGrid && m_pOldStyles &&
           pGrid->SetStyleRange(m_range, nullptr, gxCopy, m_nKind, m_pOldStyles, GX_UPDATENOW, nMode);
}

LPCTSTR CGXSetStyleRangeCmd::GetName()
{
    static CString s_strName;
    return CachedName(s_strName, 20167);
}
