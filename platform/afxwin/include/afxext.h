// Extensions of the window layer (the metafile DC lives in dc.h, the check list box in controls.h).
#pragma once

#include <afxwin.h>

#include "qelafx/splitterwnd.h"
