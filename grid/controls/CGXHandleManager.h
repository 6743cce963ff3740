// Global memory blocks an OLE operation holds, by the address of the variable that holds each:
// emptying or destroying the map frees every block still held and clears its variable, so a
// failure at any step frees what the earlier steps allocated. Windows tree only.
#pragma once

#ifdef _WIN32
#include <windows.h>

#include <vector>

class CGXHandleManager {
public:
    CGXHandleManager() = default;
    ~CGXHandleManager() { RemoveAll(); }

    void Add(HGLOBAL* phGlobal);
    // Forgets the variable; frees its block when bFree, else ownership is handed on.
    void Remove(HGLOBAL* phGlobal, BOOL bFree = TRUE);
    void RemoveAll();

private:
    std::vector<HGLOBAL*> m_handles;

    CGXHandleManager(const CGXHandleManager&) = delete;
    CGXHandleManager& operator=(const CGXHandleManager&) = delete;
};
#endif
