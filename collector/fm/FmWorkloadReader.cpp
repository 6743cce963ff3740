/*
 * Reads dialog steps window by window, each window running from the kept start to the host's
 * clock. Every read fills the facade's shared parameter record, makes the call, lets a callback
 * take the tables and frees them. Only after that do the kept start and continuation number
 * change, so an exception on the way leaves both as they were. The step variant is a callback on
 * the same path.
 */
#include "FmWorkloadReader.h"

#include <cstdio>

namespace {

template <class R>
std::vector<CString> Values(R& row) {
    // Copies the texts, because the facade fills the same row record again for the next line.
    std::vector<CString> v;
    v.reserve(static_cast<size_t>(R::kCount));
    for (int i = 0; i < R::kCount; ++i) v.push_back(*row.Member(i));
    return v;
}

} // namespace

FmWorkloadReader::FmWorkloadReader(CExtendedRfc& rfc, std::int64_t start)
    : rfc_(rfc), next_start_(start), continue_("0") {}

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

// Compares as text: "46C" sorts after "40A", "30D" before it.
bool FmWorkloadReader::Numbered() const { return rfc_.m_release.Compare("40A") >= 0; }

void FmWorkloadReader::LetGoOfTables() {
    // Null when the current release has no request object with this table; then there is nothing
    // to free.
    if (CRfcRequest* tables = rfc_.SapwlStatrecReadFileTable("V2_NORMAL_RECORDS")) {
        try {
            tables->FreeTables();
        } catch (CException* e) {
            // A failure to free is dropped; raised inside the catch block of Read, it would
            // replace the error being passed on.
            e->Delete();
        }
    }
}

std::uint64_t FmWorkloadReader::Read(const Deliver& deliver) {
    SapwlStatrecReadFileParams& p = rfc_.m_SapwlStatrecReadFileParams;
    // Taken before the call, so that steps written while it runs fall to the next window.
    const std::int64_t end = rfc_.GetHostClock().GetTime();
    const CTime from(static_cast<time_t>(next_start_)), to(static_cast<time_t>(end));
    p.m_READ_START_DATE = Date(from).c_str();
    p.m_READ_START_TIME = Time(from).c_str();
    p.m_READ_END_DATE = Date(to).c_str();
    p.m_READ_END_TIME = Time(to).c_str();
    // Stays "0" below 40A, where no number is ever taken over.
    p.m_READ_CONTINUE_RECORDNO = continue_;
    std::uint64_t taken = 0;
    try {
        rfc_.SapwlStatrecReadFile();
        if (Numbered() && CString(p.m_CONTINUE_RECORDNO_FORWARD) == "-1") {
            // The statistics file was reset since the last read: read the window by time.
            p.m_READ_CONTINUE_RECORDNO = "0";
            // This call refills the tables and the forward number, so deliver and the continuation
            // below use its results.
            rfc_.SapwlStatrecReadFile();
        }
        taken = deliver();
    } catch (...) {
        // Its lines are let go now, not at the next read.
        LetGoOfTables();
        throw;
    }
    LetGoOfTables();
    // Everything was taken: the window and the continuation move on.
    if (Numbered()) continue_ = p.m_CONTINUE_RECORDNO_FORWARD;
    // One second past the end, so that windows do not overlap: a read up to 1059 is followed by
    // one from 1060.
    next_start_ = end + 1;
    return taken;
}

unsigned FmWorkloadReader::ReadSteps(const std::function<void(const Step&)>& commit) {
    return static_cast<unsigned>(Read([&]() -> std::uint64_t {
        // Steps are gathered first, so a line that fails to read, or a cancel, raises before
        // commit has seen any step.
        std::vector<Step> steps;
        for (unsigned line = 1; line <= rfc_.SapwlStatrecReadFileV2BtcStepRecordsCount(); ++line) {
            rfc_.SapwlStatrecReadFileV2BtcStepRecordsLine(line);
            steps.push_back({true, Values(rfc_.m_SapwlStatrecReadFileV2BtcStepRecordsRow)});
        }
        for (unsigned line = 1; line <= rfc_.SapwlStatrecReadFileV2NormalRecordsCount(); ++line) {
            rfc_.SapwlStatrecReadFileV2NormalRecordsLine(line);
            steps.push_back({false, Values(rfc_.m_SapwlStatrecReadFileV2NormalRecordsRow)});
        }
        for (const Step& s : steps) commit(s);
        return steps.size();
    }));
}
