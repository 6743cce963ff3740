// Installs the data-level features for one test and removes them afterwards, with the locale's
// settings pinned to US English.
#pragma once

#include <gtest/gtest.h>

#include "CGXFeatureGlobals.h"
#include "CGXNoOleDateTimeImp.h"
#include "GXLocale.h"

namespace gridtest {

inline void PinUSLocale()
{
    GXLocale::SetInfoOverride(LOCALE_SSHORTDATE, "M/d/yyyy");
    GXLocale::SetInfoOverride(LOCALE_STIME, ":");
    CGXNoOleDateTimeImp::Settings& st = CGXNoOleDateTimeImp::CachedSettings();
    st.nDateOrder = 3;
    st.cTimeSep = 0;
}

class FeatureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PinUSLocale();
        GXInstallAllDataFeatures();
    }
    void TearDown() override
    {
        GXTerminateDataFeatures();
        GXLocale::SetInfoOverride(LOCALE_SSHORTDATE, NULL);
        GXLocale::SetInfoOverride(LOCALE_STIME, NULL);
    }
};

} // namespace gridtest
