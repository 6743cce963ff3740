// A program that links the RFC layer without the request classes: a module whose release range
// selects a class that is not there fails with a clear message, while modules outside their
// ranges still make no call and need no class.
#include "CBaseRfc.h"
#include "SapSimSuite.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Raised(void (CBaseRfc::*op)(), CBaseRfc& rfc) {
    try {
        (rfc.*op)();
    } catch (CRfcException* e) {
        std::string m(static_cast<LPCTSTR>(e->m_message));
        e->Delete();
        return m;
    }
    return "none";
}

class UnlinkedRequestClass : public qeltest::SapSimSuite<UnlinkedRequestClass> {
public:
    static constexpr const char* kLandscape = "basic.txt";
};

TEST_F(UnlinkedRequestClass, RaisesByNameOnlyWhereTheReleaseSelectsIt) {
    CBaseRfc rfc;
    rfc.m_ConnectFields.m_ASHOST = "qasapp";
    rfc.m_ConnectFields.m_SYSNR = "00";
    rfc.m_ConnectFields.m_CLIENT = "100";
    rfc.m_ConnectFields.m_USER = "QEL";
    rfc.m_ConnectFields.m_PASSWD = "secret";
    rfc.m_ConnectFields.m_LANG = "EN";
    ASSERT_EQ(Raised(&CBaseRfc::Open, rfc), "none");
    std::string before = Control("calls TH_WPINFO");
    for (const char* release : {"", "35A", "45C"}) {
        rfc.m_release = release;
        EXPECT_EQ(Raised(&CBaseRfc::ThWpInfo, rfc), "none") << release;
    }
    EXPECT_EQ(Control("calls TH_WPINFO"), before);
    rfc.m_release = "46C";
    EXPECT_EQ(Raised(&CBaseRfc::RfcSystemInfo, rfc), "RFC Exception: request class CRfcSystemInfo_46A is not available.");
    EXPECT_EQ(Raised(&CBaseRfc::ThWpInfo, rfc), "RFC Exception: request class CThWpInfo_46A is not available.");
    EXPECT_EQ(rfc.ThWpInfoLineCount(), 0u) << "accessors never create objects";
    EXPECT_EQ(rfc.RequestObject("CThWpInfo_46A"), nullptr);
}

} // namespace
