// Interface pointers an OLE operation holds, by interface id: adding a pointer under an id that
// holds one releases the old one, emptying or destroying the map releases them all (the newest
// first, so an object goes before the storage under it). Windows tree only.
#pragma once

#ifdef _WIN32
#include <ole2.h>

#include <utility>
#include <vector>

class CGXInterfaceManager {
public:
    CGXInterfaceManager() = default;
    ~CGXInterfaceManager() { RemoveAll(); }

    // Takes over the caller's reference.
    void Add(REFIID iid, IUnknown* pUnknown);
    IUnknown* Lookup(REFIID iid) const;
    // Takes the pointer out; releases it when bRelease, else the caller owns the reference now.
    void Remove(REFIID iid, BOOL bRelease = TRUE);
    void RemoveAll();
    int GetCount() const { return (int)m_entries.size(); }

private:
    std::vector<std::pair<IID, IUnknown*>> m_entries;

    CGXInterfaceManager(const CGXInterfaceManager&) = delete;
    CGXInterfaceManager& operator=(const CGXInterfaceManager&) = delete;
};
#endif
