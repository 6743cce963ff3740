// The simulated SAP system's network side: one listener per simulated host on its loopback
// address, a control listener for tests, and one thread per connection.
#pragma once

#include "sapsim/FaultTable.h"
#include "sapsim/FunctionRegistry.h"
#include "sapsim/Landscape.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace sapsim {

class SimServer {
public:
    SimServer(Landscape landscape, const FunctionRegistry& registry);
    ~SimServer();

    // Binds every listener; port 0 lets each host listener pick a free port.
    bool Start(uint16_t port, std::string& error);
    // Runs until "quit" arrives on the control connection or the lifetime (seconds, 0: none) ends.
    void Run(int lifetime_seconds);
    void Stop() { stop_.store(true); }

    std::string Routes() const;          // host=address:port;...
    std::string ControlAddress() const;  // 127.0.0.1:port
    uint64_t Calls(const std::string& function) const;
    // The last answer that INSTANCE gave to MODULE, as "OK NAME=v;STRUCT.FIELD=v;TABLE#1.COL=v;..."
    // (characters ;=%| and controls escaped as %XX), or "ERR ...".
    std::string Served(const std::string& instance, const std::string& module) const;
    // What INSTANCE's last call of MODULE sent, in the same form: its parameters, and "#TABLES"
    // with the names of the tables it passed, comma-separated.
    std::string Received(const std::string& instance, const std::string& module) const;

private:
    struct Listener {
        int fd = -1;
        std::string host, address;
        uint16_t port = 0;
        bool control = false;
    };

    void Serve(int fd, std::string local_address);
    void Control(int fd);
    std::string ControlCommand(const std::string& line);
    bool Hang(int fd);
    // "@DESTINATION" of a collector call made through a destination ("REMOTE"), else "@".
    static std::string RemoteDestination(const qelrfc::CallRequest& request);

    Landscape landscape_;
    const FunctionRegistry& registry_;
    FaultTable faults_;
    std::vector<Listener> listeners_;
    std::atomic<bool> stop_{false};
    std::atomic<int> active_{0};
    mutable std::mutex stats_mutex_;
    std::map<std::string, uint64_t> calls_;
    // The last call and answer of each module per instance ("INSTANCE MODULE"), for the control
    // commands "received" and "served".
    std::map<std::string, qelrfc::CallRequest> received_;
    std::map<std::string, qelrfc::CallReply> served_;
    uint64_t conversations_ = 0;
};

} // namespace sapsim
