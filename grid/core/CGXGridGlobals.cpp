#include "CGXGridGlobals.h"

CGXGridGlobals::CGXGridGlobals()
    : m_pStyleSerializeImp(NULL), m_pStyleCompareSubsetImp(NULL), m_pProfileImp(NULL), m_pNumberFormattingImp(NULL), m_nPatternBitmaps(0),
      m_ahPatternBitmaps()
{
}

CGXGridGlobals* AFXAPI GXGetAppData()
{
    static CGXGridGlobals globals;
    return &globals;
}
