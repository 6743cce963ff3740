// Puts a base style back as it was; named after the base style it changed.
#pragma once

#include "CGXCommand.h"

class CGXStyle;

class CGXChangeBaseStyleCmd : public CGXCommand {
    DECLARE_DYNAMIC(CGXChangeBaseStyleCmd)
public:
    // Keeps a copy of the old style.
    CGXChangeBaseStyleCmd(const CGXStyle& oldStyle, LPCTSTR pszName, WORD wStyleId);
    ~CGXChangeBaseStyleCmd() override;
    BOOL Execute(CGXGridCore* pGrid, int nMode) override;
    LPCTSTR GetName() override { return m_strName; }

    CGXStyle* m_pOldStyle;
    CString m_strName;
    WORD m_wStyleId;
};
