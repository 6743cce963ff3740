// Property sheets and wizards. DoModal creates the system sheet modeless and runs our own modal
// loop, so the sheet gets WM_KICKIDLE; a wizard that ends with Finish returns ID_WIZFINISH.
#pragma once

#include <vector>

#include "qelafx/propertypage.h"

// Gathers page objects and shows them as one system property sheet or wizard, modeless through
// Create or modal through DoModal. Pages are added as pointers, and the calls that pick, remove or
// activate one take its index or its pointer. The system's own header is m_psh, and the
// PROPSHEETPAGE records sit in a vector beside the page list. SetWizardMode only sets a flag and
// sends nothing to a window.
class CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropertySheet() override;
    void Construct(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    void Construct(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

    PROPSHEETHEADER m_psh = {};

    // Modeless.
    virtual BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = (DWORD)-1, DWORD dwExStyle = 0);
    virtual INT_PTR DoModal();

    void AddPage(CPropertyPage* pPage);
    void RemovePage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    int GetPageCount() const;
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(CPropertyPage* pPage) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);
    void SetTitle(LPCTSTR lpszText, UINT nStyle = 0);
    void SetWizardMode() { m_bWizard = TRUE; }
    BOOL IsWizard() const { return m_bWizard; }
    void SetWizardButtons(DWORD dwFlags);
    void SetFinishText(LPCTSTR lpszText);
    // Posted rather than sent, so the call returns before the sheet acts on the button. nButton is
    // a PSBTN_ value.
    void PressButton(int nButton) { ::PostMessage(m_hWnd, PSM_PRESSBUTTON, nButton, 0); }
    void EndDialog(int nEndID);

    virtual BOOL OnInitDialog();
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL ContinueModal() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    CWnd* m_pParentWnd = nullptr;

protected:
    // Plain pointers: destroying the vector deletes no page.
    std::vector<CPropertyPage*> m_pages;
    CString m_strCaption;
    BOOL m_bWizard = FALSE;
    BOOL m_bModeless = FALSE;
    // Contiguous, as a system page array must be. Growing it can move the records, which
    // invalidates pointers into it.
    std::vector<PROPSHEETPAGE> m_pageArray;

    void BuildPropPageArray();
    afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    afx_msg void OnClose();
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

    friend class CPropertyPage;
};
