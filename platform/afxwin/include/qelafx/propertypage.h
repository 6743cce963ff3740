// One page of a property sheet or wizard: a child dialog that answers the sheet's notifications.
#pragma once

#include "qelafx/dialog.h"

#ifndef ID_WIZBACK
#define ID_WIZBACK 0x3023
#define ID_WIZNEXT 0x3024
#define ID_WIZFINISH 0x3025 // 12325: DoModal's result when a wizard ends with Finish
#endif

class CPropertySheet;

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    CPropertyPage();
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
    explicit CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption = 0);
    ~CPropertyPage() override;
    void Construct(UINT nIDTemplate, UINT nIDCaption = 0);
    void Construct(LPCTSTR lpszTemplateName, UINT nIDCaption = 0);

    PROPSHEETPAGE m_psp = {};

    void CancelToClose();
    void SetModified(BOOL bChanged = TRUE);
    LRESULT QuerySiblings(WPARAM wParam, LPARAM lParam);

    // Page machinery, called on the sheet's notifications.
    virtual BOOL OnSetActive();   // first time: the data is already in the controls
    virtual BOOL OnKillActive();  // validates through UpdateData
    virtual void OnOK();
    virtual void OnCancel();
    virtual BOOL OnApply();
    virtual void OnReset();
    virtual BOOL OnQueryCancel();
    virtual LRESULT OnWizardBack();   // 0: previous page, -1: stay, else a page's template id
    virtual LRESULT OnWizardNext();   // 0: next page, -1: stay, else a page's template id
    virtual BOOL OnWizardFinish();    // FALSE keeps the wizard open

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    CString m_strCaption;
    BOOL m_bFirstSetActive = TRUE;
    CPropertySheet* GetSheet() const;
    friend class CPropertySheet;
};

// Dialog procedure of property pages: binds the page window to its object at WM_INITDIALOG.
INT_PTR CALLBACK AfxPropPageDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
