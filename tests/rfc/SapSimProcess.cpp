#include "SapSimProcess.h"

#include "Socket.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <process.h>
#else
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace qeltest {
namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// A Unix path as the Windows side of Wine opens it.
std::string LocalPath(const std::string& unix_path) {
#ifdef _WIN32
    if (!unix_path.empty() && unix_path[0] == '/') return "Z:" + unix_path;
#endif
    return unix_path;
}

bool Exists(const std::string& unix_path) {
    std::ifstream f(LocalPath(unix_path), std::ios::binary);
    return static_cast<bool>(f);
}

void SetEnv(const char* name, const std::string& value) {
#ifdef _WIN32
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

long ProcessId() {
#ifdef _WIN32
    return static_cast<long>(GetCurrentProcessId());
#else
    return static_cast<long>(getpid());
#endif
}

} // namespace

std::string SapSimProcess::Binary() {
    std::vector<std::string> candidates;
    if (!Env("QEL_SAPSIM").empty()) candidates.push_back(Env("QEL_SAPSIM"));
#ifdef QEL_SAPSIM_PATH
    candidates.push_back(QEL_SAPSIM_PATH);
#endif
    // The native tree beside this test's own tree (scripts/test builds both under one root,
    // QEL_BUILD_ROOT or the checkout's build/).
    if (!Env("QEL_BINARY_DIR").empty()) candidates.push_back(Env("QEL_BINARY_DIR") + "/../native/sapsim/sapsim");
    for (const auto& c : candidates)
        if (Exists(c)) return c;
    // The native trees of the same checkout: the newest build wins, so a stale tree is not used.
    std::string src = Env("QEL_SOURCE_DIR"), best;
    std::filesystem::file_time_type best_time{};
    for (const char* tree : {"native", "rfc-native", "fm-native"}) {
        std::string c = src + "/build/" + tree + "/sapsim/sapsim";
        std::error_code ec;
        auto t = std::filesystem::last_write_time(LocalPath(c), ec);
        if (src.empty() || ec || !Exists(c)) continue;
        if (best.empty() || t > best_time) {
            best = c;
            best_time = t;
        }
    }
    return best;
}

SapSimProcess::~SapSimProcess() { Stop(); }

bool SapSimProcess::Start(const std::string& landscape, std::string& error) {
    std::string binary = Binary();
    if (binary.empty()) {
        error = "no native sapsim binary (build the native tree first or set QEL_SAPSIM)";
        return false;
    }
    std::string src = Env("QEL_SOURCE_DIR"), bin = Env("QEL_BINARY_DIR");
    if (src.empty() || bin.empty()) {
        error = "QEL_SOURCE_DIR and QEL_BINARY_DIR must be set";
        return false;
    }
    static int counter = 0;
    std::string landscape_path = src + "/tests/rfc/landscapes/" + landscape;
    std::string ready = bin + "/sapsim-" + std::to_string(ProcessId()) + "-" + std::to_string(++counter) + ".ready";
    std::remove(LocalPath(ready).c_str());
    // The lifetime only ends a simulator whose test died: a whole suite (the workload reads under the
    // sanitizers on a busy machine take about two minutes) must fit in it.
    std::vector<std::string> args = {binary, "--landscape", landscape_path, "--ready-file", ready, "--lifetime", "600"};
#ifdef _WIN32
    std::string cmd;
    for (const auto& a : args) cmd += (cmd.empty() ? "" : " ") + std::string("\"") + a + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::vector<char> line(cmd.begin(), cmd.end());
    line.push_back(0);
    // Wine runs the Linux binary as a Unix process; it hands back no usable process handle,
    // so the simulator is stopped through its control connection (and its lifetime).
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        error = "cannot start " + binary;
        return false;
    }
    if (pi.hProcess) CloseHandle(pi.hProcess);
    if (pi.hThread) CloseHandle(pi.hThread);
#else
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, binary.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        error = "cannot start " + binary;
        return false;
    }
    pid_ = pid;
#endif
    running_ = true;
    // Wait for the ready file (at most 10 s).
    std::string text;
    for (int i = 0; i < 200 && text.empty(); ++i) {
        std::ifstream f(LocalPath(ready), std::ios::binary);
        if (f) {
            std::stringstream ss;
            ss << f.rdbuf();
            text = ss.str();
        }
        if (text.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::remove(LocalPath(ready).c_str());
    std::istringstream in(text);
    std::string key, value;
    while (in >> key >> value) {
        if (key == "routes") routes_ = value;
        if (key == "control") {
            size_t colon = value.rfind(':');
            control_host_ = value.substr(0, colon);
            control_port_ = std::atoi(value.substr(colon + 1).c_str());
        }
    }
    if (routes_.empty() || control_port_ == 0) {
        error = "sapsim did not report ready within 10 s";
        Stop();
        return false;
    }
    SetEnv("QEL_RFC_ROUTES", routes_);
    return true;
}

std::string SapSimProcess::Control(const std::string& command) {
    qelrfc::Socket s;
    std::string error;
    if (!s.Connect(control_host_, static_cast<uint16_t>(control_port_), 5000, error)) return "ERR " + error;
    std::string line = command + "\n";
    if (s.SendAll(line.data(), line.size(), 5000) != qelrfc::Socket::Result::Ok) return "ERR send";
    // The server answers one line and then waits for the next command.
    std::string answer;
    char chunk[65536];
    size_t got = 0;
    while (answer.find('\n') == std::string::npos &&
           s.RecvSome(chunk, sizeof chunk, got, 5000) == qelrfc::Socket::Result::Ok)
        answer.append(chunk, got);
    return answer.substr(0, answer.find('\n'));
}

void SapSimProcess::Stop() {
    if (!running_) return;
    running_ = false;
    if (control_port_) Control("quit");
#ifndef _WIN32
    if (pid_ > 0) {
        int status = 0;
        for (int i = 0; i < 100; ++i) {
            if (waitpid(static_cast<pid_t>(pid_), &status, WNOHANG) != 0) {
                pid_ = 0;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kill(static_cast<pid_t>(pid_), SIGKILL);
        waitpid(static_cast<pid_t>(pid_), &status, 0);
        pid_ = 0;
    }
#endif
}

void SapSimProcess::UseRoutes() const {
#ifdef _WIN32
    _putenv_s("QEL_RFC_ROUTES", routes_.c_str());
#else
    setenv("QEL_RFC_ROUTES", routes_.c_str(), 1);
#endif
}

} // namespace qeltest
