// Runs one capture against a running simulator on a test clock and prints the session
// directory: capture_drive CONTROL DATADIR APPSERVER SYSNR MINUTES [OPTION VALUE]...
// Options: dedicated DBHOST, picked HOST, statreset MINUTE (empties every instance's statistics
// file after that minute), settle SECONDS (how long the threads may take for one tick's steps,
// 60 by default). The simulator's routes come from QEL_RFC_ROUTES. Its last line tells
// the program's peak resident memory.
#include <cstdio>
#include <cstdlib>
#include <string>

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#endif

#include "CInstanceThread.h"
#include "DriveCommand.h"

// The process's peak resident memory (its own: not what a parent held when it started it).
unsigned long long PeakKiB()
{
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    if (::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters))
        return counters.PeakWorkingSetSize / 1024;
    return 0;
#else
    std::FILE* f = std::fopen("/proc/self/status", "r");
    unsigned long long kib = 0;
    char line[256];
    while (f != nullptr && std::fgets(line, sizeof line, f) != nullptr)
        if (std::sscanf(line, "VmHWM: %llu kB", &kib) == 1)
            break;
    if (f != nullptr)
        std::fclose(f);
    return kib;
#endif
}

int main(int argc, char** argv)
{
    DriveCommand command;
    int resetAt = -1;
    const auto option = [&](const std::string& option, const char* value) {
        if (option == "statreset")
            resetAt = std::atoi(value);
        else if (option == "settle")
            command.settings.settleMs = static_cast<DWORD>(std::atoi(value)) * 1000;
        else
            return false;
        return true;
    };
    const char usage[] = "[dedicated DBHOST | picked HOST] [statreset MINUTE] [settle SECONDS]";
    if (!ReadDriveCommand(argc, argv, "capture_drive", usage, 0, command, option))
        return 2;
    const int rc = DriveCapture(
        "capture_drive", command,
        [&](CaptureDriver& driver, SimControl& control, std::string& error) {
            int minutes = command.minutes;
            bool ok = driver.Begin(error);
            if (ok && resetAt >= 0 && resetAt < minutes) {
                ok = driver.Minutes(resetAt, error);
                for (CInstanceThread* i : driver.Thread().InstanceThreads())
                    if (ok)
                        ok = control.Ok("statreset " + std::string(i->InstanceName()));
                if (!ok && error.empty())
                    error = "the statistics file cannot be reset";
                minutes -= resetAt;
            }
            ok = ok && driver.Minutes(minutes, error);
            std::printf("session %s\n", (LPCTSTR)driver.Thread().SessionDirectory());
            return ok;
        },
        [](const CString& text) {
            std::fprintf(stderr, "capture_drive: control files: %s\n", (LPCTSTR)text);
            return false;
        });
    std::printf("peak %llu KiB\n", PeakKiB());
    std::fflush(stdout);
    return rc;
}
