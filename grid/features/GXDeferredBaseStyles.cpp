#include "GXDeferredBaseStyles.h"

#include "CGXStyle.h"
#include "CGXStylesMap.h"

namespace {
// Loads run on the thread that opened the scope; another thread's loads are not affected.
thread_local GXDeferredBaseStyles* t_pOpen = NULL;
} // namespace

GXDeferredBaseStyles::GXDeferredBaseStyles(const CGXStylesMap& map) : m_map(map), m_pOuter(t_pOpen)
{
    t_pOpen = this;
}

GXDeferredBaseStyles::~GXDeferredBaseStyles() { t_pOpen = m_pOuter; }

void GXDeferredBaseStyles::Resolve()
{
    for (const Pending& p : m_pending) {
        WORD id = 0;
        if (p.nResourceID != 0)
            id = m_map.GetStyleIdFromResourceId(p.nResourceID);
        else if (!p.sName.IsEmpty())
            id = m_map.GetStyleId(p.sName);
        p.pStyle->SetBaseStyle(id);
    }
    m_pending.clear();
}

BOOL PASCAL GXDeferredBaseStyles::Defer(CGXStyle& style, const CGXStylesMap* pMap, const CString& sName,
                                        DWORD nResourceID)
{
    if (t_pOpen == NULL || pMap != &t_pOpen->m_map)
        return FALSE;
    t_pOpen->m_pending.push_back(Pending{&style, sName, nResourceID});
    // Included now, so that the style reads as based on something until the name is resolved.
    style.SetBaseStyle(0);
    return TRUE;
}
