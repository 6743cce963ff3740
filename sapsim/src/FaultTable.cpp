/*
 * Keeps injected faults in insertion order behind one mutex and gives a caller the first that
 * matches its instance and function.
 */
#include "sapsim/FaultTable.h"

namespace sapsim {

void FaultTable::Add(const SimFault& fault) {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.push_back(fault);
}

void FaultTable::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.clear();
}

bool FaultTable::Take(const std::string& instance, const std::string& function, SimFault& fault) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        bool inst = it->instance == "*" || it->instance == instance;
        // A star does not cover LOGON, which must be named outright.
        bool fn = it->function == function || (it->function == "*" && function != "LOGON");
        if (!inst || !fn) continue;
        fault = *it;
        // A count of 2 serves two calls and then the entry goes; zero or a negative count does not
        // run out.
        if (it->times > 0 && --it->times == 0) faults_.erase(it);
        return true;
    }
    return false;
}

} // namespace sapsim
