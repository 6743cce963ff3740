// The statistics file of each simulated instance: dialog steps are written into it as they end
// on the host's clock, record numbers count from 1 within the file, and a reset empties the file
// and restarts the numbers. What SAPWL_STATREC_READ_FILE serves is in docs/sapsim-data.md.
#pragma once

#include "sapsim/Landscape.h"

#include <cstdint>
#include <ctime>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace sapsim {

struct StatRecord {
    std::time_t end;
    uint32_t serial; // unique per instance over every reset; the step's identity
};

class WorkloadFile {
public:
    std::vector<StatRecord> records; // the file now; record number = index + 1
    std::vector<StatRecord> history; // every step ever written, also before resets
    std::set<int64_t> issued;        // continuation numbers handed out since the last reset
    std::time_t written_upto = 0;    // last second whose steps are in the file
    uint32_t next_serial = 1;
    bool started = false;
};

class WorkloadFiles {
public:
    static WorkloadFiles& Instance();

    // The file of an instance, brought up to the host time now; used under Lock().
    WorkloadFile& Bring(const SimSystem& system, const SimInstance& instance, uint64_t seed, std::time_t now);
    std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(mutex_); }
    // Control commands: false when the instance has no file yet.
    bool Reset(const std::string& instance);
    std::vector<StatRecord> History(const std::string& instance, std::time_t from, std::time_t to);
    bool Find(const std::string& instance, uint32_t serial, StatRecord& out);

    // How many steps end in the second t (a function of seed, instance and t).
    static int StepsAt(uint64_t seed, const std::string& instance, std::time_t t, int per_minute);
    // The fields of one step in a table of a release layout, in the layout's column order; the
    // row's table is "V2_BTC_STEP_RECORDS" for background steps, else "V2_NORMAL_RECORDS".
    static std::string TableOf(uint64_t seed, const std::string& instance, uint32_t serial);
    static std::vector<std::string> Values(uint64_t seed, const std::string& instance, const StatRecord& r,
                                           const std::string& release, const std::string& table);
    static std::vector<std::pair<std::string, std::string>> Fields(uint64_t seed, const std::string& instance,
                                                                   const StatRecord& r, const std::string& release,
                                                                   const std::string& table);

private:
    std::mutex mutex_;
    std::map<std::string, WorkloadFile> files_;
};

// The workload tables of the layout that serves a release (30D, 40A, 46A, 46C, 46D), or null.
const struct FmWorkloadLayout* WorkloadLayoutFor(const std::string& release);

} // namespace sapsim
