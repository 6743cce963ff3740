#include "CSystemThread.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <iterator>
#include <vector>

#include "CCollectorException.h"
#include "CHostThread.h"
#include "CInstanceThread.h"
#include "CMessageRing.h"
#include "CRecordBuffer.h"
#include "CSessionDirectory.h"
#include "CSessionWriter.h"
#include "CaptureConnection.h"
#include "CaptureErrorText.h"
#include "CaptureFields.h"
#include "qelsafename.h"

namespace {

// One figure line of a database host: the module's call for the remote destination, then its line.
template <auto params, auto call, auto line, auto row>
FieldSource RemoteFigures(CBaseRfc& rfc, const CString& destination)
{
    (rfc.*params).m_LOCAL_REMOTE = "REMOTE";
    (rfc.*params).m_LOGICAL_DESTINATION = destination;
    (rfc.*call)();
    (rfc.*line)();
    return RecordSource(rfc.*row);
}

// The samples of a database host, each into its session file and counted in database.col. A DB2
// host gives paging and storage figures, the others cpu and memory; the order is the files' order
// within a tick and the order of m_dbHostRecords.
struct DatabaseHostSample {
    bool paging;
    const qel::capture::SampleLayout& layout;
    std::int32_t DatabaseCtlValues::*records;
    FieldSource (*read)(CBaseRfc& rfc, const CString& destination);
};
#define QEL_REMOTE_FIGURES(op) \
    RemoteFigures<&CBaseRfc::m_##op##Params, &CBaseRfc::op, &CBaseRfc::op##Line, &CBaseRfc::m_##op##Row>
const DatabaseHostSample kDatabaseHostSamples[] = {
    {true, qel::capture::tagSPG_SAMPLE, &DatabaseCtlValues::spgRecords, QEL_REMOTE_FIGURES(GetZuhSpagAll)},
    {true, qel::capture::tagSTR_SAMPLE, &DatabaseCtlValues::strRecords, QEL_REMOTE_FIGURES(GetZuhStorAll)},
    {false, qel::capture::tagCPU_SAMPLE, &DatabaseCtlValues::cpuRecords, QEL_REMOTE_FIGURES(GetCpuAll)},
    {false, qel::capture::tagMEM_SAMPLE, &DatabaseCtlValues::memRecords, QEL_REMOTE_FIGURES(GetMemAll)},
};
#undef QEL_REMOTE_FIGURES

}  // namespace

CSystemThread::CSystemThread(std::int32_t dedicatedDb, const CString& dbHost,
                             const CString& pickedDbHost, Hooks hooks)
    : m_hooks(std::move(hooks)),
      m_dedicatedDb(dedicatedDb),
      m_dbHost(dbHost),
      m_pickedDbHost(pickedDbHost),
      m_hostSampleWaitMs(CHostThread::kSampleWaitMs),
      m_dbHostWorker(1, m_dbHostRfc.m_hCancel, m_dbHostRfc.m_hIdle, [this](int) { SampleDatabaseHost(); },
                     [this](const CString& t) { Log(t); }),
      m_worker(8, m_hCancel, m_hIdle, [this](int i) { Step(i); },
               [this](const CString& t) { Log(t); }),
      m_hTickIdle(::CreateEvent(NULL, TRUE, TRUE, NULL)),
      m_tickWorker(8, m_hCancel, m_hTickIdle, [this](int i) { Step(i); },
                   [this](const CString& t) { Log(t); })
{
    m_logPath = "collector.log";
    // Hooks the program leaves out do nothing: no profile values, no folder dialog.
    if (!m_hooks.getProfile)
        m_hooks.getProfile = [](const char*, const char*) { return CString(); };
    if (!m_hooks.setProfile)
        m_hooks.setProfile = [](const char*, const char*, const CString&) {};
    if (!m_hooks.browseFolder)
        m_hooks.browseFolder = [](CString&) { return true; };
}

CSystemThread::~CSystemThread()
{
    Stop();
    // The workers go first: they add threads and use them.
    m_tickWorker.End();
    m_worker.End();
    m_dbHostWorker.End();
    ::CloseHandle(m_hTickIdle);
    std::map<CString, std::unique_ptr<CHostThread>> hosts;
    std::map<CString, std::unique_ptr<CInstanceThread>> instances;
    {
        CSingleLock lock(&m_hostLock, TRUE);
        hosts.swap(m_hosts);
    }
    {
        CSingleLock lock(&m_instanceLock, TRUE);
        instances.swap(m_instances);
    }
    // Each thread's destructor joins its own worker before it frees what that worker uses.
    hosts.clear();
    instances.clear();
}

void CSystemThread::Start()
{
    m_worker.Start();
    m_tickWorker.Start();
    if (m_dedicatedDb == 1)
        m_dbHostWorker.Start();
}

void CSystemThread::Signal(int event)
{
    if (event == kMinute || event == kInstanceKeepAlive || event == kFiveMinute || event == kFifteenMinute)
        m_tickWorker.Signal(event);
    else if (event > kExit && event <= kRefresh)
        m_worker.Signal(event);
}

CString CSystemThread::SessionDirectory() const
{
    CSingleLock lock(&m_pathLock, TRUE);
    return m_sessionDir;
}

std::vector<CInstanceThread*> CSystemThread::InstanceThreads() const
{
    CSingleLock lock(&m_instanceLock, TRUE);
    std::vector<CInstanceThread*> out;
    for (const auto& i : m_instances)
        out.push_back(i.second.get());
    return out;
}

std::vector<CHostThread*> CSystemThread::HostThreads() const
{
    CSingleLock lock(&m_hostLock, TRUE);
    std::vector<CHostThread*> out;
    for (const auto& h : m_hosts)
        out.push_back(h.second.get());
    return out;
}

void CSystemThread::Log(const CString& text)
{
    CString path;
    {
        CSingleLock lock(&m_pathLock, TRUE);
        path = m_logPath;
    }
    CMessageRing::Instance().Report(CMessageRing::kSystemMessage, "", text, path);
}

void CSystemThread::CheckCancel() const
{
    CheckCancel(m_hCancel);
}

void CSystemThread::CheckCancel(HANDLE cancel)
{
    if (::WaitForSingleObject(cancel, 0) == WAIT_OBJECT_0)
        CCollectorException::Throw("processing canceled.");
}

void CSystemThread::Step(int index)
{
    switch (index) {
    case kSetUp:
        SetUp();
        break;
    case kReconnect:
        KeepAlive();
        break;
    case kDatabaseInfo:
        DatabaseInformation();
        break;
    case kMinute:
        MinuteTick();
        break;
    case kInstanceKeepAlive:
        FanOut(true, CInstanceThread::kKeepAliveEvent);
        break;
    case kFiveMinute:
        FanOut(true, CInstanceThread::kBufferEvent);
        break;
    case kFifteenMinute:
        FanOut(true, CInstanceThread::kStatisticsEvent);
        m_statisticsCaptured = 1;
        break;
    case kRefresh:
        RefreshServerList();
        break;
    default:
        break;
    }
}

void CSystemThread::BringUp()
{
    GetAttributes();
    VerifyRelease();
    RfcSystemInfo();
    DbDbsysRelease();
    m_dbSystem = Trimmed(m_DbDbsysReleaseParams.m_DBSYSTEM);
    m_dbRelease = Trimmed(m_DbDbsysReleaseParams.m_RELEASE);
    ThSapRel();
    m_GetParameterParams.m_LOCAL_REMOTE = "LOCAL";
    m_GetParameterParams.m_LOGICAL_DESTINATION = "";
    GetParameter();
}

void CSystemThread::KeepAlive()
{
    CheckCancel();
    try {
        RfcPing();
    } catch (CRfcException* e) {
        ReopenAfterFailedPing(*this, e, [this] { CheckCancel(); },
                              [this](const CString& t) { Log(t); }, [this] { BringUp(); });
    }
}

void CSystemThread::Abort(const CString& text)
{
    Cancel();
    Log(text);
    try {
        if (::WaitForSingleObject(m_hConnected, 0) == WAIT_OBJECT_0)
            Close();
    } catch (CException* e) {
        e->Delete();
    }
    CMessageRing::Instance().PostAbort();
}

void CSystemThread::SetUp()
{
    if (::WaitForSingleObject(m_hConnected, 0) == WAIT_OBJECT_0)
        return;
    m_captureStart = std::time(nullptr);
    m_captureStop = m_captureStart.load();
    try {
        ReadLogonProfile(*this, m_hooks.getProfile);
        Open();
        BringUp();
        Log("connected to message server.");
        if (m_dedicatedDb == 1) {
            ReadLogonProfile(m_dbHostRfc, m_hooks.getProfile);
            m_dbHostPaging = DatabaseKindOf(m_dbSystem) == DbKind::Db2;
            // The server the logon names, as the server list names it.
            m_dbHostServer = Trimmed(m_dbHostRfc.m_ConnectFields.m_ASHOST) + "_" +
                             Trimmed(m_RfcSystemInfoParams.m_RFCSYSID) + "_" +
                             Trimmed(m_dbHostRfc.m_ConnectFields.m_SYSNR);
        }

        CSessionDirectory::Hooks dirHooks;
        dirHooks.getProfile = m_hooks.getProfile;
        dirHooks.setProfile = m_hooks.setProfile;
        dirHooks.browseFolder = m_hooks.browseFolder;
        dirHooks.log = [this](const CString& text) { Log(text); };
        // The system id names the session and its log; the collector destination the user typed
        // names the dedicated database host's files.
        CString sid = Trimmed(m_RfcSystemInfoParams.m_RFCSYSID);
        RefuseUnsafeName("system id", sid);
        if (m_dedicatedDb == 1)
            RefuseUnsafeName("collector destination", m_dbHost);
        CString session =
            CSessionDirectory::Build(dirHooks, static_cast<std::time_t>(m_captureStart.load()), sid);
        {
            CSingleLock lock(&m_pathLock, TRUE);
            m_sessionDir = session;
            m_logPath = session + sid + ".log";
        }
        // Each server's set-up, then its once-only captures, run on its own threads.
        RefreshServerList();
        m_worker.Signal(kDatabaseInfo);
    } catch (CException* e) {
        CString text = CaptureErrorText(e);
        e->Delete();
        Abort(text);
    } catch (...) {
        Abort("exception trapped.");
    }
}

void CSystemThread::DatabaseInformation()
{
    KeepAlive();
    switch (DatabaseKindOf(m_dbSystem)) {
    case DbKind::Oracle: {
        Log("capturing Oracle database information.");
        m_DbOraMainListParams.m_ORA_RELEASE = m_dbRelease;
        m_DbOraMainListParams.m_ALL_INSTANCES = "";
        DbOraMainList();
        m_oracleVersion = Trimmed(m_DbOraMainListParams.m_DBORA_VERSION);
        m_DB02OraFillTD110Params.m_FLAG_REFRESH = "";
        DB02OraFillTD110();
        if (Collected(m_DB02OraFillTD110Params.m_TSSI))
            m_dbSize = CRecordBuffer::Saturate32(
                static_cast<std::int64_t>(std::atol(m_DB02OraFillTD110Params.m_TSSI)));
        break;
    }
    case DbKind::Db2:
        Log("capturing DB2 database information.");
        DB02GetMainScreenYEK();
        if (Collected(m_DB02GetMainScreenYEKParams.m_TSSIZE))
            m_dbSize = CRecordBuffer::Saturate32(
                static_cast<std::int64_t>(std::atol(m_DB02GetMainScreenYEKParams.m_TSSIZE)));
        break;
    case DbKind::Db4: {
        Log("capturing DB2 database information.");
        DB02QXJGetInfo();
        const DB02QXJGetInfoParams& p = m_DB02QXJGetInfoParams;
        if (Collected(p.m_SYS_ASP_S) && Collected(p.m_SYS_ASP_P)) {
            // The size in integer thousands overflows 32 bits on a large pool: keep it wide.
            // The percentage is read the same in every locale (the program runs in the user's).
            double percent = 0.0;
            p.m_SYS_ASP_P.StoreAsFloat(&percent);
            double size = std::floor(percent * 0.01 *
                                     static_cast<double>(CRecordBuffer::ReadNumber(p.m_SYS_ASP_S)) * 1000.0);
            m_dbSize = CRecordBuffer::Saturate32(size);
        }
        break;
    }
    case DbKind::Other:
        break;
    }
}

void CSystemThread::FanOut(bool instances, int event)
{
    if (instances) {
        CSingleLock lock(&m_instanceLock, TRUE);
        for (auto& i : m_instances)
            i.second->Signal(event);
    } else {
        CSingleLock lock(&m_hostLock, TRUE);
        for (auto& h : m_hosts)
            h.second->Signal(event);
    }
}

void CSystemThread::MinuteTick()
{
    FanOut(false, CHostThread::kSampleEvent);
    if (m_dedicatedDb == 1)
        m_dbHostWorker.Signal(1);
}

void CSystemThread::DatabaseHostKeepAlive()
{
    CBaseRfc& rfc = m_dbHostRfc;
    auto checkCancel = [&rfc] { CheckCancel(rfc.m_hCancel); };
    auto bringUp = [&rfc] {
        rfc.GetAttributes();
        rfc.VerifyRelease();
    };
    checkCancel();
    if (::WaitForSingleObject(rfc.m_hConnected, 0) != WAIT_OBJECT_0) {
        rfc.Open();
        bringUp();
        return;
    }
    try {
        rfc.RfcPing();
    } catch (CRfcException* e) {
        ReopenAfterFailedPing(rfc, e, checkCancel, [this](const CString& t) { Log(t); }, bringUp);
    }
}

void CSystemThread::SampleDatabaseHost()
{
    const CString dir = SessionDirectory();
    if (dir.IsEmpty())
        return;  // no session yet: nothing to sample into
    CBaseRfc& rfc = m_dbHostRfc;
    m_tickTime = std::time(nullptr);
    CString line;
    line.Format("%s  : capturing cpu & memory statistics.", (LPCTSTR)m_dbHost);
    Log(line);
    try {
        DatabaseHostKeepAlive();

        const CString base = dir + m_dbHost;
        static_assert(std::size(kDatabaseHostSamples) == kDatabaseHostSampleCount, "a count per sample");
        for (std::size_t i = 0; i < kDatabaseHostSampleCount; ++i) {
            const DatabaseHostSample& sample = kDatabaseHostSamples[i];
            if (sample.paging != m_dbHostPaging)
                continue;
            const FieldSource figures = sample.read(rfc, m_dbHost);
            CheckCancel(rfc.m_hCancel);
            CSessionWriter::AppendSample(base + sample.layout.extension, sample.layout, m_tickTime, 0, figures);
            ++m_dbHostRecords[i];
        }
    } catch (CRfcException*) {
        // The partner failed (a file error is the disk's, not the server's): try another server
        // next minute, unless a stop ended the call.
        if (::WaitForSingleObject(rfc.m_hCancel, 0) != WAIT_OBJECT_0)
            NextDatabaseHostServer();
        throw;
    }
}

void CSystemThread::NextDatabaseHostServer()
{
    std::vector<std::pair<CString, CString>> servers;  // name, host
    {
        CSingleLock lock(&m_instanceLock, TRUE);
        for (const auto& i : m_instances)
            servers.emplace_back(i.first, i.second->HostName());
    }
    if (servers.size() < 2)
        return;  // no other server to ask
    CBaseRfc& rfc = m_dbHostRfc;
    std::size_t next = 0;
    for (std::size_t i = 0; i < servers.size(); ++i)
        if (servers[i].first == m_dbHostServer)
            next = (i + 1) % servers.size();
    m_dbHostServer = servers[next].first;
    if (::WaitForSingleObject(rfc.m_hConnected, 0) == WAIT_OBJECT_0) {
        try {
            rfc.Close();
        } catch (CException* e) {
            e->Delete();
        }
    }
    CopyLogon(rfc, *this, servers[next].second, SystemNumberOf(servers[next].first));
    CString line;
    line.Format("%s  : sampled through %s from the next minute on.", (LPCTSTR)m_dbHost,
                (LPCTSTR)m_dbHostServer);
    Log(line);
}

void CSystemThread::RefuseUnsafeName(const char* what, const CString& name)
{
    CString why;
    if (QelIsSafeFileName(name, &why))
        return;
    CString text;
    text.Format("the %s \"%s\" %s and cannot name the session's files.", what, (LPCTSTR)name, (LPCTSTR)why);
    CCollectorException::Throw(text);
}

bool CSystemThread::NamesFitFiles(const CString& name, const CString& host)
{
    // The server list comes from the partner, and its names become the session's file names: a
    // name that could reach outside the session directory or open a device is refused.
    CString why, text;
    if (!QelIsSafeFileName(name, &why))
        text.Format("server \"%s\" not captured: its name %s.", (LPCTSTR)name, (LPCTSTR)why);
    else if (!QelIsSafeFileName(host, &why))
        text.Format("server %s not captured: its host name \"%s\" %s.", (LPCTSTR)name, (LPCTSTR)host,
                    (LPCTSTR)why);
    else
        return true;
    bool first;
    {
        CSingleLock lock(&m_instanceLock, TRUE);
        first = m_refusedNames.insert(std::string(static_cast<LPCTSTR>(name))).second;
    }
    if (first)
        Log(text);  // once per server, not at every refresh
    return false;
}

void CSystemThread::RefreshServerList()
{
    KeepAlive();
    ThServerList();
    CString session = SessionDirectory();
    for (unsigned line = 1; line <= ThServerListLineCount(); ++line) {
        ThServerListGetLine(line);
        const CString name = Trimmed(m_ThServerListRow.m_NAME);
        const CString host = Trimmed(m_ThServerListRow.m_HOST);
        if (name.IsEmpty() || !NamesFitFiles(name, host))
            continue;
        const CString systemNumber = SystemNumberOf(name);

        {
            CSingleLock lock(&m_instanceLock, TRUE);
            if (m_instances.find(name) == m_instances.end()) {
                CheckCancel();  // Stop holds no lock while it waits: never add after it
                auto thread = std::make_unique<CInstanceThread>(name, host, session);
                CopyLogon(*thread, *this, host, systemNumber);
                thread->SetOnDatabaseHost(SameHost(host, m_pickedDbHost));
                CInstanceThread* added = thread.get();
                m_instances.emplace(name, std::move(thread));
                added->Start();
                added->StartSetUp();
                ++m_instanceThreads;
            }
        }

        CHostThread* hostThread = nullptr;
        {
            CSingleLock lock(&m_hostLock, TRUE);
            auto found = m_hosts.find(host);
            if (found == m_hosts.end()) {
                CheckCancel();
                auto thread = std::make_unique<CHostThread>(host, session, m_hostSampleWaitMs);
                hostThread = thread.get();
                m_hosts.emplace(host, std::move(thread));
                hostThread->Start();
                ++m_hostThreads;
            } else {
                hostThread = found->second.get();
            }
        }
        CheckCancel();
        if (!hostThread->HasConnection(name)) {
            CBaseRfc* rfc = new CBaseRfc;
            CopyLogon(*rfc, *this, host, systemNumber);
            hostThread->AddConnection(name, rfc);
        }
    }
}

void CSystemThread::Stop(DWORD waitMs)
{
    {
        // Under both locks, so that no server-list refresh adds a thread after this point (it
        // tests the cancel event under the lock before it adds one). Every thread is told at
        // once, so that busy threads all wind down together.
        CSingleLock instanceLock(&m_instanceLock, TRUE);
        CSingleLock hostLock(&m_hostLock, TRUE);
        Cancel();
        m_dbHostRfc.Cancel();
        for (auto& i : m_instances)
            i.second->BeginStop();
    }
    // The waits hold no lock: a refresh blocked on one would otherwise cost the whole wait.
    m_tickWorker.Stop({}, waitMs);
    m_worker.Stop(
        [this] {
            if (::WaitForSingleObject(m_hConnected, 0) == WAIT_OBJECT_0)
                Close();
        },
        waitMs);
    m_dbHostWorker.Stop(
        [this] {
            if (::WaitForSingleObject(m_dbHostRfc.m_hConnected, 0) == WAIT_OBJECT_0)
                m_dbHostRfc.Close();
        },
        waitMs);
    // A second Stop (the destructor's) leaves the time the capture really ended.
    if (!m_stopped.exchange(true))
        m_captureStop = std::time(nullptr);

    // The threads live until the destructor, so the snapshots stay valid.
    for (CInstanceThread* i : InstanceThreads())
        i->Stop(waitMs);
    for (CHostThread* h : HostThreads())
        h->Stop(waitMs);
}

void CSystemThread::WriteControlFiles()
{
    const CString dir = SessionDirectory();
    if (dir.IsEmpty())
        return;
    const RfcSystemInfoParams& si = m_RfcSystemInfoParams;

    SystemCtlValues sys;
    sys.sid = Trimmed(si.m_RFCSYSID);
    sys.release = si.m_RFCSAPRL;
    sys.dbSystem = m_dbSystem;
    sys.oracleVersion = m_oracleVersion;
    sys.dedicatedDb = m_dedicatedDb == 1 ? 1 : 0;
    sys.dbSize = m_dbSize;
    sys.start = m_captureStart;
    sys.stop = m_captureStop;
    sys.hostThreads = m_hostThreads;
    sys.instanceThreads = m_instanceThreads;

    DatabaseCtlValues db;
    db.destination = m_dbHost;
    db.sid = sys.sid;
    db.dbName = si.m_RFCDATABS;
    db.start = m_captureStart;
    db.stop = m_captureStop;
    for (std::size_t i = 0; i < kDatabaseHostSampleCount; ++i)
        db.*kDatabaseHostSamples[i].records = m_dbHostRecords[i];

    // The files in their order, each with its writer (the host and instance files get one record
    // per thread, appended).
    struct ControlFile {
        const char* name;
        std::function<void(const CString& path)> write;
    };
    std::vector<ControlFile> files = {
        {"timezone.ctl", [](const CString& p) { CSessionWriter::WriteTimeZoneCtl(p); }},
        {"customer.col", [this](const CString& p) { CSessionWriter::WriteCustomerCtl(p, m_hooks.getProfile); }},
        {"qel.col", [this](const CString& p) { CSessionWriter::WriteSalesRepCtl(p, m_hooks.getProfile); }},
        {"system.col", [&sys](const CString& p) { CSessionWriter::WriteSystemCtl(p, sys); }},
    };
    if (m_dedicatedDb == 1)
        files.push_back({"database.col", [&db](const CString& p) { CSessionWriter::WriteDatabaseCtl(p, db); }});
    files.push_back({"host.col", [this](const CString& p) {
                         CSingleLock lock(&m_hostLock, TRUE);
                         for (auto& h : m_hosts)
                             h.second->WriteControlRecord(p);
                     }});
    files.push_back({"instance.col", [this](const CString& p) {
                         CSingleLock lock(&m_instanceLock, TRUE);
                         for (auto& i : m_instances)
                             i.second->WriteControlRecord(p);
                     }});

    // Every file is written whole under a temporary name first, and the files take their names
    // only when all of them are written: a failure (a full disk) leaves no control file at all,
    // so the session never looks complete, and the message names the file that failed.
    auto temporaryOf = [&dir](const ControlFile& f) { return dir + f.name + ".tmp"; };
    auto removeTemporaries = [&] {
        for (const ControlFile& f : files)
            ::DeleteFile(temporaryOf(f));
    };
    std::size_t named = 0;  // files that have taken their names
    auto fail = [&](const ControlFile& f, const CString& reason) {
        for (std::size_t i = 0; i < named; ++i)
            ::DeleteFile(dir + files[i].name);
        removeTemporaries();
        CString text;
        text.Format("unable to write control file %s%s: %s", (LPCTSTR)dir, f.name, (LPCTSTR)reason);
        CCollectorException::Throw(text);
    };
    removeTemporaries();
    for (const ControlFile& f : files) {
        const CString temporary = temporaryOf(f);
        try {
            // Created first, so that a file without records (no host thread) exists too.
            CFile(temporary, CSessionWriter::kControlMode).Close();
            f.write(temporary);
        } catch (CException* e) {
            const CString reason = CaptureErrorText(e);
            e->Delete();
            fail(f, reason);
        }
    }
    for (const ControlFile& f : files) {
        const CString path = dir + f.name;
        ::DeleteFile(path);  // left by an earlier attempt
        if (!::MoveFile(temporaryOf(f), path)) {
            const LONG code = static_cast<LONG>(::GetLastError());
            CFileException error(CFileException::OsErrorToException(code), code, path);
            fail(f, CaptureErrorText(&error));
        }
        ++named;
    }
}
