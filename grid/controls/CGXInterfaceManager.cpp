/*
 * Keeps at most one pointer for each interface id, in the order added. Lookup adds no reference,
 * so its result holds only while the entry stands, unless the caller adds one.
 */
#include "CGXInterfaceManager.h"

#ifdef _WIN32
void CGXInterfaceManager::Add(REFIID iid, IUnknown* pUnknown)
{
    Remove(iid, TRUE);
    if (pUnknown != NULL)
        m_entries.emplace_back(iid, pUnknown);
}

IUnknown* CGXInterfaceManager::Lookup(REFIID iid) const
{
    for (const auto& e : m_entries)
        if (IsEqualIID(e.first, iid))
            return e.second;
    return NULL;
}

void CGXInterfaceManager::Remove(REFIID iid, BOOL bRelease)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (IsEqualIID(it->first, iid)) {
            IUnknown* p = it->second;
            // The entry goes before Release, so code run by Release no longer finds the pointer
            // here.
            m_entries.erase(it);
            if (bRelease)
                p->Release();
            return;
        }
    }
}

void CGXInterfaceManager::RemoveAll()
{
    while (!m_entries.empty()) {
        IUnknown* p = m_entries.back().second;
        m_entries.pop_back();
        p->Release();
    }
}
#endif
