// The capture's dialog-step read on a CExtendedRfc, step by step as the instance thread does it:
// window from the kept start to the application server's clock, a second call when the server
// says the continuation number is no longer valid, both tables read line by line, tables freed.
//
// The rows of one read are handed over only when the whole read succeeded; the window start and
// the continuation number advance only then. A read that fails half-way (connection lost, cancel)
// therefore delivers nothing and the next read covers the same steps again: none is lost and none
// is delivered twice.
#pragma once

#include "CExtendedRfc.h"

#include <functional>
#include <string>
#include <vector>

class FmWorkloadReader {
public:
    struct Step {
        bool background = false;     // from V2_BTC_STEP_RECORDS, else V2_NORMAL_RECORDS
        std::vector<CString> values; // the row record's members in order
    };

    // start: the first second of the first window.
    FmWorkloadReader(CExtendedRfc& rfc, CTime start);

    // The presets the instance thread makes when it is created.
    static void Preset(SapwlStatrecReadFileParams& p);

    // One read; commit receives every step of it, background steps first. Returns the number of
    // steps. Raises what the facade raises; then nothing was committed.
    unsigned Read(const std::function<void(const Step&)>& commit);
    // As Read, but hands each row record straight to sink without keeping it (for measurements).
    unsigned Stream(const std::function<void(bool background, const void* row)>& sink);

    CTime NextStart() const { return next_start_; }
    const CString& ContinueRecordNo() const { return continue_; }

    static std::string Date(const CTime& t); // "%Y%m%d"
    static std::string Time(const CTime& t); // "%H%M%S"

private:
    CTime Call();
    void Free();

    CExtendedRfc& rfc_;
    CTime next_start_;
    CString continue_;
};
