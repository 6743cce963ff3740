// Whether a name that came from outside (an SAP server, host or instance name) may become the stem
// of a file name in a session directory. Both programs check every such name here before it
// goes into a path, so that a hostile name cannot reach outside the directory or open a device.
#pragma once

#include <windows.h>

#include "qelafx/string.h"

// TRUE when the name is safe; otherwise FALSE and, when pWhy is given, a short reason that reads
// after the name, e.g. "contains the path separator '/'". Refused: an empty name, path
// separators and the other characters Windows does not allow in a file name (\ / : * ? " < > |),
// "..", control characters, and the device names (CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM0-9,
// LPT0-9, also with an extension or trailing blanks, in any case).
BOOL QelIsSafeFileName(LPCSTR name, CString* pWhy);
