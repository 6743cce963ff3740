// Umbrella header of the window half of the class layer: application, windows, dialogs, data
// exchange, controls, menus and GDI over the real Win32 API.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <richedit.h>

#include "qelafx/object.h"
#include "qelafx/exception.h"
#include "qelafx/string.h"
#if __has_include("qelafx/file.h")
#include <afx.h>
#endif

#include "qelafx/cmdtarget.h"
#include "qelafx/thread.h"
#include "qelafx/rect.h"
#include "qelafx/gdiobject.h"
#include "qelafx/dc.h"
#include "qelafx/menu.h"
#include "qelafx/wnd.h"
#include "qelafx/winapp.h"
#include "qelafx/dialog.h"
#include "qelafx/ddx.h"
#include "qelafx/controls.h"
#include "qelafx/view.h"
