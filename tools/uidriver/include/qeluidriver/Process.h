// A program under test, started by the driver. Owns its process handle; on destruction a program
// still running is asked to close (WM_CLOSE to its windows), then killed, each wait bounded.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "qeluidriver/Window.h"

namespace qel::ui {

class Process {
public:
    struct Options {
        std::vector<std::string> args;                                  // quoted as needed
        std::vector<std::pair<std::string, std::string>> environment;   // added or replaced; empty value removes
        std::string workingDirectory;                                   // empty: the caller's
    };

    Process() = default;
    ~Process();
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Throws UiError when the program cannot be started.
    static Process Launch(const std::string& program, const Options& options = {});
    // The command line CreateProcess gets: each argument quoted by the C runtime's rules.
    static std::string CommandLine(const std::string& program, const std::vector<std::string>& args);

    DWORD Id() const { return pid_; }
    HANDLE Handle() const { return process_; }
    bool Running() const;
    // True when the program ended within `timeoutMs`.
    bool WaitExit(unsigned timeoutMs) const;
    // The exit code; throws UiError while the program still runs.
    DWORD ExitCode() const;
    // Visible top-level windows of the program.
    std::vector<Window> Windows() const;
    // WM_CLOSE to every top-level window, then up to `graceMs` for the end; kills it after that.
    // Returns true when it ended by itself.
    bool Stop(unsigned graceMs = 2000);
    void Kill(UINT exitCode = 0xDEAD);

private:
    void Release();

    HANDLE process_ = nullptr;
    DWORD pid_ = 0;
};

}  // namespace qel::ui
