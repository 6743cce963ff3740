// An edit with an attached browse button; what browsing does is left to the subclass.
#pragma once

#include <afxwin.h>

class SECBrowseButton;

class SECBrowseEditBase : public CEdit {
public:
    SECBrowseEditBase() = default;
    ~SECBrowseEditBase() override;

    virtual void OnBrowse() = 0;
    BOOL Initialise(UINT nID, CWnd* pParent);
    SECBrowseButton* GetButton() const { return m_pButton; }
    void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle; }

protected:
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    SECBrowseButton* m_pButton = nullptr;
    CString m_strTitle;
};
