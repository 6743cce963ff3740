/*
 * Samples the CPU and memory figures of one host through whichever of its instances' connections
 * answers. The host's worker runs Step, which for a tick walks the connections in Sample and waits
 * on each in WaitForSample; the RFC calls and sample writes happen in SampleThrough on the asked
 * connection's worker. The two sides share atomics: sampleTick is the tick a connection owes,
 * m_claimed the tick that has a writer, m_written the tick on disk, and m_hSampleEnded wakes the
 * waiting host. The connection list only grows until the destructor, so copied raw pointers are
 * used without the lock.
 */
#include "CHostThread.h"

#include <ctime>

#include "CCollectorException.h"
#include "CMessageRing.h"
#include "CaptureConnection.h"
#include "CaptureErrorText.h"
#include "CSessionWriter.h"

// m_worker is the last member of the class, so the handles it is given exist before it is built.
// The cancel event is manual-reset and stays set for every waiter; the idle event starts set
// because no step is running yet.
CHostThread::CHostThread(const CString& hostName, const CString& sessionDir, DWORD sampleWaitMs)
    : m_hostName(hostName),
      m_sessionDir(sessionDir),
      m_sampleWaitMs(sampleWaitMs),
      m_hCancel(::CreateEvent(NULL, TRUE, FALSE, NULL)),
      m_hIdle(::CreateEvent(NULL, TRUE, TRUE, NULL)),
      m_hSampleEnded(::CreateEvent(NULL, FALSE, FALSE, NULL)),
      m_worker(2, m_hCancel, m_hIdle, [this](int i) { Step(i); }, [this](const CString& t) { Log(t); })
{
    m_logPath = m_sessionDir + m_hostName + ".log";
    m_cpuPath = m_sessionDir + m_hostName + ".cpu";
    m_memPath = m_sessionDir + m_hostName + ".mem";
}

CHostThread::~CHostThread()
{
    // The workers are joined before the connections and events they use go away.
    m_worker.End();
    std::vector<std::unique_ptr<Connection>> connections;
    {
        CSingleLock list(&m_listLock, TRUE);
        connections.swap(m_connections);
    }
    connections.clear();
    ::CloseHandle(m_hCancel);
    ::CloseHandle(m_hIdle);
    ::CloseHandle(m_hSampleEnded);
}

void CHostThread::Start()
{
    m_worker.Start();
}

bool CHostThread::IsOpen(CBaseRfc& rfc)
{
    return ::WaitForSingleObject(rfc.m_hConnected, 0) == WAIT_OBJECT_0;
}

bool CHostThread::Busy() const
{
    if (::WaitForSingleObject(m_hIdle, 0) != WAIT_OBJECT_0)
        return true;
    for (Connection* c : ConnectionList())
        if (::WaitForSingleObject(c->rfc->m_hIdle, 0) != WAIT_OBJECT_0)
            return true;
    return false;
}

void CHostThread::Log(const CString& text)
{
    CMessageRing::Instance().Report(CMessageRing::kHostMessage, m_hostName, text, m_logPath);
}

void CHostThread::CheckCancel() const
{
    if (::WaitForSingleObject(m_hCancel, 0) == WAIT_OBJECT_0)
        CCollectorException::Throw("processing canceled.");
}

void CHostThread::CheckCancel(const Connection& c) const
{
    CheckCancel();
    if (::WaitForSingleObject(c.rfc->m_hCancel, 0) == WAIT_OBJECT_0)
        CCollectorException::Throw("processing canceled.");
}

void CHostThread::AddConnection(const CString& instance, CBaseRfc* connection)
{
    // Owned before the checks, so that a connection refused because of a stop or a duplicate
    // instance is freed on return.
    std::unique_ptr<CBaseRfc> owned(connection);
    // Stop marks the thread stopped under this lock and cancels the connections it finds then: a
    // connection is either added before (and cancelled) or not at all.
    CSingleLock list(&m_listLock, TRUE);
    if (m_stopped)
        return;
    for (auto& c : m_connections)
        if (c->instance == instance)
            return;
    ::ResetEvent(m_hCancel);
    auto added = std::make_unique<Connection>();
    // The worker's callbacks keep this pointer. It stays good when m_connections grows, since only
    // the owning pointers move and not the Connection itself.
    Connection* c = added.get();
    c->instance = instance;
    c->rfc = std::move(owned);
    c->worker = std::make_unique<CCaptureWorker>(
        3, c->rfc->m_hCancel, c->rfc->m_hIdle, [this, c](int i) { ConnectionStep(*c, i); },
        [this, c](const CString& t) { Log(c->instance + " : " + t); });
    m_connections.push_back(std::move(added));
    c->worker->Start();
    c->worker->Signal(kSetUpStep);
}

// The answers stay in rfc's parameter members, where SetUp reads the collector's last write and
// WriteControlRecord the system data. Used for the first opening and again after a reopen.
void CHostThread::BringUp(CBaseRfc& rfc)
{
    rfc.GetAttributes();
    rfc.VerifyRelease();
    rfc.RfcSystemInfo();
    rfc.ThSapRel();
    rfc.m_GetParameterParams.m_LOCAL_REMOTE = "LOCAL";
    rfc.m_GetParameterParams.m_LOGICAL_DESTINATION = "";
    rfc.GetParameter();
    rfc.m_GetCpuAllParams.m_LOCAL_REMOTE = "LOCAL";
    rfc.GetCpuAll();
    rfc.m_GetMemAllParams.m_LOCAL_REMOTE = "LOCAL";
    rfc.GetMemAll();
}

void CHostThread::SetUp(Connection& c)
{
    CBaseRfc& rfc = *c.rfc;
    // Open and BringUp can leave by exception, so a destructor sets the flag; left false, Step
    // would never signal a keep-alive that could reopen the connection.
    struct Over {
        Connection& c;
        ~Over() { c.setUp = true; }  // failed or not: the keep-alives take it from here
    } over{c};
    if (IsOpen(rfc))
        return;
    rfc.Open();
    BringUp(rfc);
    CBaseRfc* none = nullptr;
    m_describing.compare_exchange_strong(none, &rfc);
    // A last write of "-1" or an empty one is taken as no figure from the collector, and
    // m_hostClock keeps its earlier value, 0 at first.
    if (rfc.m_GetParameterParams.m_FP_LASTCOLLWRT != "-1" && !rfc.m_GetParameterParams.m_FP_LASTCOLLWRT.IsEmpty())
        m_hostClock = rfc.GetHostClock().GetTime();
}

void CHostThread::ConnectionStep(Connection& c, int index)
{
    struct Busy {
        Connection& c;
        ~Busy() { c.busy = false; }
    } busy{c};
    c.busy = true;
    switch (index) {
    case kSetUpStep:
        SetUp(c);
        break;
    case kKeepAliveStep:
        KeptAlive(c);
        break;
    case kSampleStep:
        SampleThrough(c);
        break;
    default:
        break;
    }
}

void CHostThread::KeepAlive(Connection& c)
{
    CBaseRfc& rfc = *c.rfc;
    CheckCancel(c);
    try {
        // A failed ping is handed on with the means to check for a cancel, to log and to run
        // BringUp again; an exception out of that goes to KeptAlive.
        rfc.RfcPing();
    } catch (CRfcException* e) {
        ReopenAfterFailedPing(rfc, e, [this, &c] { CheckCancel(c); },
                              [this, &c](const CString& t) { Log(c.instance + " : " + t); },
                              [this, &rfc] { BringUp(rfc); });
    }
}

namespace {

// The named fields of a result row, as the sample writers ask for them.
template <class Row>
FieldSource RowSource(const Row& row, const char* const* names, const CStringRfc* const* values,
                      std::size_t count)
{
    // Names and values are paired by index, so both arrays need the same order and at least count
    // entries. Only pointers are captured: the arrays and the row must outlive the source. A name
    // not in the list yields "-1".
    return [names, values, count](const char* name) -> CString {
        for (std::size_t i = 0; i < count; ++i)
            if (std::string(names[i]) == name)
                return *values[i];
        return CString("-1");
    };
}

}  // namespace

bool CHostThread::KeptAlive(Connection& c)
{
    try {
        KeepAlive(c);
        return true;
    } catch (CException* e) {
        CString text = CaptureErrorText(e);
        e->Delete();
        CheckCancel(c);  // a stop ends the step; nothing to report
        Log(c.instance + " : " + text);
        return false;
    }
}

void CHostThread::Sample()
{
    // Ticks count from 1, which leaves 0 free to mean that a connection owes no sample.
    const long tick = ++m_tick;
    const std::int64_t tickTime = std::time(nullptr);
    const std::vector<Connection*> connections = ConnectionList();
    if (connections.empty())
        return;
    Log("capturing cpu & memory statistics.");
    // The connections that are up and idle first, in order; then the others that owe no sample
    // (still setting up, or in a keep-alive), where the sample waits its turn. One that still owes
    // an earlier tick's sample hangs: it is not asked again.
    std::vector<Connection*> order;
    // With A idle, B in a keep-alive and C still owing tick 4, tick 5 asks A, then B, and leaves C
    // out.
    for (Connection* c : connections)
        if (c->setUp && !c->busy && c->sampleTick == 0)
            order.push_back(c);
    for (Connection* c : connections)
        if (!(c->setUp && !c->busy) && c->sampleTick == 0)
            order.push_back(c);
    Connection* sampler = nullptr;
    for (Connection* c : order) {
        // An instance that is down or does not answer does not take the host's figures with it:
        // the next one that answers gives them, and the one down is tried again at the next tick.
        c->sampleTime = tickTime;
        // Set after sampleTime: SampleThrough reads the tick first, so a step that sees this tick
        // also finds its time.
        c->sampleTick = tick;
        c->worker->Signal(kSampleStep);
        if (WaitForSample(*c, tick)) {
            sampler = c;
            break;
        }
        // Still owing the tick means the wait ran out; a connection whose step ended without
        // figures has cleared it and gets no time-out line.
        if (c->sampleTick == tick) {
            CString text;
            text.Format("%s : no answer within %lu s, sampling through the next instance.",
                        (LPCTSTR)c->instance, static_cast<unsigned long>(m_sampleWaitMs / 1000));
            Log(text);
        }
    }
    // The others are kept alive on their own workers, after the sample.
    for (Connection* c : connections)
        if (c != sampler && c->setUp && c->sampleTick == 0)
            c->worker->Signal(kKeepAliveStep);
}

bool CHostThread::WaitForSample(Connection& c, long tick)
{
    const DWORD begin = ::GetTickCount();
    for (;;) {
        // m_written belongs to the host and not to c: an earlier connection that answers late ends
        // the wait on c too.
        if (m_written >= tick)
            return true;
        if (c.sampleTick != tick)
            return false;  // it ended without the figures
        // Unsigned subtraction stays right when the tick count wraps to 0: from 0xFFFFFF00 to
        // 0x100 gives 0x200, 512 ms.
        const DWORD waited = ::GetTickCount() - begin;
        if (waited >= m_sampleWaitMs)
            return false;
        // The cancel stands first, so when both are set it wins and CheckCancel throws. A sample
        // that ended, or a time-out, only goes round the loop, where the conditions are looked at
        // again; a signal left over from an earlier tick costs one extra round.
        HANDLE events[] = {m_hCancel, m_hSampleEnded};
        if (::WaitForMultipleObjects(2, events, FALSE, m_sampleWaitMs - waited) == WAIT_OBJECT_0)
            CheckCancel();
    }
}

void CHostThread::SampleThrough(Connection& c)
{
    const long tick = c.sampleTick;
    const std::int64_t stepTime = c.sampleTime;
    if (tick == 0)
        return;
    struct Ended {
        CHostThread& host;
        Connection& c;
        long tick;
        ~Ended()
        {
            // Clears only its own tick. The good path below has set sampleTick to 0 already, and
            // Sample may have asked for the next tick since: with 7 done and 8 stored, the
            // exchange from 7 fails and 8 stays.
            long mine = tick;
            c.sampleTick.compare_exchange_strong(mine, 0);
            ::SetEvent(host.m_hSampleEnded);
        }
    } ended{*this, c, tick};
    if (!KeptAlive(c))
        return;
    CBaseRfc& rfc = *c.rfc;
    rfc.m_GetCpuAllParams.m_LOCAL_REMOTE = "LOCAL";
    rfc.m_GetCpuAllParams.m_LOGICAL_DESTINATION = "";
    rfc.GetCpuAll();
    rfc.GetCpuAllLine();
    rfc.m_GetMemAllParams.m_LOCAL_REMOTE = "LOCAL";
    rfc.m_GetMemAllParams.m_LOGICAL_DESTINATION = "";
    rfc.GetMemAll();
    rfc.GetMemAllLine();

    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    rfc.ParseSapDateTime(rfc.m_GetCpuAllParams.m_LASTCOLLWRT, &y, &mo, &d, &h, &mi, &s);
    // A year of 1970 or before is recorded as 0; the -1 lets CTime work out daylight saving for
    // that date.
    const std::int64_t lastWrite = y > 1970 ? CTime(y, mo, d, h, mi, s, -1).GetTime() : 0;
    rfc.ParseSapDateTime(rfc.m_GetMemAllParams.m_LASTCOLLWRT, &y, &mo, &d, &h, &mi, &s);
    const std::int64_t memWrite = y > 1970 ? CTime(y, mo, d, h, mi, s, -1).GetTime() : 0;
    const GetCpuAllRow& cpu = rfc.m_GetCpuAllRow;
    // Must keep the order of cpuValues, and the 12 passed to RowSource below must follow a change
    // in length: index 7, USR_TOTAL, is read through the pointer at index 7, m_USR_TOTAL.
    static const char* const cpuNames[] = {"NBR_CPU",  "LOAD1_AVG", "LOAD5_AVG", "LOAD15_AVG",
                                           "INT_SEC",  "SYSC_SEC",  "CS_SEC",    "USR_TOTAL",
                                           "SYS_TOTAL", "IDLE_TOTAL", "IDLE_TRUE", "WAIT_TRUE"};
    const CStringRfc* cpuValues[] = {&cpu.m_NBR_CPU,  &cpu.m_LOAD1_AVG, &cpu.m_LOAD5_AVG,
                                     &cpu.m_LOAD15_AVG, &cpu.m_INT_SEC, &cpu.m_SYSC_SEC,
                                     &cpu.m_CS_SEC,   &cpu.m_USR_TOTAL, &cpu.m_SYS_TOTAL,
                                     &cpu.m_IDLE_TOTAL, &cpu.m_IDLE_TRUE, &cpu.m_WAIT_TRUE};
    const GetMemAllRow& mem = rfc.m_GetMemAllRow;
    static const char* const memNames[] = {"IN_PG_SEC", "OUT_PG_SEC", "IN_KB_SEC", "OUT_KB_SEC",
                                           "FREE_MEM",  "PHYS_MEM",   "SWAP_CONF", "SWAP_FREE",
                                           "SWAP_SIZE", "SWAP_MAX"};
    const CStringRfc* memValues[] = {&mem.m_IN_PG_SEC, &mem.m_OUT_PG_SEC, &mem.m_IN_KB_SEC,
                                     &mem.m_OUT_KB_SEC, &mem.m_FREE_MEM,  &mem.m_PHYS_MEM,
                                     &mem.m_SWAP_CONF, &mem.m_SWAP_FREE, &mem.m_SWAP_SIZE,
                                     &mem.m_SWAP_MAX};

    // One tick's figures are written once: a connection that answers after the host asked the
    // next one writes nothing.
    CSingleLock write(&m_writeLock, TRUE);
    if (m_claimed >= tick)
        return;
    CheckCancel(c);
    // Claimed before the first append: if the CPU record is written and the memory record fails,
    // no other connection can add a second CPU record for the tick.
    m_claimed = tick;
    CSessionWriter::AppendSample(m_cpuPath, qel::capture::tagCPU_SAMPLE, stepTime, lastWrite,
                                 RowSource(cpu, cpuNames, cpuValues, 12));
    ++m_cpuRecords;
    m_lastCpuTime = lastWrite;
    CheckCancel(c);
    CSessionWriter::AppendSample(m_memPath, qel::capture::tagMEM_SAMPLE, stepTime, memWrite,
                                 RowSource(mem, memNames, memValues, 10));
    // Done, and free for the next tick, before the count tells a reader so.
    m_written = tick;
    c.sampleTick = 0;
    c.busy = false;
    m_describing = &rfc;
    ++m_memRecords;
}

void CHostThread::Step(int index)
{
    // Anything but the sample event is a keep-alive round. Connections still in set-up are passed
    // over, as their set-up opens them.
    if (index == kSampleEvent) {
        Sample();
        return;
    }
    for (Connection* c : ConnectionList())
        if (c->setUp)
            c->worker->Signal(kKeepAliveStep);
}

void CHostThread::Stop(DWORD waitMs)
{
    std::vector<Connection*> connections;
    {
        CSingleLock list(&m_listLock, TRUE);
        m_stopped = true;
        ::SetEvent(m_hCancel);
        for (auto& c : m_connections)
            connections.push_back(c.get());
    }
    // Each connection's cancel ends its logon or call in progress.
    for (Connection* c : connections) {
        CBaseRfc* rfc = c->rfc.get();
        rfc->Cancel();
        // A failed close is dropped so that the remaining connections are still stopped. The waits
        // for idle add up: three connections and the host's own worker at the default 10000 ms can
        // take 40 s.
        try {
            if (IsOpen(*rfc))
                rfc->Close();
        } catch (CException* e) {
            e->Delete();
        }
        ::WaitForSingleObject(rfc->m_hIdle, waitMs);
    }
    ::WaitForSingleObject(m_hIdle, waitMs);
}

bool CHostThread::HasConnection(const CString& instance) const
{
    CSingleLock list(&m_listLock, TRUE);
    for (auto& c : m_connections)
        if (c->instance == instance)
            return true;
    return false;
}

bool CHostThread::SetUpOver(const CString& instance) const
{
    // False stands for both an instance not added and one whose set-up is still running.
    for (Connection* c : ConnectionList())
        if (c->instance == instance)
            return c->setUp;
    return false;
}

std::vector<CHostThread::Connection*> CHostThread::ConnectionList() const
{
    CSingleLock list(&m_listLock, TRUE);
    std::vector<Connection*> result;
    for (auto& c : m_connections)
        result.push_back(c.get());
    return result;
}

std::vector<CBaseRfc*> CHostThread::Connections() const
{
    std::vector<CBaseRfc*> result;
    for (Connection* c : ConnectionList())
        result.push_back(c->rfc.get());
    return result;
}

void CHostThread::WriteControlRecord(const CString& path)
{
    HostCtlValues v;
    v.hostName = m_hostName;
    {
        const std::vector<CBaseRfc*> connections = Connections();
        CBaseRfc* describing = m_describing.load();
        // No connection was brought up or sampled yet: the first one added is used, whose fields
        // may still be empty. Without any connection only the name, the times and the counts are
        // filled.
        if (describing == nullptr && !connections.empty())
            describing = connections.front();
        if (describing != nullptr) {
            CBaseRfc& rfc = *describing;
            const RfcSystemInfoParams& si = rfc.m_RfcSystemInfoParams;
            v.ipAddress = si.m_RFCIPADDR;
            v.opSys = si.m_RFCOPSYS;
            v.codePage = si.m_RFCCHARTYP;
            v.intType = si.m_RFCINTTYP;
            v.floatType = si.m_RFCFLOTYP;
            v.machineId = si.m_RFCMACH;
            v.timeZone = si.m_RFCTZONE;
            v.daylight = si.m_RFCDAYST;
            v.cpuCount = rfc.m_GetCpuAllRow.m_NBR_CPU;
            v.physMem = rfc.m_GetMemAllRow.m_PHYS_MEM;
            v.swapConf = rfc.m_GetMemAllRow.m_SWAP_CONF;
        }
    }
    v.clock = m_hostClock;
    v.lastCpu = m_lastCpuTime;
    v.cpuRecords = m_cpuRecords;
    v.memRecords = m_memRecords;
    CSessionWriter::AppendHostCtl(path, v);
}
