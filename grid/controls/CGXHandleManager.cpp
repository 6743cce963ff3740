/*
 * Keeps a list of the addresses of handle variables, each at most once. A listed variable must
 * outlive its entry, because RemoveAll reads and clears it.
 */
#include "CGXHandleManager.h"

#ifdef _WIN32
#include <algorithm>

void CGXHandleManager::Add(HGLOBAL* phGlobal)
{
    if (phGlobal != NULL && std::find(m_handles.begin(), m_handles.end(), phGlobal) == m_handles.end())
        m_handles.push_back(phGlobal);
}

void CGXHandleManager::Remove(HGLOBAL* phGlobal, BOOL bFree)
{
    auto it = std::find(m_handles.begin(), m_handles.end(), phGlobal);
    if (it == m_handles.end())
        return;
    // The entry goes even when nothing is freed, so RemoveAll's loop ends.
    m_handles.erase(it);
    if (bFree && *phGlobal != NULL) {
        ::GlobalFree(*phGlobal);
        *phGlobal = NULL;
    }
}

void CGXHandleManager::RemoveAll()
{
    while (!m_handles.empty())
        Remove(m_handles.back(), TRUE);
}
#endif
