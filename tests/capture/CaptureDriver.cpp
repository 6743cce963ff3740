/*
 * Drives a CSystemThread by keeping the number of steps each thread should have run and polling
 * the threads' own counters until they catch up. The constructor fills an in-memory profile and
 * takes over the message ring's poster, through which aborts and reports come back. Begin starts
 * the thread and sets the first expected counts, and it must succeed before Minutes, which needs
 * the ticker made there. Each minute moves the simulator's clock, then m_clock, then polls the
 * ticker; its events reach OnTickEvent, which raises the counts and signals the thread, and Settle
 * waits.
 */
#include "CaptureDriver.h"

#include <cstdlib>
#include <functional>

#include "CHostThread.h"
#include "CInstanceThread.h"
#include "CMessageRing.h"
#include "RfcPasswordScrambler.h"

namespace {

// Cuts the stamp at fixed positions: "20261212100000" gives 2026, 12, 12, 10, 0, 0. The -1 leaves
// it to the C runtime whether daylight saving applies. The stamp needs all its digits, as substr
// throws when a start lies past the end.
std::time_t LocalOf(const std::string& stamp)
{
    auto at = [&](std::size_t first, std::size_t count) {
        return std::atoi(stamp.substr(first, count).c_str());
    };
    return CTime(at(0, 4), at(4, 2), at(6, 2), at(8, 2), at(10, 2), at(12, 2), -1).GetTime();
}

// The condition is tested before the limit, so it is tried at least once even with ms 0. With ms
// 12 it is tried at 0, 5, 10 and 15. Only the nominal sleeps are counted, so the real wait can be
// longer.
bool WaitUntil(const std::function<bool()>& done, DWORD ms)
{
    for (DWORD waited = 0;; waited += 5) {
        if (done())
            return true;
        if (waited >= ms)
            return false;
        ::Sleep(5);
    }
}

}  // namespace

CaptureDriver::CaptureDriver(CaptureSettings settings, Control control)
    : m_settings(std::move(settings)), m_control(std::move(control))
{
    std::string scrambled = m_settings.password;
    RfcPasswordScrambler::Scramble(scrambled);
    auto set = [&](const char* s, const char* k, const std::string& v) {
        m_profile[{s, k}] = CString(v.c_str());
    };
    set("Logon", "AppServer", m_settings.appServer);
    set("Logon", "SystemNumber", m_settings.systemNumber);
    set("Logon", "Client", m_settings.client);
    set("Logon", "User", m_settings.user);
    set("Logon", "Password", scrambled);
    set("Logon", "Language", "E");
    set("Program", "Path", m_settings.dataDir);
    set("Data", "Path", m_settings.dataDir);
    // Each value carries its section and key, so "customer Address1" and "qel Address1" cannot be
    // mistaken for each other in the output.
    for (const char* k : {"Company", "Industry", "Address1", "Address2", "CityStateZip", "Country",
                          "Contact", "Telephone", "Email"})
        set("Customer", k, std::string("customer ") + k);
    for (const char* k : {"Name", "Address1", "Address2", "CityStateZip", "Country", "Telephone",
                          "Email", "Reason", "Sizing"})
        set("Qel", k, std::string("qel ") + k);

    // Slot -1 of a system message marks an abort and is not stored, so m_lastSystemSlot still
    // points at the report before it, which LastSystemReport then returns.
    CMessageRing::Instance().SetPoster([this](UINT message, WPARAM, LPARAM slot) {
        if (message == CMessageRing::kSystemMessage && slot == -1)
            m_aborted = true;
        else if (message == CMessageRing::kSystemMessage)
            m_lastSystemSlot = static_cast<int>(slot);
        return CMessageRing::PostResult::NoWindow;
    });

    CSystemThread::Hooks hooks;
    hooks.getProfile = [this](const char* s, const char* k) { return Profile(s, k); };
    hooks.setProfile = [this](const char* s, const char* k, const CString& v) {
        // The same lock as in Profile, so a write from one thread cannot meet a read from another.
        CSingleLock lock(&m_profileLock, TRUE);
        m_profile[{s, k}] = v;
    };
    // Accepts the folder as it was passed in, so no dialog holds up the run.
    hooks.browseFolder = [](CString&) { return true; };
    m_thread = std::make_unique<CSystemThread>(m_settings.dedicated, m_settings.dbHost.c_str(),
                                               m_settings.pickedHost.c_str(), hooks);
    m_thread->SetHostSampleWait(m_settings.hostSampleWaitMs);
}

CaptureDriver::~CaptureDriver()
{
    // The thread goes first, while the poster and the profile its hooks use still exist. After End
    // the pointer is already null and this does nothing.
    m_thread.reset();
    // The ring is shared and outlives the driver; the old poster would keep a dangling this.
    CMessageRing::Instance().SetPoster(CMessageRing::Poster());
}

CString CaptureDriver::LastSystemReport() const
{
    return CMessageRing::Instance().Get(m_lastSystemSlot.load());
}

bool CaptureDriver::ControlOk(const std::string& command) const
{
    // Without a control function every command counts as done. Otherwise the reply only has to
    // begin with "OK", and an empty reply is a failure.
    return !m_control || m_control(command).compare(0, 2, "OK") == 0;
}

CString CaptureDriver::Profile(const char* section, const char* key)
{
    CSingleLock lock(&m_profileLock, TRUE);
    auto it = m_profile.find({section, key});
    return it == m_profile.end() ? CString() : it->second;
}

bool CaptureDriver::Begin(std::string& error)
{
    // The simulator is frozen at the same stamp that m_clock starts from, so both clocks agree
    // from the first tick.
    if (!ControlOk("freeze " + m_settings.start)) {
        error = "the simulator's clock cannot be frozen";
        return false;
    }
    m_clock = LocalOf(m_settings.start);
    m_ticker = std::make_unique<CMinuteTicker>([this](int e) { OnTickEvent(e); },
                                               [this] { return m_clock; });
    m_ticker->Poll();  // the first poll only notes the minute

    m_thread->Start();
    m_thread->Signal(CSystemThread::kSetUp);
    // Set-up, then the database information it asks for.
    m_systemSteps = 2;
    // An abort ends the wait as well, since the two steps might then never be reached; that is why
    // m_aborted is checked again afterwards.
    if (!WaitUntil([&] { return m_thread->StepsDone() >= 2 || m_aborted; }, m_settings.settleMs)) {
        error = "the set-up did not finish";
        return false;
    }
    if (m_aborted) {
        error = "the capture was aborted during its set-up";
        return false;
    }
    for (CInstanceThread* i : m_thread->InstanceThreads())
        m_expected[i] = 2;  // the set-up and the once-only captures
    // Nothing is expected of the hosts yet; their set-up is not counted here but waited for below
    // through SetUpOver.
    for (CHostThread* h : m_thread->HostThreads())
        m_expected[h] = 0;
    if (!Settle(error))
        return false;
    // The hosts' connections are up before the first minute, so that it is sampled at once.
    auto hostsUp = [&] {
        // Each host is checked against the instances that share its host name. An instance named
        // in m_unsettled is passed over, so a faulty server does not make Begin fail.
        for (CHostThread* h : m_thread->HostThreads())
            for (CInstanceThread* i : m_thread->InstanceThreads())
                if (i->HostName() == h->HostName() && !h->SetUpOver(i->InstanceName()) &&
                    m_unsettled.count(static_cast<LPCTSTR>(i->InstanceName())) == 0)
                    return false;
        return true;
    };
    if (WaitUntil(hostsUp, m_settings.settleMs))
        return true;
    error = "the hosts' connections were not set up in time";
    return false;
}

void CaptureDriver::OnTickEvent(int event)
{
    // Every event costs the system thread one step, whatever it asks of the others.
    ++m_systemSteps;
    switch (event) {
    case CSystemThread::kMinute:
        for (CHostThread* h : m_thread->HostThreads())
            ++m_expected[h];
        // Otherwise m_dbHostSteps stays 0 and Settle never waits for the database host.
        if (m_settings.dedicated == 1 && m_settings.settleDatabaseHost)
            ++m_dbHostSteps;
        break;
    case CSystemThread::kInstanceKeepAlive:
    case CSystemThread::kFiveMinute:
    case CSystemThread::kFifteenMinute:
        // Each of these events adds its own step, so two of them falling on the same minute raise
        // the count by two.
        for (CInstanceThread* i : m_thread->InstanceThreads())
            ++m_expected[i];
        break;
    default:
        break;
    }
    m_thread->Signal(event);
}

bool CaptureDriver::Minutes(int n, std::string& error)
{
    for (int m = 0; m < n; ++m) {
        // The simulator moves first, so that the steps this tick sets off already see the new
        // minute. A failure here leaves m_clock unchanged.
        if (!ControlOk("advance 60")) {
            error = "the simulator's clock cannot be advanced";
            return false;
        }
        m_clock += 60;
        m_ticker->Poll();
        // Each minute settles before the next begins, so steps of different minutes do not pile
        // up.
        if (!Settle(error))
            return false;
    }
    return true;
}

// The counts are totals since the start and are never reset, so a thread that is ahead passes and
// one that lags must catch up on earlier ticks too. Names in m_unsettled are excused, but not the
// dedicated database host, which only settleDatabaseHost leaves out.
bool CaptureDriver::Settle(std::string& error)
{
    auto unsettled = [&](const CString& name) { return m_unsettled.count(static_cast<LPCTSTR>(name)) != 0; };
    auto settled = [&] {
        if ((m_thread->StepsDone() < m_systemSteps && !unsettled("system")) ||
            m_thread->DatabaseHostStepsDone() < m_dbHostSteps)
            return false;
        for (CInstanceThread* i : m_thread->InstanceThreads())
            if (i->StepsDone() < m_expected[i] && !unsettled(i->InstanceName()))
                return false;
        for (CHostThread* h : m_thread->HostThreads())
            if (h->StepsDone() < m_expected[h] && !unsettled(h->HostName()))
                return false;
        return true;
    };
    if (WaitUntil(settled, m_settings.settleMs))
        return true;
    error = "the threads did not finish the steps of a tick in time";
    return false;
}
