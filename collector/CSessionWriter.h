// Writers of every file in a session directory. Control files are created anew; host.col and
// instance.col and the sample files are opened without truncation and appended to, whole or not
// at all (CRecordAppender); .wp and .pfl are rewritten. Every writer opens, writes and closes, so
// a failed write leaves no open handle; a file that cannot be opened or written raises
// CFileException.
#pragma once

#include <afx.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <utility>
#include <vector>

#include "SampleRecords.h"

// The text of a named field of one RFC result line ("-1" when the line has no such field).
using FieldSource = std::function<CString(const char* name)>;
// A profile value: (section, key) -> text.
using ProfileSource = std::function<CString(const char* section, const char* key)>;

struct SystemCtlValues {
    CString sid, release, dbSystem, oracleVersion;
    std::int32_t dedicatedDb = 0;
    std::int32_t dbSize = -1;
    std::int64_t start = 0, stop = 0;
    std::int32_t hostThreads = 0, instanceThreads = 0;
};

struct DatabaseCtlValues {
    CString destination, sid, dbName;
    std::int64_t start = 0, stop = 0;
    std::int32_t cpuRecords = 0, spgRecords = 0, memRecords = 0, strRecords = 0;
};

struct HostCtlValues {
    CString hostName, ipAddress, opSys, codePage, intType, floatType, machineId, timeZone, daylight;
    CString cpuCount, physMem, swapConf;  // texts of the last CPU and memory lines
    std::int64_t clock = 0, lastCpu = 0;
    std::int32_t cpuRecords = 0, memRecords = 0;
};

struct InstanceCtlValues {
    CString instanceName, hostName, sid, dbSystem, dbHost, dbName, sapRelease, kernelRelease,
        rfcProto, kernCompOn, kernCompTime, kernDbLib, kernPatchLevel, kernRel, collVersion,
        collSince, collOpSys, collLastWrite, collInterval;
    std::int64_t firstWindow = 0, nextWindow = 0;
    std::int64_t recRecords = 0;
    std::int32_t st2Records = 0;
};

struct St2Values {
    std::int64_t stepTime = 0, analysisTime = 0;
    CString dwText, wpAll;
    std::vector<CString> bufferUsedSpace;  // USED_SPACE of every buffer line
    CString rollUsed, pagingUsed, extendedAllocated, heapUsed;
};

class CSessionWriter {
public:
    static const UINT kControlMode;  // create, write, deny write (truncates)
    static const UINT kAppendMode;   // create, no truncate, write, deny write

    // The files written at stop.
    static void WriteTimeZoneCtl(LPCTSTR path);
    static void WriteTimeZoneCtl(LPCTSTR path, DWORD result, const TIME_ZONE_INFORMATION& tzi,
                                 const struct tm& utc, const struct tm& local);
    static void WriteCustomerCtl(LPCTSTR path, const ProfileSource& profile);
    static void WriteSalesRepCtl(LPCTSTR path, const ProfileSource& profile);
    static void WriteSystemCtl(LPCTSTR path, const SystemCtlValues& v);
    static void WriteDatabaseCtl(LPCTSTR path, const DatabaseCtlValues& v);
    static void AppendHostCtl(LPCTSTR path, const HostCtlValues& v);
    static void AppendInstanceCtl(LPCTSTR path, const InstanceCtlValues& v);

    // Samples; each returns the number of records written.
    static std::uint32_t AppendStatRecords(LPCTSTR path, const std::vector<FieldSource>& lines);
    static void AppendSt2(LPCTSTR path, const St2Values& v);
    static std::uint32_t WriteWorkProcesses(LPCTSTR path, const std::vector<FieldSource>& lines);
    static void WriteProfileParameters(LPCTSTR path,
                                       const std::vector<std::pair<CString, CString>>& params);
    // CPU, memory, MVS paging and storage: the tick time, for .cpu/.mem the collector's
    // last-write time, then the line's values.
    static void AppendSample(LPCTSTR path, const qel::capture::SampleLayout& layout,
                             std::int64_t tickTime, std::int64_t lastWrite,
                             const FieldSource& line);

    // Vendor text of host.col from the operating-system text (exact match only).
    static CString HostVendor(const CString& opSys);
    // The st2 derived figures.
    static std::int32_t ExtendedBytes(const CString& allocatedKb);
    static std::int32_t HeapKb(const CString& usedBytes);
    static std::int32_t BufferSum(const std::vector<CString>& used);

private:
    static void WriteWhole(LPCTSTR path, UINT mode, const std::vector<unsigned char>& bytes);
};
