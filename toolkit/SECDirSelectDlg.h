// Folder picker: the classic common dialog showing folders only (mode bit 0 set) or the shell's
// folder browser (clear).
#pragma once

#include <afxdlgs.h>

class SECDirSelectDlg : public CFileDialog {
public:
    enum : UINT { ClassicMode = 0x1 };
    static constexpr UINT kTemplateId = 2000;
    static constexpr UINT kIdsNoClose = 20624;

    SECDirSelectDlg(UINT nMode, LPCTSTR lpszTitle, LPCTSTR lpszStartFolder, CWnd* pParent, DWORD dwFlags = 0);

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    virtual BOOL BrowseForFolder(CString& folder);
    void GetFolder(CString& folder) const;

protected:
    char m_szPath[MAX_PATH] = {};
    CString m_strTitle;
    CString m_strStartFolder;
    CWnd* m_pParentWnd;
    UINT m_nMode;
};
