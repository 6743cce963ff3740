/*
 * Reads a line-based description of simulated SAP systems and answers lookups in it. Load passes
 * the file's text to Parse, where a system line opens a system and the lines after it fill that
 * system, so a host has to come before the lines that refer to it. Seed and fault lines belong to
 * the landscape as a whole and may stand anywhere. The first bad line ends parsing with a numbered
 * message, and checks across whole systems follow once the text is read.
 */
#include "sapsim/Landscape.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace sapsim {

std::string Upper(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char may hold.
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

namespace {

bool IsLoopback(const std::string& address) {
    unsigned a, b, c, d;
    char extra;
    if (std::sscanf(address.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &extra) != 4) return false;
    return a == 127 && b < 256 && c < 256 && d < 256;
}

bool IsRelease(const std::string& r) {
    return r.size() == 3 && std::isdigit(static_cast<unsigned char>(r[0])) &&
           std::isdigit(static_cast<unsigned char>(r[1])) && std::isupper(static_cast<unsigned char>(r[2]));
}

} // namespace

bool ReleaseInRange(const std::string& release, const std::string& from, const std::string& to) {
    // Plain text comparison with both ends included: "46B" lies between "40A" and "46C". It orders
    // correctly only because releases have the same form, two digits and a capital letter.
    return release.compare(from) >= 0 && release.compare(to) <= 0;
}

// Accepts a host name in any case, or the address exactly as written in the description.
const SimHost* SimSystem::FindHost(const std::string& key) const {
    for (const auto& h : hosts)
        if (Upper(h.name) == Upper(key) || h.address == key) return &h;
    return nullptr;
}

// The number is compared as text, so "00" matches but "0" does not.
const SimInstance* SimSystem::FindInstance(const std::string& host, const std::string& number) const {
    for (const auto& i : instances)
        if (Upper(i.host) == Upper(host) && i.number == number) return &i;
    return nullptr;
}

bool SimSystem::HasClient(const std::string& client) const {
    return std::find(clients.begin(), clients.end(), client) != clients.end();
}

const SimUser* SimSystem::FindUser(const std::string& client, const std::string& name) const {
    // Parse stores user names in upper case, so only the name asked for needs converting. The same
    // name in another client is a different user.
    for (const auto& u : users)
        if (u.client == client && u.name == Upper(name)) return &u;
    return nullptr;
}

// One instance on the database host is enough to make it shared. Without a dbhost line the answer
// is false.
bool SimSystem::DbHostIsDedicated() const {
    for (const auto& i : instances)
        if (Upper(i.host) == Upper(db_host)) return false;
    return !db_host.empty();
}

const SimSystem* Landscape::FindSystemOfHost(const std::string& key) const {
    for (const auto& s : systems)
        if (s.FindHost(key)) return &s;
    return nullptr;
}

bool Landscape::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), error);
}

// Appends to what the object already holds and does not roll back, so after a failure the systems
// and faults read up to then are still there.
bool Landscape::Parse(const std::string& text, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    // Set anew on every system line, because adding a system may move the earlier ones in memory.
    SimSystem* sys = nullptr;
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        // The cut is made before anything else, so no value can contain a hash sign, not even a
        // password.
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        const std::string& key = w[0];
        auto need = [&](size_t n) { return w.size() >= n; };
        if (key == "seed") {
            if (!need(2)) return fail("seed needs a number");
            seed = std::strtoull(w[1].c_str(), nullptr, 10);
            continue;
        }
        if (key == "system") {
            if (!need(2) || w[1].size() != 3) return fail("system needs a three-character id");
            systems.emplace_back();
            sys = &systems.back();
            sys->sid = Upper(w[1]);
            continue;
        }
        if (key == "fault") {
            if (!need(4)) return fail("fault needs instance, function and kind");
            // The default of -1 makes a fault that FaultTable does not use up.
            SimFault f{w[1], w[2], w[3], "", -1};
            // The optional words shift: in "fault * RFC_PING slow 500 times 2" the argument takes
            // word 4, next becomes 5 and the count is read from word 6. For other kinds "times" is
            // expected at word 4 itself.
            size_t next = 4;
            if ((f.kind == "slow" || f.kind == "exception") && need(5)) f.argument = w[next++];
            if (need(next + 2) && w[next] == "times") f.times = std::atoi(w[next + 1].c_str());
            faults.push_back(f);
            continue;
        }
        if (!sys) return fail("'" + key + "' before the first system line");
        if (key == "release") {
            if (!need(2) || !IsRelease(w[1])) return fail("release needs a text such as 46C");
            sys->release = w[1];
        } else if (key == "kernel") {
            if (!need(2)) return fail("kernel needs a release");
            sys->kernel_release = w[1];
        } else if (key == "database") {
            if (!need(2)) return fail("database needs a system name");
            sys->database = Upper(w[1]);
            if (need(3)) sys->database_release = w[2];
        } else if (key == "client") {
            if (!need(2) || w[1].size() != 3) return fail("client needs three digits");
            sys->clients.push_back(w[1]);
        } else if (key == "user") {
            if (!need(4)) return fail("user needs client, name and password");
            // The password is the rest of the line, so it may hold blanks.
            size_t at = line.find(w[2], line.find(w[1]) + w[1].size()) + w[2].size();
            std::string password = line.substr(at);
            // For "user 000 demo my pass" the rest is " my pass", which becomes "my pass". Blanks
            // inside stay, those at both ends go. At least four words are present, so something
            // other than blanks is left.
            password.erase(0, password.find_first_not_of(" \t"));
            // The carriage return is stripped too, because Load reads in binary mode and lines may
            // end in CR LF.
            password.erase(password.find_last_not_of(" \t\r") + 1);
            sys->users.push_back({w[1], Upper(w[2]), password});
        } else if (key == "host") {
            if (!need(3)) return fail("host needs a name and an address");
            // Only loopback addresses are accepted, which keeps the simulated hosts on the local
            // machine.
            if (!IsLoopback(w[2])) return fail("host address " + w[2] + " is not in 127.0.0.0/8");
            sys->hosts.push_back({w[1], w[2], 0});
        } else if (key == "instance") {
            if (!need(3) || w[2].size() != 2 || !std::isdigit(static_cast<unsigned char>(w[2][0])) ||
                !std::isdigit(static_cast<unsigned char>(w[2][1])))
                return fail("instance needs a host and a two-digit number");
            if (!sys->FindHost(w[1])) return fail("instance on unknown host " + w[1]);
            // The instance name joins host, system id and number: host app1 in system ABC with
            // number 00 becomes "app1_ABC_00".
            sys->instances.push_back({w[1], w[2], w[1] + "_" + sys->sid + "_" + w[2]});
        } else if (key == "dbhost") {
            if (!need(2) || !sys->FindHost(w[1])) return fail("dbhost needs a known host");
            sys->db_host = w[1];
        } else if (key == "destination") {
            if (!need(3) || !sys->FindHost(w[2])) return fail("destination needs a name and a known host");
            sys->destinations.push_back({w[1], w[2]});
        } else if (key == "clock") {
            if (!need(3)) return fail("clock needs a host and seconds");
            // Dropping const is allowed here because the host belongs to sys, which is itself not
            // const.
            auto* h = const_cast<SimHost*>(sys->FindHost(w[1]));
            if (!h) return fail("clock of unknown host " + w[1]);
            h->clock_skew = std::strtol(w[2].c_str(), nullptr, 10);
        } else if (key == "zone") {
            if (!need(3)) return fail("zone needs a host and seconds east of UTC");
            auto* h = const_cast<SimHost*>(sys->FindHost(w[1]));
            if (!h) return fail("zone of unknown host " + w[1]);
            h->utc_offset = std::strtol(w[2].c_str(), nullptr, 10);
            // The limit is 14 hours, or 50400 seconds, to either side of UTC.
            if (h->utc_offset < -14 * 3600 || h->utc_offset > 14 * 3600) return fail("zone offset out of range");
            // Only a capital X as the fourth word switches this on; any other word leaves it off.
            h->daylight = w.size() > 3 && w[3] == "X";
        } else if (key == "workload") {
            if (!need(2)) return fail("workload needs steps per minute");
            sys->workload_rate = std::atoi(w[1].c_str());
            if (sys->workload_rate < 0 || sys->workload_rate > 600000) return fail("workload rate out of range");
            if (w.size() > 2) sys->workload_backlog = std::strtol(w[2].c_str(), nullptr, 10);
            // The backlog may reach 7 * 86400 = 604800 seconds, a week. The check also runs when
            // the line gives no backlog, and then tests the value already held.
            if (sys->workload_backlog < 0 || sys->workload_backlog > 7 * 86400) return fail("backlog out of range");
        } else if (key == "hide-release") {
            sys->hide_release = true;
        } else {
            return fail("unknown keyword " + key);
        }
    }
    // These checks must wait for the end of the text, since instance and client lines may come
    // anywhere after their system line. The messages name the system, as no single line is at
    // fault.
    for (const auto& s : systems) {
        if (s.instances.empty()) {
            error = "system " + s.sid + " has no instance";
            return false;
        }
        if (s.clients.empty()) {
            error = "system " + s.sid + " has no client";
            return false;
        }
    }
    if (systems.empty()) {
        error = "no system defined";
        return false;
    }
    return true;
}

} // namespace sapsim
