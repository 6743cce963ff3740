// Saves a device context's whole state (objects, clipping, mapping, colours, background mode) and
// restores it at the end of a scope, exceptions included, so that whatever draws inside the scope
// leaves the DC as it found it. A null DC saves nothing.
#pragma once

#ifdef _WIN32
#include <windows.h>

class GXSavedDC {
public:
    explicit GXSavedDC(HDC hDC) : m_hDC(hDC), m_nSaved(hDC ? ::SaveDC(hDC) : 0) {}
    ~GXSavedDC()
    {
        if (m_nSaved)
            ::RestoreDC(m_hDC, m_nSaved);
    }
    GXSavedDC(const GXSavedDC&) = delete;
    GXSavedDC& operator=(const GXSavedDC&) = delete;

private:
    HDC m_hDC;
    int m_nSaved;
};
#endif
