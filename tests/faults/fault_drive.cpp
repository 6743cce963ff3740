// One capture against a running simulator on a test clock, with the file system of its data
// directory filled and emptied at given minutes:
//   fault_drive CONTROL DATADIR APPSERVER SYSNR MINUTES FILLER FILL_AT FREE_AT [OPTION VALUE]...
// FILLER is a file that takes every free byte of DATADIR's file system at minute FILL_AT (after
// that minute's steps; never when FILL_AT is not below MINUTES) and is deleted at minute FREE_AT
// (when FREE_AT is not below MINUTES: after the stop, once the control files could not be written,
// and then they are written again). Options as capture_drive's: dedicated DBHOST, picked HOST.
// Prints "session DIR", "minute N" as the minutes pass, "filled after minute N" once the file
// system refused a byte more, "control files: TEXT" when they cannot be written and "freed after
// the stop"; the exit status is 0 only when the capture ran and its control files were written.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "DriveCommand.h"

namespace {

// Writes until the file system refuses a single byte more.
bool Fill(const std::string& path)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    std::vector<char> block(1 << 16, 'F');
    for (std::size_t size = block.size(); size > 0; size /= 2) {
        for (;;) {
            ssize_t n = ::write(fd, block.data(), size);
            if (n <= 0)
                break;
        }
    }
    ::close(fd);
    return errno == ENOSPC;
}

bool Run(CaptureDriver& driver, int minutes, int& done, std::string& error)
{
    for (; minutes > 0; --minutes) {
        if (!driver.Minutes(1, error))
            return false;
        std::printf("minute %d\n", ++done);
        std::fflush(stdout);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    DriveCommand command;
    if (!ReadDriveCommand(argc, argv, "fault_drive", "FILLER FILL_AT FREE_AT [dedicated DBHOST | picked HOST]", 3,
                          command))
        return 2;
    const int minutes = command.minutes;
    const std::string filler = command.arguments[0];
    const int fillAt = std::atoi(command.arguments[1].c_str());
    const int freeAt = std::atoi(command.arguments[2].c_str());
    return DriveCapture(
        "fault_drive", command,
        [&](CaptureDriver& driver, SimControl&, std::string& error) {
            int done = 0;
            bool ok = driver.Begin(error);
            if (ok)
                std::printf("session %s\n", (LPCTSTR)driver.Thread().SessionDirectory());
            std::fflush(stdout);
            const bool fills = fillAt < minutes;
            ok = ok && Run(driver, fills ? fillAt : minutes, done, error);
            if (ok && fills) {
                ok = Fill(filler);
                if (ok)
                    std::printf("filled after minute %d\n", done);
                else
                    error = "the file system could not be filled";
            }
            if (ok && fills && freeAt < minutes) {
                ok = Run(driver, freeAt - fillAt, done, error);
                ::unlink(filler.c_str());
            }
            return ok && Run(driver, minutes - done, done, error);
        },
        [&](const CString& text) {
            std::printf("control files: %s\n", (LPCTSTR)text);
            // Still full at the stop: space returns, and the control files are written again.
            if (::access(filler.c_str(), F_OK) != 0)
                return false;
            ::unlink(filler.c_str());
            std::printf("freed after the stop\n");
            return true;
        });
}
