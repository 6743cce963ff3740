// A group of commands undone and redone as one: a transaction, or the opposite of an undone
// block. The most recent member stands at the head of its list.
#pragma once

#include "CGXCommand.h"

class CGXBlockCmd : public CGXCommand {
    DECLARE_DYNAMIC(CGXBlockCmd)
public:
    // Without a name (null or empty) the block is called "Block".
    explicit CGXBlockCmd(LPCTSTR pszName = nullptr);
    ~CGXBlockCmd() override;
    // Runs the members head to tail and stops at the first that fails. Run by Undo or Redo, the
    // members record their opposites into a new block of the other list; when a member fails, the
    // members that ran are rolled back, so the grid is as before and the block can run again.
    BOOL Execute(CGXGridCore* pGrid, int nMode) override;
    LPCTSTR GetName() override { return m_strName; }

    CObList m_commands; // CGXCommand*, owned
    CString m_strName;
};
