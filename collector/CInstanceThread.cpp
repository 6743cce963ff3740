/*
 * Captures one instance's profile parameters, work processes, buffer statistics and statistic
 * records over the RFC connection that the object itself is. The worker's events arrive in Step;
 * the set-up step opens the connection and signals the once-only step, and the capturing steps
 * each start with a keep-alive that can reopen it. Results of the RFC calls stay in parameter
 * members that later steps and WriteControlRecord read, so the steps build on each other: storage
 * information from OnceOnly goes into the buffer records. BeginStop raises m_stopped before the
 * cancel, and SetUp depends on that order.
 */
#include "CInstanceThread.h"

#include <ctime>
#include <memory>
#include <utility>
#include <vector>

#include "CCollectorException.h"
#include "CMessageRing.h"
#include "CRecordAppender.h"
#include "CSessionWriter.h"
#include "CStatRecordConverter.h"
#include "CaptureConnection.h"
#include "CaptureErrorText.h"
#include "CaptureFields.h"

CInstanceThread::CInstanceThread(const CString& instanceName, const CString& hostName,
                                 const CString& sessionDir)
    : m_instanceName(instanceName),
      m_hostName(hostName),
      m_sessionDir(sessionDir),
      m_reader(*this),
      m_worker(5, m_hCancel, m_hIdle, [this](int i) { Step(i); },
               [this](const CString& t) { Log(t); })
{
    m_logPath = m_sessionDir + m_instanceName + ".log";
    m_pflPath = m_sessionDir + m_instanceName + ".pfl";
    m_wpPath = m_sessionDir + m_instanceName + ".wp";
    m_st2Path = m_sessionDir + m_instanceName + ".st2";
    m_recPath = m_sessionDir + m_instanceName + ".rec";

    // The read selects every record of every work process; the first read starts by time.
    FmWorkloadReader::Preset(m_SapwlStatrecReadFileParams);
}

CInstanceThread::~CInstanceThread()
{
    // The worker is joined before the facade it calls is torn down by the base destructors.
    m_worker.End();
}

void CInstanceThread::Start()
{
    m_worker.Start();
}

bool CInstanceThread::IsOpen(CBaseRfc& rfc)
{
    return ::WaitForSingleObject(rfc.m_hConnected, 0) == WAIT_OBJECT_0;
}

void CInstanceThread::Log(const CString& text)
{
    CMessageRing::Instance().Report(CMessageRing::kInstanceMessage, m_instanceName, text,
                                    m_logPath);
}

void CInstanceThread::CheckCancel() const
{
    if (::WaitForSingleObject(m_hCancel, 0) == WAIT_OBJECT_0)
        CCollectorException::Throw("processing canceled.");
}

void CInstanceThread::BringUp()
{
    GetAttributes();
    VerifyRelease();
    RfcSystemInfo();
    ThSapRel();
    m_GetParameterParams.m_LOCAL_REMOTE = "LOCAL";
    m_GetParameterParams.m_LOGICAL_DESTINATION = "";
    GetParameter();
    // Zero until the first success. A reopen therefore leaves the reader's window where it is, and
    // the records written while the connection was down are not skipped by a new start.
    if (m_firstWindow == 0) {
        // The first bring-up that succeeds starts the read windows, also when the set-up
        // failed and a keep-alive opened the connection later: a window from 1970 would read
        // the whole statistics file.
        if (SameHost(m_hostName, m_RfcSystemInfoParams.m_RFCDBHOST))
            m_onDatabaseHost = 1;
        m_firstWindow = GetHostClock().GetTime();
        m_reader.SetStart(m_firstWindow);
    }
}

void CInstanceThread::SetUp()
{
    if (IsOpen(*this))
        return;
    if (m_stopped)
        CCollectorException::Throw("processing canceled.");
    // Resetting could wipe out the cancel of a stop. BeginStop sets m_stopped first, so a stop
    // before the reset is seen by the check below and its cancel is set again, while one after
    // that check cancels after the reset and stands.
    ResetCancel();
    if (m_stopped) {
        // Stop came in between: its cancel stands.
        Cancel();
        CCollectorException::Throw("processing canceled.");
    }
    ::ResetEvent(m_hIdle);
    // The idle event is set on both ways out; left reset by a failed logon, it would make the
    // connection look busy.
    try {
        Open();
        BringUp();
        Log("connection opened.");
    } catch (...) {
        ::SetEvent(m_hIdle);
        throw;
    }
    ::SetEvent(m_hIdle);
}

void CInstanceThread::SetUpStep()
{
    try {
        SetUp();
    } catch (CException* e) {
        CString text = CaptureErrorText(e);
        e->Delete();
        if (m_stopped)
            return;  // a stop ended it: nothing to report, nothing to capture
        Log(text);
    }
    // Signalled after a failed set-up too: OnceOnly begins with KeepAlive, which gets another
    // chance to open the connection.
    m_worker.Signal(kOnceEvent);
}

void CInstanceThread::BeginStop()
{
    m_stopped = true;
    Cancel();  // a table read in progress stops at its next line
}

bool CInstanceThread::Stop(DWORD waitMs)
{
    BeginStop();
    return m_worker.Stop(
        [this] {
            if (IsOpen(*this))
                Close();
        },
        waitMs);
}

void CInstanceThread::KeepAlive()
{
    CheckCancel();
    try {
        RfcPing();
    } catch (CRfcException* e) {
        // An exception out of the reopening, a cancel among them, is not caught by the handler
        // below, since handlers of one try do not guard each other; it ends the calling step.
        // Other failures of the ping are only logged and the step goes on.
        ReopenAfterFailedPing(*this, e, [this] { CheckCancel(); },
                              [this](const CString& t) { Log(t); }, [this] { BringUp(); });
    } catch (CException* e) {
        CString text = CaptureErrorText(e);
        e->Delete();
        Log(text);
    }
}

void CInstanceThread::Step(int index)
{
    switch (index) {
    case kKeepAliveEvent:
        KeepAlive();
        break;
    case kOnceEvent:
        OnceOnly();
        break;
    case kBufferEvent:
        BufferStatistics();
        break;
    case kStatisticsEvent:
        DialogSteps();
        break;
    case kSetUpEvent:
        SetUpStep();
        break;
    default:
        break;
    }
}

void CInstanceThread::OnceOnly()
{
    KeepAlive();

    Log("capturing instance profile parameters.");
    PflGetServerParamValues();
    std::vector<std::pair<CString, CString>> params;
    // Lines count from 1, and each read replaces the row member, so the two texts are copied out
    // before the next.
    for (unsigned line = 1; line <= PflGetServerParamValuesSubstSrvParamTblCount(); ++line) {
        PflGetServerParamValuesSubstSrvParamTblLine(line);
        const PflGetServerParamValuesSubstSrvParamTblRow& row =
            m_PflGetServerParamValuesSubstSrvParamTblRow;
        params.emplace_back(row.m_PARAM_NAME, row.m_USER_VALUE);
    }
    // Asked after the table is read and before the file is written, so that a stop during the read
    // writes no file.
    CheckCancel();
    CSessionWriter::WriteProfileParameters(m_pflPath, params);

    Log("capturing work process information.");
    m_ThWpInfoParams.m_SRVNAME = "";
    m_ThWpInfoParams.m_WITH_CPU = "01";
    ThWpInfo();
    std::vector<FieldSource> lines;
    for (unsigned line = 1; line <= ThWpInfoLineCount(); ++line) {
        ThWpInfoGetLine(line);
        lines.push_back(RecordSource(m_ThWpInfoRow));
    }
    CheckCancel();
    CSessionWriter::WriteWorkProcesses(m_wpPath, lines);

    Log("capturing storage information.");
    // Nothing is written here: the answer stays in its parameter member, from which
    // BufferStatistics takes m_DW_TEXT and m_WP_ALL for each record.
    m_SaptuneGetStorageInfosParams.m_DESTINATION = "NONE";
    SaptuneGetStorageInfos();
}

void CInstanceThread::BufferStatistics()
{
    // Taken before the keep-alive, so the time a reopen takes does not shift the record's time.
    m_stepTime = std::time(nullptr);
    KeepAlive();
    Log("capturing buffer statistics.");
    SaptuneGetSummaryStatisticParams& s = m_SaptuneGetSummaryStatisticParams;
    s.m_DESTINATION = "NONE";
    SaptuneGetSummaryStatistic();

    St2Values v;
    v.stepTime = m_stepTime;
    v.analysisTime = LocalTimeOf(s.m_ANALYSIS_DATE, s.m_ANALYSIS_TIME);
    v.dwText = m_SaptuneGetStorageInfosParams.m_DW_TEXT;
    v.wpAll = m_SaptuneGetStorageInfosParams.m_WP_ALL;
    for (unsigned line = 1; line <= SaptuneGetSummaryStatisticBufferStatisticCount(); ++line) {
        SaptuneGetSummaryStatisticBufferStatisticLine(line);
        v.bufferUsedSpace.push_back(m_SaptuneGetSummaryStatisticBufferStatisticRow.m_USED_SPACE);
    }
    SaptuneGetSummaryStatisticFreeTables();
    v.rollUsed = s.m_ROLL_AREA_CURR_USED;
    v.pagingUsed = s.m_PAGING_AREA_CURR_USED;
    v.extendedAllocated = s.m_EXTENDED_MEMORY_USAGE_ALLOCATED;
    v.heapUsed = s.m_HEAP_MEMORY_USAGE_USED;
    CheckCancel();
    CSessionWriter::AppendSt2(m_st2Path, v);
    ++m_st2Records;
    m_worker.Clear(kBufferEvent);
}

void CInstanceThread::DialogSteps()
{
    m_stepTime = std::time(nullptr);
    KeepAlive();
    Log("capturing dialog step statistics.");
    // The window moves on only once its records are on disk; a read that fails is read again.
    const auto readRecords = static_cast<std::uint32_t>(m_reader.Read([this] { return AppendStatRecords(); }));
    // Not reached when the read throws, so the total in the control record holds no records of a
    // failed read.
    m_totalRecords += static_cast<std::int64_t>(readRecords);

    CString text;
    text.Format("captured %u stat records.", readRecords);
    Log(text);
    m_worker.Clear(kStatisticsEvent);
}

std::uint64_t CInstanceThread::AppendStatRecords()
{
    // Batch-step records first, then the normal ones, each table in the order returned, each line
    // converted where the reply holds it and written in blocks. Any failure on the way (a line,
    // a cancel, the disk) leaves the file as it was before the read.
    static const char* const kTables[] = {"V2_BTC_STEP_RECORDS", "V2_NORMAL_RECORDS"};
    // In the order of kTables, as both are indexed by t. With 2 batch and 3 normal lines, the two
    // batch lines are added first and then the three normal ones, five in all.
    const unsigned counts[] = {SapwlStatrecReadFileV2BtcStepRecordsCount(),
                               SapwlStatrecReadFileV2NormalRecordsCount()};
    // An empty reply returns before the appender is made, so no output is begun for it.
    if (counts[0] + counts[1] == 0)
        return 0;
    CRecordAppender out(m_recPath, qel::reduction::tagSTATREC::size);
    CRecordBuffer record(qel::reduction::tagSTATREC::size);
    for (int t = 0; t < 2; ++t) {
        if (counts[t] == 0)
            continue;
        CRfcRequest* table = SapwlStatrecReadFileTable(kTables[t]);
        const CStatRecordConverter convert(table->TableFields(kTables[t]));
        for (unsigned line = 1; line <= counts[t]; ++line) {
            CheckCancelForLine(line);
            convert.Convert(table->TableRawLine(kTables[t], line), record);
            out.Add(record.Data());
        }
    }
    // The last look before Commit; a stop that comes later no longer keeps these records out.
    CheckCancel();
    return out.Commit();
}

void CInstanceThread::WriteControlRecord(const CString& path)
{
    // The values are those the latest calls left in the parameter members; firstWindow is 0 while
    // no bring-up has succeeded.
    const RfcSystemInfoParams& si = m_RfcSystemInfoParams;
    InstanceCtlValues v;
    v.instanceName = m_instanceName;
    v.hostName = m_hostName;
    v.sid = si.m_RFCSYSID;
    v.dbSystem = si.m_RFCDBSYS;
    // On the database host the instance's own host name is written, so dbHost and hostName read
    // the same even where the reported RFCDBHOST is spelled otherwise.
    v.dbHost = m_onDatabaseHost ? m_hostName : CString(si.m_RFCDBHOST);
    v.dbName = si.m_RFCDATABS;
    v.sapRelease = si.m_RFCSAPRL;
    v.kernelRelease = si.m_RFCKERNRL;
    v.rfcProto = si.m_RFCPROTO;
    v.kernCompOn = m_ThSapRelParams.m_KERN_COMP_ON;
    v.kernCompTime = m_ThSapRelParams.m_KERN_COMP_TIME;
    v.kernDbLib = m_ThSapRelParams.m_KERN_DBLIB;
    v.kernPatchLevel = m_ThSapRelParams.m_KERN_PATCHLEVEL;
    v.kernRel = m_ThSapRelParams.m_KERN_REL;
    const GetParameterParams& gp = m_GetParameterParams;
    v.collVersion = gp.m_FP_COLLVERSION;
    v.collSince = gp.m_FP_COLLSINCE;
    v.collOpSys = gp.m_FP_OPSYSTEM;
    v.collLastWrite = gp.m_FP_LASTCOLLWRT;
    v.collInterval = gp.m_FP_INTERVAL;
    v.firstWindow = m_firstWindow;
    v.nextWindow = m_reader.NextWindowStart();
    v.recRecords = m_totalRecords;
    v.st2Records = m_st2Records;
    CSessionWriter::AppendInstanceCtl(path, v);
}
