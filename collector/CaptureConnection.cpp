/*
 * Prepares the logon of an RFC connection and revives one whose ping failed. ReadLogonProfile
 * fills one connection's fields, and CopyLogon passes them on with another host and system number,
 * so the source must be filled first. ReopenAfterFailedPing opens with the fields already set and
 * does not read the profile again.
 */
#include "CaptureConnection.h"

#include "CaptureErrorText.h"

CString Trimmed(const CString& value)
{
    CString v = value;
    v.TrimLeft();
    v.TrimRight();
    return v;
}

CString SystemNumberOf(const CString& serverName)
{
    return serverName.GetLength() >= 2 ? serverName.Right(2) : serverName;
}

void ReadLogonProfile(CBaseRfc& rfc, const ProfileReader& getProfile)
{
    auto profile = [&getProfile](const char* key) {
        // Calling an empty std::function would throw, so without a reader every value is empty.
        return getProfile ? getProfile("Logon", key) : CString();
    };
    ConnectFields& f = rfc.m_ConnectFields;
    f.m_ASHOST = profile("AppServer");
    f.m_CLIENT = profile("Client");
    f.m_LANG = profile("Language");
    CString password = profile("Password");
    rfc.UnscramblePassword(password);
    f.m_PASSWD = password;
    f.m_SYSNR = profile("SystemNumber");
    f.m_USER = profile("User");
    f.m_Domain = profile("Domain");
    f.m_SapRouter = profile("SapRouter");
}

void CopyLogon(CBaseRfc& target, const CBaseRfc& source, const CString& host,
               const CString& systemNumber)
{
    target.m_ConnectFields = source.m_ConnectFields;
    target.m_ConnectFields.m_ASHOST = host;
    target.m_ConnectFields.m_SYSNR = systemNumber;
}

void ReopenAfterFailedPing(CBaseRfc& rfc, CException* e, const std::function<void()>& checkCancel,
                           const std::function<void(const CString&)>& log,
                           const std::function<void()>& bringUp)
{
    CString text = CaptureErrorText(e);
    // The text is taken before this frees the exception; freeing it before checkCancel means a
    // raise there leaks nothing.
    e->Delete();
    checkCancel();  // a stop closed it: nothing to reopen, nothing to report twice
    log(text);
    if (::WaitForSingleObject(rfc.m_hConnected, 0) == WAIT_OBJECT_0)
        rfc.Close();
    rfc.Open();
    bringUp();
}
