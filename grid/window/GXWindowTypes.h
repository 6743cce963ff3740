// The window types the grid engine's interface names. In the Windows tree they are the class
// layer's; natively the engine is built without a window system, so they are incomplete types the
// portable code passes by pointer only (points, sizes and rectangles are portable values).
#pragma once

#include <windows.h>
#include "qelafx/rect.h"

#ifdef _WIN32
#include <afxwin.h>
#else
class CWnd;
class CDC;
class CCmdUI;
class CScrollBar;
class CBitmap;
class CFont;
class CGdiObject;
class CDocument;
class CView;
class CFrameWnd;
class CPrintInfo;
#endif
