// The edit child of the editable tabbed combo cell (Windows tree only): a typed character is taken
// only when some choice begins with the new text, which then completes to that choice; a text set
// into the edit (the combo box shows a chosen item's whole item string) keeps only its text field.
#pragma once

#ifdef _WIN32
#include "CGXComboEditPart.h"

class CGXTabbedComboBoxWnd;

class CGXTabbedCBEditWnd : public CGXComboEditPart {
    DECLARE_DYNAMIC(CGXTabbedCBEditWnd)
public:
    explicit CGXTabbedCBEditWnd(CGXTabbedComboBoxWnd* pControl);

    // The text an item string shows in the edit: up to its first TAB, however long the text.
    static CString PASCAL ShownText(LPCTSTR pszText);

protected:
    LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override;

private:
    CGXTabbedComboBoxWnd* m_pTabbed;
};
#endif
