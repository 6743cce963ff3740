// The capture's dialog-step read on a CExtendedRfc, the one the instance thread runs: a window
// from the kept start to the application server's clock, a second call when the server says the
// continuation number is no longer valid, both tables handed to the caller, tables let go.
//
// The window start and the continuation number move on only when the caller took the whole read.
// A read that fails on the way (connection lost, cancel, a full disk) leaves them as they were, so
// the next read covers the same steps again: none is lost and none is delivered twice.
#pragma once

#include "CExtendedRfc.h"

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

class FmWorkloadReader {
public:
    struct Step {
        bool background = false;     // from V2_BTC_STEP_RECORDS, else V2_NORMAL_RECORDS
        std::vector<CString> values; // the row record's members in order
    };
    // Reads the two tables of the call just made (through the facade or the request object) and
    // keeps their steps; returns how many it kept. Raises when it could not keep them all.
    using Deliver = std::function<std::uint64_t()>;

    // start: the first second of the first window.
    explicit FmWorkloadReader(CExtendedRfc& rfc, std::int64_t start = 0);
    FmWorkloadReader(CExtendedRfc& rfc, const CTime& start) : FmWorkloadReader(rfc, std::int64_t(start.GetTime())) {}

    // The presets the instance thread makes when it is created.
    static void Preset(SapwlStatrecReadFileParams& p);

    void SetStart(std::int64_t start) { next_start_ = start; }
    // One read. Raises what the facade or deliver raises; then the window stays where it was.
    std::uint64_t Read(const Deliver& deliver);
    // One read through the facade's row records; commit receives every step, background steps
    // first, once the whole read is in. Returns the number of steps.
    template <class Commit, class = std::enable_if_t<std::is_invocable_v<Commit&, const Step&>>>
    unsigned Read(Commit commit) { return ReadSteps(commit); }

    std::int64_t NextWindowStart() const { return next_start_; }
    CTime NextStart() const { return CTime(static_cast<time_t>(next_start_)); }
    const CString& ContinueRecordNo() const { return continue_; }

    static std::string Date(const CTime& t); // "%Y%m%d"
    static std::string Time(const CTime& t); // "%H%M%S"

private:
    unsigned ReadSteps(const std::function<void(const Step&)>& commit);
    // A release from 40A on numbers its records and continues from a number.
    bool Numbered() const;
    // Frees both tables without asking the cancel event: a cancelled read lets go of them too.
    void LetGoOfTables();

    CExtendedRfc& rfc_;
    std::int64_t next_start_;
    CString continue_;
};
