/*
 * Supplies the MFC runtime class data for the evaluation state.
 */
#include "GXEvalState.h"

IMPLEMENT_DYNAMIC(GX_EVAL_STATE, CObject)
