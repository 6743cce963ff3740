// Umbrella header of the portable class layer. Windows builds get the real <windows.h>,
// native builds our stand-in of the same name.
#pragma once

#include <windows.h>

#include "qelafx/object.h"
#include "qelafx/exception.h"
#include "qelafx/string.h"
#include "qelafx/file.h"
#include "qelafx/archive.h"
#include "qelafx/time.h"
#include "qelafx/collections.h"
