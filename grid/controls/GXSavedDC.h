// Restores a device context's state (font, colours, background mode, clip region) at the end of a
// scope, exceptions included, so a cell's drawing leaves the grid's DC as it found it.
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
