// The base-style command: the kept copy replaces the base style again.
#include "CGXChangeBaseStyleCmd.h"

#include "CGXStyle.h"

// Copies a base style when constructed and, when run, writes that copy back through the grid under
// the same style id.
IMPLEMENT_DYNAMIC(CGXChangeBaseStyleCmd, CGXCommand)

CGXChangeBaseStyleCmd::CGXChangeBaseStyleCmd(const CGXStyle& oldStyle, LPCTSTR pszName, WORD wStyleId)
    : m_pOldStyle(new CGXStyle(oldStyle)), m_strName(pszName ? pszName : ""), m_wStyleId(wStyleId)
{
}

CGXChangeBaseStyleCmd::~CGXChangeBaseStyleCmd() { delete m_pOldStyle; }

BOOL CGXChangeBaseStyleCmd::Execute(CGXGridCore* pGrid, int nMode)
{
    // On FALSE, Undo and Redo put the command back in its list, so the copy must survive a run.
    return pGrid && pGrid->ChangeBaseStyle(m_wStyleId, *m_pOldStyle, gxCopy, GX_UPDATENOW, nMode);
}
