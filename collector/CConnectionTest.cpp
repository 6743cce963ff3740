/*
 * Tries out a logon from end to end. The object is itself the message server connection: it opens,
 * makes a series of trial calls and fetches the server list, then a separate connection is opened
 * to each listed instance and that partner's clock is compared with ours. The first failure leaves
 * Run as an exception and ends the test. Cancel can break in from another thread, and a mutex
 * guards the pointer through which it reaches the instance connection.
 */
#include "CConnectionTest.h"

#include <cstdlib>
#include <memory>

#include "CCollectorException.h"
#include "CaptureConnection.h"
#include "CaptureFields.h"
#include "qeltz/timezonerules.h"

namespace {

// Ends what the connection is doing: an open, a call, or nothing.
void EndConnection(CBaseRfc& rfc)
{
    rfc.Cancel();
    try {
        rfc.Close();
    } catch (CException* e) {
        // A failure to close is dropped, so Cancel still goes on to the instance connection after
        // trouble with the first one.
        e->Delete();
    }
}

}  // namespace

// Makes the instance connection TestInstance uses reachable by Cancel while it lives.
class CInstanceInUse {
public:
    CInstanceInUse(CConnectionTest& test, CBaseRfc& rfc) : m_test(test)
    {
        // Cancel sets its flag before it takes this lock. So either it finds the pointer stored
        // here, or the check below sees the flag; a cancel cannot slip in between.
        std::lock_guard<std::mutex> lock(m_test.m_instanceLock);
        m_test.m_instance = &rfc;
        if (m_test.Canceled())
            rfc.Cancel();
    }
    ~CInstanceInUse()
    {
        // Waits for a Cancel that is still using the pointer, so the connection is not destroyed
        // under it.
        std::lock_guard<std::mutex> lock(m_test.m_instanceLock);
        m_test.m_instance = nullptr;
    }
    CInstanceInUse(const CInstanceInUse&) = delete;
    CInstanceInUse& operator=(const CInstanceInUse&) = delete;

private:
    CConnectionTest& m_test;
};

CConnectionTest::CConnectionTest(Hooks hooks) : m_hooks(std::move(hooks)) {}

void CConnectionTest::Cancel()
{
    m_canceled = true;
    EndConnection(*this);
    std::lock_guard<std::mutex> lock(m_instanceLock);
    if (m_instance != nullptr)
        EndConnection(*m_instance);
}

CConnectionTest::~CConnectionTest() = default;

void CConnectionTest::Status(const CString& text)
{
    if (m_hooks.status)
        m_hooks.status(text);
}

std::time_t CConnectionTest::Now() const
{
    // Both the statistics window and the clock check take their time from here, so a clock hook
    // governs the two together.
    return m_hooks.clock ? m_hooks.clock() : std::time(nullptr);
}

void CConnectionTest::Run()
{
    if (m_hooks.show)
        m_hooks.show();
    // Has to run first: it fills the server list and the database host name that the instance
    // tests read.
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
    // A database host of db1 gives SAPOSCOL_db1.
    m_strDatabaseHost.Format("SAPOSCOL_%s", (LPCTSTR)m_strSystemDbHost);
    TestAuthorizations();
    Status("Retrieving active server list.");
    ThServerList();
    // The server list is read after this, so its rows must outlast the connection.
    Close();
}

// Makes one call after another with small or local parameters. The results are not looked at here;
// a call that may not be made shows itself by throwing.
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

    // Taken once, so both ends of the window rest on the same instant. The window is the last 900
    // seconds, 15 minutes: at 00:05 it starts at 23:50 of the day before, which is why the start
    // date is also derived from the shifted time.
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
        // Lines count from 1. The call leaves its line in m_ThServerListRow, from which the name
        // and host are then taken.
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
    // Declared after rfc and so destroyed before it: Cancel loses the pointer before the
    // connection goes away.
    const CInstanceInUse inUse(*this, *rfc);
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
        // The prefix is taken off and put back in front of the server name, so it does not appear
        // twice: "RFC Exception: timeout" becomes "RFC Exception: <server> on <host>: timeout".
        CString detail = e->m_message;
        if (detail.Left(prefix.GetLength()) == prefix)
            detail = detail.Mid(prefix.GetLength());
        e->m_message.Format("%s%s on %s: %s", (LPCTSTR)prefix, (LPCTSTR)serverName, (LPCTSTR)host,
                            (LPCTSTR)detail);
        if (e->m_message.GetLength() >= 512)
            e->m_message = e->m_message.Left(511);
        // Passes on the same exception object with its new text; deleting it is left to the
        // handler further out.
        throw;
    }
    // Reached only after the calls above have succeeded, so the database host counts as known once
    // an instance on it has answered.
    if (SameHost(host, m_strSystemDbHost))
        m_nDatabaseHostUnknown = 0;
    // The connection is already closed; the check works from the results the calls left in rfc.
    CheckClock(*rfc);
}

void CConnectionTest::CheckClock(CBaseRfc& rfc)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    rfc.ParseSapDateTime(rfc.m_GetParameterParams.m_FP_LASTCOLLWRT, &y, &mo, &d, &h, &mi, &s);
    // Seconds since 1970 as if the partner's clock showed UTC: 1970-01-02 01:00:00 gives 86400 +
    // 3600 = 90000.
    const std::int64_t wall = qel::TimeZoneRules::DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
    // The partner's clock text is its wall clock: its zone makes it an instant. A partner that
    // does not say its zone is taken to be in ours.
    std::int64_t partnerOffset = 0;
    const bool zoneKnown = PartnerUtcOffset(rfc.m_RfcSystemInfoParams.m_RFCTZONE,
                                            rfc.m_RfcSystemInfoParams.m_RFCDAYST, &partnerOffset);
    // With an offset of 7200, a wall clock of 12:00 is the instant 10:00 UTC. Without a known
    // zone, CTime reads the fields as our local time, and -1 lets the runtime decide on daylight
    // saving.
    const std::int64_t partner = zoneKnown ? wall - partnerOffset : CTime(y, mo, d, h, mi, s, -1).GetTime();
    const std::int64_t local = static_cast<std::int64_t>(Now());
    const std::int64_t ahead = partner - local;  // > 0: the partner's clock is ahead
    // Both limits are inclusive: a difference of exactly kClockTolerance still passes.
    if (ahead >= -kClockTolerance && ahead <= kClockTolerance)
        return;
    // Needed for the message alone: our own zone's offset at the partner's instant stands in for
    // the one it did not give.
    if (!zoneKnown)
        partnerOffset = qel::TimeZoneRules::Current().ToLocal(partner) - partner;
    const std::int64_t localOffset = qel::TimeZoneRules::Current().ToLocal(local) - local;
    const CString ownHost = Trimmed(rfc.m_RfcAttributesRecord.m_OWN_HOST);
    const CString partnerHost = Trimmed(rfc.m_RfcSystemInfoParams.m_RFCHOST);
    // The span holds the size of the difference and the host named at the end holds its sign:
    // ahead = -90 is shown as 90 seconds with our own host ahead.
    const CTimeSpan span(static_cast<time_t>(ahead < 0 ? -ahead : ahead));
    CString text;
    text.Format("computer clocks not synchronized.\n\n%s  : %s\n%s  : %s\n\ndifference  : %s, %s ahead",
                (LPCTSTR)ownHost, (LPCTSTR)ClockText(local, localOffset), (LPCTSTR)partnerHost,
                (LPCTSTR)ClockText(partner, partnerOffset), (LPCTSTR)span.Format("%D days, %H hrs, %M min, %S sec"),
                (LPCTSTR)(ahead > 0 ? partnerHost : ownHost));
    // Ends the whole test, so servers further down the list are not tried.
    CCollectorException::Throw(text);
}
