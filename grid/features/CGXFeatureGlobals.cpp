#include "CGXFeatureGlobals.h"

CGXFeatureGlobals::CGXFeatureGlobals()
    : m_pDateTimeImp(NULL), m_pSpanCellPoolImp(NULL), m_pDelayedRangePoolImp(NULL), m_pSerializeQZ5CompatibleImp(NULL),
      m_pPrintDeviceImp(NULL)
{
}

CGXFeatureGlobals::~CGXFeatureGlobals() { Terminate(); }

void CGXFeatureGlobals::Terminate()
{
    while (!m_features.empty())
        m_features.pop_back();
}

CGXFeatureGlobals* AFXAPI GXGetFeatureData()
{
    // Never destroyed: value types may still forward to features while statics are torn down.
    static CGXFeatureGlobals* p = new CGXFeatureGlobals;
    return p;
}

void AFXAPI GXTerminateDataFeatures() { GXGetFeatureData()->Terminate(); }
