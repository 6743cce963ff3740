// Faults that tests switch on, from the landscape file or the control connection.
#pragma once

#include "sapsim/Landscape.h"

#include <mutex>
#include <vector>

namespace sapsim {

class FaultTable {
public:
    void Add(const SimFault& fault);
    void Clear();
    // The first fault that matches the instance and the module (or "LOGON"), counted down once;
    // false when none applies.
    bool Take(const std::string& instance, const std::string& function, SimFault& fault);

private:
    std::mutex mutex_;
    std::vector<SimFault> faults_;
};

} // namespace sapsim
