// The hint record's run-time class: receivers test it before they read a hint.
#include "CGXGridHint.h"

IMPLEMENT_DYNAMIC(CGXGridHint, CObject)
