// The service through which a sheet window finds its tab window and reads or changes its label.
#pragma once

#ifdef _WIN32
#include <afxwin.h>

class CGXTabWndInterface {
public:
    virtual ~CGXTabWndInterface() {}
    // With bSet the sheet's tab takes the name (its width is recomputed, the beam repaints) and the
    // sheet is told (0x791 with the tab); without, the name is read. Nothing when the sheet is in no tab window or has no tab.
    virtual void GetSetTabName(CWnd* pSheet, CString& sName, BOOL bSet);
    // The name of tab nTab of the sheet's tab window, or an empty string.
    virtual CString& GetTabName(CString& sResult, CWnd* pSheet, int nTab);
};

// The one service object, made on first use.
CGXTabWndInterface* AFXAPI GXGetTabWndInterface();
#endif
