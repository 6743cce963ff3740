// One host's CPU and memory sampling through the operating-system collector, reached over the
// RFC connections of the instances on that host (the first connection that is up makes the
// calls; the others are only kept alive). Writes <HOST>.cpu, <HOST>.mem, <HOST>.log and its host.col record.
#pragma once

#include <afx.h>
#include <afxmt.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CBaseRfc.h"
#include "CCaptureWorker.h"

class CHostThread : public CObject {
public:
    enum { kKeepAliveEvent = 1, kSampleEvent = 2 };

    CHostThread(const CString& hostName, const CString& sessionDir);
    ~CHostThread() override;  // ends the worker, then frees the connections

    void Start();
    // Adds the instance's connection (owned from now on) unless that instance is already
    // there, and brings it up. Exceptions of the bring-up reach the caller. After Stop the
    // connection is dropped: a set-up would clear the cancel that Stop set. No lock is held
    // while it connects: the worker samples through the other connections meanwhile, and Stop
    // ends the logon.
    void AddConnection(const CString& instance, CBaseRfc* connection);
    void Signal(int event) { m_worker.Signal(event); }
    // Whether a connection for that instance was added.
    bool HasConnection(const CString& instance) const;

    // Cancels, closes every connection, waits up to waitMs for each and for this thread.
    void Stop(DWORD waitMs = 10000);
    // Appends this host's record to the host control file at path (host.col being written).
    void WriteControlRecord(const CString& path);

    const CString& HostName() const { return m_hostName; }
    // Read from other threads while the worker samples.
    std::int32_t CpuRecords() const { return m_cpuRecords.load(); }
    std::int32_t MemRecords() const { return m_memRecords.load(); }
    HANDLE IdleEvent() const { return m_hIdle; }
    long StepsDone() const { return m_worker.StepsDone(); }

    static bool IsOpen(CBaseRfc& rfc);

private:
    void Step(int index);
    void SetUp(CBaseRfc& rfc);
    void BringUp(CBaseRfc& rfc);
    void KeepAlive(CBaseRfc& rfc);
    // KeepAlive, its failure logged: false when the connection is not up. A stop still throws.
    bool KeptAlive(CBaseRfc& rfc);
    void Sample();
    void CheckCancel() const;
    void Log(const CString& text);
    // Every connection added so far, in order; with usable, only those whose set-up is over
    // (the worker's: a connection still being set up belongs to the thread that adds it).
    std::vector<CBaseRfc*> Connections(bool usable = false) const;

    struct Connection {
        CString instance;
        std::unique_ptr<CBaseRfc> rfc;
        bool setUp = false;  // its set-up is over (under m_listLock)
    };

    CString m_hostName;
    CString m_sessionDir;
    CString m_logPath, m_cpuPath, m_memPath;
    HANDLE m_hCancel;
    HANDLE m_hIdle;
    mutable CCriticalSection m_listLock;  // held only to add to, mark or copy the list
    std::vector<Connection> m_connections;  // in order added
    // The connection the host record is read from: the last that sampled the host, else the
    // first that was brought up (null while none was).
    std::atomic<CBaseRfc*> m_describing{nullptr};
    std::int64_t m_hostClock = 0;
    std::int64_t m_lastCpuTime = 0;
    std::int64_t m_stepTime = 0;
    std::atomic<std::int32_t> m_cpuRecords{0};
    std::atomic<std::int32_t> m_memRecords{0};
    bool m_stopped = false;  // under m_listLock
    CCaptureWorker m_worker;
};
