/*
 * Creates the shared scanner state on first use and then returns it.
 */
#include "GXParseState.h"

IMPLEMENT_DYNAMIC(GX_PARSE_STATE, CObject)

GX_PARSE_STATE* GXGetParseState()
{
    static GX_PARSE_STATE* s_state = new GX_PARSE_STATE;
    return s_state;
}
