/*
 * Deletes the cached styles with the cache and empties one before reuse.
 */
#include "CGXCellStyleCache.h"

#include "CGXStyle.h"

CGXCellStyleCache::~CGXCellStyleCache()
{
    Empty(FALSE, [](CGXStyle* pStyle) { delete pStyle; });
}

CGXStyle* CGXCellStyleCache::Emptied(CGXStyle* pStyle)
{
    pStyle->Free();
    return pStyle;
}
