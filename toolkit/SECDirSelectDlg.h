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

    // Runs the classic dialog or the shell's folder browser, as the mode selects.
    INT_PTR RunModal();
    INT_PTR DoModal() override { return RunModal(); }
    BOOL OnInitDialog() override;
    // Hides the file items of the classic dialog, fills the hidden name and focuses the folder list.
    virtual BOOL InitDialogItems();
    virtual BOOL BrowseForFolder(CString& folder);
    void GetFolder(CString& folder) const;

protected:
    // The classic dialog's hook: runs InitDialogItems when the dialog starts.
    static UINT_PTR CALLBACK ClassicHook(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

    char m_szPath[MAX_PATH] = {};
    CString m_strTitle;
    CString m_strStartFolder;
    CWnd* m_pParentWnd;
    UINT m_nMode;
};
