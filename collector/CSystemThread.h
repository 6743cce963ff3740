// One capture: its own RFC connection to the message server, the session directory, one
// CInstanceThread per active application server and one CHostThread per host (two name-keyed
// maps, each behind its own lock), the clock ticks fanned out to them, the samples of a
// dedicated database server, and the control files at the end.
//
// Use from the main window's thread:
//   CSystemThread* t = new CSystemThread(dedicated, dbHost, pickedHost, hooks);
//   t->Start(); t->Signal(CSystemThread::kSetUp);
//   every new minute: CMinuteTicker's events go to t->Signal(event);
//   at the end: t->Stop(); t->WriteControlFiles(); delete t;
#pragma once

#include <afx.h>
#include <afxmt.h>

#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CBaseRfc.h"
#include "CCaptureWorker.h"

class CInstanceThread;
class CHostThread;

class CSystemThread : public CBaseRfc {
public:
    // The worker's events, in the order it waits on them. The minute ticks are CMinuteTicker's.
    enum Event {
        kExit = 0,
        kSetUp = 1,
        kReconnect = 2,
        kDatabaseInfo = 3,
        kMinute = 4,
        kInstanceKeepAlive = 5,
        kFiveMinute = 6,
        kFifteenMinute = 7,
        kRefresh = 8,
    };

    struct Hooks {
        // Profile values: "Logon" for the connection, "Program", "Data" and "Session" for the
        // session directory, "Customer" and "Qel" for the control files.
        std::function<CString(const char* section, const char* key)> getProfile;
        std::function<void(const char* section, const char* key, const CString& value)> setProfile;
        // The data folder dialog, shown with the data path; false when it does not end with OK.
        // Called on the capture's worker thread during set-up.
        std::function<bool(CString& path)> browseFolder;
    };

    // dedicatedDb: 1 when the database runs on a server without an SAP instance; dbHost: then
    // the operating-system collector destination of that server; pickedDbHost: otherwise the
    // host picked from the server list.
    CSystemThread(std::int32_t dedicatedDb, const CString& dbHost, const CString& pickedDbHost,
                  Hooks hooks);
    // Stops, ends the worker, then deletes every instance and host thread.
    ~CSystemThread() override;

    // How long a host waits for one connection's sample before it asks the next (before Start;
    // a capture on a test clock, whose minutes pass in milliseconds, waits less).
    void SetHostSampleWait(DWORD ms) { m_hostSampleWaitMs = ms; }
    // Creates the worker suspended and resumes it; then Signal(kSetUp) starts the capture.
    void Start();
    void Signal(int event);

    // Cancels this thread and every instance and host thread, closes their connections so that
    // calls in flight fail, and waits up to waitMs for each to become idle (a thread that does
    // not answer is passed over). Safe to call more than once.
    void Stop(DWORD waitMs = 10000);

    // timezone.ctl, customer.col, qel.col, system.col, database.col (dedicated database only),
    // then one host.col record per host thread and one instance.col record per instance thread,
    // all whole or none. Does nothing when the set-up never created a session directory. Raises
    // CCollectorException naming the file that could not be written and why.
    void WriteControlFiles();

    std::int64_t CaptureStart() const { return m_captureStart; }
    std::int64_t CaptureStop() const { return m_captureStop; }
    // Set by the first fifteen-minute tick: a capture without it is not worth reducing.
    std::int32_t StatisticsCaptured() const { return m_statisticsCaptured; }
    CString SessionDirectory() const;

    // Snapshots of the threads, valid until this object is deleted.
    std::vector<CInstanceThread*> InstanceThreads() const;
    std::vector<CHostThread*> HostThreads() const;
    // Steps the workers (the system's own and the ticks') have finished since Start.
    long StepsDone() const { return m_worker.StepsDone() + m_tickWorker.StepsDone(); }
    // Samples of the dedicated database host finished (or failed) since Start.
    long DatabaseHostStepsDone() const { return m_dbHostWorker.StepsDone(); }

private:
    static constexpr std::size_t kDatabaseHostSampleCount = 4;  // cpu, memory, paging, storage

    void Step(int index);
    void SetUp();
    void BringUp();
    void KeepAlive();
    void DatabaseInformation();
    void MinuteTick();
    // On the database host's own worker, over its own connection.
    void SampleDatabaseHost();
    void DatabaseHostKeepAlive();
    // After a failed sample: the next sample logs on to the next application server of the list,
    // so that one instance that does not answer stops the database host's samples for a minute.
    void NextDatabaseHostServer();
    void RefreshServerList();
    // False, with a message in the log, when the server's or its host's name cannot be a file name.
    bool NamesFitFiles(const CString& name, const CString& host);
    // Raises "the <what> "<name>" <why> and cannot name the session's files." for an unsafe name.
    static void RefuseUnsafeName(const char* what, const CString& name);
    void FanOut(bool instances, int event);
    void CheckCancel() const;
    static void CheckCancel(HANDLE cancel);
    void Log(const CString& text);
    void Abort(const CString& text);

    Hooks m_hooks;
    std::int32_t m_dedicatedDb;
    CString m_dbHost;
    CString m_pickedDbHost;

    mutable CCriticalSection m_instanceLock;
    std::map<CString, std::unique_ptr<CInstanceThread>> m_instances;
    std::set<std::string> m_refusedNames;  // servers whose names were refused; under m_instanceLock
    mutable CCriticalSection m_hostLock;
    std::map<CString, std::unique_ptr<CHostThread>> m_hosts;

    DWORD m_hostSampleWaitMs;
    std::int32_t m_hostThreads = 0;
    std::int32_t m_instanceThreads = 0;
    // Counted by the database host's worker, one per sample in the table of the .cpp file (in
    // its order), read by the control files after Stop.
    std::atomic<std::int32_t> m_dbHostRecords[kDatabaseHostSampleCount]{};
    // Read by the main window's thread while the worker runs.
    std::atomic<std::int64_t> m_captureStart{0};
    std::atomic<std::int64_t> m_captureStop{0};
    std::atomic<bool> m_stopped{false};
    std::int64_t m_tickTime = 0;
    std::int32_t m_dbSize = -1;
    CString m_oracleVersion;
    CString m_dbSystem;
    CString m_dbRelease;
    std::atomic<std::int32_t> m_statisticsCaptured{0};

    mutable CCriticalSection m_pathLock;  // the paths are set by the worker, read by Stop's caller
    CString m_programPath;
    CString m_sessionDir;
    CString m_logPath;

    // A dedicated database host is sampled over a connection and a worker of its own: a host
    // that answers slowly or not at all (its call waits out the RFC time-out, longer than the
    // minute) delays its own samples only, never the statistics, the server list or the
    // keep-alives of this thread. Its logon values are set by the set-up before its first tick.
    CBaseRfc m_dbHostRfc;
    bool m_dbHostPaging = false;  // a DB2 host: paging and storage figures
    CString m_dbHostServer;       // the server its connection logs on to
    CCaptureWorker m_dbHostWorker;

    CCaptureWorker m_worker;

    // The clock's ticks are handed to the instance and host threads by a worker of their own,
    // which makes no call: a partner that does not answer this thread's connection (its call
    // waits out the RFC time-out) holds up the server list, not every other thread's capture.
    // An instance thread still being set up runs its ticks after the set-up, on its own worker.
    HANDLE m_hTickIdle;
    CCaptureWorker m_tickWorker;
};
