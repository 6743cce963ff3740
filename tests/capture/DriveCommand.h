// What the capture driver programs (capture_drive, fault_drive) share: their command line
//   PROGRAM CONTROL DATADIR APPSERVER SYSNR MINUTES [ARGUMENT]... [OPTION VALUE]...
// (the program's own arguments after MINUTES, then option pairs: the database's placement,
// "dedicated DBHOST" or "picked HOST", and the program's own), and the run of one capture from
// its start to its control files.
#pragma once

#include <afx.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "CaptureDriver.h"
#include "SimControl.h"

struct DriveCommand {
    std::string control;  // the simulator's control address, "host:port"
    CaptureSettings settings;
    int minutes = 0;
    std::vector<std::string> arguments;  // the program's own, after MINUTES
};

// An option pair of the program's own: false when the option is not one of them.
using DriveOption = std::function<bool(const std::string& option, const char* value)>;

// Reads the command line, with `arguments` arguments of the program's own. A short command line
// prints the usage (usage: what follows MINUTES) and an unknown option is named, on stderr; both
// return false, for exit status 2.
bool ReadDriveCommand(int argc, char** argv, const char* program, const char* usage, std::size_t arguments,
                      DriveCommand& command, const DriveOption& option = nullptr);

// Runs one capture against the simulator on the command's control address: `run` starts and
// drives it (false, with error set, when the capture failed: said on stderr as "PROGRAM: error"),
// then the capture stops and writes its control files; a failure's text goes to
// controlFilesFailed, which answers true to have them written again (as the program offers the
// user). Returns the exit status: 0 only when the capture ran and its control files were written.
int DriveCapture(const char* program, const DriveCommand& command,
                 const std::function<bool(CaptureDriver& driver, SimControl& control, std::string& error)>& run,
                 const std::function<bool(const CString& text)>& controlFilesFailed);
