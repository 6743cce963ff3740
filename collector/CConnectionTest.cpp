#include "CConnectionTest.h"

#include <cstdlib>
#include <memory>

#include "CCollectorException.h"
#include "CaptureConnection.h"
#include "CaptureFields.h"

CConnectionTest::CConnectionTest(Hooks hooks) : m_hooks(std::move(hooks)) {}

CConnectionTest::~CConnectionTest() = default;

void CConnectionTest::Status(const CString& text)
{
    if (m_hooks.status)
        m_hooks.status(text);
}

std::time_t CConnectionTest::Now() const
{
    return m_hooks.clock ? m_hooks.clock() : std::time(nullptr);
}

void CConnectionTest::Run()
{
    if (m_hooks.show)
        m_hooks.show();
    TestMessageServer();
    TestAllInstances();
    Status("Successfully connected to all active servers.");
}

void CConnectionTest::TestMessageServer()
{
    Status("Connecting to message server.");
    ReadLogonProfile(*this, m_hooks.getProfile);
    Open();
    GetAttributes();
    VerifyRelease();
    RfcSystemInfo();
    m_strSystemDbHost = Trimmed(m_RfcSystemInfoParams.m_RFCDBHOST);
    m_strDatabaseHost.Format("SAPOSCOL_%s", (LPCTSTR)m_strSystemDbHost);
    TestAuthorizations();
    Status("Retrieving active server list.");
    ThServerList();
    Close();
}

void CConnectionTest::TestAuthorizations()
{
    Status("Testing authorizations.");
    ThSapRel();
    m_GetCpuAllParams.m_LOCAL_REMOTE = "LOCAL";
    m_GetCpuAllParams.m_LOGICAL_DESTINATION = "";
    GetCpuAll();
    m_GetMemAllParams.m_LOCAL_REMOTE = "LOCAL";
    m_GetMemAllParams.m_LOGICAL_DESTINATION = "";
    GetMemAll();
    PflGetServerParamValues();
    m_ThWpInfoParams.m_SRVNAME = "";
    m_ThWpInfoParams.m_WITH_CPU = "01";
    ThWpInfo();
    m_SaptuneGetStorageInfosParams.m_DESTINATION = "NONE";
    SaptuneGetStorageInfos();
    m_SaptuneGetSummaryStatisticParams.m_DESTINATION = "NONE";
    SaptuneGetSummaryStatistic();

    const std::time_t now = Now();
    SapwlStatrecReadFileParams& p = m_SapwlStatrecReadFileParams;
    PresetStatisticRead(p);
    p.m_READ_START_DATE = DateText(now - 900);
    p.m_READ_START_TIME = TimeText(now - 900);
    p.m_READ_END_DATE = DateText(now);
    p.m_READ_END_TIME = TimeText(now);
    SapwlStatrecReadFile();
    SapwlStatrecReadFileFreeTables();
}

void CConnectionTest::TestAllInstances()
{
    // The count is asked again after each server: a list that grows is followed to its end.
    for (unsigned line = 1; line <= ThServerListLineCount(); ++line) {
        ThServerListGetLine(line);
        TestInstance(Trimmed(m_ThServerListRow.m_NAME), Trimmed(m_ThServerListRow.m_HOST));
    }
}

void CConnectionTest::CopyLogon(CBaseRfc& target, const CString& host,
                                const CString& systemNumber) const
{
    ::CopyLogon(target, *this, host, systemNumber);
}

void CConnectionTest::TestInstance(const CString& serverName, const CString& host)
{
    // Destroyed on every path; its destructor closes what is open.
    std::unique_ptr<CExtendedRfc> rfc(new CExtendedRfc);
    CopyLogon(*rfc, host, SystemNumberOf(serverName));
    CString text;
    text.Format("Connecting to instance %s on %s.", (LPCTSTR)serverName, (LPCTSTR)host);
    Status(text);
    try {
        rfc->Open();
        rfc->GetAttributes();
        rfc->VerifyRelease();
        rfc->RfcSystemInfo();
        rfc->m_GetParameterParams.m_LOCAL_REMOTE = "LOCAL";
        rfc->m_GetParameterParams.m_LOGICAL_DESTINATION = "";
        rfc->GetParameter();
        rfc->Close();
    } catch (CRfcException* e) {
        // The library's text names no partner: say which instance failed.
        const CString prefix = "RFC Exception: ";
        CString detail = e->m_message;
        if (detail.Left(prefix.GetLength()) == prefix)
            detail = detail.Mid(prefix.GetLength());
        e->m_message.Format("%s%s on %s: %s", (LPCTSTR)prefix, (LPCTSTR)serverName, (LPCTSTR)host,
                            (LPCTSTR)detail);
        if (e->m_message.GetLength() >= 512)
            e->m_message = e->m_message.Left(511);
        throw;
    }
    if (SameHost(host, m_strSystemDbHost))
        m_nDatabaseHostUnknown = 0;
    CheckClock(*rfc);
}

void CConnectionTest::CheckClock(CBaseRfc& rfc)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    rfc.ParseSapDateTime(rfc.m_GetParameterParams.m_FP_LASTCOLLWRT, &y, &mo, &d, &h, &mi, &s);
    const CTime partner(y, mo, d, h, mi, s, -1);
    const CTime local(Now());
    const std::int64_t difference =
        static_cast<std::int64_t>(local.GetTime()) - static_cast<std::int64_t>(partner.GetTime());
    if (difference >= -kClockTolerance && difference <= kClockTolerance)
        return;
    const CTimeSpan span(static_cast<time_t>(difference < 0 ? -difference : difference));
    CString text;
    text.Format("computer clocks not synchronized.\n\n%s  : %s\n%s  : %s\n\ndifference  : %s",
                (LPCTSTR)Trimmed(rfc.m_RfcAttributesRecord.m_OWN_HOST),
                (LPCTSTR)local.Format("%m/%d/%Y %H:%M:%S"),
                (LPCTSTR)Trimmed(rfc.m_RfcSystemInfoParams.m_RFCHOST),
                (LPCTSTR)partner.Format("%m/%d/%Y %H:%M:%S"),
                (LPCTSTR)span.Format("%D days, %H hrs, %M min"));
    CCollectorException::Throw(text);
}
