// One host's CPU and memory sampling through the operating-system collector, reached over the
// RFC connections of the instances on that host. Each connection has a worker of its own for its
// bring-up, keep-alives, reopens and samples; the host's worker hands each minute's sample to the
// first connection that is free and waits a bounded time for it, then to the next: a connection
// that hangs (a logon or a call waiting out the RFC time-out) holds up no sample of the host.
// Writes <HOST>.cpu, <HOST>.mem, <HOST>.log and its host.col record.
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
    // How long a sample may take on one connection before the next one is asked: well above a
    // sample that answers, well below the minute and the RFC time-out.
    static constexpr DWORD kSampleWaitMs = 10000;

    CHostThread(const CString& hostName, const CString& sessionDir, DWORD sampleWaitMs = kSampleWaitMs);
    ~CHostThread() override;  // ends the workers, then frees the connections

    void Start();
    // Adds the instance's connection (owned from now on) unless that instance is already there,
    // and has its worker bring it up; a failure is logged, and the keep-alives open it later.
    // After Stop the connection is dropped: a set-up would clear the cancel that Stop set.
    void AddConnection(const CString& instance, CBaseRfc* connection);
    void Signal(int event) { m_worker.Signal(event); }
    // Whether a connection for that instance was added.
    bool HasConnection(const CString& instance) const;
    // Whether the set-up of that instance's connection is over (failed or not).
    bool SetUpOver(const CString& instance) const;

    // Cancels, closes every connection, waits up to waitMs for each and for this thread.
    void Stop(DWORD waitMs = 10000);
    // Appends this host's record to the host control file at path (host.col being written).
    void WriteControlRecord(const CString& path);

    const CString& HostName() const { return m_hostName; }
    // Read from other threads while the workers sample.
    std::int32_t CpuRecords() const { return m_cpuRecords.load(); }
    std::int32_t MemRecords() const { return m_memRecords.load(); }
    HANDLE IdleEvent() const { return m_hIdle; }
    // Whether the host's worker or a connection's is in a step (a sample, a logon, a call).
    bool Busy() const;
    // The host's steps ended: a sample step ends once the sample is written or every connection
    // was asked in vain.
    long StepsDone() const { return m_worker.StepsDone(); }

    static bool IsOpen(CBaseRfc& rfc);

private:
    enum { kSetUpStep = 1, kKeepAliveStep = 2, kSampleStep = 3 };  // a connection's worker
    struct Connection {
        CString instance;
        std::unique_ptr<CBaseRfc> rfc;
        std::unique_ptr<CCaptureWorker> worker;  // after rfc: ends before the connection goes
        std::atomic<bool> setUp{false};          // its set-up is over
        std::atomic<bool> busy{false};           // in a step
        std::atomic<long> sampleTick{0};         // the tick it was asked to sample, 0 none
        std::atomic<std::int64_t> sampleTime{0};  // that tick's time
    };

    void Step(int index);
    void ConnectionStep(Connection& c, int index);
    void SetUp(Connection& c);
    void BringUp(CBaseRfc& rfc);
    void KeepAlive(Connection& c);
    // KeepAlive, its failure logged: false when the connection is not up. A stop still throws.
    bool KeptAlive(Connection& c);
    // The host's step: the tick's sample through the first connection that gives it.
    void Sample();
    // A connection's step: the figures of the tick it was asked for, written unless another
    // connection wrote that tick's meanwhile.
    void SampleThrough(Connection& c);
    // Waits until the tick's sample is written (true) or c has ended it, its wait or a stop.
    bool WaitForSample(Connection& c, long tick);
    void CheckCancel() const;
    void CheckCancel(const Connection& c) const;
    void Log(const CString& text);
    // Every connection added so far, in order.
    std::vector<Connection*> ConnectionList() const;
    std::vector<CBaseRfc*> Connections() const;

    CString m_hostName;
    CString m_sessionDir;
    CString m_logPath, m_cpuPath, m_memPath;
    DWORD m_sampleWaitMs;
    HANDLE m_hCancel;
    HANDLE m_hIdle;
    HANDLE m_hSampleEnded;  // auto-reset: a connection ended a sample
    mutable CCriticalSection m_listLock;  // held only to add to or copy the list
    std::vector<std::unique_ptr<Connection>> m_connections;  // in order added
    // The connection the host record is read from: the last that sampled the host, else the
    // first that was brought up (null while none was).
    std::atomic<CBaseRfc*> m_describing{nullptr};
    CCriticalSection m_writeLock;  // one tick's records, written once, in order
    std::atomic<std::int64_t> m_hostClock{0};
    std::atomic<std::int64_t> m_lastCpuTime{0};
    std::atomic<long> m_tick{0};     // the host's sample ticks so far
    std::atomic<long> m_claimed{0};  // the last tick whose sample a connection writes; under m_writeLock
    std::atomic<long> m_written{0};  // the last tick whose sample is on disk
    std::atomic<std::int32_t> m_cpuRecords{0};
    std::atomic<std::int32_t> m_memRecords{0};
    bool m_stopped = false;  // under m_listLock
    CCaptureWorker m_worker;
};
