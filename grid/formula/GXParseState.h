// Scanner state: the formula text being cut into tokens; one per process.
#pragma once

#include <afx.h>

#include <cstddef>

class GX_PARSE_STATE : public CObject {
    DECLARE_DYNAMIC(GX_PARSE_STATE)
public:
    GX_PARSE_STATE() {}

    const char* m_pText = "";
    size_t m_nLength = 0;
    size_t m_nOffset = 0;
    int m_nPosition = 0;
    int m_bFirstInput = 1;
};

GX_PARSE_STATE* GXGetParseState();
