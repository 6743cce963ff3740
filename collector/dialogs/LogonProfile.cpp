/*
 * Moves the logon values between the profile, the dialog and a connection. Loading has two modes:
 * for display, unset entries that have a default show it; for connecting, they stay empty. The
 * password is scrambled on its way into the profile and restored on its way out, so callers deal
 * with the clear text.
 */
#include "LogonProfile.h"

#include <afxwin.h>

#include <string>

#include "CBaseRfc.h"
#include "RfcPasswordScrambler.h"

namespace {

const LPCTSTR kSection = "Logon";

CString Read(LPCTSTR key, LPCTSTR shownWhenEmpty)
{
    CWinApp* app = AfxGetApp();
    // Without an application object the entry reads as empty.
    CString value = app ? app->GetProfileString(kSection, key, "") : CString();
    if (value.IsEmpty() && shownWhenEmpty) value = shownWhenEmpty;
    return value;
}

} // namespace

LogonValues LoadLogonProfile(bool forDisplay)
{
    LogonValues v;
    // "?" and the password mark are refused by CheckLogonValues, so the user must replace them;
    // "00", "000" and "EN" pass as usable defaults.
    v.appServer = Read("AppServer", forDisplay ? "?" : nullptr);
    v.domain = Read("Domain", nullptr);
    v.sapRouter = Read("SapRouter", nullptr);
    v.systemNumber = Read("SystemNumber", forDisplay ? "00" : nullptr);
    v.client = Read("Client", forDisplay ? "000" : nullptr);
    v.user = Read("User", forDisplay ? "?" : nullptr);
    std::string password = static_cast<LPCTSTR>(Read("Password", nullptr));
    RfcPasswordScrambler::Unscramble(password);
    v.password = password.c_str();
    if (v.password.IsEmpty() && forDisplay) v.password = kNoPassword;
    v.language = Read("Language", forDisplay ? "EN" : nullptr);
    return v;
}

void StoreLogonProfile(const LogonValues& v)
{
    CWinApp* app = AfxGetApp();
    if (!app) return;
    // Scramble changes its argument in place, so it gets a copy and v keeps the clear password.
    std::string password = static_cast<LPCTSTR>(v.password);
    RfcPasswordScrambler::Scramble(password);
    app->WriteProfileString(kSection, "AppServer", v.appServer);
    app->WriteProfileString(kSection, "Domain", v.domain);
    app->WriteProfileString(kSection, "SapRouter", v.sapRouter);
    app->WriteProfileString(kSection, "SystemNumber", v.systemNumber);
    app->WriteProfileString(kSection, "Client", v.client);
    app->WriteProfileString(kSection, "User", v.user);
    app->WriteProfileString(kSection, "Password", password.c_str());
    app->WriteProfileString(kSection, "Language", v.language);
}

// Call before Open. Values are copied as they are, display marks included.
void SetConnectFields(CBaseRfc& rfc, const LogonValues& v)
{
    rfc.m_ConnectFields.m_ASHOST = v.appServer;
    rfc.m_ConnectFields.m_Domain = v.domain;
    rfc.m_ConnectFields.m_SapRouter = v.sapRouter;
    rfc.m_ConnectFields.m_SYSNR = v.systemNumber;
    rfc.m_ConnectFields.m_CLIENT = v.client;
    rfc.m_ConnectFields.m_USER = v.user;
    rfc.m_ConnectFields.m_PASSWD = v.password;
    rfc.m_ConnectFields.m_LANG = v.language;
}
