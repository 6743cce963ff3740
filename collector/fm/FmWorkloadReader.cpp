#include "FmWorkloadReader.h"

#include "RfcReleaseDispatch.h"

#include <cstdio>

namespace {

template <class R>
std::vector<CString> Values(R& row) {
    std::vector<CString> v;
    v.reserve(static_cast<size_t>(R::kCount));
    for (int i = 0; i < R::kCount; ++i) v.push_back(*row.Member(i));
    return v;
}

} // namespace

FmWorkloadReader::FmWorkloadReader(CExtendedRfc& rfc, CTime start) : rfc_(rfc), next_start_(start), continue_("0") {}

void FmWorkloadReader::Preset(SapwlStatrecReadFileParams& p) { CExtendedRfc::PresetStatisticRead(p); }

std::string FmWorkloadReader::Date(const CTime& t) {
    char b[32];
    std::snprintf(b, sizeof b, "%04d%02d%02d", t.GetYear(), t.GetMonth(), t.GetDay());
    return b;
}

std::string FmWorkloadReader::Time(const CTime& t) {
    char b[32];
    std::snprintf(b, sizeof b, "%02d%02d%02d", t.GetHour(), t.GetMinute(), t.GetSecond());
    return b;
}

CTime FmWorkloadReader::Call() {
    SapwlStatrecReadFileParams& p = rfc_.m_SapwlStatrecReadFileParams;
    CTime end = rfc_.GetHostClock();
    p.m_READ_START_DATE = Date(next_start_).c_str();
    p.m_READ_START_TIME = Time(next_start_).c_str();
    p.m_READ_END_DATE = Date(end).c_str();
    p.m_READ_END_TIME = Time(end).c_str();
    p.m_READ_CONTINUE_RECORDNO = continue_;
    rfc_.SapwlStatrecReadFile();
    std::string release(static_cast<LPCTSTR>(rfc_.m_release), rfc_.m_release.GetLength());
    if (release.compare("40A") >= 0 && CString(p.m_CONTINUE_RECORDNO_FORWARD) == "-1") {
        // The file no longer holds the position (it was reset): read the window from its start.
        p.m_READ_CONTINUE_RECORDNO = "0";
        rfc_.SapwlStatrecReadFile();
    }
    return end;
}

void FmWorkloadReader::Free() { rfc_.SapwlStatrecReadFileFreeTables(); }

unsigned FmWorkloadReader::Read(const std::function<void(const Step&)>& commit) {
    CTime end = Call();
    std::vector<Step> steps;
    for (unsigned line = 1; line <= rfc_.SapwlStatrecReadFileV2BtcStepRecordsCount(); ++line) {
        rfc_.SapwlStatrecReadFileV2BtcStepRecordsLine(line);
        steps.push_back({true, Values(rfc_.m_SapwlStatrecReadFileV2BtcStepRecordsRow)});
    }
    for (unsigned line = 1; line <= rfc_.SapwlStatrecReadFileV2NormalRecordsCount(); ++line) {
        rfc_.SapwlStatrecReadFileV2NormalRecordsLine(line);
        steps.push_back({false, Values(rfc_.m_SapwlStatrecReadFileV2NormalRecordsRow)});
    }
    Free();
    // Everything was read: hand it over, then move the window and the continuation on.
    for (const Step& s : steps) commit(s);
    continue_ = rfc_.m_SapwlStatrecReadFileParams.m_CONTINUE_RECORDNO_FORWARD;
    next_start_ = end + CTimeSpan(0, 0, 0, 1);
    return static_cast<unsigned>(steps.size());
}

unsigned FmWorkloadReader::Stream(const std::function<void(bool background, const void* row)>& sink) {
    CTime end = Call();
    unsigned n = 0;
    for (unsigned line = 1; line <= rfc_.SapwlStatrecReadFileV2BtcStepRecordsCount(); ++line, ++n) {
        rfc_.SapwlStatrecReadFileV2BtcStepRecordsLine(line);
        sink(true, &rfc_.m_SapwlStatrecReadFileV2BtcStepRecordsRow);
    }
    for (unsigned line = 1; line <= rfc_.SapwlStatrecReadFileV2NormalRecordsCount(); ++line, ++n) {
        rfc_.SapwlStatrecReadFileV2NormalRecordsLine(line);
        sink(false, &rfc_.m_SapwlStatrecReadFileV2NormalRecordsRow);
    }
    Free();
    continue_ = rfc_.m_SapwlStatrecReadFileParams.m_CONTINUE_RECORDNO_FORWARD;
    next_start_ = end + CTimeSpan(0, 0, 0, 1);
    return n;
}
