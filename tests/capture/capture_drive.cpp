// Runs one capture against a running simulator on a test clock and prints the session
// directory: capture_drive CONTROL DATADIR APPSERVER SYSNR MINUTES [dedicated DBHOST | picked HOST]
// The simulator's routes come from QEL_RFC_ROUTES.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CaptureDriver.h"
#include "FmRequestClasses.h"
#include "SimControl.h"

int main(int argc, char** argv)
{
    if (argc < 6) {
        std::fprintf(stderr,
                     "usage: capture_drive CONTROL DATADIR APPSERVER SYSNR MINUTES "
                     "[dedicated DBHOST | picked HOST]\n");
        return 2;
    }
    FmLinkRequestClasses();
    CaptureSettings s;
    s.dataDir = argv[2];
    s.appServer = argv[3];
    s.systemNumber = argv[4];
    int minutes = std::atoi(argv[5]);
    if (argc >= 8 && std::string(argv[6]) == "dedicated") {
        s.dedicated = 1;
        s.dbHost = argv[7];
    } else if (argc >= 8 && std::string(argv[6]) == "picked") {
        s.pickedHost = argv[7];
    }
    SimControl control(argv[1]);
    std::string error;
    int rc = 0;
    {
        CaptureDriver driver(s, [&control](const std::string& c) { return control.Command(c); });
        if (!driver.Begin(error) || !driver.Minutes(minutes, error)) {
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
        std::fflush(stdout);
    }
    return rc;
}
