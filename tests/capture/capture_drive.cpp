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
#include "CaptureDriver.h"
#include "FmRequestClasses.h"
#include "SimControl.h"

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
    if (argc < 6) {
        std::fprintf(stderr,
                     "usage: capture_drive CONTROL DATADIR APPSERVER SYSNR MINUTES "
                     "[dedicated DBHOST | picked HOST] [statreset MINUTE] [settle SECONDS]\n");
        return 2;
    }
    FmLinkRequestClasses();
    CaptureSettings s;
    s.dataDir = argv[2];
    s.appServer = argv[3];
    s.systemNumber = argv[4];
    int minutes = std::atoi(argv[5]);
    int resetAt = -1;
    for (int a = 6; a + 1 < argc; a += 2) {
        std::string option = argv[a];
        if (option == "statreset") {
            resetAt = std::atoi(argv[a + 1]);
        } else if (option == "settle") {
            s.settleMs = static_cast<DWORD>(std::atoi(argv[a + 1])) * 1000;
        } else if (!TakePlacement(option, argv[a + 1], s)) {
            std::fprintf(stderr, "capture_drive: unknown option %s\n", option.c_str());
            return 2;
        }
    }
    SimControl control(argv[1]);
    std::string error;
    int rc = 0;
    {
        CaptureDriver driver(s, [&control](const std::string& c) { return control.Command(c); });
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
        if (!ok || !driver.Minutes(minutes, error)) {
            std::fprintf(stderr, "capture_drive: %s\n", error.c_str());
            rc = 1;
        }
        driver.Stop();
        try {
            driver.WriteControlFiles();
        } catch (CException* e) {
            char text[512] = "";
            e->GetErrorMessage(text, sizeof text);
            e->Delete();
            std::fprintf(stderr, "capture_drive: control files: %s\n", text);
            rc = 1;
        }
        std::printf("session %s\n", (LPCTSTR)driver.Thread().SessionDirectory());
    }
    std::printf("peak %llu KiB\n", PeakKiB());
    std::fflush(stdout);
    return rc;
}
