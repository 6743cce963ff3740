// Window-system services of the grid engine that need real windows: the parent of a grid window
// and the application's active view.
#pragma once

#include <afxwin.h>

// The parent of pWnd when it is of class pClass, else NULL; unless bDirect, NULL also while any
// ancestor of pWnd is minimised.
CWnd* AFXAPI GXGetParentWindow(const CWnd* pWnd, CRuntimeClass* pClass, BOOL bDirect);
// The active view of the main frame; when it has none, that of the frame it reports as active.
CView* AFXAPI GXGetActiveView();
