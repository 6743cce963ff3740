// Two small things the cell controls share: whether a key is held down now, and a BOOL flag (of the
// grid or of a control) set for one scope and put back after it, exceptions included.
#pragma once

#include <windows.h>

inline BOOL GXKeyHeld(int nVirtKey)
{
#ifdef _WIN32
    return ::GetKeyState(nVirtKey) < 0;
#else
    (void)nVirtKey;
    return FALSE;
#endif
}

class GXFlagScope {
public:
    GXFlagScope(BOOL& flag, BOOL bValue) : m_flag(flag), m_bOld(flag) { m_flag = bValue; }
    ~GXFlagScope() { m_flag = m_bOld; }
    GXFlagScope(const GXFlagScope&) = delete;
    GXFlagScope& operator=(const GXFlagScope&) = delete;

private:
    BOOL& m_flag;
    BOOL m_bOld;
};
