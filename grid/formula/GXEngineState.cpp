/*
 * Keeps one heap-allocated engine state, made on first use, through which the library setter, the
 * function lookup and the last-error calls all work, so a new error or library replaces the
 * previous one for every caller.
 */
#include "GXEngineState.h"

IMPLEMENT_DYNAMIC(GX_ENGINE_STATE, CObject)

GX_ENGINE_STATE::GX_ENGINE_STATE() {}

GX_ENGINE_STATE::~GX_ENGINE_STATE()
{
    delete m_pFunctions;
}

GX_ENGINE_STATE* GXGetEngineState()
{
    // Never destroyed before exit: sheets owned by static objects may outlive other statics.
    static GX_ENGINE_STATE* s_state = new GX_ENGINE_STATE;
    return s_state;
}

GXFunctionLibrary::~GXFunctionLibrary() {}

void GXSetFunctionLibrary(GXFunctionLibrary* lib)
{
    GX_ENGINE_STATE* st = GXGetEngineState();
    // Takes ownership of lib. Setting the same library again must not delete it, and null just
    // removes the old one.
    if (st->m_pFunctions != lib)
        delete st->m_pFunctions;
    st->m_pFunctions = lib;
}

const GX_FUNCTION_DESC* GXLookupFunction(const char* name)
{
    GX_ENGINE_STATE* st = GXGetEngineState();
    return st->m_pFunctions ? st->m_pFunctions->Lookup(name) : nullptr;
}

int GXLastErrorNumber() { return GXGetEngineState()->m_nErrorNumber; }
int GXLastErrorPosition() { return GXGetEngineState()->m_nErrorPosition; }
int GXLastErrorFlag() { return GXGetEngineState()->m_nErrorFlag; }

void GXSetLastError(int flag, int number, int position)
{
    GX_ENGINE_STATE* st = GXGetEngineState();
    st->m_nErrorFlag = flag;
    st->m_nErrorNumber = number;
    st->m_nErrorPosition = position;
}
