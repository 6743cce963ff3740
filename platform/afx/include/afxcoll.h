// Ready-made collections of the class layer (arrays, lists and maps of common element types).
#pragma once

#include "qelafx/collections.h"
