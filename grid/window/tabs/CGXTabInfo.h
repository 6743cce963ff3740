// One sheet tab of the tab beam: its label, width, marks, the sheet window it stands for and the
// scroll state of that sheet's two bars while another sheet is shown.
#pragma once

#ifdef _WIN32
#include <afxwin.h>

class CGXTabInfo : public CObject {
public:
    CGXTabInfo();
    ~CGXTabInfo() override;
    CGXTabInfo(const CGXTabInfo&) = delete;
    CGXTabInfo& operator=(const CGXTabInfo&) = delete;

    // A sheet window that deletes itself after its window is gone calls this first: every tab
    // that names it forgets it, so that no tab touches or deletes it afterwards.
    static void SheetDeletesItself(CWnd* pSheet);

    // Flag bits: use the tab's own brush for the normal or the selected look.
    enum { flagOwnNormalBrush = 1, flagOwnSelectedBrush = 2 };

    int nWidth = 60;              // label area, pixels
    CString sLabel;
    BOOL bSel = FALSE;            // part of a multiple selection of tabs
    CWnd* pExtra = nullptr;       // the sheet window; the tab window's key
    BOOL bDeleteExtra = FALSE;    // deleting the tab deletes the sheet object too
    LPARAM lParam = 0;            // the caller's value
    SCROLLINFO siHorz;            // the sheet's bars while it is hidden
    SCROLLINFO siVert;
    COLORREF rgbNormal = 0;
    COLORREF rgbSelected = 0;
    CBrush brNormal;
    CBrush brSelected;
    UINT nFlags = 0;
};
#endif
