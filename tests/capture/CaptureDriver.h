// Runs one capture against the simulator on a test clock: the simulator's clock is frozen and
// advanced a minute at a time, and the same minutes go through CMinuteTicker to the system
// thread. After each minute the driver waits until every thread has run the steps that minute
// asked of it, so that a simulated hour takes seconds.
#pragma once

#include <afx.h>
#include <afxmt.h>

#include <atomic>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "CMinuteTicker.h"
#include "CSystemThread.h"

struct CaptureSettings {
    std::string dataDir;  // ends with a separator
    std::string appServer, systemNumber = "00", client = "100", user = "QEL", password = "secret";
    int dedicated = 0;
    std::string dbHost;      // dedicated: the collector destination
    std::string pickedHost;  // otherwise: the database host picked from the list
    std::string start = "20261212100000";  // the simulator's frozen start, YYYYMMDDHHMMSS
    DWORD settleMs = 60000;
    // A host asks its next connection for the sample after this: the minutes pass in milliseconds.
    DWORD hostSampleWaitMs = 3000;
    // A minute settles when the dedicated database host's sample has ended too (a test whose
    // database host does not answer waits for the other threads only).
    bool settleDatabaseHost = true;
};

// The capture landscape's C40 system, whose database runs on a server without an SAP instance.
inline CaptureSettings C40DedicatedDatabase(const std::string& dataDir)
{
    CaptureSettings s;
    s.dataDir = dataDir;
    s.appServer = "c40app";
    s.dedicated = 1;
    s.dbHost = "SAPOSCOL_c40db";
    return s;
}

// The capture landscape's C31 system, whose database host is picked from its server list.
inline CaptureSettings C31PickedDatabase(const std::string& dataDir)
{
    CaptureSettings s;
    s.dataDir = dataDir;
    s.appServer = "c31app";
    s.pickedHost = "c31db";
    return s;
}

// A driver program's option pair that places the database: "dedicated DBHOST" or "picked HOST";
// false for any other option.
inline bool TakePlacement(const std::string& option, const char* value, CaptureSettings& s)
{
    if (option == "dedicated") {
        s.dedicated = 1;
        s.dbHost = value;
        return true;
    }
    if (option == "picked") {
        s.pickedHost = value;
        return true;
    }
    return false;
}

class CaptureDriver {
public:
    // One command to the simulator's control connection, answered by its reply line.
    using Control = std::function<std::string(const std::string& command)>;

    CaptureDriver(CaptureSettings settings, Control control);
    ~CaptureDriver();

    // Freezes the simulator's clock, starts the capture and waits for its set-up.
    bool Begin(std::string& error);
    // Advances both clocks by n minutes, one tick at a time.
    bool Minutes(int n, std::string& error);
    // Signals events without advancing the clock and without waiting.
    void Signal(int event) { m_thread->Signal(event); }
    void Stop() { m_thread->Stop(); }
    // Minutes settle without waiting for that instance or host thread ("system": the system
    // thread's own steps), which a fault holds up.
    void LeaveUnsettled(const std::string& name) { m_unsettled.insert(name); }
    void WriteControlFiles() { m_thread->WriteControlFiles(); }
    void End() { m_thread.reset(); }

    CSystemThread& Thread() { return *m_thread; }
    bool Aborted() const { return m_aborted.load(); }
    // The system thread's last report (after an abort: why).
    CString LastSystemReport() const;
    CString Profile(const char* section, const char* key);

private:
    bool Settle(std::string& error);
    void OnTickEvent(int event);

    CaptureSettings m_settings;
    Control m_control;
    bool ControlOk(const std::string& command) const;
    CCriticalSection m_profileLock;
    std::map<std::pair<std::string, std::string>, CString> m_profile;
    std::unique_ptr<CSystemThread> m_thread;
    std::time_t m_clock = 0;
    std::unique_ptr<CMinuteTicker> m_ticker;
    std::atomic<bool> m_aborted{false};
    std::atomic<int> m_lastSystemSlot{0};
    long m_systemSteps = 0;
    long m_dbHostSteps = 0;
    std::map<const void*, long> m_expected;  // instance and host threads
    std::set<std::string> m_unsettled;
};
