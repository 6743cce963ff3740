// A SapSimSuite whose facades reach the real request classes: they are linked before the
// simulator starts. SetLogon fills a facade's connect fields for one of the landscape's
// application servers (system number 00, client 100, user QEL).
//
//   class MyTest : public qeltest::FmSimSuite<MyTest> {
//   public:
//       static constexpr const char* kLandscape = "workload.txt";
//   };
#pragma once

#include "CBaseRfc.h"
#include "FmRequestClasses.h"
#include "SapSimSuite.h"

namespace qeltest {

template <class Suite>
class FmSimSuite : public SapSimSuite<Suite> {
public:
    static void SetUpTestSuite() {
        FmLinkRequestClasses();
        SapSimSuite<Suite>::SetUpTestSuite();
    }

protected:
    static void SetLogon(CBaseRfc& rfc, const char* host, const char* password = "secret") {
        rfc.m_ConnectFields.m_ASHOST = host;
        rfc.m_ConnectFields.m_SYSNR = "00";
        rfc.m_ConnectFields.m_CLIENT = "100";
        rfc.m_ConnectFields.m_USER = "QEL";
        rfc.m_ConnectFields.m_PASSWD = password;
        rfc.m_ConnectFields.m_LANG = "EN";
    }
};

} // namespace qeltest
