// The UI test driver: drives Windows programs under test the way a user would.
#pragma once

#include "qeluidriver/Image.h"
#include "qeluidriver/Keyboard.h"
#include "qeluidriver/MessageBoxWindow.h"
#include "qeluidriver/Process.h"
#include "qeluidriver/PropertySheetWindow.h"
#include "qeluidriver/Screenshot.h"
#include "qeluidriver/UiError.h"
#include "qeluidriver/Wait.h"
#include "qeluidriver/Window.h"
#include "qeluidriver/WindowQuery.h"
