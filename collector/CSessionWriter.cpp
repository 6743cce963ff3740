/*
 * Turns captured values into fixed-size records and puts them in the files of a session. Most
 * writers set the fields of one CRecordBuffer at the places its layout gives, then pass it to
 * Create, which replaces a file, or Append, which adds one record at the end. AppendStatRecords
 * instead commits many records together, and WriteWorkProcesses gathers its records in memory for
 * WriteWhole. Nothing is kept between calls, so the paths and the record counts come from the
 * caller.
 */
#include "CSessionWriter.h"

#include <cstdlib>
#include <cstring>

#include "CRecordAppender.h"
#include "CRecordBuffer.h"

using namespace qel::capture;
namespace rec = qel::reduction;

const UINT CSessionWriter::kControlMode =
    CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite | CFile::typeBinary;
// modeNoTruncate keeps the old content, but the open leaves the position at the start of the file,
// so a writer must seek to the end before its first write.
const UINT CSessionWriter::kAppendMode = CFile::modeCreate | CFile::modeNoTruncate |
                                         CFile::modeWrite | CFile::shareDenyWrite |
                                         CFile::typeBinary;

namespace {

// One record, whole or absent.
void Append(LPCTSTR path, const CRecordBuffer& record)
{
    CRecordAppender out(path, record.Size());
    out.Add(record.Data());
    out.Commit();
}

void Create(LPCTSTR path, const CRecordBuffer& record)
{
    CFile file(path, CSessionWriter::kControlMode);
    record.WriteTo(file);
    file.Close();
}

void PutTm(CRecordBuffer& r, std::size_t offset, const struct tm& t)
{
    // The members are named one by one, so the file follows this order and not the memory layout
    // of struct tm. tm_year is sixth and lands at offset + 20; it counts from 1900, so 2024 is
    // stored as 124.
    const int values[9] = {t.tm_sec,  t.tm_min,  t.tm_hour, t.tm_mday, t.tm_mon,
                           t.tm_year, t.tm_wday, t.tm_yday, t.tm_isdst};
    for (std::size_t i = 0; i < 9; ++i)
        r.SetInt(rec::Field{offset + 4 * i, 4, rec::FieldType::Int32}, values[i]);
}

void PutSystemTime(CRecordBuffer& r, const rec::Field& f, const SYSTEMTIME& st)
{
    // wDayOfWeek comes before wDay, as in SYSTEMTIME itself. In a zone's change dates a zero wYear
    // marks a yearly rule: month 10, day of week 0 and wDay 5 mean the last Sunday in October.
    const WORD w[8] = {st.wYear, st.wMonth,  st.wDayOfWeek, st.wDay,
                       st.wHour, st.wMinute, st.wSecond,    st.wMilliseconds};
    for (std::size_t i = 0; i < 8; ++i)
        r.SetInt(rec::Field{f.offset + 2 * i, 2, rec::FieldType::Int16}, w[i]);
}

void PutName(CRecordBuffer& r, const rec::Field& f, const WCHAR* name)
{
    // All 32 units are copied, 64 bytes in the file, including what follows the terminator; name
    // must point to a full array of 32, as the names in TIME_ZONE_INFORMATION do.
    for (std::size_t i = 0; i < 32; ++i)
        r.SetInt(rec::Field{f.offset + 2 * i, 2, rec::FieldType::Int16},
                 static_cast<std::uint16_t>(name[i]));
}

// The field table of a profile-driven control file.
struct ProfileField {
    const char* key;
    rec::Field field;
};

void WriteProfileRecord(LPCTSTR path, std::size_t size, const char* section,
                        const ProfileField* fields, std::size_t count, const ProfileSource& profile)
{
    CRecordBuffer r(size);
    for (std::size_t i = 0; i < count; ++i)
        r.SetText(fields[i].field, profile(section, fields[i].key));
    Create(path, r);
}

}  // namespace

void CSessionWriter::WriteTimeZoneCtl(LPCTSTR path)
{
    TIME_ZONE_INFORMATION tzi;
    // If the call below fails, the zone fields go into the file as zeros and result as -1, the
    // signed form of TIME_ZONE_ID_INVALID.
    std::memset(&tzi, 0, sizeof tzi);
    DWORD result = ::GetTimeZoneInformation(&tzi);
    // The clock is read anew: the file tells the zone at the moment it is written.
    CTime now = CTime::GetCurrentTime();
    struct tm utc, local;
    now.GetGmtTm(&utc);
    now.GetLocalTm(&local);
    WriteTimeZoneCtl(path, result, tzi, utc, local);
}

void CSessionWriter::WriteTimeZoneCtl(LPCTSTR path, DWORD result, const TIME_ZONE_INFORMATION& tzi,
                                      const struct tm& utc, const struct tm& local)
{
    CRecordBuffer r(tagTIMEZONE_CTL::size);
    r.SetInt(tagTIMEZONE_CTL::result, static_cast<std::int32_t>(result));
    // Bias is the minutes to add to local time to reach UTC. One hour east of it is -60, and with
    // a daylight bias of -60 summer time comes to -120.
    r.SetInt(tagTIMEZONE_CTL::bias, tzi.Bias);
    PutName(r, tagTIMEZONE_CTL::standardName, tzi.StandardName);
    PutSystemTime(r, tagTIMEZONE_CTL::standardDate, tzi.StandardDate);
    r.SetInt(tagTIMEZONE_CTL::standardBias, tzi.StandardBias);
    PutName(r, tagTIMEZONE_CTL::daylightName, tzi.DaylightName);
    PutSystemTime(r, tagTIMEZONE_CTL::daylightDate, tzi.DaylightDate);
    r.SetInt(tagTIMEZONE_CTL::daylightBias, tzi.DaylightBias);
    PutTm(r, tagTIMEZONE_CTL::utcTm, utc);
    PutTm(r, tagTIMEZONE_CTL::localTm, local);
    Create(path, r);
}

void CSessionWriter::WriteCustomerCtl(LPCTSTR path, const ProfileSource& profile)
{
    using namespace rec::tagCUSTOMER_CTL;
    static const ProfileField fields[] = {
        {"Company", company},   {"Industry", industry},         {"Address1", address1},
        {"Address2", address2}, {"CityStateZip", cityStateZip}, {"Country", country},
        {"Contact", contact},   {"Telephone", telephone},       {"Email", email},
    };
    WriteProfileRecord(path, size, "Customer", fields, sizeof fields / sizeof fields[0], profile);
}

void CSessionWriter::WriteSalesRepCtl(LPCTSTR path, const ProfileSource& profile)
{
    using namespace rec::tagSALESREP_CTL;
    static const ProfileField fields[] = {
        {"Name", name},          {"Address1", address1},   {"Address2", address2},
        {"CityStateZip", cityStateZip}, {"Country", country}, {"Telephone", telephone},
        {"Email", email},        {"Reason", reason},       {"Sizing", sizing},
    };
    WriteProfileRecord(path, size, "Qel", fields, sizeof fields / sizeof fields[0], profile);
}

void CSessionWriter::WriteSystemCtl(LPCTSTR path, const SystemCtlValues& v)
{
    using namespace rec::tagSYSTEM_CTL;
    CRecordBuffer r(size);
    r.SetInt(version, 2701);
    r.SetText(sid, v.sid);
    r.SetText(release, v.release);
    r.SetInt(dedicatedDb, v.dedicatedDb ? 1 : 0);
    r.SetText(dbSystem, v.dbSystem);
    // The comparison is exact. For another database system the field keeps what the new buffer
    // held, even if oracleVersion has a text.
    if (v.dbSystem == "ORA")
        r.SetText(dbRelease, v.oracleVersion);
    r.SetInt(dbSize, v.dbSize);
    r.SetInt(start, static_cast<std::int32_t>(v.start));
    r.SetInt(stop, static_cast<std::int32_t>(v.stop));
    r.SetInt(databaseCount, 1);
    r.SetInt(hostCount, v.hostThreads);
    r.SetInt(instanceCount, v.instanceThreads);
    Create(path, r);
}

void CSessionWriter::WriteDatabaseCtl(LPCTSTR path, const DatabaseCtlValues& v)
{
    using namespace rec::tagDATABASE_CTL;
    CRecordBuffer r(size);
    r.SetText(destination, v.destination);
    r.SetText(sid, v.sid);
    r.SetText(dbName, v.dbName);
    r.SetInt(start, static_cast<std::int32_t>(v.start));
    r.SetInt(stop, static_cast<std::int32_t>(v.stop));
    // A database host is sampled for two of the four kinds, yet all four sizes are filled in from
    // their layouts; the counts tell which kinds were taken.
    r.SetInt(cpuSize, static_cast<std::int32_t>(tagCPU_SAMPLE.size));
    r.SetInt(cpuRecords, v.cpuRecords);
    r.SetInt(spgSize, static_cast<std::int32_t>(tagSPG_SAMPLE.size));
    r.SetInt(spgRecords, v.spgRecords);
    r.SetInt(memSize, static_cast<std::int32_t>(tagMEM_SAMPLE.size));
    r.SetInt(memRecords, v.memRecords);
    r.SetInt(strSize, static_cast<std::int32_t>(tagSTR_SAMPLE.size));
    r.SetInt(strRecords, v.strRecords);
    Create(path, r);
}

CString CSessionWriter::HostVendor(const CString& opSys)
{
    if (opSys == "HP-UX")
        return "HP";
    if (opSys == "SunOS")
        return "SUN";
    if (opSys == "Relia")
        return "Siemens";
    return "Qel";
}

void CSessionWriter::AppendHostCtl(LPCTSTR path, const HostCtlValues& v)
{
    using namespace rec::tagHOST_CTL;
    CRecordBuffer r(size);
    r.SetText(hostName, v.hostName);
    r.SetText(ipAddress, v.ipAddress);
    r.SetText(vendor, HostVendor(v.opSys));
    r.SetText(opSys, v.opSys);
    r.SetText(codePage, v.codePage);
    r.SetText(intType, v.intType);
    r.SetText(floatType, v.floatType);
    r.SetText(machineId, v.machineId);
    r.SetText(timeZone, v.timeZone);
    r.SetText(rec::tagHOST_CTL::daylight, v.daylight);
    r.SetNumber(cpuCount, v.cpuCount);
    r.SetNumber(memory, v.physMem);
    r.SetNumber(swap, v.swapConf);
    // The qualifier is needed: the C library has a global function named clock, and the bare name
    // would be ambiguous under the using directive.
    r.SetInt(rec::tagHOST_CTL::clock, static_cast<std::int32_t>(v.clock));
    r.SetInt(lastCpu, static_cast<std::int32_t>(v.lastCpu));
    r.SetInt(cpuSize, static_cast<std::int32_t>(tagCPU_SAMPLE.size));
    r.SetInt(cpuRecords, v.cpuRecords);
    r.SetInt(memSize, static_cast<std::int32_t>(tagMEM_SAMPLE.size));
    r.SetInt(memRecords, v.memRecords);
    Append(path, r);
}

void CSessionWriter::AppendInstanceCtl(LPCTSTR path, const InstanceCtlValues& v)
{
    using namespace rec::tagINSTANCE_CTL;
    CRecordBuffer r(size);
    r.SetText(instanceName, v.instanceName);
    r.SetText(hostName, v.hostName);
    r.SetText(sid, v.sid);
    r.SetText(dbSystem, v.dbSystem);
    r.SetText(dbHost, v.dbHost);
    r.SetText(dbName, v.dbName);
    r.SetText(sapRelease, v.sapRelease);
    r.SetText(kernelRelease, v.kernelRelease);
    r.SetText(rfcProto, v.rfcProto);
    r.SetText(kernCompOn, v.kernCompOn);
    r.SetText(kernCompTime, v.kernCompTime);
    r.SetText(kernDbLib, v.kernDbLib);
    r.SetText(kernPatch, v.kernPatchLevel);
    r.SetText(kernRel, v.kernRel);
    r.SetText(collVersion, v.collVersion);
    r.SetText(collSince, v.collSince);
    r.SetText(collOpSys, v.collOpSys);
    r.SetText(collLastWrite, v.collLastWrite);
    r.SetNumber(collInterval, v.collInterval);
    r.SetInt(firstSample, static_cast<std::int32_t>(v.firstWindow));
    r.SetInt(lastSample, static_cast<std::int32_t>(v.nextWindow));
    r.SetInt(recSize, static_cast<std::int32_t>(rec::tagSTATREC::size));
    r.SetInt(recCount, v.recRecords);
    r.SetInt(st2Size, static_cast<std::int32_t>(tagST2_SAMPLE::size));
    r.SetInt(st2Count, v.st2Records);
    Append(path, r);
}

std::uint32_t CSessionWriter::AppendStatRecords(LPCTSTR path, const std::vector<FieldSource>& lines)
{
    // Leaves before the appender exists, so an empty batch neither creates nor opens the file.
    if (lines.empty())
        return 0;
    CRecordAppender out(path, rec::tagSTATREC::size);
    CRecordBuffer r(rec::tagSTATREC::size);
    for (const FieldSource& line : lines) {
        for (const NamedField& f : StatRecMap::texts)
            r.SetText(f.field, line(f.name));
        for (const NamedField& f : StatRecMap::numbers)
            r.SetNumber(f.field, line(f.name));
        out.Add(r.Data());
    }
    // Committed once after the loop: a source that throws on a later line leaves the earlier ones
    // out as well.
    return static_cast<std::uint32_t>(out.Commit());
}

std::int32_t CSessionWriter::ExtendedBytes(const CString& allocatedKb)
{
    // The first clamp keeps the product well inside 64 bits; the second brings it back to 32. 2048
    // KB gives 2097152, while 3000000 KB would be 3072000000 and is stored as 2147483647.
    const std::int64_t kb = CRecordBuffer::Saturate32(CRecordBuffer::ReadNumber(allocatedKb));
    return CRecordBuffer::Saturate32(kb * 1024);
}

std::int32_t CSessionWriter::HeapKb(const CString& usedBytes)
{
    // Divided before the clamp, so 3000000000 bytes give 2929687 KB instead of a clipped value.
    // The division drops the remainder: 1535 bytes are 1 KB.
    return CRecordBuffer::Saturate32(CRecordBuffer::ReadNumber(usedBytes) / 1024);
}

std::int32_t CSessionWriter::BufferSum(const std::vector<CString>& used)
{
    std::int64_t sum = 0;
    for (const CString& u : used) {
        // The sum is clamped after each term, which keeps it within 32 bits for the final cast:
        // 2000000000 twice gives 2147483647, and a further 100 leaves it there. No buffer lines
        // give 0.
        sum += CRecordBuffer::Saturate32(CRecordBuffer::ReadNumber(u));
        sum = CRecordBuffer::Saturate32(sum);
    }
    return static_cast<std::int32_t>(sum);
}

void CSessionWriter::AppendSt2(LPCTSTR path, const St2Values& v)
{
    CRecordBuffer r(tagST2_SAMPLE::size);
    r.SetInt(tagST2_SAMPLE::stepTime, static_cast<std::int32_t>(v.stepTime));
    r.SetInt(tagST2_SAMPLE::analysisTime, static_cast<std::int32_t>(v.analysisTime));
    r.SetNumber(tagST2_SAMPLE::dwText, v.dwText);
    r.SetNumber(tagST2_SAMPLE::wpAll, v.wpAll);
    r.SetInt(tagST2_SAMPLE::bufferUsed, BufferSum(v.bufferUsedSpace));
    r.SetNumber(tagST2_SAMPLE::rollUsed, v.rollUsed);
    r.SetNumber(tagST2_SAMPLE::pagingUsed, v.pagingUsed);
    // The two figures change units in opposite directions: extended memory arrives in KB and is
    // stored in bytes, the heap arrives in bytes and is stored in KB.
    r.SetInt(tagST2_SAMPLE::extendedAllocated, ExtendedBytes(v.extendedAllocated));
    r.SetInt(tagST2_SAMPLE::heapUsed, HeapKb(v.heapUsed));
    Append(path, r);
}

void CSessionWriter::WriteWhole(LPCTSTR path, UINT mode, const std::vector<unsigned char>& bytes)
{
    CFile file(path, mode);
    if (!bytes.empty())
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.Close();
}

std::uint32_t CSessionWriter::WriteWorkProcesses(LPCTSTR path, const std::vector<FieldSource>& lines)
{
    // Gathered before the file is opened, so a source that throws leaves the previous file intact.
    // No lines give an empty file and 0, unlike AppendStatRecords, which then leaves the file
    // alone.
    std::vector<unsigned char> bytes;
    for (const FieldSource& line : lines) {
        CRecordBuffer r(tagWP_SAMPLE::size);
        r.SetNumber(tagWP_SAMPLE::number.field, line(tagWP_SAMPLE::number.name));
        for (const NamedField& f : tagWP_SAMPLE::texts)
            r.SetText(f.field, line(f.name));
        bytes.insert(bytes.end(), r.Data(), r.Data() + r.Size());
    }
    WriteWhole(path, kControlMode, bytes);
    return static_cast<std::uint32_t>(lines.size());
}

void CSessionWriter::WriteProfileParameters(LPCTSTR path,
                                            const std::vector<std::pair<CString, CString>>& params)
{
    CStdioFile file(path, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite |
                              CFile::typeText);
    for (const auto& p : params) {
        CString line;
        // Names and values are arguments, not part of the format, so a percent sign in a value is
        // written as it stands.
        line.Format("%s = %s\n", (LPCTSTR)p.first, (LPCTSTR)p.second);
        file.WriteString(line);
    }
    file.Close();
}

void CSessionWriter::AppendSample(LPCTSTR path, const SampleLayout& layout, std::int64_t tickTime,
                                  std::int64_t lastWrite, const FieldSource& line)
{
    CRecordBuffer r(layout.size);
    r.SetInt(rec::Field{0, 4, rec::FieldType::Time}, static_cast<std::int32_t>(tickTime));
    // A layout without a second time ignores lastWrite. The offsets of the times are fixed here,
    // so the layout's own values must start at 4 or later, or at 8 or later when there are two.
    if (layout.hasSecondTime)
        r.SetInt(rec::Field{4, 4, rec::FieldType::Time}, static_cast<std::int32_t>(lastWrite));
    for (std::size_t i = 0; i < layout.valueCount; ++i)
        r.SetNumber(layout.values[i].field, line(layout.values[i].name));
    Append(path, r);
}
