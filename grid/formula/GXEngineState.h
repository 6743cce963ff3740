// Process-wide state of the formula engine: the sheet table, the last parse or evaluation error,
// the static texts of the reference functions and the worksheet-function library.
#pragma once

#include <afx.h>

#include "GXEngine.h"

class GX_ENGINE_STATE : public CObject {
    DECLARE_DYNAMIC(GX_ENGINE_STATE)
public:
    GX_ENGINE_STATE();
    ~GX_ENGINE_STATE() override;

    int m_nErrorFlag = 0;
    int m_nErrorNumber = 0;
    int m_nErrorPosition = 0;
    int m_nStructuralEdit = 0;  // set while rows or columns are inserted or removed
    char m_szColumnName[12] = {};
    char m_szReference[32] = {};
    CPtrArray m_sheets;  // slot i holds the sheet of handle i + 1
    GXFunctionLibrary* m_pFunctions = nullptr;
};

GX_ENGINE_STATE* GXGetEngineState();
