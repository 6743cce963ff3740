// Common controls: progress bar, animation, spin button and rich edit.
#pragma once

#include <afxwin.h>

#include "qelafx/commonctrls.h"
