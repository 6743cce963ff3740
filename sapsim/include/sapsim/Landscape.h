// The simulated SAP landscape, read from a small text file (docs/sapsim.md, "Landscape file").
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace sapsim {

struct SimUser {
    std::string client;
    std::string name;     // upper case
    std::string password;
};

struct SimHost {
    std::string name;
    std::string address;  // within 127.0.0.0/8
    long clock_skew = 0;  // seconds added to the real clock
    long utc_offset = 0;  // the zone's standard offset, seconds east of UTC (RFCTZONE)
    bool daylight = false;  // daylight saving in force: one hour more (RFCDAYST "X")

    // The host's wall clock at the instant utc, in seconds counted as if UTC: what its clock
    // texts show.
    std::time_t Clock(std::time_t utc) const { return utc + clock_skew + utc_offset + (daylight ? 3600 : 0); }
};

struct SimInstance {
    std::string host;
    std::string number;   // two digits
    std::string name;     // <host>_<SID>_<NN>
};

struct SimDestination {
    std::string name;
    std::string host;
};

struct SimFault {
    std::string instance; // instance name or "*"
    std::string function; // module name, "LOGON" or "*"
    std::string kind;     // refuse, drop, hang, slow, exception
    std::string argument; // slow: milliseconds; exception: the exception name
    int times = -1;       // -1: unlimited
};

struct SimSystem {
    std::string sid;
    std::string release = "46C";
    std::string kernel_release;       // empty: as release
    std::string database = "ORACLE";
    std::string database_release = "8.1.7";
    std::string db_host;               // a host of this system; dedicated when it has no instance
    bool hide_release = false;         // logon attributes carry a blank partner release
    int workload_rate = 12;            // dialog steps per minute and instance
    long workload_backlog = 3600;      // seconds of steps already in the statistics file at start
    std::vector<std::string> clients;
    std::vector<SimUser> users;
    std::vector<SimHost> hosts;
    std::vector<SimInstance> instances;
    std::vector<SimDestination> destinations;

    const SimHost* FindHost(const std::string& name_or_address) const;
    const SimInstance* FindInstance(const std::string& host, const std::string& number) const;
    bool HasClient(const std::string& client) const;
    const SimUser* FindUser(const std::string& client, const std::string& name) const;
    bool DbHostIsDedicated() const;
};

class Landscape {
public:
    uint64_t seed = 1;
    std::vector<SimSystem> systems;
    std::vector<SimFault> faults;

    // Parses the file's text; false with "line N: ..." in error.
    bool Parse(const std::string& text, std::string& error);
    bool Load(const std::string& path, std::string& error);

    const SimSystem* FindSystemOfHost(const std::string& host_name_or_address) const;
};

// Release texts compare as byte strings, both bounds included.
bool ReleaseInRange(const std::string& release, const std::string& from, const std::string& to);

// Names of hosts, systems, users and languages compare in capitals.
std::string Upper(std::string s);

} // namespace sapsim
