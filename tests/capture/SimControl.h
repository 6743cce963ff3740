// The simulator's control connection, for test programs that did not start it themselves:
// one command line out, one answer line back.
#pragma once

#include <string>

class SimControl {
public:
    // "host:port" as sapsim's ready file gives it.
    explicit SimControl(const std::string& address);
    std::string Command(const std::string& line) const;
    bool Ok(const std::string& line) const { return Command(line).compare(0, 2, "OK") == 0; }

private:
    std::string m_host;
    int m_port = 0;
};
