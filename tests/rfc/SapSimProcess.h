// Starts the native simulated SAP system for a test, natively or from the Windows build under
// Wine, and talks to its control connection. Points the RFC library at it (QEL_RFC_ROUTES).
#pragma once

#include <string>

namespace qeltest {

class SapSimProcess {
public:
    SapSimProcess() = default;
    ~SapSimProcess();
    SapSimProcess(const SapSimProcess&) = delete;
    SapSimProcess& operator=(const SapSimProcess&) = delete;

    // The sapsim binary to start, or empty when there is none (the Windows build needs the
    // native tree built first; QEL_SAPSIM names the binary explicitly).
    static std::string Binary();
    // Starts sapsim with a landscape of tests/rfc/landscapes; false with a reason in error.
    bool Start(const std::string& landscape, std::string& error);
    // One control command ("fault ...", "clear", "calls NAME"); returns the answer line.
    std::string Control(const std::string& command);
    void Stop();

    const std::string& Routes() const { return routes_; }
    // Points this process's RFC library at the simulator (QEL_RFC_ROUTES).
    void UseRoutes() const;

private:
    std::string routes_;
    std::string control_host_;
    int control_port_ = 0;
    long pid_ = 0;
    bool running_ = false;
};

} // namespace qeltest
