// One application server's capture over its own RFC connection (the object is the connection):
// profile parameters and work processes once after start, buffer statistics every five minutes,
// and the dialog-step statistic records every fifteen, read in windows of the instance host's
// clock that follow each other without gap or overlap. Writes <INST>.pfl, .wp, .st2, .rec and
// .log, and its instance.col record at the end.
#pragma once

#include <afx.h>

#include <atomic>
#include <cstdint>

#include "CCaptureWorker.h"
#include "CExtendedRfc.h"
#include "FmWorkloadReader.h"

class CInstanceThread : public CExtendedRfc {
public:
    enum { kKeepAliveEvent = 1, kOnceEvent = 2, kBufferEvent = 3, kStatisticsEvent = 4, kSetUpEvent = 5 };

    CInstanceThread(const CString& instanceName, const CString& hostName,
                    const CString& sessionDir);
    // Ends the worker before anything it uses goes away.
    ~CInstanceThread() override;

    void Start();
    // Opens the connection with the connect fields the caller filled and brings it up (only
    // when none is open). Raises what the logon or the bring-up raised, and "processing
    // canceled." after Stop (a set-up clears the cancel event).
    void SetUp();
    // The set-up on this thread's worker, then the once-only captures: a logon that hangs holds
    // up this server alone, and the ticks that come meanwhile wait for its end. A failure is
    // logged; the keep-alives open the connection later.
    void StartSetUp() { m_worker.Signal(kSetUpEvent); }
    void Signal(int event) { m_worker.Signal(event); }
    // Marks the thread stopped and cancels it: a set-up or an open in progress ends, and no
    // set-up clears the cancel afterwards.
    void BeginStop();
    // BeginStop, then closes the connection so that a call in flight fails, waits up to waitMs
    // for idle. False when the worker did not become idle in time.
    bool Stop(DWORD waitMs = 10000);
    // Ends the worker loop and joins it.
    void End() { m_worker.End(); }

    // Appends this instance's record to the instance control file at path (instance.col being written).
    void WriteControlRecord(const CString& path);

    void SetOnDatabaseHost(bool on) { m_onDatabaseHost = on ? 1 : 0; }
    bool OnDatabaseHost() const { return m_onDatabaseHost != 0; }
    const CString& InstanceName() const { return m_instanceName; }
    const CString& HostName() const { return m_hostName; }
    // Read from other threads while the worker captures.
    std::int64_t StatRecords() const { return m_totalRecords.load(); }
    std::int32_t St2Records() const { return m_st2Records.load(); }
    std::int64_t FirstWindowStart() const { return m_firstWindow; }
    std::int64_t NextWindowStart() const { return m_reader.NextWindowStart(); }
    long StepsDone() const { return m_worker.StepsDone(); }

    static bool IsOpen(CBaseRfc& rfc);

private:
    void Step(int index);
    void SetUpStep();
    void BringUp();
    void KeepAlive();
    void OnceOnly();
    void BufferStatistics();
    void DialogSteps();
    // Writes the last read's records to .rec, whole or not at all; returns their number.
    std::uint64_t AppendStatRecords();
    void CheckCancel() const;
    void Log(const CString& text);

    CString m_instanceName;
    CString m_hostName;
    CString m_sessionDir;
    CString m_logPath, m_pflPath, m_wpPath, m_st2Path, m_recPath;
    std::int32_t m_onDatabaseHost = 0;
    std::int64_t m_firstWindow = 0;
    FmWorkloadReader m_reader;  // the read windows and the continuation number
    std::int64_t m_stepTime = 0;
    std::atomic<std::int64_t> m_totalRecords{0};
    std::atomic<std::int32_t> m_st2Records{0};
    std::atomic<bool> m_stopped{false};
    CCaptureWorker m_worker;
};
