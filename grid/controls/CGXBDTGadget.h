// The gadgets of the grid's date-time window: the toolkit's date-time control is of the same
// design, so the grid uses its gadget classes (numeric and name fields, literal texts, the drop-down
// button and the spin, with their press-and-hold timers) under the grid's names.
#pragma once

#include "SECDTButtonGadget.h"
#include "SECDTGadget.h"
#include "SECDTListGadget.h"
#include "SECDTNumericGadget.h"
#include "SECDTSpinGadget.h"
#include "SECDTStaticGadget.h"

using CGXBDTGadget = SECDTGadget;
using CGXBDTNumericGadget = SECDTNumericGadget;
using CGXBDTListGadget = SECDTListGadget;
using CGXBDTStaticGadget = SECDTStaticGadget;
using CGXBDTButtonGadget = SECDTButtonGadget;
using CGXBDTSpinGadget = SECDTSpinGadget;
