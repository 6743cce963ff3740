/*
 * Starts a program, tracks it through its process handle and ends it. Launch builds the command
 * line and environment block and returns an object that owns the handle; moving passes the
 * ownership on. Letting go of a program that still runs stops it: first a request to its windows,
 * then termination.
 */
#include "qeluidriver/Process.h"

#include <algorithm>
#include <map>

#include "qeluidriver/UiError.h"
#include "qeluidriver/WindowQuery.h"

namespace qel::ui {
namespace {

// Quotes one argument so that the usual Windows parsing gives it back unchanged. Backslashes are
// held back until the next character is known, as they are special only before a quote. An empty
// argument becomes a pair of quotes, or it would vanish.
std::string Quote(const std::string& arg) {
    if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) return arg;
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Before a quote, n backslashes become 2n + 1: the pairs stand for themselves and the odd
        // one escapes the quote.
        if (c == '"') out.append(backslashes * 2 + 1, '\\');
        else out.append(backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');
    return out + "\"";
}

// Windows ignores case in variable names, so a change to PATH must hit an inherited Path.
struct NoCase {
    bool operator()(const std::string& a, const std::string& b) const { return lstrcmpiA(a.c_str(), b.c_str()) < 0; }
};

// The caller's environment with the changes applied, as a CreateProcess block (sorted, as Windows
// expects; "=C:" style entries kept in front).
std::string EnvironmentBlock(const std::vector<std::pair<std::string, std::string>>& changes) {
    std::map<std::string, std::string, NoCase> vars;
    std::vector<std::string> hidden;
    if (char* env = GetEnvironmentStringsA()) {
        for (const char* p = env; *p; p += lstrlenA(p) + 1) {
            const std::string entry = p;
            // The search skips the first character, because an entry such as "=C:=C:\work" begins
            // with an equals sign that separates nothing.
            const std::size_t eq = entry.find('=', 1);
            if (entry[0] == '=' || eq == std::string::npos) hidden.push_back(entry);
            else vars[entry.substr(0, eq)] = entry.substr(eq + 1);
        }
        FreeEnvironmentStringsA(env);
    }
    // An empty value removes the variable. Changes apply in order, so the last one for a name
    // wins.
    for (const auto& [name, value] : changes) {
        if (value.empty()) vars.erase(name);
        else vars[name] = value;
    }
    std::string block;
    for (const auto& h : hidden) block += h + '\0';
    for (const auto& [name, value] : vars) block += name + '=' + value + '\0';
    // Each entry ends with its own null; one more marks the end of the block.
    block += '\0';
    return block;
}

}  // namespace

std::string Process::CommandLine(const std::string& program, const std::vector<std::string>& args) {
    std::string cmd = Quote(program);
    for (const auto& a : args) cmd += ' ' + Quote(a);
    return cmd;
}

Process Process::Launch(const std::string& program, const Options& options) {
    // CreateProcess takes a writable command line, hence a local string that is not const.
    std::string cmd = CommandLine(program, options.args);
    std::string env = EnvironmentBlock(options.environment);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(program.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, env.data(),
                        options.workingDirectory.empty() ? nullptr : options.workingDirectory.c_str(), &si, &pi))
        throw UiError("cannot start " + program + " (error " + std::to_string(GetLastError()) + ")");
    // Only the process handle is needed later; closing this one does not end the thread.
    CloseHandle(pi.hThread);
    Process p;
    p.process_ = pi.hProcess;
    p.pid_ = pi.dwProcessId;
    // A program is usable once it reads input; bounded, and harmless for programs without windows.
    WaitForInputIdle(pi.hProcess, 5000);
    return p;
}

Process::~Process() { Release(); }

Process::Process(Process&& other) noexcept
    : process_(std::exchange(other.process_, nullptr)), pid_(std::exchange(other.pid_, 0)) {}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        Release();
        process_ = std::exchange(other.process_, nullptr);
        pid_ = std::exchange(other.pid_, 0);
    }
    return *this;
}

void Process::Release() {
    if (!process_) return;
    // Stop waits on the process handle, so it must come before the handle is closed.
    if (Running()) Stop(2000);
    CloseHandle(process_);
    process_ = nullptr;
    pid_ = 0;
}

// A process handle is signalled once the process has ended, so a zero wait that times out means it
// still runs.
bool Process::Running() const { return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }

bool Process::WaitExit(unsigned timeoutMs) const {
    return !process_ || WaitForSingleObject(process_, timeoutMs) == WAIT_OBJECT_0;
}

DWORD Process::ExitCode() const {
    DWORD code = 0;
    if (!process_ || !GetExitCodeProcess(process_, &code)) throw UiError("no exit code: no process");
    // STILL_ACTIVE (259) is also a code a program may exit with, so it is taken for "running" only
    // when the handle agrees.
    if (code == STILL_ACTIVE && Running()) throw UiError("no exit code: process " + std::to_string(pid_) + " still runs");
    return code;
}

std::vector<Window> Process::Windows() const { return WindowQuery().Process(pid_).FindAll(); }

// True when the program ended by itself or had already ended, false when it had to be killed. The
// raw post ignores failures, as a window may vanish between the search and the post.
bool Process::Stop(unsigned graceMs) {
    if (!Running()) return true;
    for (const Window& w : WindowQuery().Process(pid_).IncludeHidden().FindAll()) PostMessageA(w.Handle(), WM_CLOSE, 0, 0);
    if (WaitExit(graceMs)) return true;
    Kill();
    return false;
}

void Process::Kill(UINT exitCode) {
    if (!Running()) return;
    // Termination is only started by this call; the wait lets it finish.
    TerminateProcess(process_, exitCode);
    WaitForSingleObject(process_, 5000);
}

}  // namespace qel::ui
