// A BOOL flag (of the grid or of a control) set for one scope and put back after it, exceptions
// included.
#pragma once

#include <afx.h>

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
