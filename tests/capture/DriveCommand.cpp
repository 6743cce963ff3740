/*
 * Turns a driver program's command line into a DriveCommand and runs one capture from it.
 * ReadDriveCommand must succeed first, as DriveCapture takes the control address and settings from
 * its result. A failed run does not cut the rest short: the capture is still stopped and its
 * control files written, and the failure is kept in the exit status.
 */
#include "DriveCommand.h"

#include <cstdio>
#include <cstdlib>

#include "CaptureErrorText.h"
#include "FmRequestClasses.h"

bool ReadDriveCommand(int argc, char** argv, const char* program, const char* usage, std::size_t arguments,
                      DriveCommand& command, const DriveOption& option)
{
    // The program name and five fixed arguments come first; with two arguments of its own, options
    // start at argv[8].
    const int first = 6 + static_cast<int>(arguments);  // the first option
    if (argc < first) {
        std::fprintf(stderr, "usage: %s CONTROL DATADIR APPSERVER SYSNR MINUTES %s\n", program, usage);
        return false;
    }
    command.control = argv[1];
    command.settings.dataDir = argv[2];
    command.settings.appServer = argv[3];
    command.settings.systemNumber = argv[4];
    command.minutes = std::atoi(argv[5]);
    command.arguments.assign(argv + 6, argv + first);
    for (int a = first; a + 1 < argc; a += 2) {
        // The shared placement options are tried first, so the program's own handler sees only
        // what TakePlacement declined.
        if (!TakePlacement(argv[a], argv[a + 1], command.settings) && !(option && option(argv[a], argv[a + 1]))) {
            std::fprintf(stderr, "%s: unknown option %s\n", program, argv[a]);
            return false;
        }
    }
    return true;
}

int DriveCapture(const char* program, const DriveCommand& command,
                 const std::function<bool(CaptureDriver& driver, SimControl& control, std::string& error)>& run,
                 const std::function<bool(const CString& text)>& controlFilesFailed)
{
    FmLinkRequestClasses();
    SimControl control(command.control);
    std::string error;
    int rc = 0;
    {
        CaptureDriver driver(command.settings, [&control](const std::string& c) { return control.Command(c); });
        if (!run(driver, control, error)) {
            std::fprintf(stderr, "%s: %s\n", program, error.c_str());
            rc = 1;
        }
        driver.Stop();
        for (bool again = true; again;) {
            again = false;
            try {
                driver.WriteControlFiles();
            } catch (CException* e) {
                const CString text = CaptureErrorText(e);
                e->Delete();
                // True repeats the write; false gives up with status 1.
                again = controlFilesFailed(text);
                if (!again)
                    rc = 1;
            }
        }
        std::fflush(stdout);
    }
    return rc;
}
