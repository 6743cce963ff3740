#include "CHostThread.h"

#include <ctime>

#include "CCollectorException.h"
#include "CMessageRing.h"
#include "CaptureConnection.h"
#include "CaptureErrorText.h"
#include "CSessionWriter.h"

CHostThread::CHostThread(const CString& hostName, const CString& sessionDir)
    : m_hostName(hostName),
      m_sessionDir(sessionDir),
      m_hCancel(::CreateEvent(NULL, TRUE, FALSE, NULL)),
      m_hIdle(::CreateEvent(NULL, TRUE, TRUE, NULL)),
      m_worker(2, m_hCancel, m_hIdle, [this](int i) { Step(i); }, [this](const CString& t) { Log(t); })
{
    m_logPath = m_sessionDir + m_hostName + ".log";
    m_cpuPath = m_sessionDir + m_hostName + ".cpu";
    m_memPath = m_sessionDir + m_hostName + ".mem";
}

CHostThread::~CHostThread()
{
    // The worker is joined before the connections and events it uses go away.
    m_worker.End();
    {
        CSingleLock list(&m_listLock, TRUE);
        m_connections.clear();
    }
    ::CloseHandle(m_hCancel);
    ::CloseHandle(m_hIdle);
}

void CHostThread::Start()
{
    m_worker.Start();
}

bool CHostThread::IsOpen(CBaseRfc& rfc)
{
    return ::WaitForSingleObject(rfc.m_hConnected, 0) == WAIT_OBJECT_0;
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

void CHostThread::AddConnection(const CString& instance, CBaseRfc* connection)
{
    std::unique_ptr<CBaseRfc> owned(connection);
    CBaseRfc* rfc = owned.get();
    {
        // Stop marks the thread stopped under this lock and cancels the connections it finds
        // then: a connection is either added before (and cancelled) or not at all.
        CSingleLock list(&m_listLock, TRUE);
        if (m_stopped)
            return;
        for (auto& c : m_connections)
            if (c.instance == instance)
                return;
        ::ResetEvent(m_hCancel);
        m_connections.push_back(Connection{instance, std::move(owned), false});
    }
    auto setUpOver = [this, rfc] {
        CSingleLock list(&m_listLock, TRUE);
        for (auto& c : m_connections)
            if (c.rfc.get() == rfc)
                c.setUp = true;
    };
    try {
        SetUp(*rfc);
    } catch (...) {
        setUpOver();
        throw;
    }
    setUpOver();
}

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

void CHostThread::SetUp(CBaseRfc& rfc)
{
    if (IsOpen(rfc))
        return;
    // The connection's own idle, which Stop waits for: the worker keeps the thread's.
    ::ResetEvent(rfc.m_hIdle);
    try {
        rfc.Open();
        BringUp(rfc);
        CBaseRfc* none = nullptr;
        m_describing.compare_exchange_strong(none, &rfc);
        if (rfc.m_GetParameterParams.m_FP_LASTCOLLWRT != "-1" &&
            !rfc.m_GetParameterParams.m_FP_LASTCOLLWRT.IsEmpty())
            m_hostClock = rfc.GetHostClock().GetTime();
    } catch (...) {
        ::SetEvent(rfc.m_hIdle);
        throw;
    }
    ::SetEvent(rfc.m_hIdle);
}

void CHostThread::KeepAlive(CBaseRfc& rfc)
{
    CheckCancel();
    try {
        rfc.RfcPing();
    } catch (CRfcException* e) {
        ReopenAfterFailedPing(rfc, e, [this] { CheckCancel(); }, [this](const CString& t) { Log(t); },
                              [this, &rfc] { BringUp(rfc); });
    }
}

namespace {

// The named fields of a result row, as the sample writers ask for them.
template <class Row>
FieldSource RowSource(const Row& row, const char* const* names, const CStringRfc* const* values,
                      std::size_t count)
{
    return [names, values, count](const char* name) -> CString {
        for (std::size_t i = 0; i < count; ++i)
            if (std::string(names[i]) == name)
                return *values[i];
        return CString("-1");
    };
}

}  // namespace

bool CHostThread::KeptAlive(CBaseRfc& rfc)
{
    try {
        KeepAlive(rfc);
        return true;
    } catch (CException* e) {
        CString text = CaptureErrorText(e);
        e->Delete();
        CheckCancel();  // a stop ends the step; nothing to report
        Log(text);
        return false;
    }
}

void CHostThread::Sample()
{
    m_stepTime = std::time(nullptr);
    const std::vector<CBaseRfc*> connections = Connections(true);
    if (!connections.empty())
        Log("capturing cpu & memory statistics.");
    bool sampled = false;
    for (CBaseRfc* each : connections) {
        CBaseRfc& rfc = *each;
        // An instance that is down does not take the host's figures with it: the next one that
        // answers makes the calls, and the one down is tried again at the next tick.
        if (!KeptAlive(rfc) || sampled)
            continue;
        sampled = true;

        rfc.m_GetCpuAllParams.m_LOCAL_REMOTE = "LOCAL";
        rfc.m_GetCpuAllParams.m_LOGICAL_DESTINATION = "";
        rfc.GetCpuAll();
        rfc.GetCpuAllLine();
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
        rfc.ParseSapDateTime(rfc.m_GetCpuAllParams.m_LASTCOLLWRT, &y, &mo, &d, &h, &mi, &s);
        std::int64_t lastWrite = y > 1970 ? CTime(y, mo, d, h, mi, s, -1).GetTime() : 0;
        const GetCpuAllRow& cpu = rfc.m_GetCpuAllRow;
        static const char* const cpuNames[] = {"NBR_CPU",  "LOAD1_AVG", "LOAD5_AVG", "LOAD15_AVG",
                                               "INT_SEC",  "SYSC_SEC",  "CS_SEC",    "USR_TOTAL",
                                               "SYS_TOTAL", "IDLE_TOTAL", "IDLE_TRUE", "WAIT_TRUE"};
        const CStringRfc* cpuValues[] = {&cpu.m_NBR_CPU,  &cpu.m_LOAD1_AVG, &cpu.m_LOAD5_AVG,
                                         &cpu.m_LOAD15_AVG, &cpu.m_INT_SEC, &cpu.m_SYSC_SEC,
                                         &cpu.m_CS_SEC,   &cpu.m_USR_TOTAL, &cpu.m_SYS_TOTAL,
                                         &cpu.m_IDLE_TOTAL, &cpu.m_IDLE_TRUE, &cpu.m_WAIT_TRUE};
        CheckCancel();
        CSessionWriter::AppendSample(m_cpuPath, qel::capture::tagCPU_SAMPLE, m_stepTime, lastWrite,
                                     RowSource(cpu, cpuNames, cpuValues, 12));
        ++m_cpuRecords;
        m_lastCpuTime = lastWrite;

        rfc.m_GetMemAllParams.m_LOCAL_REMOTE = "LOCAL";
        rfc.m_GetMemAllParams.m_LOGICAL_DESTINATION = "";
        rfc.GetMemAll();
        rfc.GetMemAllLine();
        rfc.ParseSapDateTime(rfc.m_GetMemAllParams.m_LASTCOLLWRT, &y, &mo, &d, &h, &mi, &s);
        std::int64_t memWrite = y > 1970 ? CTime(y, mo, d, h, mi, s, -1).GetTime() : 0;
        const GetMemAllRow& mem = rfc.m_GetMemAllRow;
        static const char* const memNames[] = {"IN_PG_SEC", "OUT_PG_SEC", "IN_KB_SEC", "OUT_KB_SEC",
                                               "FREE_MEM",  "PHYS_MEM",   "SWAP_CONF", "SWAP_FREE",
                                               "SWAP_SIZE", "SWAP_MAX"};
        const CStringRfc* memValues[] = {&mem.m_IN_PG_SEC, &mem.m_OUT_PG_SEC, &mem.m_IN_KB_SEC,
                                         &mem.m_OUT_KB_SEC, &mem.m_FREE_MEM,  &mem.m_PHYS_MEM,
                                         &mem.m_SWAP_CONF, &mem.m_SWAP_FREE, &mem.m_SWAP_SIZE,
                                         &mem.m_SWAP_MAX};
        CheckCancel();
        CSessionWriter::AppendSample(m_memPath, qel::capture::tagMEM_SAMPLE, m_stepTime, memWrite,
                                     RowSource(mem, memNames, memValues, 10));
        ++m_memRecords;
        m_describing = &rfc;
    }
}

void CHostThread::Step(int index)
{
    if (index == kSampleEvent) {
        Sample();
        return;
    }
    for (CBaseRfc* rfc : Connections(true))
        KeptAlive(*rfc);
}

void CHostThread::Stop(DWORD waitMs)
{
    std::vector<CBaseRfc*> connections;
    {
        CSingleLock list(&m_listLock, TRUE);
        m_stopped = true;
        ::SetEvent(m_hCancel);
        for (auto& c : m_connections)
            connections.push_back(c.rfc.get());
    }
    // Each connection's cancel ends its logon or call in progress, whoever makes it.
    for (CBaseRfc* rfc : connections) {
        rfc->Cancel();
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
        if (c.instance == instance)
            return true;
    return false;
}

std::vector<CBaseRfc*> CHostThread::Connections(bool usable) const
{
    CSingleLock list(&m_listLock, TRUE);
    std::vector<CBaseRfc*> result;
    for (auto& c : m_connections)
        if (c.setUp || !usable)
            result.push_back(c.rfc.get());
    return result;
}

void CHostThread::WriteControlRecord(const CString& path)
{
    HostCtlValues v;
    v.hostName = m_hostName;
    {
        std::vector<CBaseRfc*> connections = Connections();
        CBaseRfc* describing = m_describing.load();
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
