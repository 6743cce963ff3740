// Property sheets and pages (also wizards) and the common dialogs.
#pragma once

#include <afxwin.h>

#include "qelafx/propertypage.h"
#include "qelafx/propertysheet.h"
#include "qelafx/commondialogs.h"
