// The "..." push button at the right end of a folder-browse edit; a click runs the edit's browse.
#pragma once

#include <afxwin.h>

class SECBrowseEditBase;

class SECBrowseButton : public CButton {
public:
    explicit SECBrowseButton(SECBrowseEditBase* pEdit) : m_pEdit(pEdit) {}
    // Narrows the edit by 26 pixels and creates the button in the freed space.
    BOOL Place(CWnd* pParent);
    UINT ButtonId() const { return m_nID; }

protected:
    // A click (BN_CLICKED reflected from the parent) runs the owning edit's browse.
    void OnClicked();
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void PostNcDestroy() override { delete this; }

    SECBrowseEditBase* m_pEdit;
    UINT m_nID = 0;
};
